#pragma once
// The waveform log of the Kelvro-HW and -HZ: five captures of
// kXWaveCaptureWords from kXWaveLogStart (KelVroXRegisters.h), each a
// header of kXWaveHeaderWords (time, milliseconds, the
// digital-input, alarm and manual triggers) and 960 signed samples: 160 of
// Volts A, then of I A, Volts B, I B, Volts C and I C, 1.25 ms apart with 80
// before the trigger. A capture's samples are read in 12 reads of 80
// words; the values are kept as numbers and written as text only for the
// list's "Data" cell and the files. The reads are planned in
// KelVroXWave.cpp, the value rules and texts are KelVroXWaveFormat.cpp's.
#include "families/x/KelVroXRegisters.h"
#include "framework/ListExport.h"
#include "framework/ReadPlan.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

inline constexpr int kXWaveCaptures = 5;
inline constexpr int kXWaveChannels = 6;
inline constexpr int kXWaveSamples = 160;
inline constexpr int kXWavePreTrigger = 80;
inline const QString SXConfirmCapture = QStringLiteral("Are you sure you want to capture waveforms now?");

// The 12 sample reads of capture Capture (0 to 4), each counted.
TReadPlan KelVroXWaveReads(int Capture);
// The position in its capture's samples (0 to 959) of the first word of a
// sample read from Start.
int KelVroXWaveSampleOffset(uint16_t Start);
// Sample Value of channel Channel (0 to 5; Volts A, I A, Volts B, I B,
// Volts C, I C) as volts to 0.1 or amperes to 0.001, ties to even; 0 for
// a channel above 5.
double KelVroXWaveValue(int Channel, int16_t Value, double PtRatio, double CtRatio);
// The trigger texts of a header (words 7 to 9) joined by "; ": the digital
// inputs' changes, the alarm rules, a manual trigger; empty for none.
QString KelVroXWaveReason(const QVector<uint16_t> &Header);
// The samples as the list's "Data" cell shows them: the numbers' texts
// (shortest form, the user's decimal separator) joined by ",".
QString KelVroXWaveDataText(const QVector<double> &Samples);
// The lines (rows) of a saved capture: the source line, a rule, the time
// ("<stamp>.<ms>"), the reason, the rule again, the captions, then 160
// lines numbered -80 to 79: Volts A, B, C, I A, B, C.
TExportRows KelVroXWaveExportRows(const QString &Stamp, const QString &Milliseconds, const QString &Reason,
                                  const QVector<double> &Samples);
