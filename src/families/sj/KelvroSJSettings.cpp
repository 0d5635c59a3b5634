/*
 * Describes the family's settings as tables whose rows tie a register word to a parameter file
 * key, a field of the window, a caption and a range. Both models share the first General rows; the
 * Kelvro-SJ joins its demand rows to them, and three more tables cover its outputs, module port
 * and digital inputs. Each table is built when its function is first called and then shared by
 * reference. The rows hold no values themselves: they reach them through member pointers into the
 * window's General and DigitalIO structs. An alarm setpoint also depends on the item currently
 * chosen for its output.
 */
#include "families/sj/KelvroSJSettings.h"

#include "families/sj/cstKelvroSJ.h"

#include <limits>

namespace {

using SJF = TFormKelvroSJForm;
using SJRow = TSettingRow<SJF>;
using KelvroSJField::DigitalIO;
using KelvroSJField::General;

// A register holds 0 to 65535; PT1 is a 32-bit value; PT1 and PT2 are held
// in tenths of a volt. What the pages offer is narrower, but a value the
// meter can hold is the meter's to judge.
constexpr double kSJPtScale = 10;
// The plain word range, for rows whose text is the register number itself, without a scale or a
// step.
constexpr TSettingRange kSJWord = kWord;
// In volts, 0 to 6553.5: the largest word, 65535, divided by 10.
constexpr TSettingRange kSJWordTenths{0, std::numeric_limits<uint16_t>::max() / kSJPtScale};
// In volts, 0 to 429496729.5. PT1 needs the second word: the 1000000 V its page offers is 10000000
// tenths, far more than 65535.
constexpr TSettingRange kSJDWordTenths{0, std::numeric_limits<uint32_t>::max() / kSJPtScale};
// Counted in steps of 20 ms and 300 ms, the remainder dropped: the widest that fits a word.
constexpr TSettingRange kSJPulseWidth{0, double(std::numeric_limits<uint16_t>::max()) * kKelvroSJPulseWidthUnitMs +
                                           (kKelvroSJPulseWidthUnitMs - 1)};
// At 300 ms a step the top is 65535 * 300 + 299 = 19660799 ms, which still drops to 65535; one
// millisecond more would need step 65536.
constexpr TSettingRange kSJAlarmDelay{0, double(std::numeric_limits<uint16_t>::max()) * kKelvroSJAlarmDelayUnitMs +
                                           (kKelvroSJAlarmDelayUnitMs - 1)};

// The rates the pages offer; a rate the meter holds that the list lacks goes back as it came.
const QList<int> kSJBaudRates{1200, 2400, 4800, 9600, 19200, 38400};
// The position in this and the following lists is the number the settings struct holds, so "None
// 1" is 3. Inserting or reordering entries would change the meaning of stored values; a new entry
// belongs at the end.
const QStringList kSJParities{QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("None 2"),
                            QStringLiteral("None 1")};
const QStringList kSJVoltageWirings{QStringLiteral("3LN"), QStringLiteral("3LL"), QStringLiteral("2LL")};
// With one entry, 0 is the one index this list has.
const QStringList kSJCurrentWirings{QStringLiteral("3CT")};
const QStringList kSJVarMethods{QStringLiteral("Method 1 (True)"), QStringLiteral("Method 2 (Generalized)")};
const QStringList kSJVarPfConventions{QStringLiteral("IEC"), QStringLiteral("IEEE")};
const QStringList kSJOutputTypes{QStringLiteral("Energy Pulse"), QStringLiteral("Alarm")};
// "None" takes index 0, so Ep_imp is 1 and Eq_exp is 4. These indexes are one higher than the
// quantity numbers of the tariff energy pages, where Ep_imp is 0; the two must not be mixed.
const QStringList kSJEnergyOutputs{QStringLiteral("None"), QStringLiteral("Ep_imp"), QStringLiteral("Ep_exp"),
                                 QStringLiteral("Eq_imp"), QStringLiteral("Eq_exp")};
// The index, not the sign, is what the operator field holds: 0 for below, 1 for above.
const QStringList kSJOperators{QStringLiteral(" <"), QStringLiteral(" >")};
// "On" comes first, so 0 means on and 1 means off, the reverse of the usual flag. The field's
// default of 0 therefore stands for "On".
const QStringList kSJOnOff{QStringLiteral("On"), QStringLiteral("Off")};
// Two entries, so that an index fits the single bit each input has in the type word.
const QStringList kSJInputTypes{QStringLiteral("State"), QStringLiteral("Counter")};

// The rows of General words 0 to 11 and 18 that both models have, in file order.
const std::vector<SJRow> &SJGeneralRows() {
  namespace W = KelvroSJGeneralWord;
  // File order is not register order: Parity is word 18 but its row follows Baudrate. A row finds
  // its register through its W constant, so moving a row changes the order of the keys and not the
  // word it uses. The password accepts 0 to 9999 when typed, while its range spans the whole word,
  // so that a larger word the meter holds can be kept through PasswordRead and go back unchanged.
  static const std::vector<SJRow> rows{
      SJRow::Integer(W::Password, "Password", General(&TKelvroSJGeneral::Password), SKelvroSJCaptionPassword, kSJWord)
          .Digits()
          .TypedWithin({0, 9999}, General(&TKelvroSJGeneral::PasswordRead)),
      SJRow::Integer(W::Address, "Address", General(&TKelvroSJGeneral::Address), SKelvroSJCaptionAddress,
                   {kFirstDeviceAddress, kLastDeviceAddress}),
      SJRow::Integer(W::Baudrate, "Baudrate", General(&TKelvroSJGeneral::Baudrate), SKelvroSJCaptionBaudRate, kSJWord)
          .OfferingValues(kSJBaudRates),
      SJRow::List(W::Parity, "Parity", General(&TKelvroSJGeneral::Parity), SKelvroSJCaptionParity, kSJParities),
      SJRow::List(W::VoltageWiring, "VoltageWiring", General(&TKelvroSJGeneral::VoltageWiring),
                SKelvroSJCaptionVoltageWiring, kSJVoltageWirings),
      SJRow::List(W::CurrentWiring, "CurrentWiring", General(&TKelvroSJGeneral::CurrentWiring),
                SKelvroSJCaptionCurrentWiring, kSJCurrentWirings),
      SJRow::Scaled(W::PT1High, "PT1", General(&TKelvroSJGeneral::PT1), SKelvroSJCaptionPT1, kSJPtScale, kSJDWordTenths, 1)
          .DWord()
          .Offering({50, 1000000}),
      SJRow::Scaled(W::PT2, "PT2", General(&TKelvroSJGeneral::PT2), SKelvroSJCaptionPT2, kSJPtScale, kSJWordTenths, 1)
          .Offering({50, 400}),
      SJRow::Integer(W::CT1, "CT1", General(&TKelvroSJGeneral::CT1), SKelvroSJCaptionCT1, kSJWord),
      SJRow::Integer(W::CT2, "CT2", General(&TKelvroSJGeneral::CT2), SKelvroSJCaptionCT2, kSJWord).OfferingValues({1, 5}),
      SJRow::List(W::PowerQCalculationMethod, "PowerQCalculationMethod",
                General(&TKelvroSJGeneral::PowerQCalculationMethod), SKelvroSJCaptionVarMethod, kSJVarMethods),
      SJRow::Integer(W::BacklightTime, "BacklightTime", General(&TKelvroSJGeneral::BacklightTime),
                   SKelvroSJCaptionBacklight, kSJWord)
          .Offering({0, 120}),
  };
  return rows;
}

// The Kelvro-SJ's demand window and VAR/PF convention, after the rows both models have.
const std::vector<SJRow> &SJDemandRows() {
  namespace W = KelvroSJGeneralWord;
  // Kept apart because the Kelvro-SG has neither setting; adding them to the shared rows would put
  // them in its table as well.
  static const std::vector<SJRow> rows{
      SJRow::Integer(W::DemandWndInterval, "DemandWndInterval", General(&TKelvroSJGeneral::DemandWndInterval),
                     SKelvroSJCaptionDemandWindow, kSJWord)
          .Offering({1, 30}),
      SJRow::List(W::VARPF, "VARPF", General(&TKelvroSJGeneral::VARPF), SKelvroSJCaptionVarPf, kSJVarPfConventions),
  };
  return rows;
}

// The setpoint of an alarm channel, held as the text of its item at the
// ratios it is converted with; the word read goes back while that text stands.
SJRow SJAlarmSetpoint(int Word, const char *Key, QString TKelvroSJDigitalIO::*Field, int TKelvroSJDigitalIO::*Item,
                  std::optional<uint16_t> TKelvroSJDigitalIO::*Read, const QString &Caption) {
  // The lambdas capture the member pointers by value because the row outlives this call. The item
  // is looked up in the window at each conversion, so the same word can give another text once
  // another channel is chosen. The second lambda spells out its reference return type: without it
  // the row would get a copy of the optional, and a word stored there would never reach the
  // window.
  return SJF::AlarmSetpointRow<SJF>(Word, Key, DigitalIO(Field), Caption,
                                    [Item](const SJF &Window) { return Window.DigitalIO.*Item; })
      .KeepingReadWord([Read](SJF &Window) -> std::optional<uint16_t> & { return Window.DigitalIO.*Read; });
}

} // namespace

