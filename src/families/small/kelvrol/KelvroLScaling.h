#pragma once
// The -L family's (Kelvro-PJ, Kelvro-PY) 35 alarm items of its digital
// outputs with the conversions between a setpoint register and its text,
// pure functions of the raw value and the window's PT and CT ratios. Its
// value texts are the shared quantity table's (families/common/QuantityKind.h).
#include "families/common/QuantityKind.h"
#include "framework/AlarmItemTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// PT1 / PT2 and CT1 / CT2.
using TKelvroLRatios = TMeterRatios;

// ---- Alarm items of the digital outputs ----------------------------------
// Each item's text is the combo-box item, with the unit its setpoint is given in.
inline constexpr int kKelvroLAlarmItemCount = 35;
const TAlarmItemTable<TQuantityKind, TKelvroLRatios> &KelvroLAlarmItems();
QStringList KelvroLAlarmItemTexts();

// The text of setpoint register Raw of alarm item Item, without a unit; "" for
// an item outside 0 to 34.
QString AlarmItemToText(int Item, uint16_t Raw, const TKelvroLRatios &Ratios);
// The setpoint register of Text for alarm item Item; 0 for an item outside
// 0 to 34. EConvertError for a text that is not a number or a zero ratio
// the value would be divided by; ERangeError for a value that does not fit
// the register (-32768 to 32767 for the signed kinds, 0 to 65535 otherwise).
uint16_t ParseAlarmItem(int Item, const QString &Text, const TKelvroLRatios &Ratios);
