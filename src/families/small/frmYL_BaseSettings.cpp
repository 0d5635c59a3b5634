/*
 * Defines two settings pages of one meter family, general settings and digital outputs, each as a
 * static table handed to TTablePage. Fields point at members of the meter window, so both pages
 * work on the same window state; the address, for example, appears on both. Each page's "Update
 * Device" button calls its own write method on the window, one for the general section and one for
 * the digital outputs. The constructors make the few changes that the tables don't express, such
 * as moving the password button or locking the address.
 */
#include "families/small/frmYL_BaseSettings.h"

#include "families/small/frmKelvroLForm.h"
#include "families/small/frmYL_ChangePassword.h"
#include "framework/PageControls.h"
#include "platform/ShowModal.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

using W = TFormKelvroLForm;

// Used by both pages, for Baudrate on the general page and Baudrate2 on the output page, so a rate
// added or removed here changes both lists.
const QStringList kBaudRates{QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                             QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")};

// Takes the field by value and moves it on, so the result of Edit, Spin or ComboIndex can be
// wrapped directly inside a table entry.
TPageField Hinted(TPageField Field, const char *Hint) { return std::move(Field).Hint(QString::fromLatin1(Hint)); }

} // namespace

// The base class is given the table before the body runs, and the body finds its widgets by the
// object names used there. "GroupBox6" is the "Security" group, so that name has to stay the same
// in both places.
TFrameYL_BaseSettings::TFrameYL_BaseSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // "Change Password" stands in the "Security" group, where the password
  // edit stands on a serial connection.
  auto *security = static_cast<QGridLayout *>(findChild<QWidget *>(QStringLiteral("GroupBox6"))->layout());
  // Adding at rowCount() puts the button in a new row under the password edit, across both
  // columns. The layout pointer was cast to QGridLayout without a check, so the group must keep a
  // grid layout.
  security->addWidget(Control(QStringLiteral("ButtonChangePassword")), security->rowCount(), 0, 1, 2, Qt::AlignLeft);
  // Has to come after the button is placed only for reading order; what matters is that the
  // controls match the port before the page is first used.
  ShowPasswordControls();
}

// The :: prefix selects the free function of the same name; the plain name would find this method
// and not compile with these arguments. Edit, caption label and button are passed together so that
// the password entry and its dialog button are switched in one place.
void TFrameYL_BaseSettings::ShowPasswordControls() {
  ::ShowPasswordControls(Window()->Port, Control(QStringLiteral("EditPassword")),
                         CaptionLabel(QStringLiteral("EditPassword")), Control(QStringLiteral("ButtonChangePassword")));
}

