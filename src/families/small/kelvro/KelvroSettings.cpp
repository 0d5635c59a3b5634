/*
 * Declares which register word, parameter key, window field and caption belong together for a
 * setting, so that they are stated once. Three tables are built, each on the first call of its
 * function and then kept: the general block, the one-word demand window and the alarm rules. Rows
 * hold accessors instead of values, so a table works for whichever window is handed to it. The
 * range given to a row bounds what is accepted, whereas Offering states the narrower range the
 * page proposes.
 */
#include "families/small/kelvro/KelvroSettings.h"

#include "families/small/kelvro/cstKelvro.h"

#include <limits>

namespace {

using F = TFormKelvroForm;
using Row = TSettingRow<F>;
using KelvroField::General;

// A register holds 0 to 65535; PT1 is a 32-bit value. What the page offers
// is narrower, but a value the meter can hold is the meter's to judge.
constexpr TSettingRange kDWord{0, double(std::numeric_limits<uint32_t>::max())};
// The pulse width counts 20 ms, the remainder dropped: the widest that fits a word.
constexpr TSettingRange kPulseWidth{0, double(std::numeric_limits<uint16_t>::max()) * kKelvroPulseWidthUnitMs +
                                           (kKelvroPulseWidthUnitMs - 1)};

// An entry's position is the word written, so the order must stay as it is: "Ep_exp" is 2 and
// "Eq_net" is 8. DO1 and DO2 share the list.
const QStringList kEnergyOutputs{QStringLiteral("None"),     QStringLiteral("Ep_imp"),   QStringLiteral("Ep_exp"),
                                 QStringLiteral("Eq_imp"),   QStringLiteral("Eq_exp"),   QStringLiteral("Ep_total"),
                                 QStringLiteral("Ep_net"),   QStringLiteral("Eq_total"), QStringLiteral("Eq_net")};
// Position is the code here too: "Latch" is 0 and "Momentary" is 1, for both relays.
const QStringList kRelayModes{QStringLiteral("Latch"), QStringLiteral("Momentary")};
// In milliseconds. This is only the offer: an on time of 5000 lies outside it but still within the
// rows' kWord range.
constexpr TSettingRange kRelayOnTime{50, 3000};

} // namespace

// The password is padded with zeros to four digits, so 42 shows as "0042". A typed one must lie in
// 0 to 9999, while PasswordRead keeps the word the meter sent, so that an unchanged password can
// go back even if it lies outside that range.
const TSettingsTable<F> &KelvroGeneralSettings() {
  namespace W = KelvroGeneralWord;
  // PT1 takes two words from PT1High on, hence its 32-bit range. The pulse width is typed in
  // milliseconds and stored in steps of 20: 50 becomes 2, and the top of kPulseWidth, 65535 * 20 +
  // 19 = 1310719, still becomes 65535. One millisecond more would need 65536, which does not fit a
  // word.
  static const TSettingsTable<F> table{
      W::Count,
      {Row::Integer(W::Password, "Password", General(&TKelvroGeneral::Password), SKelvroCaptionPassword, kWord)
           .ZeroPadded(4)
           .Digits()
           .TypedWithin({0, 9999}, General(&TKelvroGeneral::PasswordRead)),
       Row::Integer(W::Address, "Address", General(&TKelvroGeneral::Address), SKelvroCaptionAddress,
                  {kFirstDeviceAddress, kLastDeviceAddress}),
       Row::Integer(W::Baudrate, "Baudrate", General(&TKelvroGeneral::Baudrate), SKelvroCaptionBaudRate, kWord)
           .OfferingValues({600, 1200, 2400, 4800, 9600, 19200, 38400}),
       Row::List(W::VoltageWiring, "VoltageWiring", General(&TKelvroGeneral::VoltageWiring), SKelvroCaptionVoltageWiring,
               {QStringLiteral("3LN"), QStringLiteral("2LN"), QStringLiteral("2LL")}),
       Row::List(W::CurrentWiring, "CurrentWiring", General(&TKelvroGeneral::CurrentWiring), SKelvroCaptionCurrentWiring,
               {QStringLiteral("3CT"), QStringLiteral("1CT"), QStringLiteral("2CT")}),
       Row::Scaled(W::PT1High, "PT1", General(&TKelvroGeneral::PT1), SKelvroCaptionPT1, 1, kDWord, 0).DWord().Offering({100, 500000}),
       Row::Scaled(W::PT2, "PT2", General(&TKelvroGeneral::PT2), SKelvroCaptionPT2, 1, kWord, 0).Offering({100, 400}),
       Row::Integer(W::CT1, "CT1", General(&TKelvroGeneral::CT1), SKelvroCaptionCT1, kWord).Offering({5, 10000}),
       Row::List(W::DOWorking, "DOWorking", General(&TKelvroGeneral::DOWorking), SKelvroCaptionDOWorking,
               {QStringLiteral("Energy Pulse"), QStringLiteral("Alarm")}),
       Row::List(W::DO1Output, "DO1Output", General(&TKelvroGeneral::DO1Output), SKelvroCaptionDO1Output, kEnergyOutputs),
       Row::List(W::DO2Output, "DO2Output", General(&TKelvroGeneral::DO2Output), SKelvroCaptionDO2Output, kEnergyOutputs),
       Row::Integer(W::PulseWidth, "PulseWidth", General(&TKelvroGeneral::PulseWidth), SKelvroCaptionPulseWidth, kPulseWidth)
           .Per(kKelvroPulseWidthUnitMs, true)
           .Offering({20, 1000}),
       Row::Integer(W::PulseConst, "PulseConst", General(&TKelvroGeneral::PulseConst), SKelvroCaptionPulseConst, kWord).Offering({1, 6000}),
       Row::List(W::RO1Output, "RO1Output", General(&TKelvroGeneral::RO1Output), SKelvroCaptionRO1Output, kRelayModes),
       Row::Integer(W::RO1OnTime, "RO1OnTime", General(&TKelvroGeneral::RO1OnTime), SKelvroCaptionRO1OnTime, kWord).Offering(kRelayOnTime),
       Row::List(W::RO2Output, "RO2Output", General(&TKelvroGeneral::RO2Output), SKelvroCaptionRO2Output, kRelayModes),
       Row::Integer(W::RO2OnTime, "RO2OnTime", General(&TKelvroGeneral::RO2OnTime), SKelvroCaptionRO2OnTime, kWord).Offering(kRelayOnTime),
       Row::Integer(W::BacklightTime, "BacklightTime", General(&TKelvroGeneral::BacklightTime), SKelvroCaptionBacklight, kWord)
           .Offering({0, 120})}};
  return table;
}

