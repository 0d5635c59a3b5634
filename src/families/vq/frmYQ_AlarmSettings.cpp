/*
 * Describes the alarm settings page as a table: two general switches, a grid with one row for each
 * rule, and checks that join rules by AND. Each rule field pairs a member pointer with the row
 * number it is handed, so one description serves all the rules. The constructor lets the base
 * class build the widgets and only then adjusts the grid's header row, which it finds by name.
 * Sending goes through the window's alarm writer with the permit that SendSettings supplies.
 */
#include "families/vq/frmYQ_AlarmSettings.h"

#include "families/vq/KelvroVQSettings.h"
#include "families/vq/frmKelvroVQForm.h"

#include <QGridLayout>
#include <QLabel>

namespace {

using W = TFormKelvroVQForm;
using R = TKelvroVQAlarmRule;

// Used by the table to name the group and by the constructor to find it again, so both must go on
// sharing this constant.
const QString kAlarmRulesName = QStringLiteral("PanelAlarmRules");
// The position in the list is the value kept in the rule: "  <" is 2. The order can't change
// without changing the meaning of stored rules.
const QStringList kAlarmOperators{QStringLiteral("  >"), QStringLiteral("  ="), QStringLiteral("  <")};
// Index 0: no relay output.
const QStringList kAlarmRelays{QString(),          QStringLiteral("111"), QStringLiteral("112"),
                               QStringLiteral("311"), QStringLiteral("312"), QStringLiteral("121"),
                               QStringLiteral("122"), QStringLiteral("321"), QStringLiteral("322")};

// The heads of the columns of a rule's outputs.
const QStringList kAlarmOutputHeads{QStringLiteral("DO211"), QStringLiteral("DO212"), QStringLiteral("DO221"),
                                    QStringLiteral("DO222"), QStringLiteral("RO***")};

// Row counts from 0 and is not checked here, so it must stay below the number of rules.
R &AlarmRule(W &w, int Row) { return w.Alarm.Rules[size_t(Row)]; }

// A list of rule Row's Field whose items Items gives for the window: an
// index outside them is a code the meter or a file held, which the page
// shows as no item and keeps (TTablePage::KeepsWindowCode).
TPageField RuleList(const char *Caption, const char *Name, int R::*Field, std::function<QStringList(const W &)> Items) {
  // The fixed item list is left empty because ItemsFrom supplies the items for the window, whose
  // context can change what the alarm channel offers.
  return ComboIndex<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                       [Field](W &w, int Row) -> int & { return AlarmRule(w, Row).*Field; }, {})
      .ItemsFrom<W>(std::move(Items));
}

// For lists that are the same in every window: the items are captured by value and the window
// argument is ignored.
TPageField FixedRuleList(const char *Caption, const char *Name, int R::*Field, const QStringList &Items) {
  return RuleList(Caption, Name, Field, [Items](const W &) { return Items; });
}

TPageField RuleCheck(const char *Caption, const char *Name, bool R::*Field) {
  return Check<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                  [Field](W &w, int Row) -> bool & { return AlarmRule(w, Row).*Field; });
}

TPageField RuleEdit(const char *Caption, const char *Name, QString R::*Field, const char *Hint) {
  return Edit<W>(QString::fromLatin1(Caption), QString::fromLatin1(Name),
                 [Field](W &w, int Row) -> QString & { return AlarmRule(w, Row).*Field; })
      .Hint(QString::fromLatin1(Hint));
}

// Gives the settings check in the table read access to the window's alarm settings.
const TKelvroVQAlarm &AlarmOf(const TUIFrameOwner &Window) { return FamilyWindow<W>(Window).Alarm; }

} // namespace

