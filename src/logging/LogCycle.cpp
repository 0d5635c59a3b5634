/*
 * Steps one device's logging cycle on state the caller passes in: tick counting raises the due
 * flag, a row guard admits one record per cycle, and the row count or the duration ends the set.
 */
#include "logging/LogCycle.h"

#include "logging/LogFileNames.h"

#include <algorithm>

int MaxSheetRow = 65536;

void AdvanceLogTimer(quint32 Tick, int IntervalSeconds, qint64 &SecondsElapsed, bool &RecordDue, quint32 &LastTick) {
  if (SecondsElapsed == -1) {
    SecondsElapsed = 0;
    RecordDue = true;
    LastTick = Tick;
    return;
  }
  const quint32 elapsedMs = Tick - LastTick + kLogTickSlackMs;
  // Whole intervals already counted are kept and the time since the last due tick is added: at
  // interval 60 a due tick gives 0 + 60, and one second later 60 + 1.
  SecondsElapsed = (SecondsElapsed / IntervalSeconds) * IntervalSeconds + qint64(elapsedMs / 1000);
  RecordDue = qint64(elapsedMs) > qint64(IntervalSeconds) * 1000;
  if (RecordDue) LastTick = Tick;
}

bool AcceptRecordRow(int Row, int &CurrentRow, bool &RecordWritten) {
  Row = std::max(Row, 2);
  CurrentRow = std::max(CurrentRow, 2);
  if (Row != CurrentRow || Row > MaxSheetRow - 2 || RecordWritten) return false;
  RecordWritten = true;
  return true;
}

bool LogSetEnded(int CurrentRow, bool LogFileDurationFlag, int MonDays, const QDateTime &FileStartTime,
                 const QDateTime &Now) {
  return CurrentRow > MaxSheetRow - 2 || (LogFileDurationFlag && LogPeriodEnded(MonDays, FileStartTime, Now));
}
