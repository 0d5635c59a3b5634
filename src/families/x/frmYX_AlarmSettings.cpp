/*
 * Describes the alarm settings page as a table of fields, each tied to a place in the window's
 * settings record by an accessor that is handed the window when it is used. The base builds the
 * controls from that table, and the constructor then adjusts them by object name, adding a header
 * and narrowing the page for a Kelvro-HV. Names in the table and names looked up in the
 * constructor therefore have to stay the same. The table is shared by the pages of all windows, so
 * what differs by model is done on the built controls and not in the table.
 */
#include "families/x/frmYX_AlarmSettings.h"

#include "families/x/KelVroXScaling.h"
#include "families/x/frmYX_SettingsPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

using namespace KelVroXPageParts;
using W = TFormKelVroXForm;
using R = TKelVroXSettingsRecord;

// These names are used twice, to build the controls and to find them again in the constructor. The
// lookups there are used without a null test, so a name changed in one place only would break the
// page.
const QString kXAlarmRulesName = QStringLiteral("PanelAlarmSetAlarm");
const QString kXAlarmWaveName = QStringLiteral("CheckEnabledAlarmWave%1");
const QString kXAlarmDIName = QStringLiteral("PanelAlarmSetWave2");
// The rule's Operator holds the position in this list: 0 for ">", 1 for "=", 2 for "<". Another
// order would give stored rules another meaning.
const QStringList kXAlarmOperators{QStringLiteral("  >"), QStringLiteral("  ="), QStringLiteral("  <")};
constexpr int kXAlarmRules = 16, kXAlarmDIs = 4;
// The rules' panel of a Kelvro-HV, which has no waveform column.
constexpr int kXAlarmPanelWidthHV = 672;
// The characters its item lists show (their drop-downs show whole names).
constexpr int kXAlarmItemCharsHV = 18;

// Row is used as the index as it comes, so it runs from 0 to 15, while the control names count
// from 1: rule 16 is AlarmRules[15].
TKelVroXAlarmRule &XAlarmRule(W &w, int Row) { return w.Settings.AlarmRules[size_t(Row)]; }

// The member pointer is captured by value, so one helper serves every check column of the grid.
// The accessor returns a reference into the record, not a copy, so a value stored through it lands
// in the rule itself.
template <class T> TPageField XRuleCheck(const char *Caption, const QString &Name, T TKelVroXAlarmRule::*Field) {
  return Check<W>(QString::fromLatin1(Caption), Name,
                  [Field](W &w, int Row) -> T & { return XAlarmRule(w, Row).*Field; });
}

// The field holds the position of the chosen entry, not its text, so the order of Items is part of
// what the record means.
TPageField XRuleList(const char *Caption, const char *Name, int TKelVroXAlarmRule::*Field, QStringList Items) {
  return ComboIndex<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                       [Field](W &w, int Row) -> int & { return XAlarmRule(w, Row).*Field; }, std::move(Items));
}

// The setpoint and the delay stay text in the record. The hint is passed as a text of its own and
// is not derived from the rule's table, so a changed range has to be changed here too.
TPageField XRuleEdit(const char *Caption, const char *Name, QString TKelVroXAlarmRule::*Field, const char *Hint) {
  return Edit<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                 [Field](W &w, int Row) -> QString & { return XAlarmRule(w, Row).*Field; })
      .Hint(QString::fromLatin1(Hint));
}

// The items of input n's trigger row (0 first).
QStringList XDITriggerItems(int n) {
  // Input 0 looks for "DI1TriggerWaveformCapture": the keys count from 1. Taking the items from
  // the settings table keeps the page's list equal to the one declared for that setting.
  const QString key = QStringLiteral("DI%1TriggerWaveformCapture").arg(n + 1);
  for (const TSettingRow<R> &row : KelVroXTable<XDITrigger>().Rows)
    if (row.Key == key) return row.Items;
  // A key without a row gives an empty list, and so a drop-down with nothing to choose.
  return {};
}

// Makes one separate field for each input instead of a row grid, because every input looks up its
// own items. The lambda must capture n by value: it is called long after the loop has ended.
std::vector<TPageField> XDITriggers() {
  std::vector<TPageField> fields;
  for (int n = 0; n < kXAlarmDIs; ++n)
    fields.push_back(ComboIndex<W>(QStringLiteral("DI %1:").arg(n + 1), QStringLiteral("ComboDI%1Wave").arg(n + 1),
                                   [n](W &w) -> int & { return w.Settings.DITriggerWaveformCapture[size_t(n)]; },
                                   XDITriggerItems(n)));
  return fields;
}

} // namespace

