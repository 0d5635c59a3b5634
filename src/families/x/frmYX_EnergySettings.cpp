/*
 * Describes the energy settings page as a static table, then rearranges the finished page in the
 * constructor. The table is the same for each model; the constructor first moves boxes and buttons
 * into their groups and then, for two models, hides groups and gives the update button a freed
 * place. These steps find their widgets by the object names in Table(), so a name must be changed
 * in both places. The hiding has to come after the moves, because the moved boxes disappear with
 * the group that holds them.
 */
#include "families/x/frmYX_EnergySettings.h"

#include "families/x/frmYX_SettingsPage.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

using namespace KelVroXPageParts;
using W = TFormKelVroXForm;
using R = TKelVroXSettingsRecord;
using C = TKelVroXCommand;

// A mode's "At Once" (or "End of Month") and "Assign" as a radio pair without a caption of its own.
TPageField EnergyModePair(const char *Name, int R::*Member) {
  // The pair has no caption because the title of the surrounding group box already names the mode.
  return Radio<W>(QString(), QString::fromLatin1(Name), RecordField(Member), SettingItems(KelVroXTable<XEnergy>(), Member),
                  2);
}

TPageField EnergyDay(const char *Caption, const char *Name, QString R::*Member) {
  // The day's limits come from the XEnergy rows, the same table the page's text check uses, so
  // field and check agree.
  const TSettingRange day = SettingRange(KelVroXTable<XEnergy>(), Member);
  return Spin<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), RecordField(Member), int(day.Min),
                 int(day.Max));
}

TPageField EnergyTime(const char *Caption, const char *Name, QString R::*Member) {
  return TimeField<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), RecordField(Member));
}

// These choices have their rows in XEnergyMode, while the mode pairs above take theirs from
// XEnergy; a member must be passed to the helper that matches its table.
TPageField EnergyRadioGroup(const char *Caption, const char *Name, int R::*Member) {
  return Radio<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), RecordField(Member),
                  SettingItems(KelVroXTable<XEnergyMode>(), Member), 2);
}

} // namespace

TFrameYX_EnergySettings::TFrameYX_EnergySettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  setObjectName(QStringLiteral("TFrameYX_EnergySettings"));
  // The two modes of time-of-use stand inside its group, the two commands
  // without settings in theirs.
  MoveIntoBox(*this, QStringLiteral("GroupBoxTimeEnergySettlementMode"), QStringLiteral("GroupBoxTimeEnergy"));
  MoveIntoBox(*this, QStringLiteral("GroupBoxTimeEnergyClearMode"), QStringLiteral("GroupBoxTimeEnergy"));
  // The real-time group has no fields in Table(), so this button is what fills it; the schedules
  // group gets its button the same way.
  MoveIntoBox(*this, QStringLiteral("ButtonRTEnergyClear"), QStringLiteral("GroupBoxRTEnergy"));
  MoveIntoBox(*this, QStringLiteral("ButtonTimeEnergyZoneSettingsDefault"), QStringLiteral("GroupBoxTimeEnergyZone"));
  // The model is read once, while the page is built, so the arrangement stays as it is for the
  // life of the page.
  const int model = WindowAs<W>().ModelVariant;
  if (model == kmKelvroHV || model == kmKelvroHW) {
    // Three names are enough: the billing and reset mode boxes were moved into
    // "GroupBoxTimeEnergy" above and are hidden along with it. Hidden fields still exist and stay
    // bound to the record.
    for (const char *group : {"GroupBoxEnergyFreezeMode", "GroupBoxTimeEnergyZone", "GroupBoxTimeEnergy"})
      findChild<QWidget *>(QString::fromLatin1(group))->hide();
    // "Update Device" moves up beside "Real-Time Energy", into the place
    // of the hidden "TOU Schedules Settings".
    auto *update = ControlAs<QPushButton>(QStringLiteral("ButtonSetEnergySettings"));
    auto *freed = findChild<QWidget *>(QStringLiteral("GroupBoxTimeEnergyZone"));
    // Removing a widget from a layout that does not hold it has no effect, so the button's present
    // layout need not be known. It has to leave that layout before it is added to another.
    for (QLayout *layout : findChildren<QLayout *>()) layout->removeWidget(update);
    for (auto *groups : findChildren<QGridLayout *>()) {
      // Only the grid that directly holds the hidden box returns an index; the others give -1 and
      // are passed over. A hidden widget keeps its item in the layout, so its cell can still be
      // looked up.
      const int at = groups->indexOf(freed);
      if (at < 0) continue;
      int row = 0, column = 0, rows = 0, columns = 0;
      groups->getItemPosition(at, &row, &column, &rows, &columns);
      // The button shares the cell with the hidden box, which takes no space. The alignment keeps
      // it at its own size in the upper left corner instead of stretching over the cell.
      groups->addWidget(update, row, column, Qt::AlignLeft | Qt::AlignTop);
    }
  }
}