// The interval is a block of one word, so its row counts from 0 and uses no KelvroGeneralWord
// offset, although its text lives in the same TKelvroGeneral struct as the general settings.
const TSettingsTable<F> &KelvroDemandWindowSettings() {
  static const TSettingsTable<F> table{
      1, {Row::Integer(0, "DemandWndInterval", General(&TKelvroGeneral::DemandWndInterval), SKelvroCaptionDemandWindow, kWord)
              .Offering({1, 30})}};
  return table;
}

// Three held rows come first, then six rows for each of the nine rules, 3 + 9 * 6 = 57 in all. The
// rules share the enable, DO1 and DO2 words, one bit each, while item, operator and setpoint have
// a word per rule. No rule row describes the upper bits of the shared words, so without the held
// rows a write would have nothing to put back there.
const TSettingsTable<F> &KelvroAlarmRuleSettings() {
  namespace W = KelvroAlarmWord;
  static const TSettingsTable<F> table{
      W::Count,
      // The mask words as read, before the rules' bits in them.
      JoinRows<F>({{Row::HeldBits(W::EnableBits, SectionField(&F::Alarm, &TKelvroAlarm::EnableWord)),
                    Row::HeldBits(W::DO1Bits, SectionField(&F::Alarm, &TKelvroAlarm::DO1Word)),
                    Row::HeldBits(W::DO2Bits, SectionField(&F::Alarm, &TKelvroAlarm::DO2Word))},
                   RecordRows<F>(kKelvroAlarmRules, [](int n) -> std::vector<Row> {
        // Rules count from 0 in the array and from 1 in keys and captions: n = 2 gives
        // "AlarmRule3Items" and "Alarm Channel 3".
        const QString number = QString::number(n + 1);
        // The rule's parameter keys: "AlarmRule1Enabled", "AlarmRule1Items", ...
        const auto key = [&number](const char *Field) { return QStringLiteral("AlarmRule") + number + QLatin1String(Field); };
        // The rows keep this accessor and call it after the generator has returned, so n is
        // copied. The key helper may hold number by reference because it is used only while the
        // rows are being built.
        const auto rule = [n](F &w) -> TKelvroAlarmRule & { return w.Alarm.Rules[size_t(n)]; };
        // Bits(n) ties a flag to the rule's own bit of the shared word: rule 3, with n = 2, owns
        // 0x0004. The setpoint row is also given the rule's item, because the item decides how the
        // text is scaled into a word. KeepingReadWord hands it the word as read, so that an
        // untouched setpoint goes back unchanged.
        return {Row::Flag(W::EnableBits, key("Enabled"), [rule](F &w) -> bool & { return rule(w).Enabled; },
                        SKelvroCaptionAlarmItem.arg(number))
                    .Bits(n),
                Row::List(W::Item(n), key("Items"), [n](F &w) -> int & { return w.Alarm.Rules[size_t(n)].Items; },
                        SKelvroCaptionAlarmItem.arg(number), KelvroAlarmItemListTexts()),
                Row::List(W::Operator(n), key("Operator"),
                        [n](F &w) -> int & { return w.Alarm.Rules[size_t(n)].Operator; },
                        SKelvroCaptionAlarmOperator.arg(number), {QStringLiteral("<"), QStringLiteral(">")}),
                F::AlarmSetpointRow<F>(
                    W::Setpoint(n), key("TargetValue"),
                    [n](F &w) -> QString & { return w.Alarm.Rules[size_t(n)].TargetValue; },
                    SKelvroCaptionAlarmItem.arg(number), [n](const F &w) { return w.Alarm.Rules[size_t(n)].Items; })
                    .KeepingReadWord([rule](F &w) -> std::optional<uint16_t> & { return rule(w).TargetValueRead; }),
                Row::Flag(W::DO1Bits, key("ToDO1"), [rule](F &w) -> bool & { return rule(w).ToDO1; },
                        SKelvroCaptionAlarmItem.arg(number))
                    .Bits(n),
                Row::Flag(W::DO2Bits, key("ToDO2"), [rule](F &w) -> bool & { return rule(w).ToDO2; },
                        SKelvroCaptionAlarmItem.arg(number))
                    .Bits(n)};
      })})};
  return table;
}
