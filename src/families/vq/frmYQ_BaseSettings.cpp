/*
 * Builds both General pages from one table function, with a small record carrying the hints,
 * captions and wiring fields that differ. Each editor reads and writes a member of the window's
 * General section directly, so the window and not the page holds the values. "Update Device" has
 * the window write that section. What the table can't express is done in the constructors and
 * LoadFromData: placing a button, and hiding or disabling controls by firmware.
 */
#include "families/vq/frmYQ_BaseSettings.h"

#include "families/vq/KelvroVQSettings.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQ_ChangePassword.h"
#include "framework/frmDeviceUI.h"
#include "platform/ShowModal.h"

#include <QGridLayout>

namespace {

using W = TFormKelvroVQForm;
using G = TKelvroVQGeneral;
const QString kGeneralBaud2Firmware = QStringLiteral("2.01");

// T is deduced from the member, so one helper binds both the text members and the int members of
// the section.
template <class T> TSectionField<W, G, T> GeneralField(T G::*Field) { return SectionField(&W::General, Field); }

// An editor with its hint: the row's own where it offers a range, else Hint.
TPageField HintedEdit(const char *Caption, const char *Name, QString G::*Field, const char *Unit = "",
                      const QString &Hint = {}) {
  // The hint is looked up by member pointer. A Hint passed by the caller wins; the row's own is
  // used when none is passed, as for the password.
  const QString rowHint = SettingHint(KelvroVQGeneralSettings(), Field);
  return Edit(QString::fromLatin1(Caption), QString::fromLatin1(Name), GeneralField(Field), QString::fromLatin1(Unit))
      .Hint(Hint.isEmpty() ? rowHint : Hint);
}

// The member is text although the editor is numeric. Min and Max limit the editor while Hint is
// only shown, so a changed range has to be changed in both.
TPageField SpinOf(const char *Caption, const char *Name, QString G::*Field, int Min, int Max, const char *Unit,
                  const QString &Hint) {
  return Spin(QString::fromLatin1(Caption), QString::fromLatin1(Name), GeneralField(Field), Min, Max,
              QString::fromLatin1(Unit))
      .Hint(Hint);
}

// Table is a parameter because "Baud Rate 2" takes its items from a settings table of its own.
TPageField BaudCombo(const char *Caption, const char *Name, QString G::*Field, const TSettingsTable<G> &Table) {
  return ComboText(QString::fromLatin1(Caption), QString::fromLatin1(Name), GeneralField(Field),
                   SettingItems(Table, Field), QStringLiteral("bps"));
}

// A radio group of its own, captioned by its group box.
TPageGroup RadioGroup(const char *Caption, const char *Name, int G::*Field, QStringList Items, int Columns = 1) {
  // The box gets a name of its own, "PanelRadioGroupQMode" around "RadioGroupQMode" for example,
  // so a lookup by the plain name finds the radio control and not its box.
  return {QString::fromLatin1(Caption),
          QStringLiteral("Panel") + QString::fromLatin1(Name),
          {Radio(QString(), QString::fromLatin1(Name), GeneralField(Field), std::move(Items), Columns)}};
}

const QStringList kGeneralDirections{QStringLiteral("Positive"), QStringLiteral("Negative")};

// The VQD page's wiring lists show the meter's codes as their items:
// voltage 0 "3LN", 1 and 2 "2LL", 3 "3LL"; current 2 "2CT", else the code.
TPageField VQDWiring(TPageField Field, std::function<int(int)> ItemOf, std::function<int(int)> CodeOf) {
  // The combo's own accessor is copied out before it is replaced. The new one calls the copy,
  // which still reads the General section; calling Field.Access.Get instead would not reach it.
  const auto get = Field.Access.Get;
  Field.Access.Get = [get, ItemOf](const TUIFrameOwner &Window) {
    return QString::number(ItemOf(get(Window).toInt()));
  };
  const auto set = Field.Access.Set;
  // The way back: the combo hands over an item index as text, and the section receives the meter's
  // code. Item 1 of the current list is stored as 2.
  Field.Access.Set = [set, CodeOf](TUIFrameOwner &Window, const QString &Text) {
    set(Window, QString::number(CodeOf(TextToInt(Text))));
  };
  return Field;
}

// Codes 1 and 2 both show as item 1, and item 1 is stored as 2, so a code 1 becomes 2 once the
// page's values go back to the window. Code 3 shows as item 2 and returns as 3.
TPageField VQDVoltageWiring() {
  return VQDWiring(
      ComboIndex(QStringLiteral("Voltage"), QStringLiteral("ComboVWire"), GeneralField(&G::VoltageWiring),
                 {QStringLiteral("3LN"), QStringLiteral("2LL"), QStringLiteral("3LL")}),
      [](int Code) { return Code == 0 ? 0 : Code == 1 || Code == 2 ? 1 : Code == 3 ? 2 : Code; },
      [](int Item) { return Item == 1 ? 2 : Item == 2 ? 3 : 0; });
}

// Code 2 shows as item 1 and returns as 2; code 0 is item 0 both ways.
TPageField VQDCurrentWiring() {
  return VQDWiring(ComboIndex(QStringLiteral("Current"), QStringLiteral("ComboIWire"), GeneralField(&G::CurrentWiring),
                              {QStringLiteral("3CT"), QStringLiteral("2CT")}),
                   [](int Code) { return Code == 2 ? 1 : Code; }, [](int Item) { return Item == 1 ? 2 : 0; });
}

// What differs between the VQ page and the VQD page.
struct TGeneralModel {
  // Selects groups as well as wording: when set, the table gains the two parity groups, otherwise
  // "Energy Type".
  bool VQD;
  std::vector<TPageField> Wiring;
  QString PT1Hint, CT1Hint, PulseHint;
  // Plain literals are enough here, since the helpers turn them into QString while the table is
  // built and nothing keeps the pointers.
  const char *PulseCaptionP, *PulseUnitP, *PulseCaptionQ, *PulseUnitQ;
  const char *DirectionA, *DirectionB, *DirectionC;
};

TPageTable GeneralTable(const TGeneralModel &Model) {
  // The groups are listed in page order. Some names are used again in the constructor and in
  // LoadFromData: "GroupBox3", "ComboDevBaud2" and the parity groups must match there.
  std::vector<TPageGroup> groups{
      {QStringLiteral("Security"),
       QStringLiteral("GroupBox3"),
       {HintedEdit("Password", "EditPassword", &G::Password)}},
      {QStringLiteral("Communication"),
       QStringLiteral("GroupBox6"),
       {SpinOf("Address", "EditDevAddr", &G::Address, kFirstDeviceAddress, kLastDeviceAddress, "",
               QStringLiteral("Range: 1~247")),
        BaudCombo("Baud Rate", "ComboDevBaud", &G::Baudrate, KelvroVQGeneralSettings()),
        BaudCombo("Baud Rate 2", "ComboDevBaud2", &G::Baudrate2, KelvroVQBaudrate2Settings())}},
      {QStringLiteral("Wiring"), QStringLiteral("GroupBox2"), Model.Wiring},
      {QStringLiteral("PT and CT Ratios"),
       QStringLiteral("GroupBox4"),
       {HintedEdit("PT1", "EditPT1", &G::PT1, "V", Model.PT1Hint),
        HintedEdit("PT2", "EditPT2", &G::PT2, "V", QStringLiteral("Range: 50.0~400.0")),
        HintedEdit("CT1", "EditCT1", &G::CT1, "A", Model.CT1Hint),
        HintedEdit("CT2", "EditCT2", &G::CT2, "A", QStringLiteral("Range: 1 or 5"))}},
      RadioGroup("Real-Time Reading", "RadioGroupRTReadingFlag", &G::RTReadingFlag,
                 {QStringLiteral("Secondary"), QStringLiteral("Primary")}, 2),
      RadioGroup(Model.DirectionA, "RadioGroupIaDirection", &G::IaDirection, kGeneralDirections, 2),
      RadioGroup(Model.DirectionB, "RadioGroupIbDirection", &G::IbDirection, kGeneralDirections, 2),
      RadioGroup(Model.DirectionC, "RadioGroupIcDirection", &G::IcDirection, kGeneralDirections, 2),
      {QStringLiteral("Other"),
       QStringLiteral("GroupBox7"),
       {SpinOf("Turn On the Backlight", "EditLightTime", &G::BacklightTime, 0, 120, "min",
               QStringLiteral("Range: 0~120"))}},
      {QStringLiteral("DO Energy Pulse Const"),
       QStringLiteral("GroupBox5"),
       {HintedEdit(Model.PulseCaptionP, "EditDOPulseConstP", &G::DOPulseConstP, Model.PulseUnitP, Model.PulseHint),
        HintedEdit(Model.PulseCaptionQ, "EditDOPulseConstQ", &G::DOPulseConstQ, Model.PulseUnitQ, Model.PulseHint)}},
      RadioGroup("Demand Type", "RadioGroupDemandAlgorithmic", &G::DemandCalculationMethod,
                 {QStringLiteral("Sliding Window Demand"), QStringLiteral("Thermal Demand")}, 2),
      {QStringLiteral("Demand"),
       QStringLiteral("GroupBox19"),
       {SpinOf("Averaging Interval Window", "EditDemandTime", &G::DemandPeriod, 1, 30, "min",
               QStringLiteral("Range: 1~30"))}},
  };
  // Added here and not in the list above because it depends on the model and belongs between
  // "Demand" and "Energy Reading".
  if (!Model.VQD)
    groups.push_back(RadioGroup("Energy Type", "RadioGroupEnergyMeasureMode", &G::EnergyMode,
                                {QStringLiteral("Fundamental"), QStringLiteral("Fund. + Harm.")}, 2));
  groups.push_back(RadioGroup("Energy Reading", "RadioGroupEnergyReadingType", &G::EnergyReadingType,
                              {QStringLiteral("Primary"), QStringLiteral("Secondary")}, 2));
  groups.push_back(RadioGroup("VAR/PF Convention", "RadioGroupVARPFConvention", &G::VARPFConvention,
                              {QStringLiteral("IEC"), QStringLiteral("IEEE")}, 2));
  groups.push_back(RadioGroup("VAR Calculation Method", "RadioGroupQMode", &G::PowerQCalculationMethod,
                              {QStringLiteral("Method 1 (True)"), QStringLiteral("Method 2 (Generalized)")}, 2));
  if (Model.VQD) {
    const QStringList parities{QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("None 2"),
                               QStringLiteral("None 1")};
    groups.push_back(RadioGroup("Parity1", "RadioGroupParity1", &G::Parity1, parities, 4));
    groups.push_back(RadioGroup("Parity2", "RadioGroupParity2", &G::Parity2, parities, 4));
  }
  // Seven items over four columns take two rows.
  TPageGroup soe = RadioGroup("SOE Enabled", "RadioGroupModuleSOEEnabled", &G::ModuleSOEEnabled,
                              {QStringLiteral("None"), QStringLiteral("ZEM-DQ1A"), QStringLiteral("ZEM-DQ2A"),
                               QStringLiteral("ZEM-DQ3A"), QStringLiteral("ZEM-DQ1B"), QStringLiteral("ZEM-DQ2B"),
                               QStringLiteral("ZEM-DQ3B")},
                              4);
  groups.push_back(std::move(soe));
  // WriteGeneralSection asks for a TWritePermit, and this handler gets one only from SendSettings,
  // so the write can't start before that call has granted it.
  return {.Groups = std::move(groups),
          .Buttons = {{QStringLiteral("ButtonSetBaseSettings"), QStringLiteral("Update Device"),
                       [](TTablePage &Page) { Page.SendSettings<W>([](W &w, const TWritePermit &Permit) { w.WriteGeneralSection(Permit); }); }},
                      {QStringLiteral("ButtonChangePassword"), QStringLiteral("Change Password"),
                       [](TTablePage &Page) {
                         // The dialog checks the old password itself: no password gate.
                         TFormYQChangepassword dialog(Page.WindowAs<W>(), &Page);
                         // The dialog is a local object and is destroyed when the handler ends, so
                         // ShowModal must not return before it is closed.
                         ShowModal(dialog);
                       }}},
          .GroupColumns = 3};
}

} // namespace

