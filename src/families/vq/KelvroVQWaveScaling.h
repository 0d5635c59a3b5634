#pragma once
// How the VQF's waveform and event records read as values: a raw sample as
// volts or amperes (by its place in the record and the ratios) and a sample
// page as the text a record's "Data" cell keeps; the trigger reason of a
// waveform header; the kind of an event record. Pure functions of the words
// and the ratios.
#include <QString>
#include <QVector>

#include <cstdint>

inline constexpr int kKelvroVQWaveRun = 256; // samples of one channel in a row of the data

// One raw sample at word Position of a record (negative positions count as
// the first run): a voltage of runs 0-2 and 6-8, x PtRatio x 0.420675 to one
// decimal; a current of runs 3-5 and 9-11, x CtRatio x 0.01463866 to three;
// 0 elsewhere. Ties go to the even neighbour.
double KelvroVQWaveSample(int Position, uint16_t Raw, double PtRatio, double CtRatio);
// A sample page from word Position: "," and each sample's text (up to 15
// significant digits, no trailing zeros, "." as the decimal point whatever
// the locale, since the samples are separated by commas).
QString KelvroVQWavePageText(int Position, const QVector<uint16_t> &Words, double PtRatio, double CtRatio);

// The trigger parts of an 18-word waveform header joined by "; ": a manual
// trigger, the digital inputs' changes, sag, swell and over-current.
QString KelvroVQWaveReason(const QVector<uint16_t> &Words);

// The kind word of an event record: "Voltage Sag", "Voltage Swell" or "".
QString KelvroVQEventKindText(uint16_t Kind);
