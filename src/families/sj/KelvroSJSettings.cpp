#include "families/sj/KelvroSJSettings.h"

#include "families/sj/cstKelvroSJ.h"

#include <limits>

namespace {

using F = TFormKelvroSJForm;
using Row = TSettingRow<F>;
using KelvroSJField::DigitalIO;
using KelvroSJField::General;

// A register holds 0 to 65535; PT1 is a 32-bit value; PT1 and PT2 are held
// in tenths of a volt. What the pages offer is narrower, but a value the
// meter can hold is the meter's to judge.
constexpr double kPtScale = 10;
constexpr TSettingRange kWord{0, std::numeric_limits<uint16_t>::max()};
constexpr TSettingRange kWordTenths{0, std::numeric_limits<uint16_t>::max() / kPtScale};
constexpr TSettingRange kDWordTenths{0, std::numeric_limits<uint32_t>::max() / kPtScale};
// Counted in steps of 20 ms and 300 ms, the remainder dropped: the widest that fits a word.
constexpr TSettingRange kPulseWidth{0, double(std::numeric_limits<uint16_t>::max()) * kKelvroSJPulseWidthUnitMs +
                                           (kKelvroSJPulseWidthUnitMs - 1)};
constexpr TSettingRange kAlarmDelay{0, double(std::numeric_limits<uint16_t>::max()) * kKelvroSJAlarmDelayUnitMs +
                                           (kKelvroSJAlarmDelayUnitMs - 1)};

const QList<int> kBaudRates{1200, 2400, 4800, 9600, 19200, 38400};
const QStringList kParities{QStringLiteral("Even"), QStringLiteral("Odd"), QStringLiteral("None 2"),
                            QStringLiteral("None 1")};
const QStringList kVoltageWirings{QStringLiteral("3LN"), QStringLiteral("3LL"), QStringLiteral("2LL")};
const QStringList kCurrentWirings{QStringLiteral("3CT")};
const QStringList kVarMethods{QStringLiteral("Method 1 (True)"), QStringLiteral("Method 2 (Generalized)")};
const QStringList kVarPfConventions{QStringLiteral("IEC"), QStringLiteral("IEEE")};
const QStringList kOutputTypes{QStringLiteral("Energy Pulse"), QStringLiteral("Alarm")};
const QStringList kEnergyOutputs{QStringLiteral("None"), QStringLiteral("Ep_imp"), QStringLiteral("Ep_exp"),
                                 QStringLiteral("Eq_imp"), QStringLiteral("Eq_exp")};
const QStringList kOperators{QStringLiteral(" <"), QStringLiteral(" >")};
const QStringList kOnOff{QStringLiteral("On"), QStringLiteral("Off")};
const QStringList kInputTypes{QStringLiteral("State"), QStringLiteral("Counter")};

// The rows of General words 0 to 11 and 18 that both models have, in file order.
std::vector<Row> CommonGeneralRows(bool WithDemand) {
  namespace W = KelvroSJGeneralWord;
  std::vector<Row> rows{
      Row::Integer(W::Password, "Password", General(&TKelvroSJGeneral::Password), SKelvroSJCaptionPassword, {0, 9999}),
      Row::Integer(W::Address, "Address", General(&TKelvroSJGeneral::Address), SKelvroSJCaptionAddress,
                   {kFirstDeviceAddress, kLastDeviceAddress}),
      Row::Choice(W::Baudrate, "Baudrate", General(&TKelvroSJGeneral::Baudrate), SKelvroSJCaptionBaudRate, kBaudRates),
      Row::List(W::Parity, "Parity", General(&TKelvroSJGeneral::Parity), SKelvroSJCaptionParity, kParities),
      Row::List(W::VoltageWiring, "VoltageWiring", General(&TKelvroSJGeneral::VoltageWiring),
                SKelvroSJCaptionVoltageWiring, kVoltageWirings),
      Row::List(W::CurrentWiring, "CurrentWiring", General(&TKelvroSJGeneral::CurrentWiring),
                SKelvroSJCaptionCurrentWiring, kCurrentWirings),
      Row::Scaled(W::PT1High, "PT1", General(&TKelvroSJGeneral::PT1), SKelvroSJCaptionPT1, kPtScale, kDWordTenths, 1)
          .DWord()
          .Offering({50, 1000000}),
      Row::Scaled(W::PT2, "PT2", General(&TKelvroSJGeneral::PT2), SKelvroSJCaptionPT2, kPtScale, kWordTenths, 1)
          .Offering({50, 400}),
      Row::Integer(W::CT1, "CT1", General(&TKelvroSJGeneral::CT1), SKelvroSJCaptionCT1, kWord),
      Row::Integer(W::CT2, "CT2", General(&TKelvroSJGeneral::CT2), SKelvroSJCaptionCT2, kWord).OfferingValues({1, 5}),
      Row::List(W::PowerQCalculationMethod, "PowerQCalculationMethod",
                General(&TKelvroSJGeneral::PowerQCalculationMethod), SKelvroSJCaptionVarMethod, kVarMethods),
      Row::Integer(W::BacklightTime, "BacklightTime", General(&TKelvroSJGeneral::BacklightTime),
                   SKelvroSJCaptionBacklight, kWord)
          .Offering({0, 120}),
  };
  if (WithDemand) {
    rows.push_back(Row::Integer(W::DemandWndInterval, "DemandWndInterval",
                                General(&TKelvroSJGeneral::DemandWndInterval), SKelvroSJCaptionDemandWindow, kWord)
                       .Offering({1, 30}));
    rows.push_back(Row::List(W::VARPF, "VARPF", General(&TKelvroSJGeneral::VARPF), SKelvroSJCaptionVarPf,
                             kVarPfConventions));
  }
  return rows;
}

// The setpoint of an alarm channel, held as the text of its item at the ratios of the moment.
Row AlarmSetpoint(int Word, const char *Key, QString TKelvroSJDigitalIO::*Field, int TKelvroSJDigitalIO::*Item,
                  const QString &Caption) {
  return Row::Custom(
      Word, Key, DigitalIO(Field), Caption,
      [Item](const F &Window, const QString &Text) { return Window.ParseAlarmItem(Window.DigitalIO.*Item, Text); },
      [Item](const F &Window, uint16_t Raw) { return Window.AlarmItemToText(Window.DigitalIO.*Item, Raw); });
}

} // namespace

