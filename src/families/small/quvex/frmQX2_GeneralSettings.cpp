/*
 * Builds the general settings pages of the two models from page tables that take ranges and list
 * items from the settings rows. Small helpers turn a settings member into an editor, so the hint
 * or list shown comes from the row of the same member. Each model's Table() puts these editors
 * into groups, adds the update and password buttons and names the checks for the typed texts. The
 * base constructor builds the controls and places the password button; the 240's constructor then
 * moves its limit edits beside their signs. That order is needed, since the moves look up finished
 * controls by name.
 */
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
using Quvex200Field::General;
// A field of the General section struct, as the page's editors name it.
template <class T> using TField = TSectionField<W, TQuvex200General, T>;

// Used both to name the group in the tables and to find it again in the constructor, so the two
// cannot drift apart.
const QString kSecurityGroup = QStringLiteral("GroupSecurity");

// What the pages state that no settings row holds: the setpoints and
// limits follow the quantity chosen, U-max's 0 means no divider.
const QString kSameAsReadings = QStringLiteral("Range: The same as reading data");

// Takes the field by value and moves it on, so that a hint can be added inside the braced lists of
// the tables.
TPageField Hinted(TPageField Field, const QString &Hint) { return std::move(Field).Hint(Hint); }

// An editor of a setting, with the range hint of its row.
TPageField EditOf(const TTable &Table, const char *Caption, const char *Name, TField<QString> Member,
                  const char *Unit = "") {
  // Member is used twice, for the edited field and for the row its hint comes from, which keeps
  // the range shown next to the right edit.
  return Hinted(Edit(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, QString::fromLatin1(Unit)),
                SettingHint(Table, Member));
}

// A setting edited with up and down arrows within the range its row offers.
TPageField SpinOf(const TTable &Table, const char *Caption, const char *Name, TField<QString> Member,
                  const char *Unit = "") {
  // The bounds are cast to int, which drops a fraction: a minimum of 0.5 would become 0. Use this
  // only for settings whose bounds are whole numbers.
  const TSettingRange range = SettingRange(Table, Member);
  return Hinted(Spin(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, int(range.Min), int(range.Max),
                     QString::fromLatin1(Unit)),
                SettingHint(Table, Member));
}

// For settings kept as an int. The items come from the member's own row, so the order of that
// row's items matters to the number stored.
TPageField ListOf(const TTable &Table, const char *Caption, const char *Name, TField<int> Member) {
  return ComboIndex(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, SettingItems(Table, Member));
}

// Columns is how many buttons stand side by side: parity uses 4, the sensor types 2.
TPageField RadioOf(const TTable &Table, const char *Caption, const char *Name, TField<int> Member, int Columns) {
  return Radio(QString::fromLatin1(Caption), QString::fromLatin1(Name), Member, SettingItems(Table, Member), Columns);
}

TPageGroup SecurityGroup(const TTable &Table) {
  return {QStringLiteral("Security"), kSecurityGroup, {EditOf(Table, "Password", "EditPassword", General(&TQuvex200General::Password))}};
}

TPageField Address(const TTable &Table) { return SpinOf(Table, "Address", "EditDevAddr", General(&TQuvex200General::Address)); }

// Unlike the lists made by ListOf, this one is bound by its text and not by a position, so the
// wording of the row's items matters.
TPageField BaudRate(const TTable &Table) {
  return ComboText(QStringLiteral("Baud Rate"), QStringLiteral("ComboDevBaud"), General(&TQuvex200General::Baudrate),
                   SettingItems(Table, General(&TQuvex200General::Baudrate)), QStringLiteral("bps"));
}

// A relay's mode as three buttons (latch, momentary, alarm; a value of 2 or
// more checks "Alarm") and its momentary on-time.
TPageGroup RelayGroup(const TTable &Table, int Relay, TField<int> Mode, TField<QString> OnTime) {
  // Relay only forms the title and control names, while Mode and OnTime select the data, so the
  // caller must pass matching ones. Relay 2 gives "GroupRO2Output", "RadioGroupRO2Output" and
  // "EditRO2PulseWidth".
  return {QStringLiteral("RO%1 Output Mode").arg(Relay),
          QStringLiteral("GroupRO%1Output").arg(Relay),
          {Radio(QString(), QStringLiteral("RadioGroupRO%1Output").arg(Relay), Mode, SettingItems(Table, Mode), 3),
           Hinted(Edit(QStringLiteral("On Time"), QStringLiteral("EditRO%1PulseWidth").arg(Relay), OnTime,
                       QStringLiteral("ms")),
                  SettingHint(Table, OnTime))}};
}

