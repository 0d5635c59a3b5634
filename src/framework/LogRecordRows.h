#pragma once
// The logs a meter keeps as fixed-width records (alarm, SOE and max/min
// logs, read a block at a time) written into the fixed rows of a
// TMaxMinList, and the texts and colours the alarm and SOE lists of every
// family share. A family says how one record reads as cells; the records
// of a block, the rows they go to and the cells that change are here.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <vector>

class TMaxMinList;

namespace LogRecords {

// The whole records of Words (RecordWords words each), at most Records.
int WholeRecords(const QVector<uint16_t> &Words, int RecordWords, int Records);

// The cells of the record at Record that goes to row Row, from the first
// column written on.
using TCells = std::function<QStringList(const uint16_t *Record, int Row)>;
// The whole records of Words, at most Records, into rows FirstRow on of
// List, their cells from column FirstColumn on; a cell is written only when
// its text changes. A shorter block fills the rows it holds.
void FillRows(TMaxMinList &List, int FirstRow, int FirstColumn, const QVector<uint16_t> &Words, int RecordWords,
              int Records, const TCells &Cells);

// A log block of a list page as a row: the block, the list row its first
// record goes to, the column its cells start at, the words of a record, the
// records it holds at most, and how a record reads as cells in the
// window's context (TContext: the window's ratios, firmware and the like).
template <typename TBlock, class TContext> struct TBlockRow {
  TBlock Block;
  int FirstRow = 0;
  int FirstColumn = 0;
  int RecordWords = 0;
  int Records = 0;
  std::function<QStringList(const TContext &Context, const uint16_t *Record, int Row)> Cells;
};
template <typename TBlock, class TContext> using TBlockRows = std::vector<TBlockRow<TBlock, TContext>>;

// Cells that need no context, for a row among those that do.
template <class TContext>
std::function<QStringList(const TContext &, const uint16_t *, int)> WithoutContext(QStringList (*Cells)(const uint16_t *,
                                                                                                         int)) {
  return [Cells](const TContext &, const uint16_t *Record, int Row) { return Cells(Record, Row); };
}

// The records of Words, a reply of Block, into List by Block's row among
// Rows (FillRows); false, filling nothing, when Block has no row.
template <typename TBlock, class TContext>
bool FillBlock(TMaxMinList &List, const TBlockRows<TBlock, TContext> &Rows, TBlock Block,
               const QVector<uint16_t> &Words, const TContext &Context) {
  for (const TBlockRow<TBlock, TContext> &row : Rows)
    if (row.Block == Block) {
      FillRows(List, row.FirstRow, row.FirstColumn, Words, row.RecordWords, row.Records,
               [&row, &Context](const uint16_t *Record, int Row) { return row.Cells(Context, Record, Row); });
      return true;
    }
  return false;
}

} // namespace LogRecords

// The alarm log of a meter: a record's flags word holds bit 0 (the value
// went out of its limit), bit 1 (the rule is joined by AND) and the rule's
// number in the high byte. Its list's columns follow the row's caption.
namespace AlarmLog {
inline constexpr uint16_t FlagOut = 0x0001, FlagAnd = 0x0002;
namespace Column {
inline constexpr int TimeStamp = 1, Milliseconds = 2, Channel = 3, Value = 4, Status = 5, LimitId = 6;
}
// "In", "Out", "AND In" or "AND Out".
QString StatusText(uint16_t Flags);
// The rule's number, the flags' high byte.
QString LimitIdText(uint16_t Flags);
// A status holding "Out" in red, any other status in lime, every other cell blue.
QColor CellColor(int Column, const QString &Text);
} // namespace AlarmLog

// The sequence-of-events log: a time stamp, its milliseconds, then one
// column per digital input, "ON" or "OFF".
namespace SoeLog {
inline constexpr int FirstInputColumn = 3;
// "ON" or "OFF" of the first Inputs inputs, bit i the input i + 1.
QStringList InputTexts(uint16_t States, int Inputs);
// An input "ON" in red, otherwise in lime; the time stamp and milliseconds blue.
QColor CellColor(int Column, const QString &Text);
} // namespace SoeLog
