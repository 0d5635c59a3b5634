/*
 * Fills two list pages from register replies: ShowRegisters walks a fixed number of records,
 * formats each value and time stamp and writes them into the row with the record's number. The
 * constructors set up rows, columns and colours once, and later replies overwrite the cells.
 * Values are formatted with the window's ratios as they arrive.
 */
#include "families/small/kelvro/frmYB_MaxMin.h"

#include "families/small/kelvro/frmKelvroForm.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

using W = TFormKelvroForm;

// Six words from At: year, month, day, hour, minute, second.
QString StampText(const QVector<uint16_t> &Values, int At) {
  // Values must reach at least to word At + 5.
  return FormatDeviceDateTime(Values[At], Values[At + 1], Values[At + 2], Values[At + 3], Values[At + 4],
                              Values[At + 5]);
}

const QString SStatusIn = QStringLiteral("In");
const QString SStatusOut = QStringLiteral("Out");
const QColor kValueColor(Qt::blue);
const QColor kStatusOutColor(Qt::red);
const QColor kStatusInColor(0x00, 0xFF, 0x00);

} // namespace

TFrameYB_MaxMin::TFrameYB_MaxMin(TFormDeviceUI *AOwner)
    : TMaxMinPage(AOwner, CommonChannels(), [this] {
        WindowAs<W>().RunCommand(TKelvroCommand::ResetMaxMin);
      }) {}

void TFrameYB_MaxMin::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const auto &window = WindowAs<W>();
  // The page's row routes both blocks here: the window named the reply's block already.
  const auto block = window.ReplyBlock(StartAddr, Values);
  // A reply of another block leaves the list unchanged.
  if (block != TKelvroBlock::Maxima && block != TKelvroBlock::Minima) return;
  // A value is written together with its stamp, so the columns advance in twos: the maximum starts
  // at 1, the minimum at 3.
  const int column = block == TKelvroBlock::Maxima ? 1 : 3;
  for (int row = 0; row < kKelvroMaxMinRecords; ++row) {
    // A record starts with its value; the stamp begins one word later.
    const int at = row * kKelvroMaxMinRecordWords;
    List->SetStamped(row, column, QuantityText(KelvroMaxMinKinds[size_t(row)], Values[at], window.Ratios()),
                     StampText(Values, at + 1));
  }
}

TFrameYB_Alarm::TFrameYB_Alarm(TFormDeviceUI *AOwner)
    : TListPage(AOwner,
                {QStringLiteral("No."), QStringLiteral("Time Stamp"), QStringLiteral("Alarm Channel"),
                 QStringLiteral("Value"), QStringLiteral("Status")},
                RecordNumbers(kKelvroAlarmLogRecords)) {
  ListViewAlarm = List->ListViewMaxMin;
  ListViewAlarm->setObjectName(QStringLiteral("ListViewAlarm"));
  List->SetCellColor([](int Column, const QString &Text) {
    // Apart from the status column, cells are blue. A status cell is red if its text contains
    // "Out", otherwise lime.
    if (Column != ColumnStatus) return kValueColor;
    return Text.contains(SStatusOut) ? kStatusOutColor : kStatusInColor;
  });
}

void TFrameYB_Alarm::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  // The page's row routes the alarm log alone here.
  const auto &window = WindowAs<W>();
  for (int row = 0; row < kKelvroAlarmLogRecords; ++row) {
    const int at = KelvroAlarmLogRecordWord(row);
    const uint16_t status = Values[at];
    // The first word combines the item number with the kKelvroAlarmLogIn bit. Clearing the bit
    // leaves the item, and the bit alone decides between "In" and "Out". The value follows in word
    // 1 and the stamp from word 2.
    const int item = status & ~kKelvroAlarmLogIn;
    const auto *known = KelvroAlarmItems().At(item);
    List->SetCell(row, ColumnTimeStamp, StampText(Values, at + 2));
    // An item number the list does not know leaves the channel cell empty.
    List->SetCell(row, ColumnChannel, known ? QString::fromUtf8(known->Text) : QString());
    List->SetCell(row, ColumnValue, KelvroAlarmItems().FormatItemValue(item, Values[at + 1], window.Ratios()));
    List->SetCell(row, ColumnStatus, status & kKelvroAlarmLogIn ? SStatusIn : SStatusOut);
  }
}
