/*
 * Shows the meter's alarm records in a list whose rows are made once, in the constructor, and from
 * then on only rewritten cell by cell. A reply reaches ShowRegisters, which asks the window which
 * block it is and passes the first row of that block to FillAlarmLogRows. The two blocks arrive
 * apart, so each fills its own half of the list and leaves the other half as it was.
 */
#include "families/x/frmYX_Alarm.h"

#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/LogRecordRows.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"

#include <QTreeWidget>

namespace {

namespace XAlarmColumn = AlarmLog::Column;

} // namespace

TFrameYX_Alarm::TFrameYX_Alarm(TFormDeviceUI *AOwner)
    : TListPage(AOwner,
                {QStringLiteral("No."), QStringLiteral("Time Stamp"), QStringLiteral("ms"),
                 QStringLiteral("Alarm Channel"), QStringLiteral("Value"), QStringLiteral("Status"),
                 QStringLiteral("Limit ID")},
                RecordNumbers(kXAlarmRecords)) {
  setObjectName(QStringLiteral("TFrameYX_Alarm"));
  ListViewAlarm = List->ListViewMaxMin;
  ListViewAlarm->setObjectName(QStringLiteral("ListViewAlarm"));
  List->SetCellColor(AlarmLog::CellColor);
  // The base was given the record numbers, so the row items exist here and can be coloured.
  for (int row = 0; row < kXAlarmRecords; ++row) ListViewAlarm->topLevelItem(row)->setForeground(0, QColor(Qt::blue));
}

// A record (kXAlarmRecordWords, KelVroXRegisters.h): flags, item, value,
// year, month, day, hour, minute, second, milliseconds.
void TFrameYX_Alarm::FillAlarmLogRows(int First, const QVector<uint16_t> &Values) {
  // First picks the expected length: row 0 takes entry 0, row 8 entry 1. The test must stay ahead
  // of the loop, which reads through a bare pointer.
  if (Values.size() != kXAlarmBlockWords[First ? 1 : 0]) return;
  const TKelVroXSettingsRecord &settings = WindowAs<TFormKelVroXForm>().Settings;
  for (int i = 0; i < kXAlarmBlockRecords; ++i) {
    // With ten words a record, record 7 of a block starts at word 70 and its milliseconds are word
    // 79; in the second block it fills row 15.
    const uint16_t *w = Values.constData() + i * kXAlarmRecordWords;
    const int row = First + i;
    List->SetCell(row, XAlarmColumn::TimeStamp, FormatDeviceDateTime(w[3], w[4], w[5], w[6], w[7], w[8]));
    List->SetCell(row, XAlarmColumn::Milliseconds, QString::number(w[9]));
    List->SetCell(row, XAlarmColumn::Channel, KelVroX::AlarmItemName(w[1]));
    // The item number in w[1] decides how the raw value is formatted, with the PT and CT ratios
    // held at this moment; a later change of ratio shows at the next fill.
    List->SetCell(row, XAlarmColumn::Value, KelVroX::FormatItemValue(w[1], w[2], settings.Ratios()));
    // Status and rule number are both decoded from the one flags word.
    List->SetCell(row, XAlarmColumn::Status, AlarmLog::StatusText(w[0]));
    List->SetCell(row, XAlarmColumn::LimitId, AlarmLog::LimitIdText(w[0]));
  }
}

void TFrameYX_Alarm::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  // The page's row routes both blocks here: the window named the reply's block already.
  const auto block = WindowAs<TFormKelVroXForm>().ReplyBlock(StartAddr, Values);
  // A reply that is neither block leaves the list unchanged.
  if (block == TKelVroXBlock::AlarmLog1) FillAlarmLogRows(0, Values);
  else if (block == TKelVroXBlock::AlarmLog2) FillAlarmLogRows(kXAlarmBlockRecords, Values);
}
