#include "families/small/quvex/frmQX2_GeneralSettings.h"

#include "families/small/quvex/Quvex200Settings.h"
#include "families/small/quvex/cstQuvex200.h"
#include "families/small/quvex/frmQX2_ChangePassword.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "framework/PageControls.h"
#include "platform/ShowModal.h"

#include <QGridLayout>
#include <QLabel>

namespace {

using W = TFormQuvex200Form;
using TTable = TSettingsTable<W>;

const QString kSecurityGroup = QStringLiteral("GroupSecurity");

// What the pages state that no settings row holds: the setpoints and
// limits follow the quantity chosen, U-max's 0 means no divider.
const QString kSameAsReadings = QStringLiteral("Range: The same as reading data");

TPageField Hinted(TPageField Field, const QString &Hint) { return std::move(Field).Hint(Hint); }

// An editor of a setting, with the range hint of its row.
TPageField EditOf(const TTable &Table, const char *Caption, const char *Name, QString W::*Member,
                  const char *Unit = "") {
  return Hinted(Edit(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, QString::fromLatin1(Unit)),
                SettingHint(Table, Member));
}

// A setting edited with up and down arrows within the range its row offers.
TPageField SpinOf(const TTable &Table, const char *Caption, const char *Name, QString W::*Member,
                  const char *Unit = "") {
  const TSettingRange range = SettingRange(Table, Member);
  return Hinted(Spin(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, int(range.Min), int(range.Max),
                     QString::fromLatin1(Unit)),
                SettingHint(Table, Member));
}

TPageField ListOf(const TTable &Table, const char *Caption, const char *Name, int W::*Member) {
  return ComboIndex(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, SettingItems(Table, Member));
}

TPageField RadioOf(const TTable &Table, const char *Caption, const char *Name, int W::*Member, int Columns) {
  return Radio(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, SettingItems(Table, Member), Columns);
}

TPageGroup SecurityGroup(const TTable &Table) {
  return {QStringLiteral("Security"), kSecurityGroup, {EditOf(Table, "Password", "EditPassword", &W::Password)}};
}

TPageField Address(const TTable &Table) { return SpinOf(Table, "Address", "EditDevAddr", &W::Address); }

TPageField BaudRate(const TTable &Table) {
  return ComboText(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), &W::Baudrate,
                   SettingItems(Table, &W::Baudrate), QStringLiteral("bps"));
}

// A relay's mode as three buttons (latch, momentary, alarm; a value of 2 or
// more checks "Alarm") and its momentary on-time.
TPageGroup RelayGroup(const TTable &Table, int Relay, int W::*Mode, QString W::*OnTime) {
  return {QStringLiteral("RO%1 Output Mode").arg(Relay),
          QStringLiteral("GroupRO%1Output").arg(Relay),
          {Radio(QString(), QStringLiteral("RadioGroupRO%1Output").arg(Relay), Mode, SettingItems(Table, Mode), 3),
           Hinted(Edit(QStringLiteral("On Time"), QStringLiteral("EditRO%1PulseWidth").arg(Relay), OnTime,
                       QStringLiteral("ms")),
                  SettingHint(Table, OnTime))}};
}

TPageButton UpdateButton(bool (W::*Writer)()) {
  return {QStringLiteral("ButtonUpdate"), QStringLiteral("Update Device"), [Writer](TTablePage &Page) {
            Page.SendSettings<W>([Writer](W &w) { (w.*Writer)(); });
          }};
}

TPageButton ChangePasswordButton() {
  return {QStringLiteral("ButtonChangePassword"), SChangePassword, [](TTablePage &Page) {
            // The dialog checks the old password itself: no password gate.
            TFormQX2_Changepassword dialog(Page.WindowAs<W>(), &Page);
            ShowModal(dialog);
          }};
}

// An analog output of the 240: its source, then each limit's sign and value.
TPageGroup AnalogOutputGroup(int Output, int W::*Channel, int W::*HighSign, QString W::*High, int W::*LowSign,
                             QString W::*Low) {
  const TTable &table = Quvex240GeneralSettings();
  const auto name = [Output](const char *Pattern) { return QString::fromLatin1(Pattern).arg(Output); };
  return {QStringLiteral("Raw Channel of AO%1").arg(Output),
          name("GroupAO%1"),
          {ComboIndex(QString(), name("ComboAO%1Channel"), Channel, SettingItems(table, Channel)),
           ComboIndex(QStringLiteral("Hight Limit"), name("ComboAO%1HLOpt"), HighSign, SettingItems(table, HighSign)),
           Hinted(Edit(QString(), name("EditAO%1HighLimit"), High, QStringLiteral("%")), SettingHint(table, High)),
           ComboIndex(QStringLiteral("Low Limit"), name("ComboAO%1LLOpt"), LowSign, SettingItems(table, LowSign)),
           Hinted(Edit(QString(), name("EditAO%1LowLimit"), Low, QStringLiteral("%")), SettingHint(table, Low))}};
}

