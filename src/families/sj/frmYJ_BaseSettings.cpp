/*
 * Declares the General settings pages of both models through one table builder, whose flag adds
 * the groups only the SJ has. Each editor is bound to a member of the window's General section,
 * and the choices in the lists come from the model's settings rows. One button sends the section,
 * the other opens the password dialog. The SG frame derives from the SJ frame and passes its own
 * table through the protected constructor, which also moves the password button into its group.
 */
#include "families/sj/frmYJ_BaseSettings.h"

#include "families/sj/KelvroSJSettings.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/sj/frmYJ_ChangePassword.h"
#include "platform/ShowModal.h"

#include <QGridLayout>

namespace {

using YJBaseW = TFormKelvroSJForm;
using YJBaseG = TKelvroSJGeneral;
using KelvroSJField::General;

// The hints the page shows; the writer's own checks are the settings rows'.
const QString kYJBaseHintPT1 = QStringLiteral("Range: 50.0~1000000.0");
const QString kYJBaseHintPT2 = QStringLiteral("Range: 50.0~400.0");
const QString kYJBaseHintCT1 = QStringLiteral("Range: 1~10000 or 5~50000");
const QString kYJBaseHintCT2 = QStringLiteral("Range: 1 or 5");
const QString kYJBaseHintPassword = QStringLiteral("Range: 0~9999");
const QString kYJBaseHintAddress = QStringLiteral("Range: 1~247");
const QString kYJBaseHintBacklight = QStringLiteral("Range: 0~120");
const QString kYJBaseHintDemand = QStringLiteral("Range: 1~30");
// The limits of the spin boxes repeat the numbers in the hint texts above, so a change has to be
// made in both places.
constexpr int kYJBaseBacklightMax = 120;
constexpr int kYJBaseDemandMin = 1, kYJBaseDemandMax = 30;

// Gives the editor no limits: the range stands in the hint only, unlike YJBaseSpin, which also
// hands Min and Max to the control.
TPageField YJBaseEdit(const char *Caption, const char *Name, QString YJBaseG::*Field, const char *Unit,
                      const QString &Hint) {
  return Edit(QString::fromLatin1(Caption), QString::fromLatin1(Name), General(Field), QString::fromLatin1(Unit))
      .Hint(Hint);
}

// The bound member is text here too, although the control has numeric limits.
TPageField YJBaseSpin(const char *Caption, const char *Name, QString YJBaseG::*Field, int Min, int Max,
                      const char *Unit, const QString &Hint) {
  return Spin(QString::fromLatin1(Caption), QString::fromLatin1(Name), General(Field), Min, Max,
              QString::fromLatin1(Unit))
      .Hint(Hint);
}

// A radio group of its own, captioned by its group box.
TPageGroup YJBaseRadioGroup(const char *Caption, const char *Name, int YJBaseG::*Field, QStringList Items,
                            int Columns) {
  // The group box takes its object name from the field's: "RadioGroupVARPF" stands in
  // "PanelRadioGroupVARPF".
  return {QString::fromLatin1(Caption),
          QStringLiteral("Panel") + QString::fromLatin1(Name),
          {Radio(QString(), QString::fromLatin1(Name), General(Field), std::move(Items), Columns)}};
}

// The General page of the Kelvro-SJ (WithDemand) or the Kelvro-SG; the lists are the model's settings rows'.
TPageTable YJBaseTable(bool WithDemand) {
  // The rows have to be the model's own, because they supply the items of each list below as well
  // as the text check at the end of the table.
  const TKelvroSJTable &rows = WithDemand ? KelvroSJGeneralSettings() : KelvroSGGeneralSettings();
  std::vector<TPageGroup> groups{
      {QStringLiteral("PT and CT Ratios"),
       QStringLiteral("GroupBox4"),
       {YJBaseEdit("PT1", "EditPT1", &YJBaseG::PT1, "V", kYJBaseHintPT1),
        YJBaseEdit("PT2", "EditPT2", &YJBaseG::PT2, "V", kYJBaseHintPT2),
        YJBaseEdit("CT1", "EditCT1", &YJBaseG::CT1, "A", kYJBaseHintCT1),
        YJBaseEdit("CT2", "EditCT2", &YJBaseG::CT2, "A", kYJBaseHintCT2)}},
      {QStringLiteral("Security"),
       QStringLiteral("GroupBox6"),
       {YJBaseEdit("Password", "EditPassword", &YJBaseG::Password, "", kYJBaseHintPassword)}},
      {QStringLiteral("Wiring"),
       QStringLiteral("GroupBox2"),
       {ComboIndex(QStringLiteral("Voltage"), QStringLiteral("ComboVWire"), General(&YJBaseG::VoltageWiring),
                   SettingItems(rows, General(&YJBaseG::VoltageWiring))),
        ComboIndex(QStringLiteral("Current"), QStringLiteral("ComboIWire"), General(&YJBaseG::CurrentWiring),
                   SettingItems(rows, General(&YJBaseG::CurrentWiring)))}},
      {QStringLiteral("Communication"),
       QStringLiteral("GroupBox5"),
       {YJBaseSpin("Address", "EditDevAddr", &YJBaseG::Address, kFirstDeviceAddress, kLastDeviceAddress, "",
                   kYJBaseHintAddress),
        ComboText(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), General(&YJBaseG::Baudrate),
                  SettingItems(rows, General(&YJBaseG::Baudrate)), QStringLiteral("bps")),
        Radio(QStringLiteral("Parity"), QStringLiteral("RadioGroupParity"), General(&YJBaseG::Parity),
              SettingItems(rows, General(&YJBaseG::Parity)), 4)}},
      {QStringLiteral("Other"),
       QStringLiteral("GroupBox7"),
       {YJBaseSpin("Turn On the Backlight", "EditLightTime", &YJBaseG::BacklightTime, 0, kYJBaseBacklightMax, "min",
                   kYJBaseHintBacklight)}},
  };
  // The groups are appended in page order, with the demand before the VAR method and the
  // convention after it, hence two tests of WithDemand. The SJ ends up with eight groups, the SG
  // with six.
  if (WithDemand)
    groups.push_back({QStringLiteral("Demand"),
                      QStringLiteral("GroupBox19"),
                      {YJBaseSpin("Averaging Interval Window", "EditDemandTime", &YJBaseG::DemandWndInterval,
                                  kYJBaseDemandMin, kYJBaseDemandMax, "min", kYJBaseHintDemand)}});
  groups.push_back(YJBaseRadioGroup("VAR Calculation Method", "RadioGroupQMode", &YJBaseG::PowerQCalculationMethod,
                                    SettingItems(rows, General(&YJBaseG::PowerQCalculationMethod)), 2));
  if (WithDemand)
    groups.push_back(YJBaseRadioGroup("VAR/PF  Convention", "RadioGroupVARPF", &YJBaseG::VARPF,
                                      SettingItems(rows, General(&YJBaseG::VARPF)), 2));
  // The handlers capture nothing and get the page as an argument, because the table is static and
  // outlives the pages built from it.
  return {.Groups = std::move(groups),
          .Buttons = {{QStringLiteral("ButtonSetBaseSetting"), QStringLiteral("Update Device"),
                       // The section row of the window's model writes: the SJ's or the SG's.
                       [](TTablePage &Page) { Page.SendSettings<YJBaseW>(TKelvroSJSection::General); }},
                      {QStringLiteral("ButtonChangePassword"), QStringLiteral("Change Password"),
                       [](TTablePage &Page) {
                         // The dialog checks the old password itself: no password gate.
                         TFormYJ_ChangePassword dialog(Page.WindowAs<YJBaseW>(), &Page);
                         // The dialog is a local object and is gone when the handler returns.
                         ShowModal(dialog);
                       }}},
          .GroupColumns = 2,
          .SettingChecks = {SettingTextCheck(rows)}};
}

} // namespace