// Serves both models: the callback names only the section and gets the page when it is clicked, so
// nothing of a window is kept in the static tables.
TPageButton UpdateButton() {
  return {QStringLiteral("ButtonUpdate"), QStringLiteral("Update Device"),
          [](TTablePage &Page) { Page.SendSettings<W>(TQuvex200Section::General); }};
}

TPageButton ChangePasswordButton() {
  return {QStringLiteral("ButtonChangePassword"), SChangePassword, [](TTablePage &Page) {
            // The dialog checks the old password itself: no password gate.
            TFormQX2_Changepassword dialog(Page.WindowAs<W>(), &Page);
            // The dialog is a local object, so this call has to last until the dialog is closed.
            // It is then destroyed before the page that is its parent.
            ShowModal(dialog);
          }};
}

// An analog output of the 240: its source, then each limit's sign and value.
TPageGroup AnalogOutputGroup(int Output, TField<int> Channel, TField<int> HighSign, TField<QString> High, TField<int> LowSign,
                             TField<QString> Low) {
  // Fixed to the 240's rows, so the group cannot be reused for the 220, whose single output has
  // its own rows and names.
  const TTable &table = Quvex240GeneralSettings();
  // Fills in the output's number: "ComboAO%1HLOpt" becomes "ComboAO2HLOpt" for output 2.
  // PlaceLimitValues forms the same names again, so a renamed control must be changed there too.
  const auto name = [Output](const char *Pattern) { return QString::fromLatin1(Pattern).arg(Output); };
  // The two value edits have no caption because PlaceLimitValues puts them in the row of their
  // sign, whose list carries the limit's caption.
  return {QStringLiteral("Raw Channel of AO%1").arg(Output),
          name("GroupAO%1"),
          {ComboIndex(QString(), name("ComboAO%1Channel"), Channel, SettingItems(table, Channel)),
           ComboIndex(QStringLiteral("Hight Limit"), name("ComboAO%1HLOpt"), HighSign, SettingItems(table, HighSign)),
           Hinted(Edit(QString(), name("EditAO%1HighLimit"), High, QStringLiteral("%")), SettingHint(table, High)),
           ComboIndex(QStringLiteral("Low Limit"), name("ComboAO%1LLOpt"), LowSign, SettingItems(table, LowSign)),
           Hinted(Edit(QString(), name("EditAO%1LowLimit"), Low, QStringLiteral("%")), SettingHint(table, Low))}};
}

// A field of a relay's alarm in the "RO Alarm Limit" grid, row 0 relay 1.
template <class T> auto RelayAlarm(TField<T> First, TField<T> Second) {
  // The return type is spelled out as T & so that the grid can write through it as well as read; a
  // plain deduced type would return a copy and lose the edit. Row 0 gives First and any other row
  // gives Second, which suits a grid of exactly two rows.
  return [First, Second](W &w, int Row) -> T & { return (Row == 0 ? First : Second)(w); };
}

} // namespace

// The table comes in as an argument, since each model's class has its own. It must contain the
// security group and the password button, which are looked up here by name.
TFrameQX2_GeneralSettings::TFrameQX2_GeneralSettings(TFormDeviceUI *AOwner, const TPageTable &Table)
    : TTablePage(AOwner, Table) {
  // "Change Password" stands in the "Security" group, where the password
  // edit stands on a serial connection.
  auto *security = static_cast<QGridLayout *>(findChild<QWidget *>(kSecurityGroup)->layout());
  // rowCount() gives the row below the group's last one, and the button spans two columns there so
  // that it does not widen the caption column.
  security->addWidget(Control(QStringLiteral("ButtonChangePassword")), security->rowCount(), 0, 1, 2, Qt::AlignLeft);
  // Comes last, when the password edit and the button both stand in the group.
  ShowPasswordControls();
}

