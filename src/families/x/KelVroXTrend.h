#pragma once
// The trending log of the Kelvro-HW and -HZ: a ring of 336 records of seven
// words (frequency, then volts and amperes of phases A, B and C) from
// kXTrendRingStart (KelVroXRegisters.h), the number of the newest record in
// the TrendPointer block (1 to 336, 0 standing for 336) and the newest
// record's time in the TrendHeader block. A retrieval reads the pointer,
// then the header and the ring from the oldest record to the newest,
// at most 17 records a read; the values are kept as numbers, in the order
// the reads bring them, and written as text only for a file. The reads are
// planned in KelVroXTrend.cpp, the value rules and texts are
// KelVroXTrendFormat.cpp's.
#include "families/x/KelVroXRegisters.h"
#include "framework/ListExport.h"
#include "framework/ReadPlan.h"
#include "trend/VxTrendTime.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>

// The ring reads of a retrieval whose pointer word is Pointer (0 read as
// 336): records Pointer to 335 (the older part), then 0 to Pointer - 1, 17
// records a read and the rest in one read, each counted. None for a pointer
// above 336: nothing beyond the ring exists to read.
TReadPlan KelVroXTrendReads(int Pointer);

// Record word Word (0 to 6) as a value: the frequency in 0.01 Hz, the
// voltages in 0.1 V and the currents in mA of the secondary, times the ratios.
double KelVroXTrendValue(int Word, uint16_t Value, double PtRatio, double CtRatio);

// A value as the log's files write it: the general form (GeneralNumberText:
// up to 15 significant digits, no exponent), with the user's decimal separator.
QString KelVroXTrendText(double Value);

// The six series of the chart, Va, Vb, Vc, Ia, Ib, Ic, sample 0 the oldest
// record, from Data (records in ring order from the oldest, seven words
// each); a value Data lacks is -1.
using TXTrendSeries = std::array<QVector<double>, 6>;
TXTrendSeries KelVroXTrendSeries(const QVector<double> &Data);

// The "Logging data interval is %d minutes" text.
QString KelVroXTrendIntervalText(int IntervalMinutes);

// The lines (rows) of a saved log: the source line, a rule, the newest
// record's time, the interval, the rule again, the column captions, then
// one line per record from the oldest, numbered from 0: frequency, Volts A,
// B, C, I A, B, C.
TExportRows KelVroXTrendExportRows(const QVector<double> &Data, TDateTime NewestTime, int IntervalMinutes);
