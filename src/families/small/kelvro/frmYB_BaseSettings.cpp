/*
 * Lays out a settings page as one static table whose editors are bound to members of the General
 * section in the window's settings mirror. Hints, ranges and list items are looked up in the
 * settings tables by the same member that binds the editor, so the limits are kept in one place.
 * "Update Device" hands the section to SendSettings, and the text checks of both settings tables
 * are registered with the page. The constructor then does what depends on the window or on the
 * built layout: it moves the password button and shows or hides the demand group.
 */
#include "families/small/kelvro/frmYB_BaseSettings.h"

#include "families/small/kelvro/KelvroSettings.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvro/frmYB_ChangePassword.h"
#include "framework/PageControls.h"
#include "platform/ShowModal.h"

#include <QGridLayout>
#include <QLabel>

namespace {

using W = TFormKelvroForm;
using KelvroField::General;

// An editor of a setting, with the range hint of its row.
TPageField HintedEdit(const char *Caption, const char *Name, TSectionField<W, TKelvroGeneral, QString> Member, const char *Unit = "") {
  // Member does two jobs: it binds the editor and it finds the row of KelvroGeneralSettings that
  // the hint is made from. A setting edited this way therefore needs a row in that table.
  return Edit(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, QString::fromLatin1(Unit))
      .Hint(SettingHint(KelvroGeneralSettings(), Member));
}

// A setting edited with up and down arrows within the range its row offers.
TPageField SpinOf(const TSettingsTable<W> &Table, const char *Caption, const char *Name, TSectionField<W, TKelvroGeneral, QString> Member,
                  const char *Unit = "") {
  // The table is a parameter because the demand window's range comes from
  // KelvroDemandWindowSettings, although its member belongs to the same General section. The spin
  // box works in whole numbers, so both ends of the range are cast to int.
  const TSettingRange range = SettingRange(Table, Member);
  return Spin(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, int(range.Min), int(range.Max),
              QString::fromLatin1(Unit));
}

// The bound member is an int that holds the index of the chosen item, so the order of the items in
// the settings table carries meaning: reordering them changes what a stored index stands for.
TPageField ListOf(const char *Caption, const char *Name, TSectionField<W, TKelvroGeneral, int> Member) {
  return ComboIndex(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member,
                    SettingItems(KelvroGeneralSettings(), Member));
}

// A relay's output mode: "Latch" or "Momentary", and its on time.
TPageGroup RelayGroup(const char *Caption, const char *GroupName, const char *RadioName, TSectionField<W, TKelvroGeneral, int> Mode,
                      const char *OnTimeName, TSectionField<W, TKelvroGeneral, QString> OnTime) {
  // The radio has no caption of its own because the group's caption already names the relay. Mode
  // and OnTime must be members of the same relay, such as RO1Output with RO1OnTime.
  return {QString::fromLatin1(Caption),
          QString::fromLatin1(GroupName),
          {Radio(QString(), QString::fromLatin1(RadioName), Mode, SettingItems(KelvroGeneralSettings(), Mode), 2),
           HintedEdit("On Time", OnTimeName, OnTime, "ms")}};
}

} // namespace

// The base class is given the table first; the body relies on its groups and buttons being there,
// and looks them up by object name.
TFrameYB_BaseSettings::TFrameYB_BaseSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // "Change Password" stands in the "Security" group, where the password
  // edit stands on a serial connection.
  auto *security = static_cast<QGridLayout *>(findChild<QWidget *>(QStringLiteral("GroupBoxSecurity"))->layout());
  // rowCount() is the first row below those in use, so the button lands under the password row and
  // spans two columns. Adding it to this grid also takes it out of the layout it was in before.
  // The cast above relies on the group having a grid layout.
  security->addWidget(Control(QStringLiteral("ButtonChangePassword")), security->rowCount(), 0, 1, 2, Qt::AlignLeft);
  ShowPasswordControls();
  // Only a Kelvro+ keeps a demand window.
  findChild<QWidget *>(QStringLiteral("GroupBoxDemand"))->setVisible(WindowAs<TFormKelvroForm>().ModelIndex == kmKelvroPlus);
}

