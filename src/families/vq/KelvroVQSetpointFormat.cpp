/*
 * Converts the sixteen alarm setpoint texts to register words, one rule at a time. Each rule first
 * tries the word in the held block, then parses its text; a failure surfaces under the rule's
 * caption and parameter key. Only setpoint words are stored, so the caller fills the rest of the
 * block.
 */
#include "families/vq/KelvroVQSetpointFormat.h"

#include "families/vq/KelvroVQRegisters.h"
#include "families/vq/cstKelvroVQ.h"

#include "framework/SettingValues.h"
#include "framework/SettingsTable.h"
#include "framework/cstFramework.h"
#include "platform/SysUtils.h"

namespace KelvroVQ {

namespace {

// The parameter key of rule Rule's setpoint (KelvroVQParameters.cpp).
QString AlarmSetpointKey(int Rule) { return QStringLiteral("AlarmRule%1TargetValue").arg(Rule + 1); }

// The setpoint word of rule Rule (0-based) from its text.
uint16_t AlarmSetpointWord(int Rule, const TKelvroVQAlarmRule &Values, const TKelvroVQContext &Context,
                           const QVector<uint16_t> &Held) {
  namespace AW = KelvroVQAlarmWord;
  // The size check keeps an unread, empty block from being indexed. For Rule 2 the item is word 18
  // and the setpoint word 20.
  if (Held.size() == AW::Count && Held[AW::Rule(Rule)] == Values.Items) {
    const uint16_t word = Held[AW::Rule(Rule) + 2];
    if (AlarmItemToText(Values.Items, word, Context) == Values.TargetValue) return word;
  }
  const QString caption = SKelvroVQCaptionAlarmSetpoint.arg(Rule + 1);
  try {
    return NamedConversion(caption, [&] { return ParseAlarmItem(Values.Items, Values.TargetValue, Context); });
  } catch (const ERangeError &e) {
    // Raised again as the same type, now with the caption in its text.
    throw ERangeError(SSettingNotConverted.arg(caption, e.Message()));
  }
}

} // namespace

void PutAlarmSetpoints(const TKelvroVQAlarm &Alarm, const TKelvroVQContext &Context, const QVector<uint16_t> &Held,
                       QVector<uint16_t> *Words, TSettingRefusals *Refusals) {
  // A rule whose refusal is noted yields no word: its place in Words stays untouched and the loop
  // goes on.
  for (int r = 0; r < kKelvroVQAlarmRules; ++r)
    if (const std::optional<uint16_t> word = KeyedConversion(
            Refusals, AlarmSetpointKey(r), [&] { return AlarmSetpointWord(r, Alarm.Rules[size_t(r)], Context, Held); });
        word && Words)
      (*Words)[KelvroVQAlarmWord::Rule(r) + 2] = *word;
}

} // namespace KelvroVQ