const TKelvroSJTable &KelvroSJGeneralSettings() {
  static const TKelvroSJTable table{KelvroSJGeneralWord::Count, CommonGeneralRows(true)};
  return table;
}

const TKelvroSJTable &KelvroSGGeneralSettings() {
  static const TKelvroSJTable table{KelvroSJGeneralWord::CountSG, CommonGeneralRows(false)};
  return table;
}

const TKelvroSJTable &KelvroSJGeneralSettingsOf(int Model) {
  return Model == sjKelvroSG ? KelvroSGGeneralSettings() : KelvroSJGeneralSettings();
}

const TKelvroSJTable &KelvroSJOutputSettings() {
  namespace W = KelvroSJOutputWord;
  using D = TKelvroSJDigitalIO;
  static const TKelvroSJTable table{
      W::Count,
      {Row::List(W::DO1Type, "DO1Type", DigitalIO(&D::DO1Type), SKelvroSJCaptionDO1Type, kOutputTypes),
       Row::List(W::DO2Type, "DO2Type", DigitalIO(&D::DO2Type), SKelvroSJCaptionDO2Type, kOutputTypes),
       Row::List(W::DO1Output, "DO1Output", DigitalIO(&D::DO1Output), SKelvroSJCaptionDO1Output, kEnergyOutputs),
       Row::List(W::DO2Output, "DO2Output", DigitalIO(&D::DO2Output), SKelvroSJCaptionDO2Output, kEnergyOutputs),
       Row::Integer(W::PulseWidth, "DOPulseWidth", DigitalIO(&D::DOPulseWidth), SKelvroSJCaptionPulseWidth, kPulseWidth)
           .Per(kKelvroSJPulseWidthUnitMs, true)
           .Offering({20, 1000}),
       Row::Integer(W::PulseConst, "DOPulseConst", DigitalIO(&D::DOPulseConst), SKelvroSJCaptionPulseConst, kWord)
           .Offering({1, 6000}),
       Row::List(W::DO1AlarmItem, "DO1AlarmItems", DigitalIO(&D::DO1AlarmItems), SKelvroSJCaptionDO1AlarmItem,
                 KelvroSJAlarmItemTexts()),
       Row::List(W::DO1AlarmOperator, "DO1AlarmOperator", DigitalIO(&D::DO1AlarmOperator),
                 SKelvroSJCaptionDO1AlarmOperator, kOperators),
       AlarmSetpoint(W::DO1AlarmSetpoint, "DO1AlarmSetpoint", &D::DO1AlarmSetpoint, &D::DO1AlarmItems,
                     SKelvroSJCaptionDO1AlarmSetpoint),
       Row::List(W::DO2AlarmItem, "DO2AlarmItems", DigitalIO(&D::DO2AlarmItems), SKelvroSJCaptionDO2AlarmItem,
                 KelvroSJAlarmItemTexts()),
       Row::List(W::DO2AlarmOperator, "DO2AlarmOperator", DigitalIO(&D::DO2AlarmOperator),
                 SKelvroSJCaptionDO2AlarmOperator, kOperators),
       AlarmSetpoint(W::DO2AlarmSetpoint, "DO2AlarmSetpoint", &D::DO2AlarmSetpoint, &D::DO2AlarmItems,
                     SKelvroSJCaptionDO2AlarmSetpoint),
       Row::Integer(W::AlarmDelay, "DOAlarmDelay", DigitalIO(&D::DOAlarmDelay), SKelvroSJCaptionAlarmDelay, kAlarmDelay)
           .Per(kKelvroSJAlarmDelayUnitMs, true)
           .Offering({0, 75000})}};
  return table;
}

