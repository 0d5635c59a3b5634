/*
 * Describes a settings page as data: one table holds the limit fields, the two mode groups, the
 * command and update buttons and the setting check, and the base class gets that table at
 * construction. Two local helpers build the repeated fields and tie them to the settings record by
 * pointer to member. The command buttons name a field by its object name, so the names the helpers
 * put together and those in the button entries have to agree.
 */
#include "families/x/frmYX_VEligibilitySettings.h"

#include "families/x/frmYX_SettingsPage.h"

namespace {

using namespace KelVroXPageParts;
using W = TFormKelVroXForm;
using R = TKelVroXSettingsRecord;
using C = TKelVroXCommand;

TPageField EligibilityLimit(const char *Caption, const char *Name, QString R::*Member) {
  return Edit<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name), RecordField(Member), QStringLiteral("V"))
      .Hint(QStringLiteral("Please input primary voltage value!"));
}

// A mode's "At Once" and "Assign", with the assigned date and time.
std::vector<TPageField> EligibilityMode(const char *Name, int R::*Mode, QString R::*Date, QString R::*Time) {
  // Becomes part of three object names: "VEligibilityClearMode" gives
  // "RadioButtonVEligibilityClearMode", "DatePickerVEligibilityClearMode1" and
  // "TimePickerVEligibilityClearMode1". The last is the name the reset button's entry carries, so
  // a change here must be made there too.
  const QString name = QString::fromLatin1(Name);
  // The same Mode pointer picks the record member and the option texts, which keeps the two from
  // drifting apart.
  return {Radio<W>(QString(), QStringLiteral("RadioButton") + name, RecordField(Mode),
                   SettingItems(KelVroXTable<XEligibility>(), Mode), 2),
          DateField<W>(QStringLiteral("Date"), QStringLiteral("DatePicker") + name + QLatin1Char('1'), RecordField(Date)),
          TimeField<W>(QStringLiteral("Time"), QStringLiteral("TimePicker") + name + QLatin1Char('1'), RecordField(Time))};
}

} // namespace

// Table() is static, so it can be called here, before any part of this object exists.
TFrameYX_VEligibilitySettings::TFrameYX_VEligibilitySettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  setObjectName(QStringLiteral("TFrameYX_VEligibilitySettings"));
}

const TPageTable &TFrameYX_VEligibilitySettings::Table() {
  // Built on the first call and then shared by every instance of the page, so nothing in it may
  // belong to one window.
  static const TPageTable table{
      .Groups = {{QStringLiteral("Voltage Eligibility Range"),
                  QStringLiteral("GroupBoxVEligibilityRange"),
                  {EligibilityLimit("High Limit V A", "EditVaLimitAbove", &R::UaEligibleUpperLimit),
                   EligibilityLimit("Low Limit V A", "EditVaLimitBelow", &R::UaEligibleLowerLimit),
                   EligibilityLimit("High Limit V B", "EditVbLimitAbove", &R::UbEligibleUpperLimit),
                   EligibilityLimit("Low Limit V B", "EditVbLimitBelow", &R::UbEligibleLowerLimit),
                   EligibilityLimit("High Limit V C", "EditVcLimitAbove", &R::UcEligibleUpperLimit),
                   EligibilityLimit("Low Limit V C", "EditVcLimitBelow", &R::UcEligibleLowerLimit)},
                  2},
                 {QStringLiteral("Voltage Eligibility Ratio Reset Mode"),
                  QStringLiteral("GroupBoxVEligibilityClearMode"),
                  EligibilityMode("VEligibilityClearMode", &R::VoltageEligibilityClearMode,
                                  &R::VoltageEligibilityClearAssignedDate, &R::VoltageEligibilityClearAssignedTime),
                  2},
                 {QStringLiteral("Voltage Eligibility Ratio Freeze Mode"),
                  QStringLiteral("GroupBoxVEligibilityFreezeMode"),
                  EligibilityMode("VEligibilityFreezeMode", &R::VoltageEligibilityFreezeMode,
                                  &R::VoltageEligibilityFreezeAssignedDate, &R::VoltageEligibilityFreezeAssignedTime),
                  2}},
      .Buttons = {CommandButton("ButtonVEligibilityClear", "Start Resetting TPVER", C::ResetEligibility,
                                "TimePickerVEligibilityClearMode1"),
                  CommandButton("ButtonVEligibilityFreeze", "Start Freezing TPVER", C::FreezeEligibility,
                                "TimePickerVEligibilityFreezeMode1"),
                  UpdateDeviceButton("ButtonSetVEligibilitySettings", TKelVroXSection::VoltageEligibility)},
      .SettingChecks = {RecordTextCheck(KelVroXTable<XEligibility>())}};
  return table;
}
