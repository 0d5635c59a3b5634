#include "families/small/kelvrol/KelvroLScaling.h"

#include "families/common/DigitalOutputAlarmItems.h"
#include "families/small/kelvrol/cstKelvroL.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "framework/ValueText.h"
#include "framework/cstFramework.h"
#include "platform/SysUtils.h"

#include <cmath>
#include <limits>

namespace {

using K = TQuantityKind;

// A text that is no number is refused first; then a ratio of 0, which comes
// only from a meter set up with a PT1 or CT1 of 0: no register value gives
// back a setpoint then.
void CheckSetpointText(const TAlarmItem<K> &Item, const QString &Text, const TKelvroLRatios &Ratios) {
  TextToFloat(Text);
  const TQuantityRule &rule = QuantityRule(Item.Kind);
  const QString item = QString::fromLatin1(Item.Text);
  if (rule.UsesPt() && Ratios.PtRatio == 0) throw EConvertError(SZeroPtRatio.arg(item));
  if (rule.UsesCt() && Ratios.CtRatio == 0) throw EConvertError(SZeroCtRatio.arg(item));
}

// The text over the kind's ratios times its divisor. A value far out of
// range never reaches the integer conversion: the table refuses anything
// past 65535 naming the item.
qint64 ParseSetpoint(K Kind, const QString &Text, const TKelvroLRatios &Ratios) {
  const TQuantityRule &rule = QuantityRule(Kind);
  double raw = TextToFloat(Text);
  if (rule.UsesPt()) raw /= Ratios.PtRatio;
  if (rule.UsesCt()) raw /= Ratios.CtRatio;
  raw *= rule.Divisor;
  return std::isfinite(raw) && std::fabs(raw) < 1e15 ? RoundHalfEven(raw) : std::numeric_limits<qint64>::max();
}

} // namespace

const TAlarmItemTable<TQuantityKind, TKelvroLRatios> &KelvroLAlarmItems() {
  static const TAlarmItemTable<K, TKelvroLRatios> table(DigitalOutputAlarm::kItems, [] {
    TAlarmKindRules<K, TKelvroLRatios> rules = QuantityAlarmRules();
    rules.Parse = ParseSetpoint;
    rules.OwnReadingText = nullptr;
    return rules;
  }());
  return table;
}

QStringList KelvroLAlarmItemTexts() { return KelvroLAlarmItems().Texts(); }

QString AlarmItemToText(int Item, uint16_t Raw, const TKelvroLRatios &Ratios) {
  return KelvroLAlarmItems().AlarmItemToText(Item, Raw, Ratios);
}

uint16_t ParseAlarmItem(int Item, const QString &Text, const TKelvroLRatios &Ratios) {
  if (const auto *item = KelvroLAlarmItems().At(Item)) CheckSetpointText(*item, Text, Ratios);
  return KelvroLAlarmItems().ParseAlarmItem(Item, Text, Ratios);
}
