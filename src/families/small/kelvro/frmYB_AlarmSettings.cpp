/*
 * Lays out the alarm page: a grid with a row per rule, a list for the delay and a button that
 * sends the Alarm section. Table describes the controls and binds them to fields of the window's
 * Alarm struct, and the base class receives that table first. The constructor then finds the
 * finished controls by name to add a header and align the check boxes, so names used there must
 * match those in Table. Setpoints and the other rule settings are checked through the rows of
 * KelvroAlarmRuleSettings.
 */
#include "families/small/kelvro/frmYB_AlarmSettings.h"

#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/frmKelvroForm.h"

#include <QGridLayout>
#include <QLabel>

namespace {

using W = TFormKelvroForm;

const QString kSetpointHint = QStringLiteral("Please input Setpoint value for the Alarm Channel!");
// The position is the operator's code, 0 for less and 1 for greater, and must match the list in
// KelvroAlarmRuleSettings. The leading blanks only affect the display.
const QStringList kConditions{QStringLiteral("  <"), QStringLiteral("  >")};
const QString kRulesName = QStringLiteral("GroupBoxAlarmRules");

// A check box of rule Row's Flag.
TPageField RuleCheck(const char *Caption, const char *Name, bool TKelvroAlarmRule::*Flag) {
  return Check<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                  [Flag](W &w, int Row) -> bool & { return w.Alarm.Rules[size_t(Row)].*Flag; });
}

} // namespace

TFrameYB_AlarmSettings::TFrameYB_AlarmSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The column of the rule numbers has its header too.
  auto *rules = static_cast<QGridLayout *>(findChild<QWidget *>(kRulesName)->layout());
  // Grid row 0 holds the captions and column 0 the numbers "#1" to "#9", so this label fills the
  // corner above them.
  auto *id = new QLabel(QStringLiteral("ID"), this);
  id->setObjectName(QStringLiteral("LabelAlarmId"));
  rules->addWidget(id, 0, 0);
  // The check boxes stand under the middle of their column captions.
  for (const QString &column : {QStringLiteral("CheckEnabledAlarmCh"), QStringLiteral("CheckEnabledAlarmOutputDO1_"),
                                QStringLiteral("CheckEnabledAlarmOutputDO2_")}) {
    // A caption's name is its column's name plus "Caption".
    rules->setAlignment(findChild<QLabel *>(column + QStringLiteral("Caption")), Qt::AlignHCenter);
    // Control names end in the rule's number from 1 on: the third DO1 box is
    // "CheckEnabledAlarmOutputDO1_3".
    for (int row = 1; row <= kKelvroAlarmRules; ++row)
      rules->setAlignment(Control(column + QString::number(row)), Qt::AlignHCenter);
  }
}

QStringList TFrameYB_AlarmSettings::AlarmDelayTexts() {
  QStringList texts;
  // The position is what Alarm.Delay stores, not the milliseconds, so no step may be left out or
  // moved. At 300 ms a step, index 10 shows 3000 and the last, 255, shows 76500.
  for (int index = 0; index < kKelvroAlarmDelaySteps; ++index) texts << QString::number(index * kKelvroAlarmDelayUnitMs);
  return texts;
}

const TPageTable &TFrameYB_AlarmSettings::Table() {
  // Built once and shared by all pages of this type, which is why the accessors take the window as
  // an argument and capture none.
  static const TPageTable table{
      .Groups = {{QString(),
                  kRulesName,
                  {RuleCheck("Enable", "CheckEnabledAlarmCh", &TKelvroAlarmRule::Enabled),
                   ComboIndex<W>(QStringLiteral("Alarm Channel"), QStringLiteral("ComboAlarmVar"),
                                 [](W &w, int Row) -> int & { return w.Alarm.Rules[size_t(Row)].Items; },
                                 KelvroAlarmItemListTexts()),
                   ComboIndex<W>(QStringLiteral("Setting"), QStringLiteral("ComboAlarmCondition"),
                                 [](W &w, int Row) -> int & { return w.Alarm.Rules[size_t(Row)].Operator; },
                                 kConditions),
                   Edit<W>(QStringLiteral("Setpoint"), QStringLiteral("EditAlarmTarget"),
                           [](W &w, int Row) -> QString & { return w.Alarm.Rules[size_t(Row)].TargetValue; })
                       .Hint(kSetpointHint),
                   RuleCheck("DO1", "CheckEnabledAlarmOutputDO1_", &TKelvroAlarmRule::ToDO1),
                   RuleCheck("DO2", "CheckEnabledAlarmOutputDO2_", &TKelvroAlarmRule::ToDO2)},
                  1,
                  kKelvroAlarmRules,
                  QStringLiteral("#%1")},
                 {QString(),
                  QStringLiteral("PanelAlarmDelay"),
                  {ComboIndex(QStringLiteral("Alarm Delay"), QStringLiteral("ComboAlarmDelay"), SectionField(&W::Alarm, &TKelvroAlarm::Delay),
                              AlarmDelayTexts(), QStringLiteral("ms"))}}},
      .Buttons = {{QStringLiteral("ButtonSetAlarmSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>(TKelvroSection::Alarm); }}},
      .SettingChecks = {SettingTextCheck(KelvroAlarmRuleSettings())}};
  return table;
}