// Returns a reference to a static table, so the pages of this class share one description and the
// reference stays valid after the call.
const TPageTable &TFrameYL_BaseSettings::Table() {
  // Limits and hints are separate values here. For the three spins the hint repeats the numeric
  // limits (1 to 247 for the address, 0 to 120 for the backlight, 1 to 30 for the demand window),
  // so both must be changed together. For the edits the range stands in the hint text alone. The
  // wiring and VAR lists are bound to int members, so the order of their texts carries meaning and
  // must not be sorted.
  static const TPageTable table{
      .Groups = {{QStringLiteral("PT and CT Ratios"),
                  QStringLiteral("GroupBox4"),
                  {Hinted(Edit(QStringLiteral("PT1"), QStringLiteral("EditPT1"), &W::PT1, QStringLiteral("V")),
                          "Range: 50.0~1000000.0"),
                   Hinted(Edit(QStringLiteral("PT2"), QStringLiteral("EditPT2"), &W::PT2, QStringLiteral("V")),
                          "Range: 50.0~400.0"),
                   Hinted(Edit(QStringLiteral("CT1"), QStringLiteral("EditCT1"), &W::CT1, QStringLiteral("A")),
                          "Range: 1~10000 or 5~50000"),
                   Hinted(Edit(QStringLiteral("CT2"), QStringLiteral("EditCT2"), &W::CT2, QStringLiteral("A")),
                          "Range: 1 or 5")}},
                 {QStringLiteral("Wiring"),
                  QStringLiteral("GroupBox2"),
                  {ComboIndex(QStringLiteral("Voltage"), QStringLiteral("ComboVWire"), &W::VoltageWiring,
                              {QStringLiteral("3LN"), QStringLiteral("2LN"), QStringLiteral("2LL"),
                               QStringLiteral("3LL")}),
                   ComboIndex(QStringLiteral("Current"), QStringLiteral("ComboIWire"), &W::CurrentWiring,
                              {QStringLiteral("3CT"), QStringLiteral("1CT"), QStringLiteral("2CT")})}},
                 {QStringLiteral("Communication"),
                  QStringLiteral("GroupBox5"),
                  {Hinted(Spin(QStringLiteral("Address"), QStringLiteral("EditDevAddr"), &W::Address, 1, 247), "Range: 1~247"),
                   ComboText(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), &W::Baudrate, kBaudRates,
                             QStringLiteral("bps"))}},
                 {QStringLiteral("Security"),
                  QStringLiteral("GroupBox6"),
                  {Hinted(Edit(QStringLiteral("Password"), QStringLiteral("EditPassword"), &W::Password),
                          "Range: 0~9999")}},
                 {QStringLiteral("Other"),
                  QStringLiteral("GroupBox7"),
                  {Hinted(Spin(QStringLiteral("Turn On the Backlight"), QStringLiteral("EditLightTime"), &W::BacklightTime, 0, 120,
                               QStringLiteral("min")),
                          "Range: 0~120")}},
                 {QStringLiteral("Demand"),
                  QStringLiteral("GroupBox19"),
                  {Hinted(Spin(QStringLiteral("Averaging Interval Window"), QStringLiteral("EditDemandTime"), &W::DemandWndInterval,
                               1, 30, QStringLiteral("min")),
                          "Range: 1~30")}},
                 {QString(),
                  QStringLiteral("PanelQMode"),
                  {Radio(QStringLiteral("VAR Calculation Method"), QStringLiteral("RadioGroupQMode"),
                         &W::PowerQCalculationMethod,
                         {QStringLiteral("Method 1 (True)"), QStringLiteral("Method 2 (Generalized)")}, 2)}}},
      .Buttons = {{QStringLiteral("ButtonSetBaseSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>([](W &w) { w.WriteGeneralSection(); }); }},
                  {QStringLiteral("ButtonChangePassword"), QStringLiteral("Change Password"),
                   [](TTablePage &Page) {
                     // The dialog checks the old password itself: no password gate.
                     TFormYLChangePassword dialog(Page.WindowAs<W>(), &Page);
                     // The dialog lives on the stack of this action and is gone when the action
                     // returns.
                     ShowModal(dialog);
                   }}},
      .Blocks = {KelvroLPageBlock(TKelvroLBlock::Settings, TBlockAction::LoadFromData)},
      .GroupColumns = 2};
  return table;
}

// Builds the page from its own table, then locks the one control that is there for display.
TFrameYL_OutputSettings::TFrameYL_OutputSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The device address is shown here, changed on the General page.
  auto *address = ControlAs<QLineEdit>(QStringLiteral("EditDevAddr"));
  // Read-only stops typing but leaves the field looking editable; disabling it below also greys it
  // out and takes it out of the focus order. The field itself stays bound to the window's Address.
  address->setReadOnly(true);
  address->setEnabled(false);
}

