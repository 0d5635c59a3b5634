#pragma once
// The VQF's waveform and event records as the pages read them: the request
// texts of a record's header, of its samples and of an event window
// (KelvroVQWaveform.cpp, on framework/LogRetrieval.h); the trigger reason
// of a header; the scaling of the raw samples into the text a record's
// "Data" cell keeps, and that text laid out as six channels of 512 samples
// for the waveform view and the saved file; the rows of an event window
// (the value rules, KelvroVQWaveScaling.cpp and KelvroVQWaveFormat.cpp).
// Pure functions of the words and the ratios.
#include "families/vq/KelvroVQRegisters.h"
#include "families/vq/KelvroVQWaveScaling.h"
#include "framework/ListExport.h"
#include "framework/LogRetrieval.h"
#include "trend/VxTrendTime.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>

// ---- The record reads ----------------------------------------------------------------
// A waveform record's select write (its number, from 1) and header read,
// whose NewRecordRequests(Known, Newest, kKelvroVQWaveRecords) read the
// headers of the records the meter added, never past the eight it keeps;
// the 48 sample pages a retrieval reads after the header; an event
// window's select write (first record, count) and 83-word read.
struct TKelvroVQRecordReads {
  TSelectedRead WaveHeader;
  TReadPlan WavePages;
  TSelectedRead EventWindow;

  // The retrieval of waveform record Record (from 1): its header selected
  // and read, then its sample pages, which the retrieval counts.
  TReadPlan RecordPlan(int Record) const {
    return WaveHeader.Requests({uint16_t(Record)}) + WavePages;
  }
};
const TKelvroVQRecordReads &KelvroVQRecordReads();

// ---- Waveform records --------------------------------------------------------------
inline constexpr int kKelvroVQWaveChannels = 6;      // Va, Vb, Vc, Ia, Ib, Ic
inline constexpr int kKelvroVQWaveSamples = 512;     // per channel
inline constexpr int kKelvroVQWavePreTrigger = 256;  // samples before the trigger
inline constexpr int kKelvroVQWaveWords = kKelvroVQWaveChannels * kKelvroVQWaveSamples;

// What an 18-word header (0x801E) says.
struct TKelvroVQWaveHeader {
  int Record = 0;          // 1-based
  QString Stamp;           // the date-time text the lists show
  QString Milliseconds;    // word 8 as a decimal integer
  QString Reason;          // the trigger parts joined by "; "
  TDateTime TriggerTime = 0; // date, time and milliseconds; 0 for a date that does not exist
};
TKelvroVQWaveHeader KelvroVQWaveHeader(const QVector<uint16_t> &Words);

// The Data text's numbers by channel and sample: the n-th number (from 0)
// is channel (n div 256) mod 6, sample (n div 1536) x 256 + n mod 256.
// Missing numbers are empty texts.
using TKelvroVQWaveTexts = std::array<QStringList, kKelvroVQWaveChannels>;
TKelvroVQWaveTexts KelvroVQWaveTexts(const QString &Data);
// The same as numbers; a text that is no number gives 0.
using TKelvroVQWaveValues = std::array<QVector<double>, kKelvroVQWaveChannels>;
TKelvroVQWaveValues KelvroVQWaveValues(const QString &Data);

// The saved form of a record: the time and reason lines, a rule, the
// column heads, then sample s - 256 and the six samples for s = 0 to 511.
TExportRows KelvroVQWaveExportRows(const QString &Stamp, const QString &Milliseconds, const QString &Reason,
                                   const QString &Data);

// ---- Event records --------------------------------------------------------------------
// A window reply (0x8CFD, 83 words): the newest number, the first record,
// and one row per record it holds: the number, the date-time, the
// milliseconds, "Voltage Sag", "Voltage Swell" or "", the rating, the
// threshold and the half-cycles. A count above the records the words hold
// is read only as far as they go.
struct TKelvroVQEventWindow {
  int Newest = 0;
  int First = 0;
  QVector<QStringList> Rows;
};
TKelvroVQEventWindow KelvroVQEventWindow(const QVector<uint16_t> &Words);
