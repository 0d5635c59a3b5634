/*
 * Describes a settings page of two groups as a table that binds each control to a member of the
 * settings record, with choices and limits taken from the setting tables. TTablePage receives the
 * table, and the constructor then adapts the page to the meter model.
 */
#include "families/x/frmYX_OtherSettings.h"

#include "families/x/frmYX_SettingsPage.h"

namespace {

using namespace KelVroXPageParts;
using W = TFormKelVroXForm;
using R = TKelVroXSettingsRecord;

// Names the group in the table and finds it again in the constructor, where the result of
// findChild is used unchecked, so both must use this constant.
const QString kTrendGroupName = QStringLiteral("GroupBoxTrend");

} // namespace

TFrameYX_OtherSettings::TFrameYX_OtherSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  setObjectName(QStringLiteral("TFrameYX_OtherSettings"));
  // The table is shared by all models, so the group is hidden on the page itself, not left out of
  // the table.
  if (WindowAs<W>().ModelVariant == kmKelvroHV) findChild<QWidget *>(kTrendGroupName)->hide();
}

const TPageTable &TFrameYX_OtherSettings::Table() {
  const TSettingRange interval = SettingRange(KelVroXTable<XTrend>(), &R::TrendRecordTimeInterval);
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelMaxMinStat"),
                  {Radio<W>(QStringLiteral("Max and Min Recording Mode"), QStringLiteral("RadioGroupMaxMinStat"),
                            RecordField(&R::MaxMinStatisticMode),
                            SettingItems(KelVroXTable<XStatistic>(), &R::MaxMinStatisticMode), 2)}},
                 {QStringLiteral("Trending Settings"),
                  kTrendGroupName,
                  {Spin<W>(QStringLiteral("Logging Data Interval"), QStringLiteral("EditRecordInterval"),
                           RecordField(&R::TrendRecordTimeInterval), int(interval.Min), int(interval.Max),
                           QStringLiteral("min"))}}},
      .Buttons = {UpdateDeviceButton("ButtonSetOtherSettings", TKelVroXSection::Other)},
      .SettingChecks = {RecordTextCheck(KelVroXTable<XTrend>())}};
  return table;
}
