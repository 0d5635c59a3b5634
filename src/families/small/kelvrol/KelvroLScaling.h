#pragma once
// How the -L family (Kelvro-PJ, Kelvro-PY) turns register values into the
// texts the pages show and the logs keep (a logged value is the shown text
// parsed back), and the 35 alarm items of its digital outputs with the
// conversions between a setpoint register and its text. Pure functions of
// the raw value and the window's PT and CT ratios.
#include "families/common/MeterConversions.h"
#include "framework/AlarmItemTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The value kinds of the family's registers.
enum class TKelvroLKind {
  Voltage,        // raw x PT ratio / 10, " V"
  Current,        // raw x CT ratio / 1000, " A"
  ActivePower,    // signed raw x PT x CT / 1000, " kW"
  ReactivePower,  // signed raw x PT x CT / 1000, " kvar"
  ApparentPower,  // raw x PT x CT / 1000, " kVA"
  PowerFactor,    // signed raw / 1000
  Frequency,      // raw / 100, " Hz"
  Unbalance,      // raw / 10, " %"
  Thd,            // raw / 100, " %"
  ActiveEnergy,   // dword / 10, " kWh"
  ReactiveEnergy, // dword / 10, " kvarh"
  ApparentEnergy, // dword / 10, " kVAh"
  LoadType,       // the character whose code is the raw value
  HarmonicPercent = Thd,
};

// PT1 / PT2 and CT1 / CT2.
using TKelvroLRatios = TMeterRatios;

// The scaled value of Raw (a dword for the energies).
double KelvroLValue(TKelvroLKind Kind, uint32_t Raw, const TKelvroLRatios &Ratios);
// The display text of Raw: the value with the kind's decimals, then its unit when WithUnit.
QString KelvroLValueText(TKelvroLKind Kind, uint32_t Raw, const TKelvroLRatios &Ratios, bool WithUnit = true);
// The kind reads its register as a 16-bit two's-complement number.
bool KelvroLKindIsSigned(TKelvroLKind Kind);

// ---- Alarm items of the digital outputs ----------------------------------
// Each item's text is the combo-box item, with the unit its setpoint is given in.
inline constexpr int kKelvroLAlarmItemCount = 35;
const TAlarmItemTable<TKelvroLKind, TKelvroLRatios> &KelvroLAlarmItems();
QStringList KelvroLAlarmItemTexts();

// The text of setpoint register Raw of alarm item Item, without a unit; "" for
// an item outside 0 to 34.
QString AlarmItemToText(int Item, uint16_t Raw, const TKelvroLRatios &Ratios);
// The setpoint register of Text for alarm item Item; 0 for an item outside
// 0 to 34. EConvertError for a text that is not a number or a zero ratio
// the value would be divided by; ERangeError for a value that does not fit
// the register (-32768 to 32767 for the signed kinds, 0 to 65535 otherwise).
uint16_t ParseAlarmItem(int Item, const QString &Text, const TKelvroLRatios &Ratios);