TFrameYQ_BaseSettings::TFrameYQ_BaseSettings(TFormDeviceUI *AOwner) : TFrameYQ_BaseSettings(AOwner, Table()) {}

// Inside this constructor Table is the parameter and hides the static function, so the code below
// has to suit the table of either page.
TFrameYQ_BaseSettings::TFrameYQ_BaseSettings(TFormDeviceUI *AOwner, const TPageTable &Table)
    : TTablePage(AOwner, Table) {
  // "Change Password" stands in the "Security" group, where the password
  // edit stands on a serial connection.
  auto *security = static_cast<QGridLayout *>(findChild<QWidget *>(QStringLiteral("GroupBox3"))->layout());
  // rowCount() is the first row past the existing ones, so the button goes below the password row
  // and spans two columns. Each table passed in must have a "GroupBox3" with a grid layout, as the
  // lookup above relies on it.
  security->addWidget(Control(QStringLiteral("ButtonChangePassword")), security->rowCount(), 0, 1, 2, Qt::AlignLeft);
  ShowPasswordControls();
  // Decided once, from the version known when the page is built; LoadFromData later changes only
  // the enabled state.
  if (!KelvroVQFirmwareAtLeast(WindowAs<W>().FirmwareVersion, kGeneralBaud2Firmware))
    HideField(QStringLiteral("ComboDevBaud2"));
  // During construction a virtual call would not reach a derived override; the qualified name
  // makes that plain.
  TFrameYQ_BaseSettings::LoadFromData();
}