const TKelvroSJTable &KelvroSJModuleSettings() {
  namespace W = KelvroSJModuleWord;
  using D = TKelvroSJDigitalIO;
  static const TKelvroSJTable table{
      W::Count,
      {Row::List(W::AlarmBacklight, "AlarmBacklight", DigitalIO(&D::AlarmBacklight), SKelvroSJCaptionAlarmBacklight,
                 kOnOff),
       Row::Choice(W::Baudrate2, "Baudrate2", DigitalIO(&D::Baudrate2), SKelvroSJCaptionModuleBaudRate, kBaudRates),
       Row::List(W::Parity2, "Parity2", DigitalIO(&D::Parity2), SKelvroSJCaptionModuleParity, kParities)}};
  return table;
}

const TKelvroSJTable &KelvroSJInputSettings() {
  namespace W = KelvroSJInputWord;
  using D = TKelvroSJDigitalIO;
  const auto type = [](int Input, int D::*Field, const char *Key) {
    return Row::List(W::Types, Key, DigitalIO(Field), SKelvroSJCaptionDIType.arg(Input + 1), kInputTypes).Bits(Input);
  };
  static const TKelvroSJTable table{
      W::Count,
      {type(0, &D::DI1Type, "DI1Type"), type(1, &D::DI2Type, "DI2Type"), type(2, &D::DI3Type, "DI3Type"),
       type(3, &D::DI4Type, "DI4Type"),
       Row::Integer(W::PulseConst, "DIPulseConst", DigitalIO(&D::DIPulseConst), SKelvroSJCaptionDIPulseConst, kWord)
           .Offering({1, 4294967295.0})}};
  return table;
}
