#pragma once
// The VQ window's row builders for its list pages: the records of the
// meter's max/min, SOE and alarm log blocks written into the fixed rows of
// the shared list (a cell only when its text changes), and the colours the
// SOE and alarm lists give a cell by its column and text.
#include "families/vq/KelvroVQFormat.h"

#include <QColor>
#include <QString>
#include <QVector>

#include <cstdint>

class TMaxMinList;

namespace KelvroVQ {

// ---- Record layouts of the log blocks ------------------------------------------
// Max/min: value, year, month, day, hour, minute, second. The first block of
// maxima (or minima) holds rows 0 to 12, the second rows 13 to 24; the
// demand-current extremes (firmware "1.40") rows 25 to 27.
inline constexpr int kMaxMinRecordWords = 7;
inline constexpr int kMaxMinFirstBlockRows = 13;
inline constexpr int kMaxMinRows = 28;
inline constexpr int kMaxMinDemandFirstRow = 25, kMaxMinDemandRows = 3;
// SOE: year, month, day, hour, minute, second, milliseconds, input states
// (bit i: DI i + 1); ten records a block, 20 in the log.
inline constexpr int kSoeRecordWords = 8, kSoeBlockRecords = 10, kSoeRecords = 20, kSoeInputs = 6;
// Alarm: flags, item, value, year, month, day, hour, minute, second,
// milliseconds; eight records a block, 16 in the log.
inline constexpr int kAlarmRecordWords = 10, kAlarmBlockRecords = 8, kAlarmRecords = 16;
// Alarm flags: bit 0 the value went out of its limit, bit 1 the rule is
// joined by AND, the high byte the rule's number.
inline constexpr uint16_t kAlarmFlagOut = 0x0001, kAlarmFlagAnd = 0x0002;

// The list columns the builders write (column 0 is the row's caption).
namespace MaxMinColumn {
inline constexpr int Maximum = 1, MaximumStamp = 2, Minimum = 3, MinimumStamp = 4;
}
namespace SoeColumn {
inline constexpr int TimeStamp = 1, Milliseconds = 2, FirstInput = 3;
}
namespace AlarmColumn {
inline constexpr int TimeStamp = 1, Milliseconds = 2, Channel = 3, Value = 4, Status = 5, LimitId = 6;
}

// Max/min records from FirstRow: 13 when FirstRow is 0, else 12. The value
// by its row's formatter, then its time stamp, into the maximum columns or,
// with Minimum, the minimum columns.
void FillMaxMinRows(TMaxMinList &List, int FirstRow, bool Minimum, const QVector<uint16_t> &Words,
                    const TKelvroVQContext &Context);
// The three demand-current records: a current and its time stamp in the
// maximum columns, " --" in the minimum columns (the meter keeps no minimum).
void FillMaxMinDemandRows(TMaxMinList &List, const QVector<uint16_t> &Words, const TKelvroVQContext &Context);
// Ten SOE records from FirstRow: time stamp, milliseconds, the six inputs' ON/OFF.
void FillSoeRows(TMaxMinList &List, int FirstRow, const QVector<uint16_t> &Words);
// Eight alarm records from FirstRow: time stamp, milliseconds, the item's
// name and reading, "In" or "Out" ("AND " before it for a rule joined by
// AND) and the rule's number.
void FillAlarmRows(TMaxMinList &List, int FirstRow, const QVector<uint16_t> &Words, const TKelvroVQContext &Context);

// The status text of an alarm record's flags: "In", "Out", "AND In", "AND Out".
QString AlarmStatusText(uint16_t Flags);
// The I/O module an SOE log records: 1 "ZEM-DQ1A", 2 "ZEM-DQ2A", 3
// "ZEM-DQ3A", 4 "ZEM-DQ1B", 5 "ZEM-DQ2B", 6 "ZEM-DQ3B", otherwise "??".
QString SoeModuleText(uint16_t Module);
// A log pointer: the newest record's number, 0 standing for the last record (Records).
QString LogPointerText(uint16_t Pointer, int Records);

// The colours of the list pages (column 1 on): an SOE input "ON" in red,
// otherwise in lime, the time stamp and milliseconds in blue; an alarm
// status holding "Out" in red, otherwise lime, every other cell blue.
QColor SoeCellColor(int Column, const QString &Text);
QColor AlarmCellColor(int Column, const QString &Text);

} // namespace KelvroVQ
