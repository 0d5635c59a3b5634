/*
 * Builds the two settings pages from static tables whose fields are bound to the window's section
 * structs. Hints, spin limits and most item lists are taken from the settings rows, so a changed
 * row reaches the page without an edit here. Each page's update button sends one section, General
 * or DigitalIO, and the text check of the same settings table is attached to the page. The
 * constructors then adjust what a table cannot express: the place of the password button and the
 * locked address.
 */
#include "families/small/kelvrol/frmYL_BaseSettings.h"

#include "families/small/kelvrol/KelvroLSettings.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/kelvrol/frmYL_ChangePassword.h"
#include "framework/PageControls.h"
#include "platform/ShowModal.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

using W = TFormKelvroLForm;

using KelvroLField::DigitalIO;
using KelvroLField::General;

// A setting the meter keeps as a whole number, edited with up and down
// arrows within its range.
TPageField SpinText(const char *Caption, const char *Name, TSectionField<W, TKelvroLGeneral, QString> Member,
                    const char *Unit = "") {
  // The range is looked up once, while the page table is being built, in the row bound to the same
  // member. The member must therefore have a row in the general settings table.
  const TSettingRange range = SettingRange(KelvroLGeneralSettings(), Member);
  return Spin(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, range.Min, range.Max,
              QString::fromLatin1(Unit))
      .Hint(SettingHint(KelvroLGeneralSettings(), Member));
}

// An editor of a setting, with the range hint of its row.
template <class S>
TPageField SettingEdit(const TSettingsTable<W> &Table, const char *Caption, const char *Name,
                       TSectionField<W, S, QString> Member, const char *Unit = "") {
  // The table has to be the one that holds the member's row: a DigitalIO member goes with the
  // DigitalIO table. The compiler does not check this, since both tables have the same type.
  return Edit(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, QString::fromLatin1(Unit))
      .Hint(SettingHint(Table, Member));
}

// Sets a fixed hint on a finished field, for settings where a plain number range would not help
// the user. The field comes in by value and is moved on, so the caller's temporary is reused.
TPageField Hinted(TPageField Field, const char *Hint) { return std::move(Field).Hint(QString::fromLatin1(Hint)); }

} // namespace

// Relies on the base having created the controls already, on the "Security" group keeping the name
// GroupBox6, and on that group having a grid layout; the pointer is used without a check. A change
// to the group in Table() has to keep all this true.
TFrameYL_BaseSettings::TFrameYL_BaseSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // "Change Password" stands in the "Security" group, where the password
  // edit stands on a serial connection.
  auto *security = static_cast<QGridLayout *>(findChild<QWidget *>(QStringLiteral("GroupBox6"))->layout());
  // rowCount() is the first row after those in use, so the button lands below the password edit
  // and covers none of it. It spans both of the first two columns and stays at the left at its own
  // width.
  security->addWidget(Control(QStringLiteral("ButtonChangePassword")), security->rowCount(), 0, 1, 2, Qt::AlignLeft);
  ShowPasswordControls();
}

