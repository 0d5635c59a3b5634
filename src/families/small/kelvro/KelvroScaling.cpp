/*
 * Builds the table of alarm items and turns setpoint registers into text and back. An item's
 * position in the compile-time array is the number a rule stores, so the array's order is fixed by
 * the register. One table, made on the first call of KelvroAlarmItems, serves both conversion
 * functions, while the list texts are read from the array itself.
 */
#include "families/small/kelvro/KelvroScaling.h"

#include "families/common/ThreePhaseAlarmItems.h"

#include "framework/RegisterWords.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <array>

namespace {

using K = TQuantityKind;

// A rule never filled in has an empty setpoint: it is written as 0.
qint64 ParseSetpoint(K Kind, const QString &Text, const TMeterRatios &Ratios) {
  return Text.trimmed().isEmpty() ? 0 : ParseQuantity(Kind, Text, Ratios);
}

// The shared three-phase items, then the three demands.
constexpr auto kAlarmItems = ThreePhaseAlarmItems(std::array<TAlarmItem<K>, 3>{{
    {"Watt Demand", " kW", K::ActivePower},
    {"VAR Demand", " kvar", K::ReactivePower},
    {"VA Demand", " kVA", K::ApparentPower},
}});
static_assert(kAlarmItems.size() == kKelvroAlarmItemCount);

} // namespace

QStringList KelvroAlarmItemListTexts() {
  QStringList texts;
  for (const TAlarmItem<K> &item : kAlarmItems) {
    // Units carry a leading space for use behind a value; it is cut off here, so " kW" gives "Watt
    // Demand (kW)".
    const QString unit = QString::fromUtf8(item.Unit).trimmed();
    texts << QString::fromUtf8(item.Text) + (unit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(unit));
  }
  return texts;
}

const TKelvroAlarmItems &KelvroAlarmItems() {
  // Only the parser differs from the shared quantity rules: ParseSetpoint turns a blank text into
  // 0 before ParseQuantity would see it.
  static const TKelvroAlarmItems items(kAlarmItems, [] {
    TKelvroAlarmItems::Rules rules = QuantityAlarmRules();
    rules.Parse = ParseSetpoint;
    return rules;
  }());
  return items;
}

QString KelvroAlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios) {
  return KelvroAlarmItems().AlarmItemToText(Item, Raw, Ratios);
}

uint16_t KelvroParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios) {
  return KelvroAlarmItems().ParseAlarmItem(Item, Text, Ratios);
}