const TPageTable &TFrameYQ_BaseSettings::Table() {
  // These wiring combos use the stored number directly as the item index, without the translation
  // that VQDWiring adds.
  static const TPageTable table = GeneralTable(
      {.VQD = false,
       .Wiring = {ComboIndex(QStringLiteral("Voltage"), QStringLiteral("ComboVWire"), GeneralField(&G::VoltageWiring),
                             SettingItems(KelvroVQGeneralSettings(), &G::VoltageWiring)),
                  ComboIndex(QStringLiteral("Current"), QStringLiteral("ComboIWire"), GeneralField(&G::CurrentWiring),
                             SettingItems(KelvroVQGeneralSettings(), &G::CurrentWiring))},
       .PT1Hint = QStringLiteral("Range: 50.0~500000.0"),
       .CT1Hint = QStringLiteral("Range: 1~10000 or 5~50000"),
       .PulseHint = QStringLiteral("Range: 1~6000"),
       .PulseCaptionP = "1 Pulse =",
       .PulseUnitP = "* 0.1kWh",
       .PulseCaptionQ = "1 Pulse =",
       .PulseUnitQ = "* 0.1kvarh",
       .DirectionA = "I A Direction",
       .DirectionB = "I B Direction",
       .DirectionC = "I C Direction"});
  return table;
}

