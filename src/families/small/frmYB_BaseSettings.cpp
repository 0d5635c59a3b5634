/*
 * Describes a meter's general settings page as a static table of groups, buttons, data blocks and
 * checks, which the TTablePage base receives at construction. Fields are bound through pointers to
 * members of the meter window, so the page holds no setting values of its own in this code. The
 * constructor then adjusts what the table can't express: where the password button stands, and
 * which controls suit the connection and the model. "Update Device" goes through SendSettings to
 * the window's WriteGeneralSection.
 */
#include "families/small/frmYB_BaseSettings.h"

#include "families/small/KelvroSettings.h"
#include "families/small/frmKelvroForm.h"
#include "families/small/frmYB_ChangePassword.h"
#include "framework/PageControls.h"
#include "platform/ShowModal.h"

#include <QGridLayout>
#include <QLabel>

namespace {

using W = TFormKelvroForm;

// The ranges the page states beside its editors. They are hints: the
// writer refuses only what does not fit the meter's register.
const QString kPasswordHint = QStringLiteral("Range: 0~9999");
const QString kPT1Hint = QStringLiteral("Range: 100~500000");
const QString kPT2Hint = QStringLiteral("Range: 100~400");
const QString kCT1Hint = QStringLiteral("Range: 5~10000");
const QString kPulseWidthHint = QStringLiteral("Range: 20~1000");
const QString kPulseConstHint = QStringLiteral("Range: 1~6000");
const QString kRelayOnTimeHint = QStringLiteral("Range: 50~3000");
// The up and down arrows' limits.
constexpr int kLastBacklightMinutes = 120;
// The demand window starts at 1 minute, while the backlight time below starts at 0, so the two
// spins don't share a lower limit.
constexpr int kFirstDemandMinutes = 1;
constexpr int kLastDemandMinutes = 30;

const QStringList kBaudRates{QStringLiteral("600"),  QStringLiteral("1200"),  QStringLiteral("2400"),
                             QStringLiteral("4800"), QStringLiteral("9600"),  QStringLiteral("19200"),
                             QStringLiteral("38400")};

// Builds a text edit bound to a string member and attaches the hint. The Latin-1 conversions let
// the table pass plain literals, so captions, names, units given here must stay within that
// character set.
TPageField HintedEdit(const char *Caption, const char *Name, QString W::*Member, const QString &Hint,
                      const char *Unit = "") {
  return Edit(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, QString::fromLatin1(Unit)).Hint(Hint);
}

// The choices are looked up with the same member pointer that the combo is bound to. The texts
// therefore come from the settings table's entry for that member, and the page needs no second
// list that could drift from it.
TPageField ListOf(const char *Caption, const char *Name, int W::*Member) {
  return ComboIndex(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member,
                    SettingItems(KelvroGeneralSettings(), Member));
}

// A relay's output mode: "Latch" or "Momentary", and its on time.
TPageGroup RelayGroup(const char *Caption, const char *GroupName, const char *RadioName, int W::*Mode,
                      const char *OnTimeName, QString W::*OnTime) {
  // The radio gets an empty caption because the group's own title already names the output. The
  // two relays differ just in the names and members passed in, so a change here alters both
  // groups.
  return {QString::fromLatin1(Caption),
          QString::fromLatin1(GroupName),
          {Radio(QString(), QString::fromLatin1(RadioName), Mode, SettingItems(KelvroGeneralSettings(), Mode), 2),
           HintedEdit("On Time", OnTimeName, OnTime, kRelayOnTimeHint, "ms")}};
}

} // namespace

// The base class is given the table first, and the body then looks up widgets by the object names
// written there. Renaming a group or control in Table() means renaming it here too, because the
// results are used directly without a null check.
TFrameYB_BaseSettings::TFrameYB_BaseSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // "Change Password" stands in the "Security" group, where the password
  // edit stands on a serial connection.
  auto *security = static_cast<QGridLayout *>(findChild<QWidget *>(QStringLiteral("GroupBoxSecurity"))->layout());
  // rowCount() is the first row after the existing ones, so the button lands below the password
  // edit instead of on top of it, and it spans both columns. The cast to QGridLayout relies on the
  // group being laid out as a grid.
  security->addWidget(Control(QStringLiteral("ButtonChangePassword")), security->rowCount(), 0, 1, 2, Qt::AlignLeft);
  // Called once the button has its place, so the page opens with the controls that match the
  // window's port.
  ShowPasswordControls();
  // Only a Kelvro+ keeps a demand window.
  findChild<QWidget *>(QStringLiteral("GroupBoxDemand"))->setVisible(Window()->ModelIndex == kmKelvroPlus);
}

// The leading :: is needed: without it the name would resolve to this method, which takes no
// arguments, and not to the free function. The edit's caption is passed along with the edit
// because the label is a separate widget.
void TFrameYB_BaseSettings::ShowPasswordControls() {
  ::ShowPasswordControls(Window()->Port, Control(QStringLiteral("EditPassword")),
                         CaptionLabel(QStringLiteral("EditPassword")), Control(QStringLiteral("ButtonChangePassword")));
}

