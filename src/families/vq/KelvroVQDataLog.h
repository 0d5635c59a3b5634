#pragma once
// Reading the records of the on-board data logs of a Kelvro VQD, VQT or VQF
// through the meter's window at 0x6000: the window header (the log, the
// records per window and the window status, then the first record, 32 bits)
// followed by 120 registers of whole records; each record holds its number
// (32 bits), a packed time stamp (3 words), the values of the log's
// parameter list (1 or 2 words each, by the catalogue's width) and one
// spare word. The status blocks 0x6100, 0x6200, 0x6300 give a log's maximum
// and used records, record size and first and last time stamps.
//
// The retrieval is the shared windowed log read (framework/LogReads.h)
// over this log's declaration; the words' values and texts are
// KelvroVQDataLogFormat.h's. TKelvroVQDataLogRead is held by the device
// window; the page applies what the replies say. Nothing here touches a
// widget, so the tests and the benchmark drive it directly.
#include "families/vq/KelvroVQDataLogFormat.h"
#include "framework/ListExport.h"
#include "framework/LogReads.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

inline constexpr int kDataLogLogs = 3;
inline constexpr int kDataLogHeaderWords = 4;    // log, records and status, first record (2)
inline constexpr int kDataLogDataWords = 120;    // the window's record area
inline constexpr int kDataLogWindowWords = kDataLogHeaderWords + kDataLogDataWords;
inline constexpr int kDataLogWindowBytes = 2 * kDataLogDataWords;
inline constexpr int kDataLogRecordOverheadBytes = 12; // number, stamp, spare word
inline constexpr int kDataLogRecordLeadWords = 5;      // number (2), stamp (3)
inline constexpr int kDataLogRecordTailWords = 1;      // the spare word
inline constexpr int kDataLogMostPerWindow = 255;     // the header's byte of records per window
inline constexpr int kDataLogStatusWords = 12;
inline constexpr int kDataLogNewest = 50;
inline constexpr int kDataLogMostRecords = 1000;
// The grid's columns: the record number, its time stamp, then the values.
inline constexpr int kDataLogFirstValueColumn = 2;

// The modes of the page's ComboDataCount, in the order of TLogReadKind.
enum class TDataLogReadMode { Newest50 = 0, OneWindow = 1, Records1000 = 2 };

// One log's retrieval record, the plan of the read in progress, and what a
// status block of a running read leads to.
using TDataLogRetrieval = TLogReadRecord;
using TDataLogPlan = TLogReadPlan<TDataLogReadMode>;
using TDataLogStep = TLogReadStep;

// The data logs' read: the newest 50 or up to 1000 records from a record,
// the window at 0x6000, the status blocks, the record layout and the
// files' cells without their units (LogGridTextRows, LogGridWorkbookRows
// over its Export: the text and CSV files end at the first row not filled,
// a workbook holds every row). Records per window for a
// record size: the whole records in 240 bytes, 0 for a size of 0 or less.
const TLogReadDeclaration &DataLogReads();

// The records of a window reply as grid rows (number, time stamp, then a
// cell per list entry), at most Count and never more than the record area
// holds. An entry whose name is not the catalogue's name of its register
// gets an empty cell and takes no words. 0xFFFF words count as 0.
QVector<QStringList> DataLogWindowRows(const QVector<uint16_t> &Words, int Count, const QStringList &List,
                                       const TDataLogFormatContext &Context);

// The retrieval over DataLogReads(): a window of the plan for a log is
// RequestWindow(Log, Window).
class TKelvroVQDataLogRead : public TLogWindowRead<TDataLogReadMode, kDataLogLogs> {
public:
  TKelvroVQDataLogRead();
};