// Hands the SJ's table to the protected constructor, where the work for both models is done.
TFrameYJ_BaseSettings::TFrameYJ_BaseSettings(TFormDeviceUI *AOwner) : TFrameYJ_BaseSettings(AOwner, Table()) {}

// Both tables must keep "GroupBox6" on a grid layout and "ButtonChangePassword", since the code
// below looks them up by name.
TFrameYJ_BaseSettings::TFrameYJ_BaseSettings(TFormDeviceUI *AOwner, const TPageTable &Table)
    : TTablePage(AOwner, Table) {
  // "Change Password" stands in the "Security" group, where the password
  // edit stands on a serial connection.
  auto *security = static_cast<QGridLayout *>(findChild<QWidget *>(QStringLiteral("GroupBox6"))->layout());
  // rowCount() is one past the last row, so the button gets a new row below what the group already
  // holds, two columns wide.
  security->addWidget(Control(QStringLiteral("ButtonChangePassword")), security->rowCount(), 0, 1, 2, Qt::AlignLeft);
  ShowPasswordControls();
}

const TPageTable &TFrameYJ_BaseSettings::Table() {
  static const TPageTable table = YJBaseTable(true);
  return table;
}

// Table() is the SG's own here and hides the base's function of the same name, so the shared
// constructor runs on the SG's groups.
TFrameYG_BaseSettings::TFrameYG_BaseSettings(TFormDeviceUI *AOwner) : TFrameYJ_BaseSettings(AOwner, Table()) {}

const TPageTable &TFrameYG_BaseSettings::Table() {
  // Without the demand flag the builder also switches to the SG's settings rows.
  static const TPageTable table = YJBaseTable(false);
  return table;
}
