/*
 * Describes each setting as a row that ties a word index, a key, a field of a section struct and a
 * caption to the rule for its value. Both tables are function-local statics: each is built on its
 * first call, and later calls return the same object. The rows name their fields by member pointer
 * and reach them through a window given at the time of use, so one table serves any number of
 * windows and holds no setting values itself. A row's range says what the registers can carry, and
 * its offered values the narrower choice shown to the user.
 */
#include "families/small/kelvrol/KelvroLSettings.h"

#include "families/small/kelvrol/cstKelvroL.h"

#include <limits>

namespace {

using F = TFormKelvroLForm;
using Row = TSettingRow<F>;

using KelvroLField::DigitalIO;
using KelvroLField::General;

// The baud rates the meter's ports run at.
const QList<int> kBaudRates{1200, 2400, 4800, 9600, 19200, 38400};
// The CT secondary in amperes; CT1 goes with it: 1 to 10000 A for 1 A,
// 5 to 50000 A for 5 A.
constexpr int kCT2OneAmpere = 1, kCT2FiveAmperes = 5;
// PT1 and PT2 are held in tenths of a volt.
constexpr double kPtScale = 10;
// A register holds 0 to 65535, PT1 two of them. What the pages offer is
// narrower (their hints), but a value the meter holds goes back as it was.
constexpr TSettingRange kPT1{0, std::numeric_limits<uint32_t>::max() / kPtScale};
// The largest word, 65535 tenths, makes 6553.5 V here, and the 32 bits of PT1 reach 429496729.5 V.
// These bounds only keep a value inside its registers; the 400 V and 1000000 V limits are set by
// Offering in the rows.
constexpr TSettingRange kPT2{0, std::numeric_limits<uint16_t>::max() / kPtScale};
// A word counting Unit milliseconds, in milliseconds.
constexpr TSettingRange WordOf(int Unit) { return {0, double(std::numeric_limits<uint16_t>::max()) * Unit}; }

// The setpoint of an alarm channel, held as the text of its item at the
// ratios it is converted with; the word read goes back while that text stands.
Row AlarmSetpoint(int Word, const char *Key, QString TKelvroLDigitalIO::*Field, int TKelvroLDigitalIO::*Item,
                  std::optional<uint16_t> TKelvroLDigitalIO::*Read) {
  // Both member pointers are captured by value, because the row outlives this call. The item is
  // looked up in the window each time, so the setpoint follows the alarm channel selected at that
  // moment. The second function returns a reference and not a copy: through it the row can also
  // replace or clear the word kept in the window.
  return F::AlarmSetpointRow<F>(Word, Key, DigitalIO(Field), SCaptionAlarmSetpoint,
                                [Item](const F &Window) { return Window.DigitalIO.*Item; })
      .KeepingReadWord([Read](F &Window) -> std::optional<uint16_t> & { return Window.DigitalIO.*Read; });
}

} // namespace

const TSettingsTable<F> &KelvroLGeneralSettings() {
  namespace W = KelvroLSettingsWord;
  // PT1 needs two words because tenths of a volt soon pass 65535: 10000 V is held as 100000, which
  // is the words 1 and 34464. The password row accepts any word the meter holds but limits typed
  // text to 0 to 9999, and pads it, so 42 reads as "0042". The order of the texts in a list row
  // matters, since the pages edit these settings by index: "2LL" is index 2 of the voltage wiring,
  // and moving it would change the meaning of values already stored.
  static const TSettingsTable<F> table{
      W::Count,
      {Row::Integer(W::Password, "Password", General(&TKelvroLGeneral::Password), SCaptionPassword, kWord)
           .ZeroPadded(4)
           .Digits()
           .TypedWithin({0, 9999}, General(&TKelvroLGeneral::PasswordRead)),
       Row::Integer(W::Address, "Address", General(&TKelvroLGeneral::Address), SCaptionAddress, {kFirstDeviceAddress, kLastDeviceAddress}),
       Row::Integer(W::Baudrate, "Baudrate", General(&TKelvroLGeneral::Baudrate), SCaptionBaudRate, kWord).OfferingValues(kBaudRates),
       Row::List(W::VoltageWiring, "VoltageWiring", General(&TKelvroLGeneral::VoltageWiring), SCaptionVoltageWiring,
               {QStringLiteral("3LN"), QStringLiteral("2LN"), QStringLiteral("2LL"), QStringLiteral("3LL")}),
       Row::List(W::CurrentWiring, "CurrentWiring", General(&TKelvroLGeneral::CurrentWiring), SCaptionCurrentWiring,
               {QStringLiteral("3CT"), QStringLiteral("1CT"), QStringLiteral("2CT")}),
       Row::Scaled(W::PT1High, "PT1", General(&TKelvroLGeneral::PT1), SCaptionPT1, kPtScale, kPT1, 1).DWord().Offering({50, 1000000}),
       Row::Scaled(W::PT2, "PT2", General(&TKelvroLGeneral::PT2), SCaptionPT2, kPtScale, kPT2, 1).Offering({50, 400}),
       Row::Integer(W::CT1, "CT1", General(&TKelvroLGeneral::CT1), SCaptionCT1, kWord).OfferingOneOf({{1, 10000}, {5, 50000}}),
       Row::Integer(W::CT2, "CT2", General(&TKelvroLGeneral::CT2), SCaptionCT2, kWord)
           .OfferingOneOf({{kCT2OneAmpere, kCT2OneAmpere}, {kCT2FiveAmperes, kCT2FiveAmperes}}),
       Row::List(W::PowerQCalculationMethod, "PowerQCalculationMethod", General(&TKelvroLGeneral::PowerQCalculationMethod),
               SCaptionVarMethod, {QStringLiteral("Method 1 (True)"), QStringLiteral("Method 2 (Generalized)")}),
       Row::Integer(W::BacklightTime, "BacklightTime", General(&TKelvroLGeneral::BacklightTime), SCaptionBacklight, kWord).Offering({0, 120}),
       Row::Integer(W::DemandWndInterval, "DemandWndInterval", General(&TKelvroLGeneral::DemandWndInterval), SCaptionDemandWindow, kWord).Offering({1, 30})}};
  return table;
}

