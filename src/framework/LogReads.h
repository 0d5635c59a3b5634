#pragma once
// A read of a meter's on-board log whose records the meter hands out a
// window at a time (the VQ data logs): the read selects a window by its
// first record (a 32-bit write) and reads it; when the window that arrives
// is the one asked for, the log's status block is read, and its reply
// either ends the read (the window reached the used records the read
// started with) or asks for the next window of the plan. Stop ends every
// read. Its requests are the steps of the retrieval's read plan
// (framework/LogRetrieval.h), which the page hands to its window. A family
// declares its log (TLogReadDeclaration: how many records each mode reads,
// the window's registers and read, the status reads, the layout of a
// record, the files' cells) and keeps only its value rules; the page
// applies what the replies say. Nothing here touches a widget.
#include "framework/ListExport.h"
#include "framework/LogRetrieval.h"
#include "framework/LogWindows.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class TRegisterCatalog;

// What a read takes: the newest so many records, one window from a
// record, or at most so many from a record. A family's list of modes (its
// page's choice) holds these values in this order.
enum class TLogReadKind { Newest = 0, OneWindow = 1, FromRecord = 2 };

// How a window's records read as a grid's rows: the window reply's header
// words, then its record area; each record's own words first (number, time
// stamp: Lead gives their cells), then its values, then TailWords words.
struct TLogRecordLayout {
  int HeaderWords = 0;
  int DataWords = 0;
  int LeadWords = 0;
  int TailWords = 0;
  std::function<QStringList(const uint16_t *Record)> Lead;
  // The meter's erased cells (0xFFFF) read as 0; a record whose own words
  // are all erased is none (the log ends before it), nor any after it.
  bool ErasedAsZero = false;
};

// One value of a record: its grid column, its words and its text.
struct TLogRecordValue {
  int Column = 0;
  int Width = 1;
  std::function<QString(const uint16_t *Words)> Text;
};

// The grid's cells as the files hold them: from FirstValueColumn on (rows
// after row 0) through ValueText.
struct TLogGridExport {
  int FirstValueColumn = 0;
  std::function<QString(const QString &Text)> ValueText;
};

struct TLogReadDeclaration {
  int Newest = 0;                // records of a read of the newest
  int Most = 0;                  // records of a read from a record
  int WindowBytes = 0;           // the window's record area
  int MostPerWindow = 0;         // records a window may be asked for
  uint16_t FirstRecordRegister = 0; // the window's first record (32 bits, high word first)
  QString WindowRead;            // the read of the window
  QStringList StatusReads;       // the read of each log's status block
  TLogRecordLayout Records;
  TLogGridExport Export;
  uint16_t SelectRegister = 0;   // the window's selection: the log, records per window, then the first record

  // The write that selects the window of log Log with PerWindow records,
  // from the meter's own first record (no First) or from record First (from 0).
  QString SelectRequest(int Log, int PerWindow, std::optional<int64_t> First) const;

  // Selects the window from Record, then reads it.
  QStringList WindowRequests(int64_t Record) const;
  // The read of log Log's status block (the nearest log for one outside).
  QString StatusRequest(int Log) const;
  // Records per window for a record size: the whole records in the window's
  // area; 0 for a size of 0 or less.
  int RecordsPerWindow(int RecordSize) const;
};

