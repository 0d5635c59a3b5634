/*
 * Shows meter values in a table the user cannot edit, with a save button and, when a callback is
 * given, a reset button. The constructor makes the first rows, while AppendRow and ClearRows serve
 * lists whose length varies. Later texts go through SetCell, which touches a cell only when its
 * text changes and colours it by the rule SetCellColor stored. StampedMaxMin lays a block of
 * stamped records over such a list: its Channels order, kDemandRows and the record order in Fill
 * have to agree.
 */
#include "framework/MaxMinList.h"

#include "framework/ListExport.h"
#include "framework/PageFrame.h"
#include "platform/ListColumns.h"
#include "platform/SysUtils.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {
const QColor kValueColor(Qt::blue);
const QString SSaveToFile = QStringLiteral("Save to File");
constexpr int kStampYearBase = 2000;
} // namespace

TMaxMinList::TMaxMinList(QWidget *Parent, const QStringList &Columns, const QStringList &Rows,
                         const QString &ResetCaption, std::function<void()> Reset)
    : QWidget(Parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ListViewMaxMin = new QTreeWidget(this);
  ListViewMaxMin->setObjectName(QStringLiteral("ListViewMaxMin"));
  ListViewMaxMin->setRootIsDecorated(false);
  ListViewMaxMin->setSelectionMode(QAbstractItemView::NoSelection);
  ListViewMaxMin->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewMaxMin->setHeaderLabels(Columns);
  // Constructing an item with the tree as parent appends it, so row numbers follow the order of
  // Rows.
  for (const QString &channel : Rows) {
    auto *item = new QTreeWidgetItem(ListViewMaxMin);
    item->setText(0, channel);
    for (int column = 1; column < Columns.size(); ++column) {
      item->setForeground(column, kValueColor);
      item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  for (int column = 1; column < Columns.size(); ++column)
    ListViewMaxMin->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  // Time stamps and values in full at every text size; the last column does
  // not stretch, so a value stays beside its channel.
  FitColumnsToContents(ListViewMaxMin);
  // Tall enough for every row without scrolling.
  ListViewMaxMin->setMinimumHeight(ListViewMaxMin->header()->sizeHint().height() +
                                   int(Rows.size()) * (fontMetrics().height() + 4) + 8);
  layout->addWidget(ListViewMaxMin);

  auto *buttons = new QHBoxLayout;
  if (Reset) {
    ButtonReset = new QPushButton(ResetCaption, this);
    ButtonReset->setObjectName(QStringLiteral("ButtonReset"));
    buttons->addWidget(ButtonReset);
    // The callback moves into the connection, so it stays alive after the constructor returns.
    connect(ButtonReset, &QPushButton::clicked, this, [Reset = std::move(Reset)] { RunGuarded(Reset); });
  }
  ButtonSave = new QPushButton(QStringLiteral("Save"), this);
  ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
  ButtonSave->setToolTip(SSaveToFile);
  buttons->addWidget(ButtonSave);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  connect(ButtonSave, &QPushButton::clicked, this, [this] { SaveListAs(*ListViewMaxMin); });
}

QString TMaxMinList::CellText(int Row, int Column) const {
  // topLevelItem gives null for a row out of range, which reads as an empty text.
  const QTreeWidgetItem *item = ListViewMaxMin->topLevelItem(Row);
  return item ? item->text(Column) : QString();
}

void TMaxMinList::SetCell(int Row, int Column, const QString &Text) {
  QTreeWidgetItem *item = ListViewMaxMin->topLevelItem(Row);
  // An unchanged text returns before the colour rule is asked, so a rule may depend only on the
  // column and the text; a result that varied otherwise would go stale.
  if (!item || item->text(Column) == Text) return;
  item->setText(Column, Text);
  // Column 0, the caption, keeps the default colour. Without a rule the cell keeps the blue it got
  // when its row was made.
  if (cellColor_ && Column > 0) item->setForeground(Column, cellColor_(Column, Text));
}

void TMaxMinList::SetCellColor(TCellColor Rule) {
  cellColor_ = std::move(Rule);
  const int columns = ListViewMaxMin->columnCount();
  // Cells already filled are recoloured here, since SetCell would skip them while their text stays
  // the same. An empty rule brings back the blue.
  for (int row = 0; row < ListViewMaxMin->topLevelItemCount(); ++row) {
    QTreeWidgetItem *item = ListViewMaxMin->topLevelItem(row);
    for (int column = 1; column < columns; ++column)
      item->setForeground(column, cellColor_ ? cellColor_(column, item->text(column)) : kValueColor);
  }
}

QColor TMaxMinList::CellColor(int Row, int Column) const {
  const QTreeWidgetItem *item = ListViewMaxMin->topLevelItem(Row);
  return item ? item->foreground(Column).color() : QColor();
}

void TMaxMinList::AppendRow(const QString &Caption, const QStringList &Cells) {
  // Filled before it joins the list: the list takes one insertion, not a change per cell.
  auto *item = new QTreeWidgetItem;
  item->setText(0, Caption);
  const int columns = ListViewMaxMin->columnCount();
  for (int column = 1; column < columns; ++column) {
    // Cells begins at column 1, hence the - 1. QStringList::value gives an empty string past the
    // end, so a short row leaves its last columns blank, and cells beyond the last column are
    // dropped.
    const QString text = Cells.value(column - 1);
    item->setText(column, text);
    item->setForeground(column, cellColor_ ? cellColor_(column, text) : kValueColor);
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
  ListViewMaxMin->addTopLevelItem(item);
}

// QTreeWidget::clear deletes the items but keeps the header, so AppendRow still finds its columns.
// The constructor's rows go too, and SetCell then ignores their numbers.
void TMaxMinList::ClearRows() { ListViewMaxMin->clear(); }

int TMaxMinList::RowCount() const { return ListViewMaxMin->topLevelItemCount(); }

void TMaxMinList::SetStamped(int Row, int Column, const QString &Value, const QString &Stamp) {
  SetCell(Row, Column, Value);
  SetCell(Row, Column + 1, Stamp);
}

// Each word packs two fields, the first in the high byte: a YearMonth of 0x1805 is year 2000 + 24,
// month 5.
QString TMaxMinList::PackedStampText(uint16_t YearMonth, uint16_t DayHour, uint16_t MinuteSecond) {
  return FormatDeviceDateTime(kStampYearBase + (YearMonth >> 8), YearMonth & 0xFF, DayHour >> 8, DayHour & 0xFF,
                              MinuteSecond >> 8, MinuteSecond & 0xFF);
}

namespace StampedMaxMin {

namespace {
// The meter sends the demand maxima as Watt, VAR, I A, I B, I C, VA: their rows.
constexpr std::array<int, 6> kDemandRows{9, 10, 12, 13, 14, 11};
// The columns of the values; the stamp of each stands one column to the right, where SetStamped
// writes it.
constexpr int kMaximum = 1, kMinimum = 3;
} // namespace

const QStringList &Columns() {
  static const QStringList columns{QStringLiteral("Channel"), QStringLiteral("Maximum"), QStringLiteral("Time Stamp"),
                                   QStringLiteral("Minimum"), QStringLiteral("Time Stamp")};
  return columns;
}

const QStringList &Channels() {
  // kDemandRows holds indexes into this order (9 is the Watt demand, 14 the I C demand), so moving
  // a channel here means changing that table too.
  static const QStringList channels{
      QStringLiteral("Volts AN"),           QStringLiteral("Volts BN"),           QStringLiteral("Volts CN"),
      QStringLiteral("Volts AB"),           QStringLiteral("Volts BC"),           QStringLiteral("Volts CA"),
      QStringLiteral("I A"),                QStringLiteral("I B"),                QStringLiteral("I C"),
      QStringLiteral("Watt Total (Demand)"), QStringLiteral("VAR Total (Demand)"), QStringLiteral("VA Total (Demand)"),
      QStringLiteral("I A (Demand)"),       QStringLiteral("I B (Demand)"),       QStringLiteral("I C (Demand)")};
  return channels;
}

// Fill writes no minimum from FirstDemandRow on, so these marks survive each later block.
void MarkDemandMinima(TMaxMinList &List) {
  for (int row = FirstDemandRow; row < Rows; ++row) List.SetStamped(row, kMinimum, SNoValue, SNoValue);
}

void Fill(TMaxMinList &List, const QVector<uint16_t> &Values, const TValueText &Value, const TStampText &Stamp) {
  // A block too short for all the records leaves the list as it was instead of filling it in part.
  if (Values.size() < Records * RecordWords) return;
  const auto show = [&](int Record, int Row, int Column) {
    // A record is its value word followed by the three packed stamp words.
    const int at = Record * RecordWords;
    List.SetStamped(Row, Column, Value(Row, Values[at]), Stamp(Values[at + 1], Values[at + 2], Values[at + 3]));
  };
  // The block holds the maxima of the rows before FirstDemandRow, then the six demand maxima, then
  // the minima of those first rows in the same order.
  constexpr int firstMinimum = FirstDemandRow + int(kDemandRows.size());
  for (int row = 0; row < FirstDemandRow; ++row) {
    show(row, row, kMaximum);
    show(firstMinimum + row, row, kMinimum);
  }
  // Demand records arrive in another order than the rows: i = 5, the last, goes to row 11, the VA
  // demand.
  for (size_t i = 0; i < kDemandRows.size(); ++i) show(FirstDemandRow + int(i), kDemandRows[i], kMaximum);
}

} // namespace StampedMaxMin