// One pulse width, one pulse constant and one alarm delay serve both outputs, while type, output,
// alarm item, operator and setpoint have a row for each.
const TSettingsTable<F> &KelvroLDigitalIOSettings() {
  namespace W = KelvroLDOWord;
  // Index 0 is the energy pulse and index 1 the alarm, for DO1 and DO2 alike.
  const QStringList types{QStringLiteral("Energy Pulse"), QStringLiteral("Alarm")};
  // "None" takes index 0, so these indexes run one above the counter numbers of the energy page:
  // Ep_imp is output 1 but counter 0.
  const QStringList outputs{QStringLiteral("None"), QStringLiteral("Ep_imp"), QStringLiteral("Ep_exp"),
                            QStringLiteral("Eq_imp"), QStringLiteral("Eq_exp")};
  // The two leading spaces are part of the item text, so a comparison by text has to include them.
  const QStringList operators{QStringLiteral("  <"), QStringLiteral("  >")};
  // The block runs from word 0 up to and including the module baud rate, hence the + 1. The pulse
  // width's maximum has 19 ms added to the 1310700 ms of a full word: 1310719 ms still drops to
  // 65535 units of 20 ms, and 1310720 ms would not fit. The alarm delay rounds instead, so 450 ms
  // (1.5 units) and 750 ms (2.5 units) both become 2 units.
  static const TSettingsTable<F> table{
      W::Baudrate2 + 1,
      {Row::List(W::DO1Type, "DO1Type", DigitalIO(&TKelvroLDigitalIO::DO1Type), SCaptionDO1Type, types),
       Row::List(W::DO2Type, "DO2Type", DigitalIO(&TKelvroLDigitalIO::DO2Type), SCaptionDO2Type, types),
       Row::List(W::DO1Output, "DO1Output", DigitalIO(&TKelvroLDigitalIO::DO1Output), SCaptionDO1Output, outputs),
       Row::List(W::DO2Output, "DO2Output", DigitalIO(&TKelvroLDigitalIO::DO2Output), SCaptionDO2Output, outputs),
       // The width counts 20 ms: a remainder is dropped.
       Row::Integer(W::PulseWidth, "DOPulseWidth", DigitalIO(&TKelvroLDigitalIO::DOPulseWidth), SCaptionPulseWidth,
                    {0, WordOf(kPulseWidthUnitMs).Max + (kPulseWidthUnitMs - 1)})
           .Per(kPulseWidthUnitMs, true)
           .Offering({20, 1000}),
       Row::Integer(W::PulseConst, "DOPulseConst", DigitalIO(&TKelvroLDigitalIO::DOPulseConst), SCaptionPulseConst, kWord).Offering({1, 6000}),
       Row::List(W::DO1AlarmItem, "DO1AlarmItems", DigitalIO(&TKelvroLDigitalIO::DO1AlarmItems), SCaptionDO1AlarmItem, KelvroLAlarmItemTexts()),
       Row::List(W::DO1AlarmOperator, "DO1AlarmOperator", DigitalIO(&TKelvroLDigitalIO::DO1AlarmOperator), SCaptionDO1AlarmOperator, operators),
       AlarmSetpoint(W::DO1AlarmSetpoint, "DO1AlarmSetpoint", &TKelvroLDigitalIO::DO1AlarmSetpoint,
                     &TKelvroLDigitalIO::DO1AlarmItems, &TKelvroLDigitalIO::DO1AlarmSetpointRead),
       Row::List(W::DO2AlarmItem, "DO2AlarmItems", DigitalIO(&TKelvroLDigitalIO::DO2AlarmItems), SCaptionDO2AlarmItem, KelvroLAlarmItemTexts()),
       Row::List(W::DO2AlarmOperator, "DO2AlarmOperator", DigitalIO(&TKelvroLDigitalIO::DO2AlarmOperator), SCaptionDO2AlarmOperator, operators),
       AlarmSetpoint(W::DO2AlarmSetpoint, "DO2AlarmSetpoint", &TKelvroLDigitalIO::DO2AlarmSetpoint,
                     &TKelvroLDigitalIO::DO2AlarmItems, &TKelvroLDigitalIO::DO2AlarmSetpointRead),
       // The delay counts 300 ms, rounded halves to even.
       Row::Integer(W::AlarmDelay, "DOAlarmDelay", DigitalIO(&TKelvroLDigitalIO::DOAlarmDelay), SCaptionAlarmDelay, WordOf(kAlarmDelayUnitMs))
           .Per(kAlarmDelayUnitMs)
           .Offering({0, 75000}),
       Row::Integer(W::Baudrate2, "Baudrate2", DigitalIO(&TKelvroLDigitalIO::Baudrate2), SCaptionModuleBaudRate, kWord)
           .OfferingValues(kBaudRates)}};
  return table;
}