// One log's retrieval record.
struct TLogReadRecord {
  int64_t MaxRecords = 0;
  int64_t UsedRecords = 0;
  int RecordValueBytes = 0; // the bytes of a record's values
  int RecordSize = 0;       // the record size shown when the read started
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

// The plan of the read in progress (one log at a time); TMode is the
// family's list of modes.
template <class TMode> struct TLogReadPlan {
  TMode Mode{};
  int WindowCount = 0;        // full windows
  int LastWindowRecords = 0;  // records of a partial last window
  bool Partial = false;       // a partial last window follows the full ones
  int64_t RowOffset = 0;
  int64_t WindowFirst = 0;
  int WindowRecords = 0;
  int64_t PlanUsedRecords = 0;
  bool OneWindowDone = false;
  int WindowOf = -1;          // the log of the last window received
  int ColumnCount = 0;
  int Log = 0;                // the log being read
  int64_t StartRecord = 1;    // the one-window and from-record modes, from 1
};

// What a status block of a running read leads to.
struct TLogReadStep {
  TReadPlan Requests;           // the next window
  bool ReleaseControls = false; // the read is complete, or its last window is asked for
  bool StopDisabled = false;    // no window is left to ask for
  bool LogEnded = false;        // the log was cleared while it was read: the read ended short
};

// The records of a window reply as grid rows of Cells cells (the lead
// cells, then empty cells that Values fill at their columns), at most
// Count, never more than the record area holds, and none from an erased
// record on.
QVector<QStringList> LogWindowRows(const QVector<uint16_t> &Words, const TLogRecordLayout &Layout, int Cells,
                                   const QVector<TLogRecordValue> &Values, int Count);

// The values of a record whose registers a list of Catalog's entries names
// (a data log's parameter list, "4002: Volts AN"): entry j in column
// FirstColumn + j, Width words of its register, read by Text; an entry
// whose name is not the catalogue's takes no words and leaves its cell empty.
QVector<TLogRecordValue> CatalogRecordValues(const TRegisterCatalog &Catalog, const QStringList &List, int FirstColumn,
                                             const std::function<int(uint16_t Register)> &Width,
                                             const std::function<QString(uint16_t Register, const uint16_t *Words)> &Text);

// A read's grid (row 0 the captions) as the files hold it: the text and
// CSV files end at the first row the read has not filled (its first cell
// empty), a workbook holds every row.
TExportRows LogGridTextRows(const QVector<QStringList> &Grid, const TLogGridExport &How);
TExportRows LogGridWorkbookRows(const QVector<QStringList> &Grid, const TLogGridExport &How);

// The retrieval's state, held by the device window: a record per log and
// the plan of the read in progress. Its routines answer the requests to
// queue.
template <class TMode, int LogCount> class TLogWindowRead {
public:
  explicit TLogWindowRead(TLogReadDeclaration Declaration) : declaration_(std::move(Declaration)) {}

  std::array<TLogReadRecord, LogCount> Logs;
  TLogReadPlan<TMode> Plan;

  const TLogReadDeclaration &Declaration() const { return declaration_; }

  // Every read stopped, the plan reset (the page opens; polling stops).
  void StopAll() {
    Plan = TLogReadPlan<TMode>{};
    for (TLogReadRecord &log : Logs) {
      log.StatusRequested = false;
      log.Continue = false;
      log.ReadStopped = true;
      log.RequestedRecord = -1;
    }
  }

  // Starts a read of log Log in Mode from record Start (from 1), its
  // records RecordSize bytes each (the size shown; 0 keeps the records per
  // window last received): the log's record readied and the plan laid out.
  // Answers the records per window the read asks for: 0 when the log holds
  // none (nothing to read), fewer than a window's for one window near the end.
  int StartRead(int Log, TMode Mode, int64_t Start, int RecordSize) {
    TLogReadRecord &log = Logs[size_t(Log)];
    Plan = TLogReadPlan<TMode>{};
    Plan.Log = Log;
    Plan.StartRecord = Start;
    Plan.PlanUsedRecords = log.UsedRecords;
    if (log.UsedRecords == 0) return 0;
    log.StatusRequested = false;
    log.Continue = true;
    log.ReadStopped = false;
    log.RequestedRecord = -1;
    log.WindowIndex = 0;
    log.ReadEnd = log.UsedRecords;
    log.RecordSize = RecordSize;
    if (RecordSize != 0) log.WindowSize = declaration_.RecordsPerWindow(RecordSize);
    log.WindowSize = int(std::clamp<int64_t>(log.WindowSize, 1,
                                             std::min<int64_t>(log.UsedRecords, declaration_.MostPerWindow)));
    int perWindow = log.WindowSize;
    if (TLogReadKind(int(Mode)) == TLogReadKind::OneWindow && log.UsedRecords < Start + perWindow - 1)
      perWindow = int(log.UsedRecords - Start + 1);
    Plan.WindowRecords = perWindow;
    PlanRead(Mode);
    Plan.OneWindowDone = false;
    return perWindow;
  }

  // The requests that start the read StartRead laid out, PerWindow records
  // a window (its answer): the newest records select the log alone, then
  // ask for the plan's first window; one window selects its first record
  // and reads it; a read from a record selects the first record of the
  // window last received, then asks for the plan's first window.
  TReadPlan StartRequests(int PerWindow) {
    const int log = Plan.Log;
    switch (Kind()) {
    case TLogReadKind::Newest:
      return Step(QStringList{declaration_.SelectRequest(log, PerWindow, std::nullopt)} + RequestWindow(log, 0));
    case TLogReadKind::OneWindow:
      return Step({declaration_.SelectRequest(log, PerWindow, Plan.StartRecord - 1), declaration_.WindowRead});
    case TLogReadKind::FromRecord:
      return Step(QStringList{declaration_.SelectRequest(log, PerWindow, Logs[size_t(log)].WindowStart)} +
                  RequestWindow(log, 0));
    }
    return {};
  }

  // Stop: every log's read ends; the window and status block still on the
  // line ask for no further window.
  void Stop() {
    for (TLogReadRecord &log : Logs) log.ReadStopped = true;
  }

  // The plan of a read of Plan.Log in Mode, from Plan.StartRecord.
  void PlanRead(TMode Mode) {
    Plan.Mode = Mode;
    Plan.Partial = false;
    if (Kind() == TLogReadKind::FromRecord) Plan.WindowFirst = Plan.StartRecord - 1;
    if (Kind() == TLogReadKind::OneWindow || Plan.WindowRecords == 0) return;
    const TLogWindows windows = SplitLogWindows(PlanRange().Count, Plan.WindowRecords);
    Plan.WindowCount = windows.Full;
    Plan.LastWindowRecords = windows.LastRecords;
    Plan.Partial = windows.Partial();
  }

  // The requests of window Window of the plan for log Log; none while the
  // log is stopped or the plan has no such window.
  QStringList RequestWindow(int Log, int Window) {
    TLogReadRecord &log = Logs[size_t(Log)];
    int64_t record = Plan.WindowFirst;
    if (log.ReadStopped) return {};
    switch (Kind()) {
    case TLogReadKind::Newest:
      if (Window == 0) {
        Plan.RowOffset = NewestLogRecords(log.UsedRecords, declaration_.Newest).First;
        record = Plan.RowOffset;
      } else {
        record = int64_t(log.WindowSize) * Window + Plan.RowOffset;
      }
      break;
    case TLogReadKind::FromRecord:
      if (Window == 0) {
        Plan.RowOffset = 0;
      } else {
        Plan.RowOffset = int64_t(log.WindowSize) * Window;
        record = Plan.WindowFirst + log.WindowSize;
        if (Window == Plan.WindowCount && !Plan.Partial) return {};
      }
      break;
    case TLogReadKind::OneWindow: break;
    }
    log.RequestedRecord = record;
    return declaration_.WindowRequests(record);
  }

  // The next window after Counter windows of log Log.
  QStringList RequestNextWindow(int Log, int Counter) {
    TLogReadRecord &log = Logs[size_t(Log)];
    if (log.ReadStopped) return {};
    log.WindowIndex = Counter + 1;
    return log.Continue ? RequestWindow(Log, Counter + 1) : QStringList();
  }

  // A window of log Log arrived (its WindowStart set from the header): when
  // it is the window asked for, the log's status block is asked for next.
  TReadPlan WindowArrived(int Log) {
    TLogReadRecord &log = Logs[size_t(Log)];
    if (log.WindowStart != log.RequestedRecord) return {};
    log.StatusRequested = true;
    return Step({declaration_.StatusRequest(Log)});
  }

  // The status block of log Log arrived: the read ends when the window
  // received reaches the used records it started with, else the next
  // window of the plan is asked for while there is one. A window that
  // holds no records, or used records that end before the next window,
  // say the log was cleared while it was read: the read ends there
  // (LogEnded) with the records received, asking for nothing more.
  TLogReadStep StatusArrived(int Log) {
    TLogReadRecord &log = Logs[size_t(Log)];
    TLogReadStep step;
    if (!log.StatusRequested) return step;
    const int64_t next = log.WindowStart + log.WindowSize;
    if (log.WindowSize > 0 && next >= log.ReadEnd) {
      step.ReleaseControls = true;
      return step;
    }
    if (log.WindowSize == 0 || log.UsedRecords <= next) {
      log.StatusRequested = false;
      log.ReadStopped = true;
      step.ReleaseControls = step.StopDisabled = step.LogEnded = true;
      return step;
    }
    if (log.WindowIndex < Plan.WindowCount) {
      step.ReleaseControls = log.WindowIndex == Plan.WindowCount - 1;
      step.Requests = Step(RequestNextWindow(Log, log.WindowIndex));
    }
    step.StopDisabled = log.WindowIndex >= Plan.WindowCount;
    log.StatusRequested = false;
    return step;
  }

  // The rows of the grid the plan fills: the newest, one window, or from a record.
  int PlanRows() const {
    return Kind() == TLogReadKind::OneWindow ? std::max(Plan.WindowRecords, 0) : int(PlanRange().Count);
  }

  // The grid row (from 1) of record R of the window just received; 0 when
  // it lies outside the plan's rows.
  int64_t GridRow(int R) const {
    int64_t row = 0;
    switch (Kind()) {
    case TLogReadKind::Newest: row = Plan.WindowFirst + R + 1 - Plan.RowOffset; break;
    case TLogReadKind::OneWindow: row = R + 1; break;
    case TLogReadKind::FromRecord: row = R + 1 + Plan.RowOffset; break;
    }
    return row >= 1 && row <= PlanRows() ? row : 0;
  }

private:
  TLogReadKind Kind() const { return TLogReadKind(int(Plan.Mode)); }
  // Requests the retrieval does not count, as a step of its plan.
  static TReadPlan Step(QStringList Requests) { return TReadPlan(std::move(Requests), 0); }
  // The records the plan's mode reads.
  TLogRecordRange PlanRange() const {
    return Kind() == TLogReadKind::Newest
               ? NewestLogRecords(Plan.PlanUsedRecords, declaration_.Newest)
               : LogRecordsFrom(Plan.PlanUsedRecords, Plan.StartRecord - 1, declaration_.Most);
  }

  TLogReadDeclaration declaration_;
};
