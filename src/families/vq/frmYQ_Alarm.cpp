/*
 * Presents an alarm log as a list with two read-outs above plain register replies. ShowRegisters
 * offers each reply to the shared log code, which fills the rows, and then takes the pointer and
 * the new-record flag from the status block alone. The reset button only sends a command; the page
 * changes when later replies arrive.
 */
#include "families/vq/frmYQ_Alarm.h"

#include "families/vq/KelvroVQLogRows.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/MaxMinList.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;
using namespace KelvroVQ;

const QString SNewAlarmYes = QStringLiteral("Yes");
const QString SNewAlarmNo = QStringLiteral("No");
const QColor kNewRecordColor(Qt::red);
const QColor kNoNewRecordColor(Qt::blue);

} // namespace

TFrameYQ_Alarm::TFrameYQ_Alarm(TFormDeviceUI *AOwner)
    : TListPage(AOwner,
                {QStringLiteral("No."), QStringLiteral("Time Stamp"), QStringLiteral("ms"),
                 QStringLiteral("Alarm Channel"), QStringLiteral("Value"), QStringLiteral("Status"),
                 QStringLiteral("Limit ID")},
                RecordNumbers(kAlarmRecords), QStringLiteral("Reset Alarm Log"), [this] {
                  WindowAs<W>().RunCommand(TKelvroVQCommand::ResetAlarmFlags);
                }) {
  // List creates these widgets; the page keeps pointers to them and gives them names of its own.
  ListViewAlarm = List->ListViewMaxMin;
  ListViewAlarm->setObjectName(QStringLiteral("ListViewAlarm"));
  ButtonClearAlarmFlag = List->ButtonReset;
  ButtonClearAlarmFlag->setObjectName(QStringLiteral("ButtonClearAlarmFlag"));
  List->SetCellColor(AlarmCellColor);
  LabelAlarmPointer = AddReadout(QStringLiteral("Newest Alarm Record No."), QStringLiteral("LabelAlarmPointer"));
  LabelNewAlarm = AddReadout(QStringLiteral("New Alarm Record?"), QStringLiteral("LabelNewAlarm"));
}

void TFrameYQ_Alarm::UpdatePageControls(bool Polling) { ButtonClearAlarmFlag->setEnabled(Polling); }

void TFrameYQ_Alarm::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const W &window = WindowAs<W>();
  const B block = window.ReplyBlock(StartAddr, Values).value_or(B::Identity);
  LogRecords::FillBlock(*List, LogBlocks(), block, Values, window.Context());
  // The words read below have their meaning in the status block only; in a block of records the
  // same positions hold other data.
  if (block != B::Status) return;
  ShowText(LabelAlarmPointer, LogPointerText(Values[kKelvroVQAlarmPointerWord], kAlarmRecords));
  // The mask picks one bit, and any nonzero result becomes true, so other bits in the word don't
  // matter.
  const bool newRecord = Values[kKelvroVQNewAlarmWord] & kKelvroVQNewAlarmBit;
  ShowText(LabelNewAlarm, newRecord ? SNewAlarmYes : SNewAlarmNo, newRecord ? kNewRecordColor : kNoNewRecordColor);
}