// The constructor finds "GroupBoxSecurity", "GroupBoxDemand" and "ButtonChangePassword" by these
// names, so a name changed here must change there too. The baud rate is bound by its text, whereas
// the wiring and pulse output lists are bound by index.
const TPageTable &TFrameYB_BaseSettings::Table() {
  // The demand window has a settings table of its own, so SettingChecks lists two checks. With the
  // general one alone, that table's rows would have no check on this page.
  static const TPageTable table{
      .Groups = {{QStringLiteral("Security"),
                  QStringLiteral("GroupBoxSecurity"),
                  {HintedEdit("Password", "EditPassword", General(&TKelvroGeneral::Password))}},
                 {QStringLiteral("Communication"),
                  QStringLiteral("GroupBoxCommunication"),
                  {SpinOf(KelvroGeneralSettings(), "Address", "EditDevAddr", General(&TKelvroGeneral::Address)),
                   ComboText(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), General(&TKelvroGeneral::Baudrate),
                             SettingItems(KelvroGeneralSettings(), General(&TKelvroGeneral::Baudrate)), QStringLiteral("bps"))}},
                 {QStringLiteral("Wiring"),
                  QStringLiteral("GroupBoxWiring"),
                  {ListOf("Voltage", "ComboVWire", General(&TKelvroGeneral::VoltageWiring)),
                   ListOf("Current", "ComboIWire", General(&TKelvroGeneral::CurrentWiring))}},
                 {QStringLiteral("PT and CT Ratios"),
                  QStringLiteral("GroupBoxRatios"),
                  {HintedEdit("PT1", "EditPT1", General(&TKelvroGeneral::PT1), "V"),
                   HintedEdit("PT2", "EditPT2", General(&TKelvroGeneral::PT2), "V"),
                   HintedEdit("CT1", "EditCT1", General(&TKelvroGeneral::CT1), "A")}},
                 // A group like its neighbours, so it lines up in its column.
                 {QStringLiteral("DO Type"),
                  QStringLiteral("PanelDOType"),
                  {Radio(QString(), QStringLiteral("RadioGroupDOWorkings"), General(&TKelvroGeneral::DOWorking),
                         SettingItems(KelvroGeneralSettings(), General(&TKelvroGeneral::DOWorking)), 2)}},
                 {QStringLiteral("DO Energy Pulse Mode"),
                  QStringLiteral("GroupBoxPulse"),
                  {ListOf("DO1 Output", "ComboDO1Output", General(&TKelvroGeneral::DO1Output)),
                   ListOf("DO2 Output", "ComboDO2Output", General(&TKelvroGeneral::DO2Output)),
                   HintedEdit("Pulse Width", "EditDOPulseWidth", General(&TKelvroGeneral::PulseWidth), "ms"),
                   HintedEdit("1 Pulse =", "EditDOPulseConst", General(&TKelvroGeneral::PulseConst), "* 0.1kWh/kvarh")}},
                 RelayGroup("RO1 Output Mode", "GroupBoxRO1", "RadioButtonRO1Output", General(&TKelvroGeneral::RO1Output),
                            "EditRO1PulseWidth", General(&TKelvroGeneral::RO1OnTime)),
                 RelayGroup("RO2 Output Mode", "GroupBoxRO2", "RadioButtonRO2Output", General(&TKelvroGeneral::RO2Output),
                            "EditRO2PulseWidth", General(&TKelvroGeneral::RO2OnTime)),
                 {QStringLiteral("Other"),
                  QStringLiteral("GroupBoxOther"),
                  {SpinOf(KelvroGeneralSettings(), "Turn On the Backlight", "EditLightTime", General(&TKelvroGeneral::BacklightTime), "min")}},
                 {QStringLiteral("Demand"),
                  QStringLiteral("GroupBoxDemand"),
                  {SpinOf(KelvroDemandWindowSettings(), "Averaging Interval Window", "EditDemandTime",
                          General(&TKelvroGeneral::DemandWndInterval), "min")}}},
      .Buttons = {{QStringLiteral("ButtonSetBaseSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>(TKelvroSection::General); }},
                  {QStringLiteral("ButtonChangePassword"), QStringLiteral("Change Password"),
                   [](TTablePage &Page) {
                     // The dialog checks the old password itself: no password gate.
                     TFormYBChangePassword dialog(Page.WindowAs<W>(), &Page);
                     // The dialog is a local object, so this call has to last until the user has
                     // closed it.
                     ShowModal(dialog);
                   }}},
      .GroupColumns = 2,
      .SettingChecks = {SettingTextCheck(KelvroGeneralSettings()), SettingTextCheck(KelvroDemandWindowSettings())}};
  return table;
}