const TKelvroSJTable &KelvroSJGeneralSettings() {
  // The block is 20 words long, more than the rows cover: words 13 to 17 have no row.
  static const TKelvroSJTable table{KelvroSJGeneralWord::Count, JoinedRows(SJGeneralRows(), SJDemandRows())};
  return table;
}

const TKelvroSJTable &KelvroSGGeneralSettings() {
  // The same shared rows over a block of 19 words. The length still has to reach word 18, since
  // Parity is there.
  static const TKelvroSJTable table{KelvroSJGeneralWord::CountSG, SJGeneralRows()};
  return table;
}

const TKelvroSJTable &KelvroSJGeneralSettingsOf(int Model) {
  // Every model other than the SG gets the Kelvro-SJ table, so a further model with its own layout
  // needs a case here.
  return Model == sjKelvroSG ? KelvroSGGeneralSettings() : KelvroSJGeneralSettings();
}

const TKelvroSJTable &KelvroSJOutputSettings() {
  namespace W = KelvroSJOutputWord;
  using D = TKelvroSJDigitalIO;
  // Both outputs take their channel names from the same alarm table that converts the setpoints,
  // so a list index and the item a setpoint is converted for agree. Pulse width and delay are
  // typed in milliseconds but held in steps with the remainder dropped: 50 ms becomes 2 steps of
  // 20 ms and shows as 40 ms afterwards, and the offered 75000 ms delay is 250 steps of 300 ms.
  static const TKelvroSJTable table{
      W::Count,
      {SJRow::List(W::DO1Type, "DO1Type", DigitalIO(&D::DO1Type), SKelvroSJCaptionDO1Type, kSJOutputTypes),
       SJRow::List(W::DO2Type, "DO2Type", DigitalIO(&D::DO2Type), SKelvroSJCaptionDO2Type, kSJOutputTypes),
       SJRow::List(W::DO1Output, "DO1Output", DigitalIO(&D::DO1Output), SKelvroSJCaptionDO1Output, kSJEnergyOutputs),
       SJRow::List(W::DO2Output, "DO2Output", DigitalIO(&D::DO2Output), SKelvroSJCaptionDO2Output, kSJEnergyOutputs),
       SJRow::Integer(W::PulseWidth, "DOPulseWidth", DigitalIO(&D::DOPulseWidth), SKelvroSJCaptionPulseWidth, kSJPulseWidth)
           .Per(kKelvroSJPulseWidthUnitMs, true)
           .Offering({20, 1000}),
       SJRow::Integer(W::PulseConst, "DOPulseConst", DigitalIO(&D::DOPulseConst), SKelvroSJCaptionPulseConst, kSJWord)
           .Offering({1, 6000}),
       SJRow::List(W::DO1AlarmItem, "DO1AlarmItems", DigitalIO(&D::DO1AlarmItems), SKelvroSJCaptionDO1AlarmItem,
                 KelvroSJAlarmItemTexts()),
       SJRow::List(W::DO1AlarmOperator, "DO1AlarmOperator", DigitalIO(&D::DO1AlarmOperator),
                 SKelvroSJCaptionDO1AlarmOperator, kSJOperators),
       SJAlarmSetpoint(W::DO1AlarmSetpoint, "DO1AlarmSetpoint", &D::DO1AlarmSetpoint, &D::DO1AlarmItems,
                     &D::DO1AlarmSetpointRead, SKelvroSJCaptionDO1AlarmSetpoint),
       SJRow::List(W::DO2AlarmItem, "DO2AlarmItems", DigitalIO(&D::DO2AlarmItems), SKelvroSJCaptionDO2AlarmItem,
                 KelvroSJAlarmItemTexts()),
       SJRow::List(W::DO2AlarmOperator, "DO2AlarmOperator", DigitalIO(&D::DO2AlarmOperator),
                 SKelvroSJCaptionDO2AlarmOperator, kSJOperators),
       SJAlarmSetpoint(W::DO2AlarmSetpoint, "DO2AlarmSetpoint", &D::DO2AlarmSetpoint, &D::DO2AlarmItems,
                     &D::DO2AlarmSetpointRead, SKelvroSJCaptionDO2AlarmSetpoint),
       SJRow::Integer(W::AlarmDelay, "DOAlarmDelay", DigitalIO(&D::DOAlarmDelay), SKelvroSJCaptionAlarmDelay, kSJAlarmDelay)
           .Per(kKelvroSJAlarmDelayUnitMs, true)
           .Offering({0, 75000})}};
  return table;
}