// A field of a relay's alarm in the "RO Alarm Limit" grid, row 0 relay 1.
template <class T> auto RelayAlarm(T W::*First, T W::*Second) {
  return [First, Second](W &w, int Row) -> T & { return w.*(Row == 0 ? First : Second); };
}

} // namespace

TFrameQX2_GeneralSettings::TFrameQX2_GeneralSettings(TFormDeviceUI *AOwner, const TPageTable &Table)
    : TTablePage(AOwner, Table) {
  // "Change Password" stands in the "Security" group, where the password
  // edit stands on a serial connection.
  auto *security = static_cast<QGridLayout *>(findChild<QWidget *>(kSecurityGroup)->layout());
  security->addWidget(Control(QStringLiteral("ButtonChangePassword")), security->rowCount(), 0, 1, 2, Qt::AlignLeft);
  ShowPasswordControls();
}

void TFrameQX2_GeneralSettings::ShowPasswordControls() {
  ::ShowPasswordControls(Window()->Port, Control(QStringLiteral("EditPassword")),
                         CaptionLabel(QStringLiteral("EditPassword")), Control(QStringLiteral("ButtonChangePassword")));
}

const TPageTable &TFrameQX22_GeneralSettings::Table() {
  const TTable &general = Quvex220GeneralSettings();
  const TTable &sensor = Quvex220VoltageSensorSettings();
  static const TPageTable table{
      .Groups = {SecurityGroup(general),
                 {QStringLiteral("Communication"), QStringLiteral("GroupCommunication"),
                  {Address(general), BaudRate(general)}},
                 {QStringLiteral("Raw Channel of AO"),
                  QStringLiteral("GroupAO"),
                  {ListOf(general, "", "ComboAO", &W::AOObject),
                   Hinted(Edit(QStringLiteral("Hight Limit"), QStringLiteral("EditHighLimit"), &W::HighLimit),
                          kSameAsReadings),
                   Hinted(Edit(QStringLiteral("Low Limit"), QStringLiteral("EditLowLimit"), &W::LowLimit),
                          kSameAsReadings)}},
                 {QStringLiteral("Other"),
                  QStringLiteral("GroupOther"),
                  {SpinOf(general, "Turn On the Backlight", "EditLightTime", &W::BacklightTime, "min")}},
                 RelayGroup(general, 1, &W::RO1Output, &W::RO1MomentaryOnTime),
                 RelayGroup(general, 2, &W::RO2Output, &W::RO2MomentaryOnTime),
                 {QStringLiteral("Current Divider"),
                  QStringLiteral("GroupCurrentDivider"),
                  {EditOf(general, "Input I-max", "EditImax", &W::Imax, "A"),
                   Hinted(Edit(QStringLiteral("Output U-max"), QStringLiteral("EditUmax"), &W::Umax),
                          QStringLiteral("Range: 1~100, 0:None"))}},
                 {QStringLiteral("Alarm Limit"),
                  QStringLiteral("GroupAlarm"),
                  {Hinted(ListOf(general, "Alarm Channel", "ComboAlarmVar", &W::AlarmItems),
                          QStringLiteral("Channel name and unit")),
                   ListOf(general, "Setting", "ComboAlarmOperator", &W::AlarmOperator),
                   Hinted(Edit(QStringLiteral("Setpoint"), QStringLiteral("EditAlarmSetpoint"), &W::AlarmSetpoint),
                          kSameAsReadings),
                   EditOf(general, "Delay (sec)", "EditAlarmDelay", &W::AlarmDelay),
                   ListOf(general, "==>>", "ComboAlarmOutput", &W::AlarmOutput)}},
                 {QStringLiteral("Voltage Sensor"),
                  QStringLiteral("GroupVoltageSensor"),
                  {EditOf(sensor, "Input", "EditVSensorInput", &W::VSensorInput, "V"),
                   EditOf(sensor, "Output", "EditVSensorOutput", &W::VSensorOutput, "V")}}},
      .Buttons = {UpdateButton(&W::WriteGeneralSection220), ChangePasswordButton()},
      .GroupColumns = 2,
      .SettingChecks = {SettingTextCheck(general), SettingTextCheck(sensor)}};
  return table;
}

