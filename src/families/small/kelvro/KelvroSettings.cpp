#include "families/small/kelvro/KelvroSettings.h"

#include "families/small/kelvro/cstKelvro.h"

#include <limits>

namespace {

using F = TFormKelvroForm;
using S = TSettingRow<F>;

// A register holds 0 to 65535; PT1 is a 32-bit value. What the page offers
// is narrower, but a value the meter can hold is the meter's to judge.
constexpr TSettingRange kWord{0, std::numeric_limits<uint16_t>::max()};
constexpr TSettingRange kDWord{0, double(std::numeric_limits<uint32_t>::max())};
// The pulse width counts 20 ms, the remainder dropped: the widest that fits a word.
constexpr TSettingRange kPulseWidth{0, double(std::numeric_limits<uint16_t>::max()) * kKelvroPulseWidthUnitMs +
                                           (kKelvroPulseWidthUnitMs - 1)};

const QStringList kEnergyOutputs{QStringLiteral("None"),     QStringLiteral("Ep_imp"),   QStringLiteral("Ep_exp"),
                                 QStringLiteral("Eq_imp"),   QStringLiteral("Eq_exp"),   QStringLiteral("Ep_total"),
                                 QStringLiteral("Ep_net"),   QStringLiteral("Eq_total"), QStringLiteral("Eq_net")};
const QStringList kRelayModes{QStringLiteral("Latch"), QStringLiteral("Momentary")};
constexpr TSettingRange kRelayOnTime{50, 3000};

} // namespace

const TSettingsTable<F> &KelvroGeneralSettings() {
  namespace W = KelvroGeneralWord;
  static const TSettingsTable<F> table{
      W::Count,
      {S::Integer(W::Password, "Password", &F::Password, SKelvroCaptionPassword, {0, 9999}).ZeroPadded(4),
       S::Integer(W::Address, "Address", &F::Address, SKelvroCaptionAddress,
                  {kFirstDeviceAddress, kLastDeviceAddress}),
       S::Integer(W::Baudrate, "Baudrate", &F::Baudrate, SKelvroCaptionBaudRate, kWord)
           .OfferingValues({600, 1200, 2400, 4800, 9600, 19200, 38400}),
       S::List(W::VoltageWiring, "VoltageWiring", &F::VoltageWiring, SKelvroCaptionVoltageWiring,
               {QStringLiteral("3LN"), QStringLiteral("2LN"), QStringLiteral("2LL")}),
       S::List(W::CurrentWiring, "CurrentWiring", &F::CurrentWiring, SKelvroCaptionCurrentWiring,
               {QStringLiteral("3CT"), QStringLiteral("1CT"), QStringLiteral("2CT")}),
       S::Scaled(W::PT1High, "PT1", &F::PT1, SKelvroCaptionPT1, 1, kDWord, 0).DWord().Offering({100, 500000}),
       S::Scaled(W::PT2, "PT2", &F::PT2, SKelvroCaptionPT2, 1, kWord, 0).Offering({100, 400}),
       S::Integer(W::CT1, "CT1", &F::CT1, SKelvroCaptionCT1, kWord).Offering({5, 10000}),
       S::List(W::DOWorking, "DOWorking", &F::DOWorking, SKelvroCaptionDOWorking,
               {QStringLiteral("Energy Pulse"), QStringLiteral("Alarm")}),
       S::List(W::DO1Output, "DO1Output", &F::DO1Output, SKelvroCaptionDO1Output, kEnergyOutputs),
       S::List(W::DO2Output, "DO2Output", &F::DO2Output, SKelvroCaptionDO2Output, kEnergyOutputs),
       S::Integer(W::PulseWidth, "PulseWidth", &F::PulseWidth, SKelvroCaptionPulseWidth, kPulseWidth)
           .Per(kKelvroPulseWidthUnitMs, true)
           .Offering({20, 1000}),
       S::Integer(W::PulseConst, "PulseConst", &F::PulseConst, SKelvroCaptionPulseConst, kWord).Offering({1, 6000}),
       S::List(W::RO1Output, "RO1Output", &F::RO1Output, SKelvroCaptionRO1Output, kRelayModes),
       S::Integer(W::RO1OnTime, "RO1OnTime", &F::RO1OnTime, SKelvroCaptionRO1OnTime, kWord).Offering(kRelayOnTime),
       S::List(W::RO2Output, "RO2Output", &F::RO2Output, SKelvroCaptionRO2Output, kRelayModes),
       S::Integer(W::RO2OnTime, "RO2OnTime", &F::RO2OnTime, SKelvroCaptionRO2OnTime, kWord).Offering(kRelayOnTime),
       S::Integer(W::BacklightTime, "BacklightTime", &F::BacklightTime, SKelvroCaptionBacklight, kWord)
           .Offering({0, 120})}};
  return table;
}

const TSettingsTable<F> &KelvroDemandWindowSettings() {
  static const TSettingsTable<F> table{
      1, {S::Integer(0, "DemandWndInterval", &F::DemandWndInterval, SKelvroCaptionDemandWindow, kWord)
              .Offering({1, 30})}};
  return table;
}

const TSettingsTable<F> &KelvroAlarmRuleSettings() {
  namespace W = KelvroAlarmWord;
  static const TSettingsTable<F> table{
      W::Count, RecordRows<F>(kKelvroAlarmRules, [](int n) -> std::vector<S> {
        const QString number = QString::number(n + 1);
        const auto rule = [n](F &w) -> TKelvroAlarmRule & { return w.AlarmRules[size_t(n)]; };
        return {S::Flag(W::EnableBits, "Enabled", [rule](F &w) -> bool & { return rule(w).Enabled; },
                        SKelvroCaptionAlarmItem.arg(number))
                    .Bits(n),
                S::List(W::Item(n), "Items", [n](F &w) -> int & { return w.AlarmRules[size_t(n)].Items; },
                        SKelvroCaptionAlarmItem.arg(number), KelvroAlarmItemListTexts()),
                S::List(W::Operator(n), "Operator",
                        [n](F &w) -> int & { return w.AlarmRules[size_t(n)].Operator; },
                        SKelvroCaptionAlarmOperator.arg(number), {QStringLiteral("<"), QStringLiteral(">")}),
                S::Custom(
                    W::Setpoint(n), "TargetValue",
                    [n](F &w) -> QString & { return w.AlarmRules[size_t(n)].TargetValue; },
                    SKelvroCaptionAlarmItem.arg(number),
                    [n](const F &w, const QString &Text) {
                      return w.ParseAlarmItem(w.AlarmRules[size_t(n)].Items, Text);
                    },
                    [n](const F &w, uint16_t Raw) { return w.AlarmItemToText(w.AlarmRules[size_t(n)].Items, Raw); }),
                S::Flag(W::DO1Bits, "ToDO1", [rule](F &w) -> bool & { return rule(w).ToDO1; },
                        SKelvroCaptionAlarmItem.arg(number))
                    .Bits(n),
                S::Flag(W::DO2Bits, "ToDO2", [rule](F &w) -> bool & { return rule(w).ToDO2; },
                        SKelvroCaptionAlarmItem.arg(number))
                    .Bits(n)};
      })};
  return table;
}
