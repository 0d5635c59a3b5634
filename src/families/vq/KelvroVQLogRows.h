#pragma once
// The VQ window's list pages' log blocks as rows: where the records of the
// meter's max/min, SOE and alarm log blocks go in the fixed rows of the
// shared list (a cell only when its text changes, framework/LogRecordRows.h);
// the value texts are in KelvroVQLogFormat.h.
#include "families/vq/KelvroVQLogFormat.h"
#include "families/vq/KelvroVQRegisters.h"
#include "framework/LogRecordRows.h"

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
inline constexpr uint16_t kAlarmFlagOut = AlarmLog::FlagOut, kAlarmFlagAnd = AlarmLog::FlagAnd;

// The list columns the builders write (column 0 is the row's caption).
namespace MaxMinColumn {
inline constexpr int Maximum = 1, MaximumStamp = 2, Minimum = 3, MinimumStamp = 4;
}
namespace SoeColumn {
inline constexpr int TimeStamp = 1, Milliseconds = 2, FirstInput = SoeLog::FirstInputColumn;
}
namespace AlarmColumn = AlarmLog::Column;

// Where the records of each log block go, and how one reads as cells
// (LogRecords::FillBlock): max/min records, the value by its row's
// formatter, then its time stamp, into the maximum columns (the minimum
// columns for the minima), 13 from row 0 and 12 from row 13; the three
// demand-current records from row 25 with " --" in the minimum columns
// (the meter keeps no minimum); ten SOE records a block: time stamp,
// milliseconds, the six inputs' ON/OFF; eight alarm records a block: time
// stamp, milliseconds, the item's name and reading, "In" or "Out" ("AND "
// before it for a rule joined by AND) and the rule's number.
const LogRecords::TBlockRows<TKelvroVQBlock, TKelvroVQContext> &LogBlocks();

// The alarm and SOE lists' texts and colours, as every family's alarm and
// SOE lists show them (framework/LogRecordRows.h).
inline QColor SoeCellColor(int Column, const QString &Text) { return SoeLog::CellColor(Column, Text); }
inline QColor AlarmCellColor(int Column, const QString &Text) { return AlarmLog::CellColor(Column, Text); }

} // namespace KelvroVQ
