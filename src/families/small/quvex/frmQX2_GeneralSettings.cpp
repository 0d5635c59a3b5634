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

const QString kSecurityGroup = QStringLiteral("GroupSecurity");

TPageField Hinted(TPageField Field, const char *Hint) { return std::move(Field).Hint(QString::fromLatin1(Hint)); }

TPageField EditText(const char *Caption, const char *Name, QString W::*Member, const char *Hint, const char *Unit = "") {
  return Hinted(Edit(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, QString::fromLatin1(Unit)), Hint);
}

TPageField SpinText(const char *Caption, const char *Name, QString W::*Member, int Min, int Max,
                    const char *Unit = "") {
  return Spin(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, Min, Max, QString::fromLatin1(Unit));
}

TPageField List(const char *Caption, const char *Name, int W::*Member, QStringList Items) {
  return ComboIndex(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, std::move(Items));
}

TPageGroup SecurityGroup() {
  return {QStringLiteral("Security"), kSecurityGroup,
          {EditText("Password", "EditPassword", &W::Password, "Range: 0~9999")}};
}

TPageField Address() { return Hinted(SpinText("Address", "EditDevAddr", &W::Address, 1, 247), "Range: 1~247"); }

TPageField BaudRate(QStringList Items) {
  return ComboText(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), &W::Baudrate, std::move(Items),
                   QStringLiteral("bps"));
}

// A relay's mode as three buttons (latch, momentary, alarm; a value of 2 or
// more checks "Alarm") and its momentary on-time.
TPageGroup RelayGroup(int Relay, int W::*Mode, QString W::*OnTime, const char *OnTimeHint) {
  return {QStringLiteral("RO%1 Output Mode").arg(Relay),
          QStringLiteral("GroupRO%1Output").arg(Relay),
          {Radio(QString(), QStringLiteral("RadioGroupRO%1Output").arg(Relay), Mode,
                 {QStringLiteral("Latch"), QStringLiteral("Momentary"), QStringLiteral("Alarm")}, 3),
           Hinted(Edit(QStringLiteral("On Time"), QStringLiteral("EditRO%1PulseWidth").arg(Relay), OnTime,
                       QStringLiteral("ms")),
                  OnTimeHint)}};
}

const QStringList kOperators{QStringLiteral("  <"), QStringLiteral("  >")};
const QStringList kChannels{QStringLiteral("Voltage"), QStringLiteral("Current"), QStringLiteral("Watt")};
const QStringList kLimitSigns{QStringLiteral(" +"), QStringLiteral(" -"), QStringLiteral(" +-")};