// The static table is built at the first call and shared by later pages. Most hints come from the
// rows, but those for U-max, the setpoint and the limits are written out here: a changed U-max
// range must be changed in its hint as well.
const TPageTable &TFrameQX22_GeneralSettings::Table() {
  const TTable &general = Quvex220GeneralSettings();
  // The sensor pair has a table of its own although its fields are in the same General struct. It
  // therefore needs its own entry in SettingChecks; the check made from the general table does not
  // know these two rows.
  const TTable &sensor = Quvex220VoltageSensorSettings();
  static const TPageTable table{
      .Groups = {SecurityGroup(general),
                 {QStringLiteral("Communication"), QStringLiteral("GroupCommunication"),
                  {Address(general), BaudRate(general)}},
                 {QStringLiteral("Raw Channel of AO"),
                  QStringLiteral("GroupAO"),
                  {ListOf(general, "", "ComboAO", General(&TQuvex200General::AOObject)),
                   Hinted(Edit(QStringLiteral("Hight Limit"), QStringLiteral("EditHighLimit"), General(&TQuvex200General::HighLimit)),
                          kSameAsReadings),
                   Hinted(Edit(QStringLiteral("Low Limit"), QStringLiteral("EditLowLimit"), General(&TQuvex200General::LowLimit)),
                          kSameAsReadings)}},
                 {QStringLiteral("Other"),
                  QStringLiteral("GroupOther"),
                  {SpinOf(general, "Turn On the Backlight", "EditLightTime", General(&TQuvex200General::BacklightTime), "min")}},
                 RelayGroup(general, 1, General(&TQuvex200General::RO1Output), General(&TQuvex200General::RO1MomentaryOnTime)),
                 RelayGroup(general, 2, General(&TQuvex200General::RO2Output), General(&TQuvex200General::RO2MomentaryOnTime)),
                 {QStringLiteral("Current Divider"),
                  QStringLiteral("GroupCurrentDivider"),
                  {EditOf(general, "Input I-max", "EditImax", General(&TQuvex200General::Imax), "A"),
                   Hinted(Edit(QStringLiteral("Output U-max"), QStringLiteral("EditUmax"), General(&TQuvex200General::Umax)),
                          QStringLiteral("Range: 1~100, 0:None"))}},
                 {QStringLiteral("Alarm Limit"),
                  QStringLiteral("GroupAlarm"),
                  {Hinted(ListOf(general, "Alarm Channel", "ComboAlarmVar", General(&TQuvex200General::AlarmItems)),
                          QStringLiteral("Channel name and unit")),
                   ListOf(general, "Setting", "ComboAlarmOperator", General(&TQuvex200General::AlarmOperator)),
                   Hinted(Edit(QStringLiteral("Setpoint"), QStringLiteral("EditAlarmSetpoint"), General(&TQuvex200General::AlarmSetpoint)),
                          kSameAsReadings),
                   EditOf(general, "Delay (sec)", "EditAlarmDelay", General(&TQuvex200General::AlarmDelay)),
                   ListOf(general, "==>>", "ComboAlarmOutput", General(&TQuvex200General::AlarmOutput))}},
                 {QStringLiteral("Voltage Sensor"),
                  QStringLiteral("GroupVoltageSensor"),
                  {EditOf(sensor, "Input", "EditVSensorInput", General(&TQuvex200General::VSensorInput), "V"),
                   EditOf(sensor, "Output", "EditVSensorOutput", General(&TQuvex200General::VSensorOutput), "V")}}},
      .Buttons = {UpdateButton(), ChangePasswordButton()},
      .GroupColumns = 2,
      .SettingChecks = {SettingTextCheck(general), SettingTextCheck(sensor)}};
  return table;
}

// The base constructor has created the controls by the time the body runs, so both outputs' edits
// can be found and moved.
TFrameQX24_GeneralSettings::TFrameQX24_GeneralSettings(TFormDeviceUI *AOwner)
    : TFrameQX2_GeneralSettings(AOwner, Table()) {
  PlaceLimitValues(1);
  PlaceLimitValues(2);
}