TFrameYX_AlarmSettings::TFrameYX_AlarmSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  setObjectName(QStringLiteral("TFrameYX_AlarmSettings"));
  // The base constructor has already built the controls from the table, so they can be found by
  // name from here on.
  auto *rules = findChild<QWidget *>(kXAlarmRulesName);
  // The column of the rule numbers has its header too.
  auto *id = new QLabel(QStringLiteral("ID"), this);
  id->setObjectName(QStringLiteral("LabelAlarmId"));
  // Row 0 of the grid holds the column headers and column 0 the rule numbers.
  static_cast<QGridLayout *>(rules->layout())->addWidget(id, 0, 0);
  if (WindowAs<W>().ModelVariant == kmKelvroHV) {
    // The boxes alone: a row's number stays.
    for (int rule = 1; rule <= kXAlarmRules; ++rule) Control(kXAlarmWaveName.arg(rule))->hide();
    // The header belongs to the whole column, so its name keeps the literal "%1" of the pattern,
    // with "Caption" after it; no number is filled in.
    findChild<QWidget *>(kXAlarmWaveName + QStringLiteral("Caption"))->hide();
    findChild<QWidget *>(kXAlarmDIName)->hide();
    // The item lists give up some width so the rules keep their numbers in the narrower panel.
    for (int rule = 1; rule <= kXAlarmRules; ++rule) {
      auto *items = ControlAs<QComboBox>(QStringLiteral("ComboAlarmVar%1").arg(rule));
      // Under this policy Qt sizes the box by the minimum contents length set next and not by its
      // longest entry, so without it the 18 characters would not make the lists narrower.
      items->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      items->setMinimumContentsLength(kXAlarmItemCharsHV);
    }
    rules->setFixedWidth(kXAlarmPanelWidthHV);
  }
}

const TPageTable &TFrameYX_AlarmSettings::Table() {
  // Built once, at the first call, and then shared, so no accessor may hold on to a particular
  // window. The AND boxes are indexed by pair and not by rule: sixteen rules make eight pairs, and
  // pair 0 joins rules 1 and 2.
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelAlarmEnable"),
                  {Check<W>(QStringLiteral("Enable Alarm"), QStringLiteral("CheckEnabledAlarm"),
                            RecordField(&R::AlarmEnabled)),
                   Check<W>(QStringLiteral("Enable Backlight Flashing"), QStringLiteral("CheckEnabledAlarmFlashlight"),
                            RecordField(&R::BacklightFlickerEnabled))}},
                 {QStringLiteral("Limit"),
                  kXAlarmRulesName,
                  {XRuleCheck("Enable", QStringLiteral("CheckEnabledAlarmCh%1"), &TKelVroXAlarmRule::Enabled),
                   // The 247 item names, filled once when the page is built.
                   XRuleList("Alarm Channel", "ComboAlarmVar%1", &TKelVroXAlarmRule::Items, KelVroX::AlarmItemTexts()),
                   XRuleList("Setting", "ComboAlarmCondition%1", &TKelVroXAlarmRule::Operator, kXAlarmOperators),
                   XRuleEdit("Setpoint", "EditAlarmTarget%1", &TKelVroXAlarmRule::TargetValue,
                             "Please input Setpoint value for the Alarm Channel!"),
                   XRuleEdit("Delay (ms)", "EditAlarmDelay%1", &TKelVroXAlarmRule::Delay, "Range: 0~30000"),
                   XRuleCheck("DO1", QStringLiteral("CheckEnabledAlarmOutputDO1_%1"), &TKelVroXAlarmRule::ToDO1),
                   XRuleCheck("DO2", QStringLiteral("CheckEnabledAlarmOutputDO2_%1"), &TKelVroXAlarmRule::ToDO2),
                   XRuleCheck("RO1", QStringLiteral("CheckEnabledAlarmOutputRO1_%1"), &TKelVroXAlarmRule::ToRO1),
                   XRuleCheck("RO2", QStringLiteral("CheckEnabledAlarmOutputRO2_%1"), &TKelVroXAlarmRule::ToRO2),
                   XRuleCheck("Waveform Trigger", kXAlarmWaveName, &TKelVroXAlarmRule::CaptureWaveform)},
                  1,
                  kXAlarmRules,
                  QStringLiteral("#%1"),
                  {},
                  Check<W>(QStringLiteral("AND"), QStringLiteral("CheckEnabledAlarm%1And%2"),
                           [](W &w, int Pair) -> bool & { return w.Settings.AlarmRuleAnd[size_t(Pair)]; }),
                  5},
                 {QStringLiteral("DI Triggering Waveform Capture"), kXAlarmDIName, XDITriggers(), 2}},
      .Buttons = {UpdateDeviceButton("ButtonSetAlarmSettings", TKelVroXSection::Alarm)},
      .SettingChecks = {RecordTextCheck(KelVroXTable<XAlarmRules>())}};
  return table;
}