const TKelvroSJTable &KelvroSJModuleSettings() {
  namespace W = KelvroSJModuleWord;
  using D = TKelvroSJDigitalIO;
  // The module port has its own rate and parity fields, apart from those in General, but offers
  // the same rates and parities.
  static const TKelvroSJTable table{
      W::Count,
      {SJRow::List(W::AlarmBacklight, "AlarmBacklight", DigitalIO(&D::AlarmBacklight), SKelvroSJCaptionAlarmBacklight,
                 kSJOnOff),
       SJRow::Integer(W::Baudrate2, "Baudrate2", DigitalIO(&D::Baudrate2), SKelvroSJCaptionModuleBaudRate, kSJWord)
           .OfferingValues(kSJBaudRates),
       SJRow::List(W::Parity2, "Parity2", DigitalIO(&D::Parity2), SKelvroSJCaptionModuleParity, kSJParities)}};
  return table;
}

const TKelvroSJTable &KelvroSJInputSettings() {
  namespace W = KelvroSJInputWord;
  using D = TKelvroSJDigitalIO;
  // Builds the row of one input's type. The four rows share one register word, each with its own
  // bit: with 0x0005 in the word, inputs 0 and 2 are "Counter" and the other two "State".
  const auto type = [](int Input, int D::*Field, const char *Key) {
    // Input counts from 0 for the bit, while the caption counts from 1, so bit 0 is named "DI 1
    // Type".
    return SJRow::List(W::Types, Key, DigitalIO(Field), SKelvroSJCaptionDIType.arg(Input + 1), kSJInputTypes).Bits(Input);
  };
  // The HeldBits row carries the type word as a whole in DITypeWord beside the four single bits.
  // Without it a write could not return the bits past the inputs: of 0x0035 the types account for
  // 0x0005, and 0x0030 has to come from the word as read.
  static const TKelvroSJTable table{
      W::Count,
      {SJRow::HeldBits(W::Types, DigitalIO(&D::DITypeWord)), type(0, &D::DI1Type, "DI1Type"), type(1, &D::DI2Type, "DI2Type"), type(2, &D::DI3Type, "DI3Type"),
       type(3, &D::DI4Type, "DI4Type"),
       SJRow::Integer(W::PulseConst, "DIPulseConst", DigitalIO(&D::DIPulseConst), SKelvroSJCaptionDIPulseConst, kSJWord)
           .Offering({1, 4294967295.0})}};
  return table;
}
