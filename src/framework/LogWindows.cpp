/*
 * Works out which records of a log to read and cuts them into windows, which RegisterLogReads
 * turns into register reads.
 */
#include "framework/LogWindows.h"

#include "framework/RegisterWords.h"
#include "platform/SysUtils.h"

#include <algorithm>

TLogRecordRange NewestLogRecords(int64_t Used, int64_t Newest) {
  const int64_t count = std::clamp<int64_t>(Used, 0, Newest);
  return {std::max<int64_t>(Used - Newest, 0), count};
}

TLogRecordRange LogRecordsFrom(int64_t Used, int64_t From, int64_t Most) {
  // With Used 10, From 8 and Most 5 the Count is 2; a From past Used makes the difference
  // negative, clamped to 0.
  return {From, std::clamp<int64_t>(Used - From, 0, Most)};
}

int TLogWindows::RecordsOf(int Window) const {
  if (Window < 0) return 0;
  if (Window < Full) return PerWindow;
  return Window == Full ? LastRecords : 0;
}

TLogWindows SplitLogWindows(int64_t Count, int PerWindow) {
  if (PerWindow <= 0 || Count <= 0) return {std::max(PerWindow, 0), 0, 0};
  return {PerWindow, int(Count / PerWindow), int(Count % PerWindow)};
}

TReadPlan RegisterLogReads(const TRegisterLog &Log, int64_t First, int64_t Count) {
  const TLogWindows windows = SplitLogWindows(Count, Log.PerRead);
  QStringList reads;
  // With Start 1000, RecordWords 4, First 10, Count 30 and PerRead 25, window 1 starts at 1000 + 4
  // * 35 = 1140 and reads 20 registers.
  for (int window = 0; window < windows.Count(); ++window)
    reads << TRegisterRead{kReadHoldingRegisters,
                           uint16_t(Log.Start + int64_t(Log.RecordWords) * (First + int64_t(window) * Log.PerRead)),
                           uint16_t(int64_t(Log.RecordWords) * windows.RecordsOf(window))}
                 .RequestText();
  return TReadPlan(reads, int(reads.size()));
}
