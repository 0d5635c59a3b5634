#pragma once
// The list of the families' Max/Min and log pages: a read-only report list
// with one fixed row per channel or record, value columns drawn in blue
// (values, and the time stamps a meter keeps with them) unless the page
// colours a cell by its column and text (an alarm's status "In" or "Out"),
// a reset command and "Save" of the list through the list export. It knows
// no meter: the page fills its cells and runs the reset.
#include <QColor>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPushButton;
class QTreeWidget;

// The text a cell without a value shows.
inline const QString SNoValue = QStringLiteral("  --");

class TMaxMinList : public QWidget {
  Q_OBJECT
public:
  // Columns: the captions ("Channel" first); Rows: the channel names;
  // ResetCaption: the reset button's caption, Reset what it runs (its
  // errors are shown by the caller's guard, RunGuarded); a list without
  // Reset (a log) has no reset button.
  TMaxMinList(QWidget *Parent, const QStringList &Columns, const QStringList &Rows, const QString &ResetCaption,
              std::function<void()> Reset);

  QTreeWidget *ListViewMaxMin = nullptr;
  QPushButton *ButtonReset = nullptr;
  QPushButton *ButtonSave = nullptr;

  // The text of a cell, as the list shows it.
  QString CellText(int Row, int Column) const;
  // Writes a cell only when its text changes; its colour follows the text.
  void SetCell(int Row, int Column, const QString &Text);

  // The colour of a value cell (column 1 on) from its column and its text.
  using TCellColor = std::function<QColor(int Column, const QString &Text)>;
  // Every value cell takes its colour from Rule, now and whenever its text
  // changes; blue for all without a rule.
  void SetCellColor(TCellColor Rule);
  QColor CellColor(int Row, int Column) const;
  // ---- A list that grows (a log read in windows) ----------------------------
  // A row captioned Caption with Cells from column 1 on, after the last;
  // its cells take the colour rule (blue without one).
  void AppendRow(const QString &Caption, const QStringList &Cells);
  // No rows left.
  void ClearRows();
  int RowCount() const;

  // A value and its time stamp in two cells side by side, from Column.
  void SetStamped(int Row, int Column, const QString &Value, const QString &Stamp);

  // A time stamp of three words: (year - 2000) x 256 + month, day x 256 +
  // hour, minute x 256 + second, in the local date and time format.
  static QString PackedStampText(uint16_t YearMonth, uint16_t DayHour, uint16_t MinuteSecond);

private:
  TCellColor cellColor_;
};

// The max/min list of the meters that stamp every extreme (Kelvro-PY,
// Kelvro-SJ): the nine voltage and current channels, then the six demands,
// with the columns "Channel", "Maximum", "Time Stamp", "Minimum", "Time
// Stamp". Their block (0x1000) holds 24 records of a value and the three
// words of its time stamp: the maxima of rows 0 to 8, the demand maxima
// (Watt, VAR, I A, I B, I C, VA: rows 9, 10, 12, 13, 14, 11), then the
// minima of rows 0 to 8. The demands have no minimum.
namespace StampedMaxMin {
inline constexpr int Rows = 15, FirstDemandRow = 9, Records = 24, RecordWords = 4;
const QStringList &Columns();
const QStringList &Channels();
// The value text of Raw on Row (the row's kind: voltage, current or a power).
using TValueText = std::function<QString(int Row, uint16_t Raw)>;
// The text of a time stamp's three words.
using TStampText = std::function<QString(uint16_t YearMonth, uint16_t DayHour, uint16_t MinuteSecond)>;
// The demand rows' minimum columns show SNoValue.
void MarkDemandMinima(TMaxMinList &List);
// The block's records into List, a cell only where its text changes; a
// shorter block changes nothing.
void Fill(TMaxMinList &List, const QVector<uint16_t> &Values, const TValueText &Value, const TStampText &Stamp);
} // namespace StampedMaxMin
