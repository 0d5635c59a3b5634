#pragma once
// The maximum and minimum list of the families' Max/Min pages: a read-only
// report list with one fixed row per channel, value columns drawn in blue
// (values, and the time stamps a meter keeps with them), a reset command
// and "Save" of the list through the list export. It knows no meter: the
// page fills its cells and runs the reset.
#include <QStringList>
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
  // errors are shown by the caller's guard, RunGuarded).
  TMaxMinList(QWidget *Parent, const QStringList &Columns, const QStringList &Rows, const QString &ResetCaption,
              std::function<void()> Reset);

  QTreeWidget *ListViewMaxMin = nullptr;
  QPushButton *ButtonReset = nullptr;
  QPushButton *ButtonSave = nullptr;

  // The text of a cell, as the list shows it.
  QString CellText(int Row, int Column) const;
  // Writes a cell only when its text changes.
  void SetCell(int Row, int Column, const QString &Text);
  // A value and its time stamp in two cells side by side, from Column.
  void SetStamped(int Row, int Column, const QString &Value, const QString &Stamp);

  // A time stamp of three words: (year - 2000) x 256 + month, day x 256 +
  // hour, minute x 256 + second, in the local date and time format.
  static QString PackedStampText(uint16_t YearMonth, uint16_t DayHour, uint16_t MinuteSecond);
};
