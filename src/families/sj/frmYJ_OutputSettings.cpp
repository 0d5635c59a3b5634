/*
 * Builds the page from one static table in which each row ties a control to a member of the
 * window's Digital I/O section, except the address, which belongs to the General section. The
 * helpers ahead of the constructor turn a member pointer into such a row and use the same pointer
 * to look up the choices in the output, module or input settings table. The constructor hands
 * Table() to the base class first, because the address editor it then restyles has to exist. The
 * button passes the whole section to SendSettings, and the text checks are made from the same
 * three settings tables.
 */
#include "families/sj/frmYJ_OutputSettings.h"

#include "families/sj/KelvroSJSettings.h"
#include "families/sj/frmKelvroSJForm.h"

#include <QLineEdit>
#include <QPalette>

namespace {

using YJOutW = TFormKelvroSJForm;
using YJOutD = TKelvroSJDigitalIO;
using KelvroSJField::DigitalIO;

const QString kYJOutHintAlarmChannel = QStringLiteral("Channel name and unit");
const QString kYJOutHintSetpoint = QStringLiteral("Please input Setpoint value for the Alarm Channel!");
const QString kYJOutHintPulseWidth = QStringLiteral("Range: 20~1000");
const QString kYJOutHintPulseConst = QStringLiteral("Range: 1~6000");
const QString kYJOutHintAlarmDelay = QStringLiteral("Range: 0~75000");
const QString kYJOutHintDIPulseConst = QStringLiteral("Range: 1~4294967295");
// Shared by the table row and the constructor's lookup, so the name that creates the editor is
// also the one that finds it.
const QString kYJOutAddressEdit = QStringLiteral("EditDevAddr");

// Output Row's (0: DO1, 1: DO2) field of a pair.
template <class T> auto YJOutRow(T YJOutD::*First, T YJOutD::*Second) {
  // Returns a reference, so the same accessor can serve for reading and for storing. Any Row other
  // than 0 picks Second: for the setpoints, row 0 gives DO1AlarmSetpoint and row 1 gives
  // DO2AlarmSetpoint. Both members must have the same type T.
  return [First, Second](YJOutW &Window, int Row) -> T & { return Window.DigitalIO.*(Row == 0 ? First : Second); };
}

// The default is the output table; a field described by the module or input table needs that table
// passed in, as AlarmBacklight, Baudrate2 and the DI types do.
template <class T> QStringList YJOutItems(T YJOutD::*Field, const TKelvroSJTable &Table = KelvroSJOutputSettings()) {
  return SettingItems(Table, DigitalIO(Field));
}

// The member is a QString, so the editor works on text and no conversion to a number happens here.
// Captions and units go through fromLatin1 and must stay within Latin-1.
TPageField YJOutEdit(const char *Caption, const char *Name, QString YJOutD::*Field, const char *Unit,
                     const QString &Hint) {
  return Edit(QString::fromLatin1(Caption), QString::fromLatin1(Name), DigitalIO(Field), QString::fromLatin1(Unit))
      .Hint(Hint);
}

// Table has no default here because the callers differ: the DO types take their choices from the
// output table, the backlight from the module table.
TPageField YJOutRadio(const char *Caption, const char *Name, int YJOutD::*Field, const TKelvroSJTable &Table) {
  return Radio(QString::fromLatin1(Caption), QString::fromLatin1(Name), DigitalIO(Field), YJOutItems(Field, Table), 2);
}

// Input only goes into the caption and the control name, so 3 gives "DI 3 Type" and
// "RadioGroupDI3Type". Field has to be the member of the same input, as nothing here ties the two
// together.
TPageField YJOutInputType(int Input, int YJOutD::*Field) {
  return Radio(QStringLiteral("DI %1 Type").arg(Input), QStringLiteral("RadioGroupDI%1Type").arg(Input),
               DigitalIO(Field), YJOutItems(Field, KelvroSJInputSettings()), 2);
}

} // namespace