TFrameQX24_GeneralSettings::TFrameQX24_GeneralSettings(TFormDeviceUI *AOwner)
    : TFrameQX2_GeneralSettings(AOwner, Table()) {
  PlaceLimitValues(1);
  PlaceLimitValues(2);
}

void TFrameQX24_GeneralSettings::PlaceLimitValues(int Output) {
  for (const char *limit : {"High", "Low"}) {
    const QString sign = QStringLiteral("ComboAO%1%2LOpt").arg(Output).arg(QLatin1Char(limit[0]));
    const QString value = QStringLiteral("EditAO%1%2Limit").arg(Output).arg(QLatin1String(limit));
    auto *grid = static_cast<QGridLayout *>(Control(sign)->parentWidget()->layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(Control(sign)), &row, &column, &rowSpan, &columnSpan);
    grid->addWidget(Control(value), row, column + 1);
    grid->addWidget(UnitLabel(value), row, column + 2);
    CaptionLabel(value)->hide();
  }
}

const TPageTable &TFrameQX24_GeneralSettings::Table() {
  const TTable &general = Quvex240GeneralSettings();
  static const TPageTable table{
      .Groups = {SecurityGroup(general),
                 {QStringLiteral("Communication"),
                  QStringLiteral("GroupCommunication"),
                  {Address(general), BaudRate(general), RadioOf(general, "Parity", "RadioGroupParity", &W::Parity, 4)}},
                 AnalogOutputGroup(1, &W::AO1Channel, &W::AO1HLOpt, &W::AO1HighLimit, &W::AO1LLOpt, &W::AO1LowLimit),
                 AnalogOutputGroup(2, &W::AO2Channel, &W::AO2HLOpt, &W::AO2HighLimit, &W::AO2LLOpt, &W::AO2LowLimit),
                 RelayGroup(general, 1, &W::RO1Output, &W::RO1MomentaryOnTime),
                 RelayGroup(general, 2, &W::RO2Output, &W::RO2MomentaryOnTime),
                 {QStringLiteral("Current"),
                  QStringLiteral("GroupCurrent"),
                  {EditOf(general, "Rated Input", "EditIMaxInput", &W::IMaxInput, "A"),
                   EditOf(general, "Divider Output", "EditIDividerOutput", &W::IDividerOutput, "mV"),
                   RadioOf(general, "Sensor Type", "RadioGroupISensorType", &W::ISensorType, 2)}},
                 {QStringLiteral("Voltage"),
                  QStringLiteral("GroupVoltage"),
                  {EditOf(general, "Rated Input", "EditVMaxInput", &W::VMaxInput, "V"),
                   RadioOf(general, "Sensor Type", "RadioGroupVSensorType", &W::VSensorType, 2)}},
                 // Left of "RO Alarm Limit": the relays' groups stand side by side, RO1 left.
                 {QStringLiteral("Other"),
                  QStringLiteral("GroupOther"),
                  {SpinOf(general, "Backlight Adjustment", "EditLightTime", &W::BacklightTime)}},
                 {QStringLiteral("RO Alarm Limit"),
                  QStringLiteral("GroupROAlarm"),
                  {ComboIndex<W>(QStringLiteral("Alarm Channel"), QStringLiteral("ComboRO%1AlarmVar"),
                                 RelayAlarm(&W::RO1AlarmVar, &W::RO2AlarmVar), SettingItems(general, &W::RO1AlarmVar)),
                   ComboIndex<W>(QStringLiteral("Setting"), QStringLiteral("ComboRO%1AlarmOperator"),
                                 RelayAlarm(&W::RO1AlarmOperator, &W::RO2AlarmOperator),
                                 SettingItems(general, &W::RO1AlarmOperator)),
                   Edit<W>(QStringLiteral("Setpoint"), QStringLiteral("EditRO%1AlarmSetpoint"),
                           RelayAlarm(&W::RO1AlarmSetpoint, &W::RO2AlarmSetpoint)),
                   Hinted(Edit<W>(QStringLiteral("Delay (sec)"), QStringLiteral("EditRO%1AlarmDelay"),
                                  RelayAlarm(&W::RO1AlarmDelay, &W::RO2AlarmDelay)),
                          SettingHint(general, &W::RO1AlarmDelay))},
                  1,
                  2,
                  QStringLiteral("RO%1")}},
      .Buttons = {UpdateButton(&W::WriteGeneralSection240), ChangePasswordButton()},
      .GroupColumns = 2,
      .SettingChecks = {SettingTextCheck(general)}};
  return table;
}