const TPageTable &TFrameYL_BaseSettings::Table() {
  const TSettingsTable<W> &general = KelvroLGeneralSettings();
  // Built on the first call only. The settings table it refers to is static too, so whatever keeps
  // a reference to it, such as the check at the end, stays valid. Wiring and the VAR method are
  // edited by index, so their item lists must come from the same row as the member; the baud rate
  // is edited as text.
  static const TPageTable table{
      .Groups = {{QStringLiteral("PT and CT Ratios"),
                  QStringLiteral("GroupBox4"),
                  {SettingEdit(general, "PT1", "EditPT1", General(&TKelvroLGeneral::PT1), "V"),
                   SettingEdit(general, "PT2", "EditPT2", General(&TKelvroLGeneral::PT2), "V"),
                   SettingEdit(general, "CT1", "EditCT1", General(&TKelvroLGeneral::CT1), "A"),
                   SettingEdit(general, "CT2", "EditCT2", General(&TKelvroLGeneral::CT2), "A")}},
                 {QStringLiteral("Wiring"),
                  QStringLiteral("GroupBox2"),
                  {ComboIndex(QStringLiteral("Voltage"), QStringLiteral("ComboVWire"), General(&TKelvroLGeneral::VoltageWiring),
                              SettingItems(general, General(&TKelvroLGeneral::VoltageWiring))),
                   ComboIndex(QStringLiteral("Current"), QStringLiteral("ComboIWire"), General(&TKelvroLGeneral::CurrentWiring),
                              SettingItems(general, General(&TKelvroLGeneral::CurrentWiring)))}},
                 {QStringLiteral("Communication"),
                  QStringLiteral("GroupBox5"),
                  {SpinText("Address", "EditDevAddr", General(&TKelvroLGeneral::Address)),
                   ComboText(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), General(&TKelvroLGeneral::Baudrate),
                             SettingItems(general, General(&TKelvroLGeneral::Baudrate)), QStringLiteral("bps"))}},
                 {QStringLiteral("Security"),
                  QStringLiteral("GroupBox6"),
                  {SettingEdit(general, "Password", "EditPassword", General(&TKelvroLGeneral::Password))}},
                 {QStringLiteral("Other"),
                  QStringLiteral("GroupBox7"),
                  {SpinText("Turn On the Backlight", "EditLightTime", General(&TKelvroLGeneral::BacklightTime), "min")}},
                 {QStringLiteral("Demand"),
                  QStringLiteral("GroupBox19"),
                  {SpinText("Averaging Interval Window", "EditDemandTime", General(&TKelvroLGeneral::DemandWndInterval), "min")}},
                 {QString(),
                  QStringLiteral("PanelQMode"),
                  {Radio(QStringLiteral("VAR Calculation Method"), QStringLiteral("RadioGroupQMode"),
                         General(&TKelvroLGeneral::PowerQCalculationMethod), SettingItems(general, General(&TKelvroLGeneral::PowerQCalculationMethod)), 2)}}},
      .Buttons = {{QStringLiteral("ButtonSetBaseSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>(TKelvroLSection::General); }},
                  {QStringLiteral("ButtonChangePassword"), QStringLiteral("Change Password"),
                   [](TTablePage &Page) {
                     // The dialog checks the old password itself: no password gate.
                     TFormYLChangePassword dialog(Page.WindowAs<W>(), &Page);
                     // The dialog is a local object that works on the window and has this page as
                     // its parent. It is destroyed when the handler returns, so nothing may keep a
                     // pointer to it.
                     ShowModal(dialog);
                   }}},
      .GroupColumns = 2,
      .SettingChecks = {SettingTextCheck(general)}};
  return table;
}

// The address edit is bound to the General section although it stands on this page. The button
// here sends the DigitalIO section, whose rows include no address, so the field is for information
// only.
TFrameYL_OutputSettings::TFrameYL_OutputSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The device address is shown here, changed on the General page.
  auto *address = ControlAs<QLineEdit>(QStringLiteral("EditDevAddr"));
  // Read-only and disabled are separate states in Qt: disabling greys the edit, and read-only
  // still blocks typing if something enables the control again.
  address->setReadOnly(true);
  address->setEnabled(false);
}

