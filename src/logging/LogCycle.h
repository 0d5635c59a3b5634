#pragma once
// The per-device steps of the logging timing, shared by both kinds of device
// window: the interval counter advanced on every tick of the logging timer,
// the guard that lets a cycle's record be written once and in its own row,
// and the end of a set by its row limit or its duration.
#include <QDateTime>
#include <QtGlobal>

// Most rows of one log file: 65536, lowered once at start by the
// ExcelSheetMaxRow setting.
extern int MaxSheetRow;

// The shortest interval a device is logged at: a chosen interval of one
// second is logged every two.
inline constexpr int kLeastLogIntervalSeconds = 2;

// The slack that lets a due instant fall on a tick up to this early.
inline constexpr quint32 kLogTickSlackMs = 55;

// On the first tick after logging started (SecondsElapsed -1) the device is
// due at once; later it is due when more than IntervalSeconds have passed on
// the tick counter since its last due tick. Tick differences wrap around
// with the 32-bit counter. SecondsElapsed counts whole seconds since the
// start of logging or of the set.
void AdvanceLogTimer(quint32 Tick, int IntervalSeconds, qint64 &SecondsElapsed, bool &RecordDue, quint32 &LastTick);

// The record of the cycle may be written now into Row: Row (raised to 2)
// is CurrentRow (raised to 2), within MaxSheetRow - 2, and not yet written.
// Sets RecordWritten when it answers true.
bool AcceptRecordRow(int Row, int &CurrentRow, bool &RecordWritten);

// A new set is due: the row limit is passed, or the duration chosen by
// MonDays has ended (when LogFileDurationFlag).
bool LogSetEnded(int CurrentRow, bool LogFileDurationFlag, int MonDays, const QDateTime &FileStartTime,
                 const QDateTime &Now);