// The widgets exist once the TTablePage constructor has run, so the header can be altered here.
// The cast to QGridLayout is unchecked and relies on the rules group being laid out as a grid.
TFrameYQ_AlarmSettings::TFrameYQ_AlarmSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The column of the rule numbers has its header too.
  auto *rules = static_cast<QGridLayout *>(findChild<QWidget *>(kAlarmRulesName)->layout());
  auto *id = new QLabel(QStringLiteral("ID"), this);
  id->setObjectName(QStringLiteral("LabelAlarmId"));
  // Placed before the loop below, so this header is aligned along with the others.
  rules->addWidget(id, 0, 0);
  // The output columns stand under "==>>", the rule's outputs; every head
  // keeps to the bottom of the row, next to the rules.
  for (int column = 0; column < rules->columnCount(); ++column) {
    // A cell may be empty or hold something other than a label; both are skipped.
    QLayoutItem *item = rules->itemAtPosition(0, column);
    auto *head = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    if (!head) continue;
    // The match is by caption, so renaming an output column in the table means renaming it in
    // kAlarmOutputHeads too. "DO211" becomes two lines, with "==>>" on the first.
    if (kAlarmOutputHeads.contains(head->text())) head->setText(QStringLiteral("==>>\n") + head->text());
    // The bottom flag is added to the alignment already set, which keeps the horizontal placing of
    // each head.
    rules->setAlignment(head, item->alignment() | Qt::AlignBottom);
  }
}

const TPageTable &TFrameYQ_AlarmSettings::Table() {
  // One table is shared by all windows, so the lambdas receive the window as an argument instead
  // of capturing it. In the AND check the second argument is an index into RuleAnd, not a rule's
  // row.
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelAlarm"),
                  {Check(QStringLiteral("Enable Alarm"), QStringLiteral("CheckEnabledAlarm"),
                         SectionField(&W::Alarm, &TKelvroVQAlarm::AlarmEnabled)),
                   Check(QStringLiteral("Enable Backlight Flashing"), QStringLiteral("CheckEnabledAlarmFlashlight"),
                         SectionField(&W::Alarm, &TKelvroVQAlarm::BacklightFlickerEnabled))}},
                 {QStringLiteral("Limit"),
                  kAlarmRulesName,
                  {RuleCheck("Enable", "CheckEnabledAlarmCh%1", &R::Enabled),
                   RuleList("Alarm Channel", "ComboAlarmVar%1", &R::Items,
                            [](const W &w) { return KelvroVQ::AlarmItemListTexts(w.Context()); }),
                   FixedRuleList("Setting", "ComboAlarmCondition%1", &R::Operator, kAlarmOperators),
                   RuleEdit("Setpoint", "EditAlarmTarget%1", &R::TargetValue,
                            "Please input Setpoint value for the Alarm Channel!"),
                   RuleEdit("Delay (ms)", "EditAlarmDelay%1", &R::Delay, "Range: 0~30000"),
                   RuleCheck("DO211", "CheckEnabledAlarmOutputDO1_%1", &R::ToDO1),
                   RuleCheck("DO212", "CheckEnabledAlarmOutputDO2_%1", &R::ToDO2),
                   RuleCheck("DO221", "CheckEnabledAlarmOutputDO3_%1", &R::ToDO3),
                   RuleCheck("DO222", "CheckEnabledAlarmOutputDO4_%1", &R::ToDO4),
                   FixedRuleList("RO***", "ComboAlarmOutputRO_%1", &R::ToRO, kAlarmRelays)},
                  1,
                  kKelvroVQAlarmRules,
                  QStringLiteral("#%1"),
                  {},
                  Check<W>(QStringLiteral("AND"), QStringLiteral("CheckEnabledAlarm%1And%2"),
                           [](W &w, int Pair) -> bool & { return w.Alarm.RuleAnd[size_t(Pair)]; }),
                  5}},
      .Buttons = {{QStringLiteral("ButtonSetAlarmSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>([](W &w, const TWritePermit &Permit) { w.WriteAlarmSection(Permit); }); }}},
      .SettingChecks = {SettingTextCheck(KelvroVQAlarmSettings(), &AlarmOf)}};
  return table;
}