// Moves the edits and units of an output's two limits into the rows of their signs. The names
// formed here must match those made by AnalogOutputGroup.
void TFrameQX24_GeneralSettings::PlaceLimitValues(int Output) {
  for (const char *limit : {"High", "Low"}) {
    // The limit's first letter completes the name: for output 1, "High" gives "ComboAO1HLOpt" and
    // "Low" gives "ComboAO1LLOpt".
    const QString sign = QStringLiteral("ComboAO%1%2LOpt").arg(Output).arg(QLatin1Char(limit[0]));
    // Here the whole word is used, so the same pass yields "EditAO1HighLimit".
    const QString value = QStringLiteral("EditAO%1%2Limit").arg(Output).arg(QLatin1String(limit));
    auto *grid = static_cast<QGridLayout *>(Control(sign)->parentWidget()->layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // Finds the cell of the sign's list; the spans are filled in only because the call asks for
    // them. The list must lie directly in this grid, as indexOf returns -1 for a widget that does
    // not.
    grid->getItemPosition(grid->indexOf(Control(sign)), &row, &column, &rowSpan, &columnSpan);
    // Adding the edit again takes it out of its former cell. With the sign in row 1, column 1, the
    // edit goes to column 2 and its unit to column 3, so those cells must be free.
    grid->addWidget(Control(value), row, column + 1);
    grid->addWidget(UnitLabel(value), row, column + 2);
    // The label stayed behind in the edit's former row, where it would still take up space.
    CaptionLabel(value)->hide();
  }
}

// In the alarm grid a row stands for a relay, and RelayAlarm picks that relay's field. The item
// lists and the delay's hint are taken from relay 1's rows for both relays, so relay 2's rows must
// offer the same items in the same order and the same range, or its row of the grid would mislead.
const TPageTable &TFrameQX24_GeneralSettings::Table() {
  const TTable &general = Quvex240GeneralSettings();
  static const TPageTable table{
      .Groups = {SecurityGroup(general),
                 {QStringLiteral("Communication"),
                  QStringLiteral("GroupCommunication"),
                  {Address(general), BaudRate(general), RadioOf(general, "Parity", "RadioGroupParity", General(&TQuvex200General::Parity), 4)}},
                 AnalogOutputGroup(1, General(&TQuvex200General::AO1Channel), General(&TQuvex200General::AO1HLOpt), General(&TQuvex200General::AO1HighLimit), General(&TQuvex200General::AO1LLOpt), General(&TQuvex200General::AO1LowLimit)),
                 AnalogOutputGroup(2, General(&TQuvex200General::AO2Channel), General(&TQuvex200General::AO2HLOpt), General(&TQuvex200General::AO2HighLimit), General(&TQuvex200General::AO2LLOpt), General(&TQuvex200General::AO2LowLimit)),
                 RelayGroup(general, 1, General(&TQuvex200General::RO1Output), General(&TQuvex200General::RO1MomentaryOnTime)),
                 RelayGroup(general, 2, General(&TQuvex200General::RO2Output), General(&TQuvex200General::RO2MomentaryOnTime)),
                 {QStringLiteral("Current"),
                  QStringLiteral("GroupCurrent"),
                  {EditOf(general, "Rated Input", "EditIMaxInput", General(&TQuvex200General::IMaxInput), "A"),
                   EditOf(general, "Divider Output", "EditIDividerOutput", General(&TQuvex200General::IDividerOutput), "mV"),
                   RadioOf(general, "Sensor Type", "RadioGroupISensorType", General(&TQuvex200General::ISensorType), 2)}},
                 {QStringLiteral("Voltage"),
                  QStringLiteral("GroupVoltage"),
                  {EditOf(general, "Rated Input", "EditVMaxInput", General(&TQuvex200General::VMaxInput), "V"),
                   RadioOf(general, "Sensor Type", "RadioGroupVSensorType", General(&TQuvex200General::VSensorType), 2)}},
                 // Left of "RO Alarm Limit": the relays' groups stand side by side, RO1 left.
                 {QStringLiteral("Other"),
                  QStringLiteral("GroupOther"),
                  {SpinOf(general, "Backlight Adjustment", "EditLightTime", General(&TQuvex200General::BacklightTime))}},
                 {QStringLiteral("RO Alarm Limit"),
                  QStringLiteral("GroupROAlarm"),
                  {ComboIndex<W>(QStringLiteral("Alarm Channel"), QStringLiteral("ComboRO%1AlarmVar"),
                                 RelayAlarm(General(&TQuvex200General::RO1AlarmVar), General(&TQuvex200General::RO2AlarmVar)), SettingItems(general, General(&TQuvex200General::RO1AlarmVar))),
                   ComboIndex<W>(QStringLiteral("Setting"), QStringLiteral("ComboRO%1AlarmOperator"),
                                 RelayAlarm(General(&TQuvex200General::RO1AlarmOperator), General(&TQuvex200General::RO2AlarmOperator)),
                                 SettingItems(general, General(&TQuvex200General::RO1AlarmOperator))),
                   Edit<W>(QStringLiteral("Setpoint"), QStringLiteral("EditRO%1AlarmSetpoint"),
                           RelayAlarm(General(&TQuvex200General::RO1AlarmSetpoint), General(&TQuvex200General::RO2AlarmSetpoint))),
                   Hinted(Edit<W>(QStringLiteral("Delay (sec)"), QStringLiteral("EditRO%1AlarmDelay"),
                                  RelayAlarm(General(&TQuvex200General::RO1AlarmDelay), General(&TQuvex200General::RO2AlarmDelay))),
                          SettingHint(general, General(&TQuvex200General::RO1AlarmDelay)))},
                  1,
                  2,
                  QStringLiteral("RO%1")}},
      .Buttons = {UpdateButton(), ChangePasswordButton()},
      .GroupColumns = 2,
      .SettingChecks = {SettingTextCheck(general)}};
  return table;
}
