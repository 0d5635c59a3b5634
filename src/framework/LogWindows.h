#pragma once
// The plan of a read of a meter's on-board log (data logs, event and trend
// logs) that the meter hands out a window of records at a time: which of
// the records it keeps a read takes (the newest so many, or so many from a
// record on), and the windows it asks for them in. Records are numbered
// from 0, the oldest the meter keeps, to Used - 1.
#include "framework/ReadPlan.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct TLogRecordRange {
  int64_t First = 0; // the first record read
  int64_t Count = 0; // the records read
};
// The newest Newest of Used records (all of them when there are fewer).
TLogRecordRange NewestLogRecords(int64_t Used, int64_t Newest);
// At most Most records from record From on, as far as Used goes; none from
// a record past the last.
TLogRecordRange LogRecordsFrom(int64_t Used, int64_t From, int64_t Most);

// Count records in windows of PerWindow: Full windows, then one window of
// the LastRecords left over (none when LastRecords is 0).
struct TLogWindows {
  int PerWindow = 0;
  int Full = 0;
  int LastRecords = 0;
  bool Partial() const { return LastRecords != 0; }
  // The windows to ask for.
  int Count() const { return Full + (Partial() ? 1 : 0); }
  // The records of window Window (from 0); 0 past the last.
  int RecordsOf(int Window) const;
};
// The windows of Count records, PerWindow a window; none for a PerWindow
// of 0 or less.
TLogWindows SplitLogWindows(int64_t Count, int PerWindow);

// ---- Reads of a log kept in holding registers --------------------------------
// Records of RecordWords registers each from register Start (record 0),
// read PerRead records at most a read (function 03).
struct TRegisterLog {
  uint16_t Start = 0;
  int RecordWords = 1;
  int PerRead = 1;
};
// The reads of Count records from record First on, in windows of PerRead
// records (the rest in one), each counted: function-03 reads written to
// address 1, as every read of a map (TRegisterRead), which the window's
// driver queues as its family's declaration says (RequestAddress).
TReadPlan RegisterLogReads(const TRegisterLog &Log, int64_t First, int64_t Count);