TPageButton UpdateButton() {
  return {QStringLiteral("ButtonUpdate"), QStringLiteral("Update Device"), [](TTablePage &Page) {
            Page.SendSettings<W>([](W &w) { w.WriteSection(TQuvex200Section::General); });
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
  const auto name = [Output](const char *Pattern) { return QString::fromLatin1(Pattern).arg(Output); };
  return {QStringLiteral("Raw Channel of AO%1").arg(Output),
          name("GroupAO%1"),
          {ComboIndex(QString(), name("ComboAO%1Channel"), Channel, kChannels),
           ComboIndex(QStringLiteral("Hight Limit"), name("ComboAO%1HLOpt"), HighSign, kLimitSigns),
           Hinted(Edit(QString(), name("EditAO%1HighLimit"), High, QStringLiteral("%")), "Range: 0~100"),
           ComboIndex(QStringLiteral("Low Limit"), name("ComboAO%1LLOpt"), LowSign, kLimitSigns),
           Hinted(Edit(QString(), name("EditAO%1LowLimit"), Low, QStringLiteral("%")), "Range: 0~100")}};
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
  static const TPageTable table{
      .Groups = {SecurityGroup(),
                 {QStringLiteral("Communication"),
                  QStringLiteral("GroupCommunication"),
                  {Address(), BaudRate({QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                                        QStringLiteral("9600"), QStringLiteral("19200")})}},
                 {QStringLiteral("Raw Channel of AO"),
                  QStringLiteral("GroupAO"),
                  {List("", "ComboAO", &W::AOObject, kChannels),
                   Hinted(Edit(QStringLiteral("Hight Limit"), QStringLiteral("EditHighLimit"), &W::HighLimit),
                          "Range: The same as reading data"),
                   Hinted(Edit(QStringLiteral("Low Limit"), QStringLiteral("EditLowLimit"), &W::LowLimit),
                          "Range: The same as reading data")}},
                 {QStringLiteral("Other"),
                  QStringLiteral("GroupOther"),
                  {Hinted(SpinText("Turn On the Backlight", "EditLightTime", &W::BacklightTime, 0, 120, "min"),
                          "Range: 0~120")}},
                 RelayGroup(1, &W::RO1Output, &W::RO1MomentaryOnTime, "Range: 30~5000"),
                 RelayGroup(2, &W::RO2Output, &W::RO2MomentaryOnTime, "Range: 30~5000"),
                 {QStringLiteral("Current Divider"),
                  QStringLiteral("GroupCurrentDivider"),
                  {EditText("Input I-max", "EditImax", &W::Imax, "Range: 1~9999", "A"),
                   EditText("Output U-max", "EditUmax", &W::Umax, "Range: 1~100, 0:None")}},
                 {QStringLiteral("Alarm Limit"),
                  QStringLiteral("GroupAlarm"),
                  {Hinted(List("Alarm Channel", "ComboAlarmVar", &W::AlarmItems,
                               {QStringLiteral("None"), QStringLiteral("Voltage (V)"), QStringLiteral("Current (A)"),
                                QStringLiteral("Watt    (W)")}),
                          "Channel name and unit"),
                   List("Setting", "ComboAlarmOperator", &W::AlarmOperator, kOperators),
                   EditText("Setpoint", "EditAlarmSetpoint", &W::AlarmSetpoint, "Range: The same as reading data"),
                   EditText("Delay (sec)", "EditAlarmDelay", &W::AlarmDelay, "Range: 0~255"),
                   List("==>>", "ComboAlarmOutput", &W::AlarmOutput,
                        {QStringLiteral("RO1"), QStringLiteral("RO2"), QStringLiteral("RO1 & RO2")})}},
                 {QStringLiteral("Voltage Sensor"),
                  QStringLiteral("GroupVoltageSensor"),
                  {EditText("Input", "EditVSensorInput", &W::VSensorInput, "Range: 5~1500", "V"),
                   EditText("Output", "EditVSensorOutput", &W::VSensorOutput, "Range: 5", "V")}}},
      .Buttons = {UpdateButton(), ChangePasswordButton()},
      .GroupColumns = 2,
      .SettingChecks = {SettingTextCheck(Quvex220GeneralSettings()), SettingTextCheck(Quvex220VoltageSensorSettings())}};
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
  static const TPageTable table{
      .Groups = {SecurityGroup(),
                 {QStringLiteral("Communication"),
                  QStringLiteral("GroupCommunication"),
                  {Address(),
                   BaudRate({QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                             QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")}),
                   Radio(QStringLiteral("Parity"), QStringLiteral("RadioGroupParity"), &W::Parity,
                         {QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("None 2"),
                          QStringLiteral("None 1")},
                         4)}},
                 AnalogOutputGroup(1, &W::AO1Channel, &W::AO1HLOpt, &W::AO1HighLimit, &W::AO1LLOpt, &W::AO1LowLimit),
                 AnalogOutputGroup(2, &W::AO2Channel, &W::AO2HLOpt, &W::AO2HighLimit, &W::AO2LLOpt, &W::AO2LowLimit),
                 RelayGroup(1, &W::RO1Output, &W::RO1MomentaryOnTime, "Range: 300~5000"),
                 RelayGroup(2, &W::RO2Output, &W::RO2MomentaryOnTime, "Range: 300~5000"),
                 {QStringLiteral("Current"),
                  QStringLiteral("GroupCurrent"),
                  {EditText("Rated Input", "EditIMaxInput", &W::IMaxInput, "Range: 20~50000", "A"),
                   EditText("Divider Output", "EditIDividerOutput", &W::IDividerOutput, "Range: 50~100", "mV"),
                   Radio(QStringLiteral("Sensor Type"), QStringLiteral("RadioGroupISensorType"), &W::ISensorType,
                         {QStringLiteral("0~5V/4~20mA"), QStringLiteral("0~4V/4~12~20mA")}, 2)}},
                 {QStringLiteral("Voltage"),
                  QStringLiteral("GroupVoltage"),
                  {EditText("Rated Input", "EditVMaxInput", &W::VMaxInput, "Range: 5~1200", "V"),
                   Radio(QStringLiteral("Sensor Type"), QStringLiteral("RadioGroupVSensorType"), &W::VSensorType,
                         {QStringLiteral("0~5V"), QStringLiteral("0~4V")}, 2)}},
                 // Left of "RO Alarm Limit": the relays' groups stand side by side, RO1 left.
                 {QStringLiteral("Other"),
                  QStringLiteral("GroupOther"),
                  {Hinted(SpinText("Backlight Adjustment", "EditLightTime", &W::BacklightTime, 1, 5), "Range: 1~5")}},
                 {QStringLiteral("RO Alarm Limit"),
                  QStringLiteral("GroupROAlarm"),
                  {ComboIndex<W>(QStringLiteral("Alarm Channel"), QStringLiteral("ComboRO%1AlarmVar"),
                                 RelayAlarm(&W::RO1AlarmVar, &W::RO2AlarmVar),
                                 {QStringLiteral("None"), QStringLiteral("Voltage (V)"), QStringLiteral("Current (A)"),
                                  QStringLiteral("Watt   (kW)")}),
                   ComboIndex<W>(QStringLiteral("Setting"), QStringLiteral("ComboRO%1AlarmOperator"),
                                 RelayAlarm(&W::RO1AlarmOperator, &W::RO2AlarmOperator), kOperators),
                   Edit<W>(QStringLiteral("Setpoint"), QStringLiteral("EditRO%1AlarmSetpoint"),
                           RelayAlarm(&W::RO1AlarmSetpoint, &W::RO2AlarmSetpoint)),
                   Hinted(Edit<W>(QStringLiteral("Delay (sec)"), QStringLiteral("EditRO%1AlarmDelay"),
                                  RelayAlarm(&W::RO1AlarmDelay, &W::RO2AlarmDelay)),
                          "Range: 0~255")},
                  1,
                  2,
                  QStringLiteral("RO%1")}},
      .Buttons = {UpdateButton(), ChangePasswordButton()},
      .GroupColumns = 2,
      .SettingChecks = {SettingTextCheck(Quvex240GeneralSettings())}};
  return table;
}