const TPageTable &TFrameYL_OutputSettings::Table() {
  // Both pulse outputs use this list with an int member, so position matters: "None" is at 0,
  // "Ep_imp" at 1 and "Eq_exp" at 4. Inserting a text in the middle would shift the later ones.
  static const QStringList outputs{QStringLiteral("None"), QStringLiteral("Ep_imp"), QStringLiteral("Ep_exp"),
                                   QStringLiteral("Eq_imp"), QStringLiteral("Eq_exp")};
  // Shared by the two alarm outputs; "  <" is at position 0 and "  >" at position 1.
  static const QStringList operators{QStringLiteral("  <"), QStringLiteral("  >")};
  static const QStringList doTypes{QStringLiteral("Energy Pulse"), QStringLiteral("Alarm")};
  // The alarm texts come from KelvroLAlarmItemTexts() while the static table is being built, so
  // the list is fixed from the first call on and can't vary between windows.
  const auto alarmItem = [](const char *Caption, const char *Name, int W::*Member) {
    return Hinted(ComboIndex(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, KelvroLAlarmItemTexts()),
                  "Channel name and unit");
  };
  // The setpoint is bound to a string member, so its text reaches the window as typed text and not
  // as a number.
  const auto setpoint = [](const char *Name, QString W::*Member) {
    return Hinted(Edit(QStringLiteral("Setpoint"), QString::fromLatin1(Name), Member),
                  "Please input Setpoint value for the Alarm Channel!");
  };
  // The alarm group lists DO1's channel, operator and setpoint, then DO2's three, then the delay.
  // The trailing 3 belongs to that group alone; the other groups leave the value at its default.
  // Keep each output's three fields together when adding to the list.
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelDOType"),
                  {Radio(QStringLiteral("DO1 Type"), QStringLiteral("RadioGroupDO1Type"), &W::DO1Type, doTypes, 2),
                   Radio(QStringLiteral("DO2 Type"), QStringLiteral("RadioGroupDO2Type"), &W::DO2Type, doTypes, 2)}},
                 {QStringLiteral("DO Energy Pulse Mode"),
                  QStringLiteral("GroupBoxPulse"),
                  {ComboIndex(QStringLiteral("DO1 Output"), QStringLiteral("ComboDO1Output"), &W::DO1Output, outputs),
                   ComboIndex(QStringLiteral("DO2 Output"), QStringLiteral("ComboDO2Output"), &W::DO2Output, outputs),
                   Hinted(Edit(QStringLiteral("Pulse Width"), QStringLiteral("EditDOPulseWidth"), &W::DOPulseWidth,
                               QStringLiteral("ms")),
                          "Range: 20~1000"),
                   Hinted(Edit(QStringLiteral("1 Pulse ="), QStringLiteral("EditDOPulseConst"), &W::DOPulseConst,
                               QStringLiteral("* 0.1kWh/kvarh")),
                          "Range: 1~6000")}},
                 {QStringLiteral("DO Alarm Limit"),
                  QStringLiteral("GroupBoxAlarm"),
                  {alarmItem("DO1", "ComboDO1AlarmVar", &W::DO1AlarmItems),
                   ComboIndex(QStringLiteral("Setting"), QStringLiteral("ComboDO1AlarmOperator"), &W::DO1AlarmOperator,
                              operators),
                   setpoint("EditDO1AlarmSetpoint", &W::DO1AlarmSetpoint),
                   alarmItem("DO2", "ComboDO2AlarmVar", &W::DO2AlarmItems),
                   ComboIndex(QStringLiteral("Setting"), QStringLiteral("ComboDO2AlarmOperator"), &W::DO2AlarmOperator,
                              operators),
                   setpoint("EditDO2AlarmSetpoint", &W::DO2AlarmSetpoint),
                   Hinted(Edit(QStringLiteral("Delay (ms)"), QStringLiteral("EditDOAlarmDelay"), &W::DOAlarmDelay),
                          "Range: 0~75000")},
                  3},
                 {QStringLiteral("Module Communication"),
                  QStringLiteral("GroupBoxModule"),
                  {Edit(QStringLiteral("Address"), QStringLiteral("EditDevAddr"), &W::Address),
                   ComboText(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), &W::Baudrate2, kBaudRates,
                             QStringLiteral("bps"))}}},
      .Buttons = {{QStringLiteral("ButtonSetOutputSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>([](W &w) { w.WriteDigitalIOSection(); }); }}},
      .Blocks = {KelvroLPageBlock(TKelvroLBlock::DigitalIO, TBlockAction::LoadFromData)}};
  return table;
}
