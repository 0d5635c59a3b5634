/*
 * Builds the settings tables of both models, in which a row ties a word of a register block to a
 * parameter key, a field of the window's General mirror, a caption and the rules for its text.
 * Plain numbers and lists use the framework's ready rows. U-max and the two-word singles get
 * conversions of their own, because their texts also depend on the sensor code or on a chosen
 * quantity, which has to be in the window before such a row is converted. For these and for the
 * password the words read are kept beside the text, so that an unedited setting can go back
 * unchanged.
 */
#include "families/small/quvex/Quvex200Settings.h"

#include "families/small/quvex/Quvex200Scaling.h"
#include "families/small/quvex/cstQuvex200.h"
#include "platform/SysUtils.h"

#include <limits>

namespace {

using F = TFormQuvex200Form;
using Row = TSettingRow<F>;
using Quvex200Field::General;

// The meters' passwords are four digits, which the Change Password dialog
// keeps to; a password read from a meter goes back as it was.
constexpr TSettingRange kPassword{0, 9999};
// This is the address row's own range. The other integer rows take kWord as theirs and state a
// narrower one, if they have it, through Offering, OfferingValues or TypedWithin.
constexpr TSettingRange kAddress{kFirstDeviceAddress, kLastDeviceAddress};
// What the General pages offer where the meter's documentation gives a range.
constexpr TSettingRange kAlarmDelay{0, 255};
// The 240 passes true and gets 38400 as a sixth rate; the 220 stops at 19200.
QList<int> BaudRates(bool With38400) {
  QList<int> rates{1200, 2400, 4800, 9600, 19200};
  if (With38400) rates << 38400;
  return rates;
}

// The mirror holds the position in this list, 0 for Latch, 1 for Momentary and 2 for Alarm, so
// inserting or reordering items would change what a stored number means. Both relays of both
// models share it.
const QStringList &RelayModes() {
  static const QStringList items{QStringLiteral("Latch"), QStringLiteral("Momentary"), QStringLiteral("Alarm")};
  return items;
}
// Counts from 0, unlike AlarmItems: the position is the channel that Quvex200LimitWords and
// FormatLimitByChannel expect, so an AOObject of 1 is current. The analog output channels of the
// 240 use the same list.
const QStringList &Quantities() {
  static const QStringList items{QStringLiteral("Voltage"), QStringLiteral("Current"), QStringLiteral("Watt")};
  return items;
}
// The alarm's quantity with its unit: the 220 alarms on watts, the 240 on kilowatts.
QStringList AlarmItems(const char *PowerText) {
  // None takes position 0 so that positions 1 to 3 equal the alarm items AlarmQuantityKind knows.
  // With None chosen a setpoint shows as the empty text, and a text typed for it becomes the words
  // 0, 0. PowerText changes only the wording of the last entry; no number is converted between
  // watts and kilowatts.
  return {QStringLiteral("None"), QStringLiteral("Voltage (V)"), QStringLiteral("Current (A)"),
          QString::fromLatin1(PowerText)};
}
// Position 0 is the less-than sign and 1 the greater-than sign for the alarms of both models, so
// the order has to stay.
const QStringList &Operators() {
  static const QStringList items{QStringLiteral("  <"), QStringLiteral("  >")};
  return items;
}
// Serves the four limit options of the 240. The limits themselves are integer rows offering 0 to
// 100, so the sign is held only by the position in this list.
const QStringList &LimitSigns() {
  static const QStringList items{QStringLiteral(" +"), QStringLiteral(" -"), QStringLiteral(" +-")};
  return items;
}

// The 220's U-max: the number of the text, whose unit follows the sensor
// code read from the meter. Sensor code 0 shows "0" whatever the word
// holds: the word read goes back while that text and code stand.
Row UmaxRow(int Word) {
  // Window.SensorCode has to be set before the word is turned into text, because the word alone
  // does not say what it measures: 600 shows as "600 V" under code 2, "600 mV" under code 1 and
  // "0" under code 0.
  return Row::Custom(
      Word, "Umax", General(&TQuvex200General::Umax), SQuvexCaptionUmax,
      [](const F &, const QString &Text) {
        const int value = TextToInt(Text);
        // The check comes before the cast, which would otherwise wrap an oversized number
        // silently: 65537 would become 1.
        CheckSettingRange(SQuvexCaptionUmax, value, kWord.Min, kWord.Max);
        return uint16_t(value);
      },
      [](const F &Window, uint16_t Raw) { return Quvex220UmaxText(Window.SensorCode, Raw); })
      .CheckedBy(SettingParameterCheck(TSettingSpec{TSettingKind::Integer, SQuvexCaptionUmax, kWord}))
      .KeepingReadWord([](F &Window) -> std::optional<uint16_t> & { return Window.General.UmaxRead; });
}

// A single (an alarm setpoint, a 220 analog-output limit) in the plain
// format of the quantity the field at Quantity chooses in the same block,
// which comes before it: Words and Text convert it by that choice. Its text
// rounds it (100.25 shows "100.2"): the words read go back while it stands,
// and for an empty text, the export's text of a single that is no number
// (Quvex200WrittenAsRead), whatever they hold.
using TSingleWords = TWordPair (*)(const QString &Caption, int Quantity, const QString &Text);
using TSingleText = QString (*)(int Quantity, const QVector<uint16_t> &Values, int Index);
// The pointers to members pick the text, the governing quantity and the kept words out of the
// mirror. Words and Text must count the quantity alike: pairing the setpoint converter, which
// starts at 1, with the limit formatter, which starts at 0, would show item 1, a voltage, with the
// digits of a current.
Row SingleRow(int Word, const char *Key, QString TQuvex200General::*Field, const QString &Caption,
              int TQuvex200General::*Quantity, std::optional<QVector<uint16_t>> TQuvex200General::*Read,
              TSingleWords Words, TSingleText Text) {
  // The lambdas live on in a static table after this call returns, so they capture the caption and
  // the pointers by value; captured references would dangle. The 2 is the number of words the row
  // covers.
  return Row::CustomWords<QString>(
             Word, Key, General(Field), Caption, 2,
             [Caption, Quantity, Words, Read](const F &Window, const QString &Value) {
               // Comes before the quantity is looked at, so an empty text returns the kept words
               // even when the quantity is None. With nothing kept, the empty text goes on to
               // Words, which gives 0, 0 for a quantity out of range and otherwise tries to read
               // it as a number.
               if (const std::optional<QVector<uint16_t>> &read = Window.General.*Read; read && Value.isEmpty())
                 return *read;
               // With current chosen, "2.5" is the single 0x40200000 and gives the words 0x4020
               // and 0x0000, high word first.
               const TWordPair pair = Words(Caption, Window.General.*Quantity, Value);
               return QVector<uint16_t>{pair[0], pair[1]};
             },
             [Quantity, Text](const F &Window, const QVector<uint16_t> &Values) {
               // Values holds just this row's two words, so the index is 0 and not the word's
               // place in the block.
               return Text(Window.General.*Quantity, Values, 0);
             })
      .CheckedBy(NumberParameterCheck())
      .KeepingReadWord([Read](F &Window) -> std::optional<QVector<uint16_t>> & { return Window.General.*Read; });
}
// Item is the field whose choice governs this setpoint: AlarmItems on the 220, RO1AlarmVar or
// RO2AlarmVar on the 240. Each relay alarm of the 240 needs its own, or its setpoint would be
// shown with the digits of the other relay's quantity.
Row SetpointRow(int Word, const char *Key, QString TQuvex200General::*Field, const QString &Caption,
                int TQuvex200General::*Item, std::optional<QVector<uint16_t>> TQuvex200General::*Read) {
  return SingleRow(Word, Key, Field, Caption, Item, Read, Quvex200SetpointWords, Quvex200Format::FormatSetpointByItem);
}
// Takes no quantity field because both limits belong to the 220's one analog output, whose source
// is AOObject; that choice decides the digits of both.
Row LimitRow(int Word, const char *Key, QString TQuvex200General::*Field, const QString &Caption,
             std::optional<QVector<uint16_t>> TQuvex200General::*Read) {
  return SingleRow(Word, Key, Field, Caption, &TQuvex200General::AOObject, Read, Quvex200LimitWords,
                   Quvex200Format::FormatLimitByChannel);
}

} // namespace