// Sets the enabled state anew on each load, so the combo follows the window's flag, which is
// separate from the version test that hides the field.
void TFrameYQ_BaseSettings::LoadFromData() {
  TTablePage::LoadFromData();
  // "Baud Rate 2" takes a value from firmware "2.01".
  if (QWidget *baud2 = Control(QStringLiteral("ComboDevBaud2"))) baud2->setEnabled(WindowAs<W>().Baudrate2Enabled);
}

TFrameYQD_BaseSettings::TFrameYQD_BaseSettings(TFormDeviceUI *AOwner) : TFrameYQ_BaseSettings(AOwner, Table()) {
  // The base constructor ran only its own LoadFromData, so the parity groups have not been enabled
  // or disabled yet.
  TFrameYQD_BaseSettings::LoadFromData();
}

const TPageTable &TFrameYQD_BaseSettings::Table() {
  // The pulse constants run opposite ways on the two pages. Here 800 reads as 800 pulses per kWh,
  // so a larger number means less energy per pulse; on the VQ page 3 reads as "1 Pulse = 3 *
  // 0.1kWh", or 0.3 kWh, and a larger number means more.
  static const TPageTable table = GeneralTable({.VQD = true,
                                                .Wiring = {VQDVoltageWiring(), VQDCurrentWiring()},
                                                .PT1Hint = QStringLiteral("Range: 50.0~1000000.0"),
                                                .CT1Hint = QStringLiteral("Range: 1~50000 or 5~50000"),
                                                .PulseHint = QStringLiteral("Range: 800~6000"),
                                                .PulseCaptionP = "Watt:",
                                                .PulseUnitP = "Pulse/kWh",
                                                .PulseCaptionQ = "VAR:",
                                                .PulseUnitQ = "Pulse/kvarh",
                                                .DirectionA = "I L1 Direction",
                                                .DirectionB = "I L2 Direction",
                                                .DirectionC = "I L3 Direction"});
  return table;
}

void TFrameYQD_BaseSettings::LoadFromData() {
  TFrameYQ_BaseSettings::LoadFromData();
  // The parities are written from firmware "2.10".
  const bool parities = !WindowAs<W>().OldFirmware;
  // Old firmware disables the groups but leaves them visible.
  for (const QString &name : {QStringLiteral("RadioGroupParity1"), QStringLiteral("RadioGroupParity2")})
    if (QWidget *group = Control(name)) group->setEnabled(parities);
}

TPageFrame *NewYQGeneralSettingsPage(TFormDeviceUI *Frame) {
  // A frame without an owner window counts as a VQ.
  const int model = Frame->Owner() ? Frame->Owner()->ModelIndex : vqVQ;
  // The range test needs the model indexes from vqVQD to vqVQF to stay consecutive, as the models
  // between them get the VQD page too. An index outside the range, such as 4, falls through to the
  // VQ page.
  if (model >= vqVQD && model <= vqVQF) return new TFrameYQD_BaseSettings(Frame);
  return new TFrameYQ_BaseSettings(Frame);
}
