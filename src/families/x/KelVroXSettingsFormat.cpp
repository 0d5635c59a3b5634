/*
 * Keeps the registers as read beside the settings whose text or list item cannot always reproduce
 * them. The Hold functions store those words when a block is read; the Word functions later return
 * the stored word if the setting still shows the same, and otherwise convert the new text. The
 * last two functions derive the wiring, ratios and rated current that the scaling needs.
 */
#include "families/x/KelVroXSettingsFormat.h"

#include "families/common/MeterWiring.h"
#include "families/x/KelVroXScaling.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"

#include <bit>
#include <optional>

void HoldAlarmSetpoints(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record) {
  // Stops at the first rule whose setpoint lies beyond Values, so a short read leaves the
  // remaining rules' held words as they were.
  for (int n = 0; n < int(Record.AlarmRules.size()) && kKelVroXAlarmRuleWords * n + 2 < Values.size(); ++n) {
    TKelVroXAlarmRule &rule = Record.AlarmRules[size_t(n)];
    rule.HeldItems = Values.at(kKelVroXAlarmRuleWords * n);
    rule.HeldTarget = Values.at(kKelVroXAlarmRuleWords * n + 2);
  }
}

uint16_t AlarmSetpointWord(const TKelVroXSettingsRecord &Record, int Rule, const QString &Text,
                           const TMeterRatios &Ratios) {
  const TKelVroXAlarmRule &held = Record.AlarmRules[size_t(Rule)];
  // A negative HeldItems means no rule was read. The item must match too, since the same text can
  // mean another register under another item.
  if (held.HeldItems >= 0 && held.HeldItems == held.Items &&
      KelVroX::AlarmItemToText(held.Items, held.HeldTarget, Ratios) == Text)
    return held.HeldTarget;
  return KelVroX::ParseAlarmItem(held.Items, Text, Ratios);
}

QString AlarmSetpointText(const TKelVroXSettingsRecord &Record, int Rule, uint16_t Raw, const TMeterRatios &Ratios) {
  return KelVroX::AlarmItemToText(Record.AlarmRules[size_t(Rule)].Items, Raw, Ratios);
}

namespace {
// True for 0 and for words such as 3 or 6; 16 has a single bit and is left to the table's row.
bool NamesNoMethod(uint16_t Word) { return !std::has_single_bit(Word); }
} // namespace

void HoldDemandMethod(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record) {
  if (Values.size() <= kKelVroXDemandMethodWord) return;
  Record.HeldDemandMethodWord = Values.at(kKelVroXDemandMethodWord);
  // Has to follow the decoding of the method's row, which would otherwise overwrite the -1.
  if (NamesNoMethod(Values.at(kKelVroXDemandMethodWord))) Record.DemandCalculationMethod = -1;
}

std::optional<uint16_t> UnnamedDemandMethodWord(const TKelVroXSettingsRecord &Record) {
  const std::optional<uint16_t> &held = Record.HeldDemandMethodWord;
  if (Record.DemandCalculationMethod != -1 || !held) return std::nullopt;
  return held;
}

void HoldEligibilityLimits(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record) {
  // mid gives fewer words for a short block, which is why the held size is checked before use.
  Record.HeldEligibilityLimits = Values.mid(0, kKelVroXEligibilityLimits);
}

uint16_t EligibilityLimitWord(const TKelVroXSettingsRecord &Record, int Limit, const QString &Caption,
                              const QString &Text, const TMeterRatios &Ratios) {
  const QVector<uint16_t> &held = Record.HeldEligibilityLimits;
  if (Limit < held.size() && QuantitySetpointText(TQuantityKind::Voltage, held[Limit], Ratios) == Text)
    return held[Limit];
  return KelVroX::EligibilityLimitWord(Caption, Text, Ratios);
}

void DeriveGeneralValues(const QVector<uint16_t> &Values, TKelVroXSettingsRecord &Record) {
  Record.LineLineWiring = Values.at(3) == 2;
  Record.PtSecondary = Values.at(kKelVroXRatioWords.PT2) / kKelVroXRatioWords.PtUnits;
  // RatedCurrent must be set by now, as the CT ratio is worked out from it.
  const TMeterRatios ratios = RatiosOf(Values, kKelVroXRatioWords, Record.RatedCurrent, Record.Ratios());
  Record.PtRatio = ratios.PtRatio;
  Record.CtRatio = ratios.CtRatio;
}

double RatedCurrentOf(const QString &Identity) {
  static const QStringList kModels{"BA", "BB", "BC", "BD"};
  // The size test guards the fourth character: "BA-2" gives 1 A, "BA-5" and "BA" give 5 A.
  if (Identity.size() >= 4 && kModels.contains(Identity.left(2)) && (Identity[3] == u'2' || Identity[3] == u'4'))
    return 1.0;
  return 5.0;
}