const TPageTable &TFrameYX_EnergySettings::Table() {
  // Built once and shared by the pages of all models, so differences between models belong in the
  // constructor and not here.
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelEnergyMeasureMode"),
                  {EnergyRadioGroup("Energy Type", "RadioGroupEnergyMeasureMode", &R::EnergyMode),
                   EnergyRadioGroup("VA Calculation Method", "RadioGroupSPowerMode", &R::PowerSCalculationMethod)}},
                 {QStringLiteral("Energy Freeze Mode"),
                  QStringLiteral("GroupBoxEnergyFreezeMode"),
                  {EnergyModePair("RadioButtonEnergyFreezeMode", &R::EnergyFreezeMode),
                   EnergyTime("Daily", "TimePickerEnergyFreezeMode1", &R::EnergyFreezeAssignedTime)}},
                 {QStringLiteral("Real-Time Energy"), QStringLiteral("GroupBoxRTEnergy"), {}},
                 {QStringLiteral("TOU Schedules Settings"), QStringLiteral("GroupBoxTimeEnergyZone"), {}},
                 {QStringLiteral("Time-of-Use (TOU)"),
                  QStringLiteral("GroupBoxTimeEnergy"),
                  {Check<W>(QStringLiteral("Enable TOU"), QStringLiteral("CheckEnabledTimeEnergy"),
                            RecordField(&R::EnabledTOU))}},
                 {QStringLiteral("Monthly Billing Mode"),
                  QStringLiteral("GroupBoxTimeEnergySettlementMode"),
                  {EnergyModePair("RadioButtonTimeEnergySettlementMode", &R::TOUMonthlyBalanceMode),
                   EnergyDay("Monthly Day", "EditTimeEnergySettlementMode1_D", &R::TOUMonthlyBalanceAssignedDay),
                   EnergyTime("Time", "TimePickerTimeEnergySettlementMode1", &R::TOUMonthlyBalanceAssignedTime)}},
                 {QStringLiteral("TOU Registers Reset Mode"),
                  QStringLiteral("GroupBoxTimeEnergyClearMode"),
                  {EnergyModePair("RadioButtonTimeEnergyClearMode", &R::TOUClearMode),
                   ComboIndex<W>(QStringLiteral("Month"), QStringLiteral("ComboTimeEnergyClearMode1_M"),
                                 RecordField(&R::TOUClearAssignedMonth),
                                 SettingItems(KelVroXTable<XEnergy>(), &R::TOUClearAssignedMonth)),
                   EnergyDay("Day", "EditTimeEnergyClearMode1_D", &R::TOUClearAssignedDay),
                   EnergyTime("Time", "TimePickerTimeEnergyClearMode1", &R::TOUClearAssignedTime)}}},
      .Buttons = {CommandButton("ButtonEnergyFreeze", "Start Freezing", C::EnergyFreeze, "TimePickerEnergyFreezeMode1"),
                  CommandButton("ButtonRTEnergyClear", "Reset Real-Time Energy", C::ResetRealTimeEnergy),
                  CommandButton("ButtonTimeEnergyZoneSettingsDefault", "Restore TOU Schedules to Defaults",
                                C::RestoreTouDefaults),
                  CommandButton("ButtonTimeEnergyClear", "Start Resetting TOU", C::ResetTou,
                                "TimePickerTimeEnergyClearMode1"),
                  UpdateDeviceButton("ButtonSetEnergySettings", TKelVroXSection::Energy)},
      .GroupColumns = 2,
      .SettingChecks = {RecordTextCheck(KelVroXTable<XEnergy>())}};
  return table;
}
