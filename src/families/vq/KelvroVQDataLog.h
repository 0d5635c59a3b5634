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
// TKelvroVQDataLogRead is the retrieval's state, held by the device window:
// a record per log and the plan of the read in progress. Its routines
// answer the requests to queue; the page applies what the replies say.
// Nothing here touches a widget, so the tests and the benchmark drive it
// directly.
#include "families/vq/KelvroVQDataLogFormat.h"
#include "framework/ListExport.h"
#include "framework/LogWindows.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>

inline constexpr int kDataLogLogs = 3;
inline constexpr int kDataLogHeaderWords = 4;    // log, records and status, first record (2)
inline constexpr int kDataLogDataWords = 120;    // the window's record area
inline constexpr int kDataLogWindowWords = kDataLogHeaderWords + kDataLogDataWords;
inline constexpr int kDataLogWindowBytes = 2 * kDataLogDataWords;
inline constexpr int kDataLogRecordOverheadBytes = 12; // number, stamp, spare word
inline constexpr int kDataLogStatusWords = 12;
inline constexpr int kDataLogNewest = 50;
inline constexpr int kDataLogMostRecords = 1000;
// The grid's columns: the record number, its time stamp, then the values.
inline constexpr int kDataLogFirstValueColumn = 2;

// The modes of the page's ComboDataCount.
enum class TDataLogReadMode { Newest50 = 0, OneWindow = 1, Records1000 = 2 };

// One log's retrieval record.
struct TDataLogRetrieval {
  int64_t MaxRecords = 0;
  int64_t UsedRecords = 0;
  int RecordValueBytes = 0; // record size - 12 of the last status block
  int RecordSize = 0;       // the Record Size shown when the read started
  int WindowSize = 0;       // records per window
  int WindowStatus = 0;
  int64_t WindowStart = 0;  // first record of the last window received
  int64_t RequestedRecord = -1;
  int WindowIndex = 0;
  int64_t ReadEnd = 0;      // used records when the read started
  bool StatusRequested = false;
  bool Continue = false;
  bool ReadStopped = true;
};

// The plan of the read in progress (one log at a time).
struct TDataLogPlan {
  TDataLogReadMode Mode = TDataLogReadMode::Newest50;
  int WindowCount = 0;        // full windows
  int LastWindowRecords = 0;  // records of a partial last window
  bool PartialNewest50 = false;
  bool Partial1000 = false;
  int64_t RowOffset = 0;
  int64_t WindowFirst = 0;
  int WindowRecords = 0;
  int64_t PlanUsedRecords = 0;
  bool OneWindowDone = false;
  int WindowOf = -1;          // the log of the last window received
  int ColumnCount = 0;
  int Log = 0;                // the log being read
  int64_t StartRecord = 1;    // one-window and 1000-record modes, from 1
};

// The header of a window reply.
struct TDataLogWindowHeader {
  int Log = -1;       // 0 to 2; -1 for any other value
  int Records = 0;    // records per window
  int Status = 0;
  int64_t First = 0;
};
TDataLogWindowHeader DataLogWindowHeader(const QVector<uint16_t> &Words);
bool DataLogStatusStopsRead(int Status);

// A status block, as the page shows it.
struct TDataLogStatus {
  int64_t MaxRecords = 0;
  int64_t UsedRecords = 0;
  int RecordSize = 0;
  QString FirstStamp;
  QString LastStamp;
};
TDataLogStatus DataLogStatus(const QVector<uint16_t> &Words);

// Records per window for a record size: the whole records in 240 bytes; 0
// for a size of 0 or less.
int DataLogRecordsPerWindow(int RecordSize);

// The records of a window reply as grid rows (number, time stamp, then a
// cell per list entry), at most Count and never more than the record area
// holds. An entry whose name is not the catalogue's name of its register
// gets an empty cell and takes no words. 0xFFFF words count as 0.
QVector<QStringList> DataLogWindowRows(const QVector<uint16_t> &Words, int Count, const QStringList &List,
                                       const TDataLogFormatContext &Context);

// The grid's rows as the text and CSV files hold them: row 0, then the rows
// up to the first whose first cell is empty, cells from the third on
// without their units.
TExportRows DataLogTextRows(const QVector<QStringList> &Grid);
// As the workbook holds them: every row, units stripped from the third cell on.
TExportRows DataLogExcelRows(const QVector<QStringList> &Grid);
// By the extension (".txt", ".csv", ".xlsx", without regard to case).
bool ExportDataLogGrid(const QVector<QStringList> &Grid, const QString &FileName, QString *Error = nullptr);

// The requests that select a window from Record and read it.
QStringList DataLogWindowRequests(int64_t Record);
// The request that reads log Log's status block.
QString DataLogStatusRequest(int Log);

// What a status block of a running read leads to.
struct TDataLogStep {
  QStringList Requests;         // the next window
  bool ReleaseControls = false; // the read is complete, or its last window is asked for
  bool StopDisabled = false;    // no window is left to ask for
};

class TKelvroVQDataLogRead {
public:
  std::array<TDataLogRetrieval, kDataLogLogs> Logs;
  TDataLogPlan Plan;

  // Every read stopped, the plan reset (the page opens; polling stops).
  void StopAll();
  // The plan of a read of Plan.Log in Mode, from Plan.StartRecord.
  void PlanRead(TDataLogReadMode Mode);
  // The requests of window Window of the plan for log Log; none while the
  // log is stopped or the plan has no such window.
  QStringList RequestDataLogRecords(int Log, int Window);
  // The next window after Counter windows of log Log.
  QStringList RequestNextDataLogRecords(int Log, int Counter);
  // A window of log Log arrived (its WindowStart set from the header): when
  // it is the window asked for, the log's status block is asked for next.
  QStringList WindowArrived(int Log);
  // The status block of log Log arrived: the read ends when the window
  // received reaches its used records, else the next window of the plan is
  // asked for while there is one.
  TDataLogStep StatusArrived(int Log);
  // The rows of the grid the plan fills: at most 50, one window or 1000.
  int PlanRows() const;
  // The grid row (from 1) of record R of the window just received; 0 when
  // it lies outside the plan's rows.
  int64_t GridRow(int R) const;

private:
  // The records the plan's mode reads: the newest 50, or up to 1000 from
  // the start record.
  TLogRecordRange PlanRange() const;
};
