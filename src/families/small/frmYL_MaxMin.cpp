/*
 * Shows a meter's recorded extremes as a list with one row per channel, in two variants: one with
 * maxima, minima and peaks, the other with a time stamp beside each value. The shared base builds
 * the list and its Reset and Save buttons, and formats raw words by row. Each variant fills the
 * cells that have no reading once in its constructor, and ShowRegisters later overwrites the
 * others from the received words. The row numbers tie the channel names, the formatting and the
 * register layout together.
 */
#include "families/small/frmYL_MaxMin.h"

#include "families/small/cstKelvroL.h"
#include "families/small/frmKelvroLForm.h"
#include "framework/ListExport.h"
#include "framework/PasswordGate.h"
#include "platform/ListColumns.h"
#include "platform/SysUtils.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// The position is the row number: 0 to 5 are voltages, 6 to 8 currents, 9 to 14 demands.
// RowValueText and kDemandRows depend on this order, so a channel can't be moved here alone.
const QStringList kChannels{
    QStringLiteral("Volts AN"),           QStringLiteral("Volts BN"),           QStringLiteral("Volts CN"),
    QStringLiteral("Volts AB"),           QStringLiteral("Volts BC"),           QStringLiteral("Volts CA"),
    QStringLiteral("I A"),                QStringLiteral("I B"),                QStringLiteral("I C"),
    QStringLiteral("Watt Total (Demand)"), QStringLiteral("VAR Total (Demand)"), QStringLiteral("VA Total (Demand)"),
    QStringLiteral("I A (Demand)"),       QStringLiteral("I B (Demand)"),       QStringLiteral("I C (Demand)")};

// The meter sends the demand maxima as Watt, VAR, I A, I B, I C, VA: their rows.
constexpr std::array<int, 6> kDemandRows{9, 10, 12, 13, 14, 11};
// Rows 0 to 8 have a maximum and a minimum of their own.
constexpr int kChannelRows = 9;

const QColor kValueColor(Qt::blue);

} // namespace

// The variants differ in the column headers and the reset caption they pass in; the number of
// headers also decides how many value columns are prepared.
TFrameYL_MaxMinList::TFrameYL_MaxMinList(TFormDeviceUI *AOwner, const QStringList &Columns,
                                         const QString &ResetCaption)
    : TPageFrame(AOwner) {
  auto *layout = new QVBoxLayout(this);
  ListViewMaxMin = new QTreeWidget(this);
  ListViewMaxMin->setObjectName(QStringLiteral("ListViewMaxMin"));
  ListViewMaxMin->setRootIsDecorated(false);
  ListViewMaxMin->setSelectionMode(QAbstractItemView::NoSelection);
  ListViewMaxMin->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewMaxMin->setHeaderLabels(Columns);
  // Rows are created once, up front, and later updates change their texts in place. kRows must not
  // exceed the number of channel names, which are indexed by row.
  for (int row = 0; row < kRows; ++row) {
    auto *item = new QTreeWidgetItem(ListViewMaxMin);
    item->setText(0, kChannels[row]);
    // Starts at 1 because column 0 holds the channel name, which keeps its default colour and
    // alignment.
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
  // The height is estimated from the page's font: header, then text height plus 4 pixels for each
  // row, plus 8 in reserve.
  const QFontMetrics metrics = fontMetrics();
  // Tall enough for every row without scrolling.
  ListViewMaxMin->setMinimumHeight(ListViewMaxMin->header()->sizeHint().height() +
                                   kRows * (metrics.height() + 4) + 8);
  layout->addWidget(ListViewMaxMin);

  auto *buttons = new QHBoxLayout;
  ButtonReset = new QPushButton(ResetCaption, this);
  ButtonReset->setObjectName(QStringLiteral("ButtonReset"));
  ButtonSave = new QPushButton(QStringLiteral("Save"), this);
  ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
  ButtonSave->setToolTip(SSaveToFile);
  buttons->addWidget(ButtonReset);
  buttons->addWidget(ButtonSave);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->addStretch(1);

  connect(ButtonReset, &QPushButton::clicked, this, [this] {
    RunGuarded([this] {
      auto &window = WindowAs<TFormKelvroLForm>();
      // The password is checked on each click, and the command is sent only if the check succeeds.
      if (CheckPassword(&window)) window.RunCommand(TKelvroLCommand::ResetMaxMin);
    });
  });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { SaveListAs(*ListViewMaxMin); });
}

// Resetting needs a meter that is being polled; saving works on the list's texts, so that button
// is left alone.
void TFrameYL_MaxMinList::UpdatePageControls(bool Polling) { ButtonReset->setEnabled(Polling); }

QString TFrameYL_MaxMinList::CellText(int Row, int Column) const {
  const QTreeWidgetItem *item = ListViewMaxMin->topLevelItem(Row);
  // topLevelItem returns null for a row outside the list, which gives an empty text here.
  return item ? item->text(Column) : QString();
}

void TFrameYL_MaxMinList::SetCell(int Row, int Column, const QString &Text) {
  QTreeWidgetItem *item = ListViewMaxMin->topLevelItem(Row);
  // An unchanged text is not written again, so repeated polls with equal values cause no item
  // updates. A row outside the list is ignored.
  if (item && item->text(Column) != Text) item->setText(Column, Text);
}