// The keys are those of the rows SingleRow builds, so a new row of that sort needs its key here
// too. The whole key must match: AO1HighLimit, an integer setting of the 240, does not count as
// HighLimit. A text that is not empty gives false whatever the key.
bool Quvex200WrittenAsRead(const QString &Key, const QString &Text, const TMeterRatios &) {
  static const QStringList singles{QStringLiteral("HighLimit"), QStringLiteral("LowLimit"),
                                   QStringLiteral("AlarmSetpoint"), QStringLiteral("RO1AlarmSetpoint"),
                                   QStringLiteral("RO2AlarmSetpoint")};
  return Text.isEmpty() && singles.contains(Key);
}

// The rows do not follow the order of the words: HighLimit at word 19 stands before LowLimit at
// 17. What has to hold is that AOObject comes before both limits and AlarmItems before
// AlarmSetpoint, since those texts are made by the choice already in the mirror.
const TSettingsTable<F> &Quvex220GeneralSettings() {
  namespace W = Quvex220GeneralWord;
  // Built on the first call and kept until the program ends, so the reference returned stays
  // valid. The singles start at words 15, 17 and 19 and take two words each, which ends the block
  // at word 20.
  static const TSettingsTable<F> table{
      W::Count,
      {Row::Integer(W::Password, "Password", General(&TQuvex200General::Password), SQuvexCaptionPassword, kWord)
           .ZeroPadded(4)
           .Digits()
           .TypedWithin(kPassword, General(&TQuvex200General::PasswordRead)),
       Row::Integer(W::Address, "Address", General(&TQuvex200General::Address), SQuvexCaptionAddress, kAddress),
       Row::Integer(W::Baudrate, "Baudrate", General(&TQuvex200General::Baudrate), SQuvexCaptionBaudRate, kWord).OfferingValues(BaudRates(false)),
       Row::Integer(W::Imax, "Imax", General(&TQuvex200General::Imax), SQuvexCaptionImax, kWord).Offering({1, 9999}),
       UmaxRow(W::Umax),
       Row::List(W::RO1Output, "RO1Output", General(&TQuvex200General::RO1Output), SQuvexCaptionRO1Output, RelayModes()),
       Row::Integer(W::RO1MomentaryOnTime, "RO1MomentaryOnTime", General(&TQuvex200General::RO1MomentaryOnTime), SQuvexCaptionRO1OnTime, kWord)
           .Offering({30, 5000}),
       Row::List(W::RO2Output, "RO2Output", General(&TQuvex200General::RO2Output), SQuvexCaptionRO2Output, RelayModes()),
       Row::Integer(W::RO2MomentaryOnTime, "RO2MomentaryOnTime", General(&TQuvex200General::RO2MomentaryOnTime), SQuvexCaptionRO2OnTime, kWord)
           .Offering({30, 5000}),
       Row::List(W::AOObject, "AOObject", General(&TQuvex200General::AOObject), SQuvexCaptionAOObject, Quantities()),
       LimitRow(W::HighLimit, "HighLimit", &TQuvex200General::HighLimit, SQuvexCaptionHighLimit, &TQuvex200General::HighLimitRead),
       LimitRow(W::LowLimit, "LowLimit", &TQuvex200General::LowLimit, SQuvexCaptionLowLimit, &TQuvex200General::LowLimitRead),
       Row::Integer(W::BacklightTime, "BacklightTime", General(&TQuvex200General::BacklightTime), SQuvexCaptionBacklight, kWord).Offering({0, 120}),
       Row::List(W::AlarmItems, "AlarmItems", General(&TQuvex200General::AlarmItems), SQuvexCaptionAlarmItems, AlarmItems("Watt    (W)")),
       Row::List(W::AlarmOperator, "AlarmOperator", General(&TQuvex200General::AlarmOperator), SQuvexCaptionAlarmOperator, Operators()),
       SetpointRow(W::AlarmSetpoint, "AlarmSetpoint", &TQuvex200General::AlarmSetpoint, SQuvexCaptionAlarmSetpoint,
                   &TQuvex200General::AlarmItems, &TQuvex200General::AlarmSetpointRead),
       Row::Integer(W::AlarmDelay, "AlarmDelay", General(&TQuvex200General::AlarmDelay), SQuvexCaptionAlarmDelay, kWord).Offering(kAlarmDelay),
       Row::List(W::AlarmOutput, "AlarmOutput", General(&TQuvex200General::AlarmOutput), SQuvexCaptionAlarmOutput,
               {QStringLiteral("RO1"), QStringLiteral("RO2"), QStringLiteral("RO1 & RO2")})}};
  return table;
}

