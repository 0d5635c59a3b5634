/*
 * Fills the two list pages of the Kelvro-SJ. The max/min page leaves the walk through the reply to
 * StampedMaxMin and supplies the value texts and the stamp format. The SOE page asks the window
 * which block a reply belongs to, then puts the record number into its label or ten records into
 * the upper or lower half of the list. The two log blocks may come in either order, as each has
 * its own rows.
 */
#include "families/sj/frmYJ_MaxMin.h"

#include "families/common/MaxMinRowKinds.h"
#include "families/sj/KelvroSJCommands.h"
#include "families/sj/frmYJ_Fields.h"
#include "framework/MaxMinList.h"
#include "framework/PageControls.h"
#include "platform/SysUtils.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using namespace KelvroSJFields;
using B = TKelvroSJBlock;

constexpr int kStampYearBase = 2000;
// Twenty records come as two blocks of ten, five words each: 50 words a block, which is 0x32, the
// distance from 0x0300 to 0x0332.
constexpr int kSoeRecords = 20, kSoeBlockRecords = 10, kSoeRecordWords = 5;
// The SOE list's columns from 1: time stamp, milliseconds, the inputs.
constexpr int kSoeStampColumn = 1, kSoeMillisecondsColumn = 2, kSoeFirstInputColumn = 3;
const QColor kSoeLime(0, 255, 0);

// An input column "ON" in red, else lime; the stamp and milliseconds in blue.
QColor SoeColor(int Column, const QString &Text) {
  if (Column < kSoeFirstInputColumn) return Qt::blue;
  return Text.contains(SStateOn) ? QColor(Qt::red) : kSoeLime;
}

} // namespace

TFrameYJ_MaxMin::TFrameYJ_MaxMin(TFormDeviceUI *AOwner)
    : TListPage(AOwner, StampedMaxMin::Columns(), StampedMaxMin::Channels(), QStringLiteral("Reset Max and Min "),
                [this] {
                  WindowAs<W>().RunCommand(TKelvroSJCommand::ResetMaxMin);
                }) {
  // The base constructor has already made the list, so these pointers only give its widgets the
  // page's own names.
  ListViewMaxMin = List->ListViewMaxMin;
  ButtonClearMaxandMin = List->ButtonReset;
  ButtonClearMaxandMin->setObjectName(QStringLiteral("ButtonClearMaxandMin"));
  StampedMaxMin::MarkDemandMinima(*List);
}

QString TFrameYJ_MaxMin::StampText(uint16_t YearMonth, uint16_t DayHour, uint16_t MinuteSecond) {
  return QStringLiteral("%1-%2-%3 %4:%5:%6")
      .arg(kStampYearBase + (YearMonth >> 8))
      .arg(YearMonth & 0xFF)
      .arg(DayHour >> 8)
      .arg(DayHour & 0xFF)
      .arg(MinuteSecond >> 8)
      .arg(MinuteSecond & 0xFF);
}

void TFrameYJ_MaxMin::ShowRegisters(uint16_t, const QVector<uint16_t> &Values) {
  const W &w = WindowAs<W>();
  // The row decides the quantity: MaxMinRowKind() gives the kind by which the window formats the
  // raw word.
  StampedMaxMin::Fill(*List, Values, [&w](int Row, uint16_t Raw) { return w.ValueText(MaxMinRowKind(Row), Raw); },
                      &TFrameYJ_MaxMin::StampText);
}

void TFrameYJ_MaxMin::UpdatePageControls(bool Polling) { ButtonClearMaxandMin->setEnabled(Polling); }

TFrameYJ_SOE::TFrameYJ_SOE(TFormDeviceUI *AOwner)
    : TListPage(AOwner,
                {QStringLiteral("No."), QStringLiteral("Time Stamp"), QStringLiteral("ms"), QStringLiteral("DI 1"),
                 QStringLiteral("DI 2"), QStringLiteral("DI 3"), QStringLiteral("DI 4")},
                RecordNumbers(kSoeRecords)) {
  ListViewSOE = List->ListViewMaxMin;
  ListViewSOE->setObjectName(QStringLiteral("ListViewSOE"));
  List->SetCellColor(SoeColor);
  LabelSOEPointer = AddReadout(QStringLiteral("Newest SOE Record No."), QStringLiteral("LabelSOEPointer"));
}

void TFrameYJ_SOE::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  // A reply that matches no block becomes Identity, which has no case here and so changes nothing.
  switch (WindowAs<W>().ReplyBlock(StartAddr, Values).value_or(B::Identity)) {
  case B::SOEPointer: ShowText(LabelSOEPointer, QString::number(Values[0])); break;
  case B::SOELog1: FillSoeRows(0, Values); break;
  case B::SOELog2: FillSoeRows(kSoeBlockRecords, Values); break;
  default: break;
  }
}

void TFrameYJ_SOE::FillSoeRows(int RowOffset, const QVector<uint16_t> &Values) {
  // Stops after the last whole record: 23 words fill four rows and leave the others as they were.
  for (int i = 0; i < kSoeBlockRecords && (i + 1) * kSoeRecordWords <= Values.size(); ++i) {
    const int at = i * kSoeRecordWords;
    const int row = RowOffset + i;
    const uint16_t a = Values[at], b = Values[at + 1], c = Values[at + 2];
    List->SetCell(row, kSoeStampColumn,
                  FormatDeviceDateTime(kStampYearBase + (a >> 8), a & 0xFF, b >> 8, b & 0xFF, c >> 8, c & 0xFF));
    List->SetCell(row, kSoeMillisecondsColumn, QString::number(Values[at + 3]));
    // Bit 0 is DI 1 and bit 3 is DI 4, so 0x0005 shows DI 1 and DI 3 as on.
    const uint16_t states = Values[at + 4];
    for (int input = 0; input < kKelvroSJDigitalInputs; ++input)
      List->SetCell(row, kSoeFirstInputColumn + input, states & (1u << input) ? SStateOn : SStateOff);
  }
}
