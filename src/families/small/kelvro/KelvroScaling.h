#pragma once
// The classic family's (Kelvro, Kelvro+) 35 alarm items with the
// conversions between a setpoint register and its text, pure functions of
// the raw value and the window's PT and CT ratios. Its value texts are the
// shared quantity table's (families/common/QuantityKind.h).
#include "families/common/QuantityKind.h"
#include "framework/AlarmItemTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// ---- Alarm items ------------------------------------------------------------
// The 35 items an alarm rule watches; the item number is the register value.
// Items outside 0 to 34 show as the empty text and parse to 0, an empty
// setpoint text parses to 0, and a setpoint that does not fit its register
// (-32768 to 32767 for powers and power factors, 0 to 65535 otherwise) is
// refused; a zero PT or CT ratio raises EConvertError.
using TKelvroAlarmItems = TAlarmItemTable<TQuantityKind, TMeterRatios>;
const TKelvroAlarmItems &KelvroAlarmItems();
// An item's setpoint text without unit, and the register value of a setpoint text.
QString KelvroAlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios);
uint16_t KelvroParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios);
inline constexpr int kKelvroAlarmItemCount = 35;
// The item lists' texts: each name with its unit in brackets ("Volts AN
// (V)"), the power factors without.
QStringList KelvroAlarmItemListTexts();