TFrameYJ_OutputSettings::TFrameYJ_OutputSettings(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {
  // The address is the General page's to change: shown here, greyed like a button face.
  auto *address = ControlAs<QLineEdit>(kYJOutAddressEdit);
  // Read-only blocks typing but not setText, so the page can still fill the editor from the
  // General section.
  address->setReadOnly(true);
  // palette() gives a const reference, so a copy is changed and set back. Only the Base colour
  // differs; the text keeps its normal colour.
  QPalette palette = address->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  address->setPalette(palette);
}

const TPageTable &TFrameYJ_OutputSettings::Table() {
  const TKelvroSJTable &outputs = KelvroSJOutputSettings();
  const TKelvroSJTable &module = KelvroSJModuleSettings();
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid and each page shares it. In the alarm group the names carry %1 for the output's number,
  // while YJOutRow gets the row counted from 0. Both alarm rows take their choices from the DO1
  // members, so the two outputs offer the same lists.
  static const TPageTable table{
      .Groups =
          {{QString(),
            QStringLiteral("PanelDOType"),
            {YJOutRadio("DO1 Type", "RadioGroupDO1Type", &YJOutD::DO1Type, outputs),
             YJOutRadio("DO2 Type", "RadioGroupDO2Type", &YJOutD::DO2Type, outputs)}},
           {QStringLiteral("DO Energy Pulse Mode"),
            QStringLiteral("GroupBoxPulse"),
            {ComboIndex(QStringLiteral("DO1 Output"), QStringLiteral("ComboDO1Output"), DigitalIO(&YJOutD::DO1Output),
                        YJOutItems(&YJOutD::DO1Output)),
             ComboIndex(QStringLiteral("DO2 Output"), QStringLiteral("ComboDO2Output"), DigitalIO(&YJOutD::DO2Output),
                        YJOutItems(&YJOutD::DO2Output)),
             YJOutEdit("Pulse Width", "EditDOPulseWidth", &YJOutD::DOPulseWidth, "ms", kYJOutHintPulseWidth),
             YJOutEdit("1 Pulse =", "EditDOPulseConst", &YJOutD::DOPulseConst, "* 0.1kWh/kvarh",
                       kYJOutHintPulseConst)}},
           {.Caption = QStringLiteral("DO Alarm Limit"),
            .Name = QStringLiteral("GroupBoxAlarm"),
            .Fields = {ComboIndex<YJOutW>(QStringLiteral("Alarm Channel"), QStringLiteral("ComboDO%1AlarmVar"),
                                          YJOutRow(&YJOutD::DO1AlarmItems, &YJOutD::DO2AlarmItems),
                                          YJOutItems(&YJOutD::DO1AlarmItems))
                           .Hint(kYJOutHintAlarmChannel),
                       ComboIndex<YJOutW>(QStringLiteral("Setting"), QStringLiteral("ComboDO%1AlarmOperator"),
                                          YJOutRow(&YJOutD::DO1AlarmOperator, &YJOutD::DO2AlarmOperator),
                                          YJOutItems(&YJOutD::DO1AlarmOperator)),
                       Edit<YJOutW>(QStringLiteral("Setpoint"), QStringLiteral("EditDO%1AlarmSetpoint"),
                                    YJOutRow(&YJOutD::DO1AlarmSetpoint, &YJOutD::DO2AlarmSetpoint))
                           .Hint(kYJOutHintSetpoint)},
            .RowCount = 2,
            .RowCaption = QStringLiteral("DO%1")},
           {QString(),
            QStringLiteral("PanelAlarmDelay"),
            {YJOutEdit("Delay (ms)", "EditDOAlarmDelay", &YJOutD::DOAlarmDelay, "", kYJOutHintAlarmDelay),
             YJOutRadio("Alarm Backlight", "RadioGroupAlarmBacklight", &YJOutD::AlarmBacklight, module)}},
           {QStringLiteral("Module Communication"),
            QStringLiteral("GroupBoxModule"),
            {Edit(QStringLiteral("Address"), kYJOutAddressEdit, KelvroSJField::General(&TKelvroSJGeneral::Address)),
             ComboText(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), DigitalIO(&YJOutD::Baudrate2),
                       YJOutItems(&YJOutD::Baudrate2, module), QStringLiteral("bps")),
             Radio(QStringLiteral("Parity"), QStringLiteral("RadioGroupParity"), DigitalIO(&YJOutD::Parity2),
                   YJOutItems(&YJOutD::Parity2, module), 4)}},
           {QStringLiteral("DI Type"),
            QStringLiteral("GroupBoxDIType"),
            {YJOutInputType(1, &YJOutD::DI1Type), YJOutInputType(2, &YJOutD::DI2Type),
             YJOutInputType(3, &YJOutD::DI3Type), YJOutInputType(4, &YJOutD::DI4Type)}},
           {QStringLiteral("DI Pulse Const"),
            QStringLiteral("GroupBoxDIPulseConst"),
            {YJOutEdit("Pulse = 1", "EditDIPulseConst", &YJOutD::DIPulseConst, "", kYJOutHintDIPulseConst)}}},
      .Buttons = {{QStringLiteral("ButtonSetOutputSettings"), QStringLiteral("Update Device"),
                   [](TTablePage &Page) { Page.SendSettings<YJOutW>(TKelvroSJSection::DigitalIO); }}},
      .GroupColumns = 2,
      .SettingChecks = {SettingTextCheck(outputs), SettingTextCheck(module), SettingTextCheck(KelvroSJInputSettings())}};
  return table;
}
