#pragma once
// How the classic family (Kelvro, Kelvro+) turns register values into the
// texts the pages show and the logs keep (a logged value is the shown text
// parsed back), and its 35 alarm items with the conversions between a
// setpoint register and its text. Pure functions of the raw value and the
// window's PT and CT ratios.
#include "families/common/MeterConversions.h"
#include "framework/AlarmItemTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The value kinds of the family's registers.
enum class TKelvroKind {
  Voltage,         // raw x PT ratio / 10, " V"
  Current,         // raw x CT ratio / 1000, " A"
  ActivePower,     // signed raw x PT x CT / 1000, " kW"
  ReactivePower,   // signed raw x PT x CT / 1000, " kvar"
  ApparentPower,   // raw x PT x CT / 1000, " kVA"
  PowerFactor,     // signed raw / 1000, no unit
  Frequency,       // raw / 100, " Hz"
  Unbalance,       // raw / 10, exactly 100 as "100", " %"
  LoadType,        // the character whose code is the raw value (low byte)
  ActiveEnergy,    // dword / 10, " kWh"
  ReactiveEnergy,  // dword / 10, " kvarh"
  HarmonicPercent, // raw / 100, exactly 100 as "100", " %"
  CrestFactor,     // raw / 1000, no unit
  KFactor,         // raw / 10, no unit
  Angle,           // signed raw / 10, " " and the degree sign
};

// The display text of Raw (a dword for the energies, a word otherwise): the
// value with the kind's decimals, then its unit when WithUnit.
QString KelvroValueText(TKelvroKind Kind, uint32_t Raw, const TMeterRatios &Ratios, bool WithUnit = true);
// The value a log keeps for Raw: its display text parsed back, so a log
// keeps exactly the precision shown. Not for the load type.
double KelvroLoggedValue(TKelvroKind Kind, uint32_t Raw, const TMeterRatios &Ratios);
// A harmonic ratio as logged: the raw value / 100.
double KelvroHarmonicRatio(uint16_t Raw);

// ---- Alarm items ------------------------------------------------------------
// The 35 items an alarm rule watches; the item number is the register value.
// Items outside 0 to 34 show as the empty text and parse to 0, an empty
// setpoint text parses to 0, and a setpoint that does not fit its register
// (-32768 to 32767 for powers and power factors, 0 to 65535 otherwise) is
// refused; a zero PT or CT ratio raises EConvertError.
using TKelvroAlarmItems = TAlarmItemTable<TKelvroKind, TMeterRatios>;
const TKelvroAlarmItems &KelvroAlarmItems();
// An item's setpoint text without unit, and the register value of a setpoint text.
QString KelvroAlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios);
uint16_t KelvroParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios);
inline constexpr int kKelvroAlarmItemCount = 35;
// The item lists' texts: each name with its unit in brackets ("Volts AN
// (V)"), the power factors without.
QStringList KelvroAlarmItemListTexts();