const TPageTable &TFrameYB_BaseSettings::Table() {
  // The spin's limits are taken from the settings table and not written out here, so they follow
  // that table. The range is looked up on each call, but its values count just on the first one,
  // when the static table below is built.
  const TSettingRange address = SettingRange(KelvroGeneralSettings(), &W::Address);
  // Built on the first call and shared by later pages of this class. That works because the
  // entries hold member pointers and lambdas without captures; a button's action gets its page as
  // an argument. Nothing that depends on one window, such as its model, may be put in here, which
  // is why the constructor hides the demand group itself.
  static const TPageTable table{
      .Groups = {{QStringLiteral("Security"),
                  QStringLiteral("GroupBoxSecurity"),
                  {HintedEdit("Password", "EditPassword", &W::Password, kPasswordHint)}},
                 {QStringLiteral("Communication"),
                  QStringLiteral("GroupBoxCommunication"),
                  {Spin(QStringLiteral("Address"), QStringLiteral("EditDevAddr"), &W::Address, int(address.Min),
                        int(address.Max)),
                   ComboText(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), &W::Baudrate, kBaudRates,
                             QStringLiteral("bps"))}},
                 {QStringLiteral("Wiring"),
                  QStringLiteral("GroupBoxWiring"),
                  {ListOf("Voltage", "ComboVWire", &W::VoltageWiring),
                   ListOf("Current", "ComboIWire", &W::CurrentWiring)}},
                 {QStringLiteral("PT and CT Ratios"),
                  QStringLiteral("GroupBoxRatios"),
                  {HintedEdit("PT1", "EditPT1", &W::PT1, kPT1Hint, "V"),
                   HintedEdit("PT2", "EditPT2", &W::PT2, kPT2Hint, "V"),
                   HintedEdit("CT1", "EditCT1", &W::CT1, kCT1Hint, "A")}},
                 // A group like its neighbours, so it lines up in its column.
                 {QStringLiteral("DO Type"),
                  QStringLiteral("PanelDOType"),
                  {Radio(QString(), QStringLiteral("RadioGroupDOWorkings"), &W::DOWorking,
                         SettingItems(KelvroGeneralSettings(), &W::DOWorking), 2)}},
                 {QStringLiteral("DO Energy Pulse Mode"),
                  QStringLiteral("GroupBoxPulse"),
                  {ListOf("DO1 Output", "ComboDO1Output", &W::DO1Output),
                   ListOf("DO2 Output", "ComboDO2Output", &W::DO2Output),
                   HintedEdit("Pulse Width", "EditDOPulseWidth", &W::PulseWidth, kPulseWidthHint, "ms"),
                   HintedEdit("1 Pulse =", "EditDOPulseConst", &W::PulseConst, kPulseConstHint,
                              "* 0.1kWh/kvarh")}},
                 RelayGroup("RO1 Output Mode", "GroupBoxRO1", "RadioButtonRO1Output", &W::RO1Output,
                            "EditRO1PulseWidth", &W::RO1OnTime),
                 RelayGroup("RO2 Output Mode", "GroupBoxRO2", "RadioButtonRO2Output", &W::RO2Output,
                            "EditRO2PulseWidth", &W::RO2OnTime),
                 {QStringLiteral("Other"),
                  QStringLiteral("GroupBoxOther"),
                  {Spin(QStringLiteral("Turn On the Backlight"), QStringLiteral("EditLightTime"), &W::BacklightTime, 0,
                        kLastBacklightMinutes, QStringLiteral("min"))}},
                 {QStringLiteral("Demand"),
                  QStringLiteral("GroupBoxDemand"),
                  {Spin(QStringLiteral("Averaging Interval Window"), QStringLiteral("EditDemandTime"),
                        &W::DemandWndInterval, kFirstDemandMinutes, kLastDemandMinutes, QStringLiteral("min"))}}},
      .Buttons = {{QStringLiteral("ButtonSetBaseSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>([](W &w) { w.WriteGeneralSection(); }); }},
                  {QStringLiteral("ButtonChangePassword"), QStringLiteral("Change Password"),
                   [](TTablePage &Page) {
                     // The dialog checks the old password itself: no password gate.
                     TFormYBChangePassword dialog(Page.WindowAs<W>(), &Page);
                     // The dialog is a local object with the page as its parent, so it is
                     // destroyed when this action returns and must not be used after that.
                     ShowModal(dialog);
                   }}},
      .Blocks = {KelvroPageBlock(TKelvroBlock::General, TBlockAction::LoadFromData),
                 KelvroPageBlock(TKelvroBlock::DemandWindow, TBlockAction::LoadFromData)},
      .GroupColumns = 2,
      .SettingChecks = {SettingTextCheck(KelvroGeneralSettings()), SettingTextCheck(KelvroDemandWindowSettings())}};
  return table;
}