// A table apart from the general one because the sensor words are a block with a read of its own:
// the general block ends at 0x0114 and this one starts at 0x0117, behind the energy counter. Words
// 0 and 1 count from that start. The texts still land in the same General mirror.
const TSettingsTable<F> &Quvex220VoltageSensorSettings() {
  static const TSettingsTable<F> table{
      2,
      {Row::Integer(0, "VSensorInput", General(&TQuvex200General::VSensorInput), SQuvexCaptionVSensorInput, kWord).Offering({5, 1500}),
       Row::Integer(1, "VSensorOutput", General(&TQuvex200General::VSensorOutput), SQuvexCaptionVSensorOutput, kWord).Offering({5, 5})}};
  return table;
}

// Each relay has its own alarm here, and RO1AlarmVar and RO2AlarmVar must stay before their
// setpoints for the same reason as in the 220's table. The analog output limits are plain one-word
// integers, so they need no such order. Password, address, baud rate, relay modes and backlight
// time fill the same mirror fields as on the 220, though their words and offered ranges may
// differ.
const TSettingsTable<F> &Quvex240GeneralSettings() {
  namespace W = Quvex240GeneralWord;
  // The last row, BacklightTime at word 33, is register 0x0121. The next register, 0x0122, is the
  // one that takes the command to clear the energy, so the block must not grow past its 34 words.
  static const TSettingsTable<F> table{
      W::Count,
      {Row::Integer(W::Password, "Password", General(&TQuvex200General::Password), SQuvexCaptionPassword, kWord)
           .ZeroPadded(4)
           .Digits()
           .TypedWithin(kPassword, General(&TQuvex200General::PasswordRead)),
       Row::Integer(W::Address, "Address", General(&TQuvex200General::Address), SQuvexCaptionAddress, kAddress),
       Row::Integer(W::Baudrate, "Baudrate", General(&TQuvex200General::Baudrate), SQuvexCaptionBaudRate, kWord)
           .OfferingValues(BaudRates(true)),
       Row::List(W::Parity, "Parity", General(&TQuvex200General::Parity), SQuvexCaptionParity,
               {QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("None 2"), QStringLiteral("None 1")}),
       Row::Integer(W::VMaxInput, "VMaxInput", General(&TQuvex200General::VMaxInput), SQuvexCaptionVMaxInput, kWord).Offering({5, 1200}),
       Row::List(W::VSensorType, "VSensorType", General(&TQuvex200General::VSensorType), SQuvexCaptionVSensorType,
               {QStringLiteral("0~5V"), QStringLiteral("0~4V")}),
       Row::Integer(W::IMaxInput, "IMaxInput", General(&TQuvex200General::IMaxInput), SQuvexCaptionIMaxInput, kWord).Offering({20, 50000}),
       Row::Integer(W::IDividerOutput, "IDividerOutput", General(&TQuvex200General::IDividerOutput), SQuvexCaptionIDividerOutput, kWord)
           .Offering({50, 100}),
       Row::List(W::ISensorType, "ISensorType", General(&TQuvex200General::ISensorType), SQuvexCaptionISensorType,
               {QStringLiteral("0~5V/4~20mA"), QStringLiteral("0~4V/4~12~20mA")}),
       Row::List(W::RO1Output, "RO1Output", General(&TQuvex200General::RO1Output), SQuvexCaptionRO1Output, RelayModes()),
       Row::Integer(W::RO1MomentaryOnTime, "RO1MomentaryOnTime", General(&TQuvex200General::RO1MomentaryOnTime), SQuvexCaptionRO1OnTime, kWord)
           .Offering({300, 5000}),
       Row::List(W::RO2Output, "RO2Output", General(&TQuvex200General::RO2Output), SQuvexCaptionRO2Output, RelayModes()),
       Row::Integer(W::RO2MomentaryOnTime, "RO2MomentaryOnTime", General(&TQuvex200General::RO2MomentaryOnTime), SQuvexCaptionRO2OnTime, kWord)
           .Offering({300, 5000}),
       Row::List(W::RO1AlarmVar, "RO1AlarmVar", General(&TQuvex200General::RO1AlarmVar), SQuvexCaptionRO1AlarmVar, AlarmItems("Watt   (kW)")),
       Row::List(W::RO1AlarmOperator, "RO1AlarmOperator", General(&TQuvex200General::RO1AlarmOperator), SQuvexCaptionRO1AlarmOperator,
               Operators()),
       SetpointRow(W::RO1AlarmSetpoint, "RO1AlarmSetpoint", &TQuvex200General::RO1AlarmSetpoint, SQuvexCaptionRO1AlarmSetpoint,
                   &TQuvex200General::RO1AlarmVar, &TQuvex200General::RO1AlarmSetpointRead),
       Row::Integer(W::RO1AlarmDelay, "RO1AlarmDelay", General(&TQuvex200General::RO1AlarmDelay), SQuvexCaptionRO1AlarmDelay, kWord)
           .Offering(kAlarmDelay),
       Row::List(W::RO2AlarmVar, "RO2AlarmVar", General(&TQuvex200General::RO2AlarmVar), SQuvexCaptionRO2AlarmVar, AlarmItems("Watt   (kW)")),
       Row::List(W::RO2AlarmOperator, "RO2AlarmOperator", General(&TQuvex200General::RO2AlarmOperator), SQuvexCaptionRO2AlarmOperator,
               Operators()),
       SetpointRow(W::RO2AlarmSetpoint, "RO2AlarmSetpoint", &TQuvex200General::RO2AlarmSetpoint, SQuvexCaptionRO2AlarmSetpoint,
                   &TQuvex200General::RO2AlarmVar, &TQuvex200General::RO2AlarmSetpointRead),
       Row::Integer(W::RO2AlarmDelay, "RO2AlarmDelay", General(&TQuvex200General::RO2AlarmDelay), SQuvexCaptionRO2AlarmDelay, kWord)
           .Offering(kAlarmDelay),
       Row::List(W::AO1Channel, "AO1Channel", General(&TQuvex200General::AO1Channel), SQuvexCaptionAO1Channel, Quantities()),
       Row::List(W::AO1HLOpt, "AO1HLOpt", General(&TQuvex200General::AO1HLOpt), SQuvexCaptionAO1HLOpt, LimitSigns()),
       Row::Integer(W::AO1HighLimit, "AO1HighLimit", General(&TQuvex200General::AO1HighLimit), SQuvexCaptionAO1HighLimit, kWord)
           .Offering({0, 100}),
       Row::List(W::AO1LLOpt, "AO1LLOpt", General(&TQuvex200General::AO1LLOpt), SQuvexCaptionAO1LLOpt, LimitSigns()),
       Row::Integer(W::AO1LowLimit, "AO1LowLimit", General(&TQuvex200General::AO1LowLimit), SQuvexCaptionAO1LowLimit, kWord)
           .Offering({0, 100}),
       Row::List(W::AO2Channel, "AO2Channel", General(&TQuvex200General::AO2Channel), SQuvexCaptionAO2Channel, Quantities()),
       Row::List(W::AO2HLOpt, "AO2HLOpt", General(&TQuvex200General::AO2HLOpt), SQuvexCaptionAO2HLOpt, LimitSigns()),
       Row::Integer(W::AO2HighLimit, "AO2HighLimit", General(&TQuvex200General::AO2HighLimit), SQuvexCaptionAO2HighLimit, kWord)
           .Offering({0, 100}),
       Row::List(W::AO2LLOpt, "AO2LLOpt", General(&TQuvex200General::AO2LLOpt), SQuvexCaptionAO2LLOpt, LimitSigns()),
       Row::Integer(W::AO2LowLimit, "AO2LowLimit", General(&TQuvex200General::AO2LowLimit), SQuvexCaptionAO2LowLimit, kWord)
           .Offering({0, 100}),
       Row::Integer(W::BacklightTime, "BacklightTime", General(&TQuvex200General::BacklightTime), SQuvexCaptionBacklight, kWord).Offering({1, 5})}};
  return table;
}

// A model other than kmQuvex240 gets the 220's table. The voltage sensor settings of the 220 are
// not part of it and have to be fetched through Quvex220VoltageSensorSettings.
const TSettingsTable<F> &Quvex200GeneralSettings(int Model) {
  return Model == kmQuvex240 ? Quvex240GeneralSettings() : Quvex220GeneralSettings();
}