const TPageTable &TFrameYL_OutputSettings::Table() {
  // A reference to a static table, so it stays valid for the checks and fields that are built from
  // it below.
  const TSettingsTable<W> &dio = KelvroLDigitalIOSettings();
  // The member is an index into the alarm item texts, so the list shown and the value stored come
  // from the same row. Both channels use this helper and differ only in caption, control name and
  // member.
  const auto alarmItem = [&dio](const char *Caption, const char *Name, TSectionField<W, TKelvroLDigitalIO, int> Member) {
    return Hinted(ComboIndex(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, SettingItems(dio, Member)),
                  "Channel name and unit");
  };
  // The hint names no limits, because the setpoint is converted with the ratios of the chosen
  // alarm channel: what fits its word differs from one channel to the next.
  const auto setpoint = [](const char *Name, TSectionField<W, TKelvroLDigitalIO, QString> Member) {
    return Hinted(Edit(QStringLiteral("Setpoint"), QString::fromLatin1(Name), Member),
                  "Please input Setpoint value for the Alarm Channel!");
  };
  // Two control names also occur on the General page. EditDevAddr shows the same setting there,
  // but ComboDevBaud is a different one: Baudrate2 of the module here, Baudrate of the meter
  // there. Look such a control up on its own page, not across the whole window. The pulse constant
  // counts tenths, so 10 means one pulse for each 1 kWh or kvarh, and the highest offered value,
  // 6000, one for each 600.
  static const TPageTable table{
      .Groups = {{QString(),
                  QStringLiteral("PanelDOType"),
                  {Radio(QStringLiteral("DO1 Type"), QStringLiteral("RadioGroupDO1Type"), DigitalIO(&TKelvroLDigitalIO::DO1Type),
                         SettingItems(dio, DigitalIO(&TKelvroLDigitalIO::DO1Type)), 2),
                   Radio(QStringLiteral("DO2 Type"), QStringLiteral("RadioGroupDO2Type"), DigitalIO(&TKelvroLDigitalIO::DO2Type),
                         SettingItems(dio, DigitalIO(&TKelvroLDigitalIO::DO2Type)), 2)}},
                 {QStringLiteral("DO Energy Pulse Mode"),
                  QStringLiteral("GroupBoxPulse"),
                  {ComboIndex(QStringLiteral("DO1 Output"), QStringLiteral("ComboDO1Output"), DigitalIO(&TKelvroLDigitalIO::DO1Output),
                              SettingItems(dio, DigitalIO(&TKelvroLDigitalIO::DO1Output))),
                   ComboIndex(QStringLiteral("DO2 Output"), QStringLiteral("ComboDO2Output"), DigitalIO(&TKelvroLDigitalIO::DO2Output),
                              SettingItems(dio, DigitalIO(&TKelvroLDigitalIO::DO2Output))),
                   SettingEdit(dio, "Pulse Width", "EditDOPulseWidth", DigitalIO(&TKelvroLDigitalIO::DOPulseWidth), "ms"),
                   SettingEdit(dio, "1 Pulse =", "EditDOPulseConst", DigitalIO(&TKelvroLDigitalIO::DOPulseConst), "* 0.1kWh/kvarh")}},
                 {QStringLiteral("DO Alarm Limit"),
                  QStringLiteral("GroupBoxAlarm"),
                  {alarmItem("DO1", "ComboDO1AlarmVar", DigitalIO(&TKelvroLDigitalIO::DO1AlarmItems)),
                   ComboIndex(QStringLiteral("Setting"), QStringLiteral("ComboDO1AlarmOperator"), DigitalIO(&TKelvroLDigitalIO::DO1AlarmOperator),
                              SettingItems(dio, DigitalIO(&TKelvroLDigitalIO::DO1AlarmOperator))),
                   setpoint("EditDO1AlarmSetpoint", DigitalIO(&TKelvroLDigitalIO::DO1AlarmSetpoint)),
                   alarmItem("DO2", "ComboDO2AlarmVar", DigitalIO(&TKelvroLDigitalIO::DO2AlarmItems)),
                   ComboIndex(QStringLiteral("Setting"), QStringLiteral("ComboDO2AlarmOperator"), DigitalIO(&TKelvroLDigitalIO::DO2AlarmOperator),
                              SettingItems(dio, DigitalIO(&TKelvroLDigitalIO::DO2AlarmOperator))),
                   setpoint("EditDO2AlarmSetpoint", DigitalIO(&TKelvroLDigitalIO::DO2AlarmSetpoint)),
                   SettingEdit(dio, "Delay (ms)", "EditDOAlarmDelay", DigitalIO(&TKelvroLDigitalIO::DOAlarmDelay))},
                  3},
                 {QStringLiteral("Module Communication"),
                  QStringLiteral("GroupBoxModule"),
                  {Edit(QStringLiteral("Address"), QStringLiteral("EditDevAddr"), General(&TKelvroLGeneral::Address)),
                   ComboText(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), DigitalIO(&TKelvroLDigitalIO::Baudrate2),
                             SettingItems(dio, DigitalIO(&TKelvroLDigitalIO::Baudrate2)), QStringLiteral("bps"))}}},
      .Buttons = {{QStringLiteral("ButtonSetOutputSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<W>(TKelvroLSection::DigitalIO); }}},
      .SettingChecks = {SettingTextCheck(dio)}};
  return table;
}