QString TFrameYL_MaxMinList::RowValueText(int Row, uint16_t Raw) const {
  const auto &window = WindowAs<TFormKelvroLForm>();
  // Rows 6 to 8 and 12 to 14 reach the default and are formatted as currents. Row 11 is apparent
  // power although the meter sends it last among the demands, because the number here is the list
  // row and not the register position.
  switch (Row) {
  case 0: case 1: case 2: case 3: case 4: case 5: return window.FormatVoltage(Raw);
  case 9: return window.FormatActivePower(Raw);
  case 10: return window.FormatReactivePower(Raw);
  case 11: return window.FormatApparentPower(Raw);
  default: return window.FormatCurrent(Raw);
  }
}

TFrameYL_MaxMin::TFrameYL_MaxMin(TFormDeviceUI *AOwner)
    : TFrameYL_MaxMinList(AOwner,
                          {QStringLiteral("Channel"), QStringLiteral("Maximum"), QStringLiteral("Minimum"),
                           QStringLiteral("Peak")},
                          QStringLiteral("Reset Max and Min and Peak")) {
  // Marks the cells that ShowRegisters leaves untouched: the first rows have no peak, and the
  // demand rows have neither maximum nor minimum.
  for (int row = 0; row < kRows; ++row) {
    if (row < kFirstDemandRow) {
      SetCell(row, 3, SNoValue);
    } else {
      SetCell(row, 1, SNoValue);
      SetCell(row, 2, SNoValue);
    }
  }
}

void TFrameYL_MaxMin::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  // Maxima in words 0 to 8, peak demands in 9 to 14, minima in 16 to 24.
  constexpr int kPeakWord = 9, kMinimumWord = 16;
  // At least 16 + 9 = 25 words are needed; a shorter reply leaves the previous values on display.
  // Word 15 is not used.
  if (Values.size() < kMinimumWord + kChannelRows) return;
  for (int row = 0; row < kChannelRows; ++row) {
    SetCell(row, 1, RowValueText(row, Values[row]));
    // The minima follow the same row order as the maxima: row 2, "Volts CN", takes its maximum
    // from word 2 and its minimum from word 18.
    SetCell(row, 2, RowValueText(row, Values[kMinimumWord + row]));
  }
  for (size_t i = 0; i < kDemandRows.size(); ++i) {
    // Maps the sending order to rows: i = 2 reads word 11 into row 12, "I A (Demand)", and i = 5
    // reads word 14 into row 11, "VA Total (Demand)".
    const int row = kDemandRows[i];
    SetCell(row, 3, RowValueText(row, Values[kPeakWord + int(i)]));
  }
}

TFrameYLP_MaxMin::TFrameYLP_MaxMin(TFormDeviceUI *AOwner)
    : TFrameYL_MaxMinList(AOwner,
                          {QStringLiteral("Channel"), QStringLiteral("Maximum"), QStringLiteral("Time Stamp"),
                           QStringLiteral("Minimum"), QStringLiteral("Time Stamp")},
                          QStringLiteral("Reset Max and Min")) {
  // Demand rows have a maximum with its time stamp but no minimum, so the last two columns are
  // filled once here.
  for (int row = kFirstDemandRow; row < kRows; ++row) {
    SetCell(row, 3, SNoValue);
    SetCell(row, 4, SNoValue);
  }
}

void TFrameYLP_MaxMin::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  // 24 records of a value and its time stamp: the maxima of rows 0 to 8,
  // the demand maxima, then the minima of rows 0 to 8.
  constexpr int kRecordWords = 4, kRecords = 24, kFirstMinimum = 15;
  // 24 records of 4 words make 96 words; with fewer, nothing is updated, so the list can't mix old
  // and new records.
  if (Values.size() < kRecords * kRecordWords) return;
  // Word 0 of a record is the value and the next three each pack two bytes, high byte first. A
  // year and month word of 0x1805 gives 2000 + 24 = 2024 and month 5.
  const auto stamp = [&Values](int Record) {
    const int at = Record * kRecordWords;
    const uint16_t yearMonth = Values[at + 1], dayHour = Values[at + 2], minuteSecond = Values[at + 3];
    return FormatDeviceDateTime(2000 + (yearMonth >> 8), yearMonth & 0xFF, dayHour >> 8, dayHour & 0xFF,
                                minuteSecond >> 8, minuteSecond & 0xFF);
  };
  // Writes the value to Column and its stamp to the column on the right, so the maxima use columns
  // 1 and 2 and the minima 3 and 4.
  const auto show = [&](int Record, int Row, int Column) {
    SetCell(Row, Column, RowValueText(Row, Values[Record * kRecordWords]));
    SetCell(Row, Column + 1, stamp(Record));
  };
  for (int row = 0; row < kChannelRows; ++row) {
    show(row, row, 1);
    // Row 8 reads record 15 + 8 = 23, the last one, in words 92 to 95.
    show(kFirstMinimum + row, row, 3);
  }
  // The demand maxima are records 9 to 14, between the other maxima and the minima; record 14 goes
  // to row 11.
  for (size_t i = 0; i < kDemandRows.size(); ++i) show(kChannelRows + int(i), kDemandRows[i], 1);
}
