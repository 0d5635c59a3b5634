/*
 * Describes the demand settings page as a static table of fields bound to members of the settings
 * record; the base class receives that table and the constructor adds only the object name.
 * Numbers are edited as text members and choices as index members. Limits and choice lists are
 * taken from the family's settings tables, so a change there reaches the page without an edit
 * here.
 */
#include "families/x/frmYX_DemandSettings.h"

#include "families/x/frmYX_SettingsPage.h"

namespace {

using namespace KelVroXPageParts;
using W = TFormKelVroXForm;
using R = TKelVroXSettingsRecord;

TPageField DemandMinutes(const char *Caption, const char *Name, QString R::*Member) {
  // The limits come from the same XDemand rows that the page's text check is built from, so the
  // arrows and the check follow one definition.
  const TSettingRange range = SettingRange(KelVroXTable<XDemand>(), Member);
  return Spin<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), RecordField(Member), int(range.Min),
                 int(range.Max), QStringLiteral("min"));
}

// The digital input choices are looked up in XDemandSync, not in XDemand like the other fields; a
// member passed here must have its row in that table.
TPageField DemandSyncList(const char *Caption, const char *Name, int R::*Member) {
  return ComboIndex<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), RecordField(Member),
                       SettingItems(KelVroXTable<XDemandSync>(), Member));
}

} // namespace

TFrameYX_DemandSettings::TFrameYX_DemandSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  setObjectName(QStringLiteral("TFrameYX_DemandSettings"));
}

const TPageTable &TFrameYX_DemandSettings::Table() {
  // Built on the first call and shared by later pages. Being static, the function can be called
  // for the base class's argument before the page itself is constructed.
  static const TPageTable table{
      .Groups = {{QStringLiteral("Demand Intervals"),
                  QStringLiteral("GroupBoxDemandIntervals"),
                  {DemandMinutes("Averaging Interval Window", "EditDemandTime", &R::DemandPeriod),
                   DemandMinutes("Sub-Intervals", "EditDemandPeriod", &R::DemandSubperiod)}},
                 {QString(),
                  QStringLiteral("PanelDemandType"),
                  {Radio<W>(QStringLiteral("Demand Type"), QStringLiteral("RadioGroupDemandAlgorithmic"),
                            RecordField(&R::DemandCalculationMethod),
                            SettingItems(KelVroXTable<XDemand>(), &R::DemandCalculationMethod))}},
                 {QStringLiteral("DI Triggering Demand Synchronization"),
                  QStringLiteral("GroupBoxDISyncDemand"),
                  {DemandSyncList("Selection:", "ComboDISyncDemandSelect", &R::DISyncDemandSelect),
                   DemandSyncList("Condition:", "ComboDISyncDemandCondition", &R::DISyncDemandCondition)}}},
      .Buttons = {UpdateDeviceButton("ButtonSetDemandSettings", TKelVroXSection::Demand)},
      .SettingChecks = {RecordTextCheck(KelVroXTable<XDemand>())}};
  return table;
}
