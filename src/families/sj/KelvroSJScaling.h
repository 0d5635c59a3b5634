#pragma once
// How the SJ family (Kelvro-SJ, Kelvro-SG) turns register values into the
// texts the pages show and the logs keep (a logged value is the shown text
// parsed back), the 35 alarm channels of its digital outputs with their
// setpoint conversions and the alarm delay. Texts with a unit switch to kV,
// MW, Mvar and MVA from 1000 of the smaller unit, tested on the value before
// it is rounded;
// the setpoint texts (without unit) never switch. Pure functions of the raw
// value and the window's PT and CT ratios; the parsers of edited texts are
// the shared ones (families/common/MeterConversions.h).
#include "families/common/MeterConversions.h"
#include "framework/AlarmItemTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>

enum class TKelvroSJKind {
  Voltage,        // raw x PT / 10: " V", from 1000 V " kV"
  Current,        // raw x CT / 1000, " A"
  ActivePower,    // signed raw x PT x CT / 1000: " kW", from 1000 kW " MW"
  ReactivePower,  // signed, " kvar" or " Mvar"
  ApparentPower,  // unsigned, " kVA" or " MVA"
  PowerFactor,    // signed raw / 1000, no unit
  Frequency,      // raw / 100, " Hz"
  Unbalance,      // raw / 10, exactly 100 as "100", " %"
  LoadType,       // the character whose code is the raw value
  ActiveEnergy,   // dword / 10, " kWh"
  ReactiveEnergy, // dword / 10, " kvarh"
  ApparentEnergy, // dword / 10, " kVAh"
};

// The display text of Raw (a dword for the energies): with its unit, or
// (WithUnit false) the setpoint text a settings page edits.
QString KelvroSJValueText(TKelvroSJKind Kind, uint32_t Raw, const TMeterRatios &Ratios, bool WithUnit = true);
// The logged value of Raw: its display text read back as a number.
double KelvroSJLoggedValue(TKelvroSJKind Kind, uint32_t Raw, const TMeterRatios &Ratios);

// ---- Alarm channels of the digital outputs ------------------------------------------
const TAlarmItemTable<TKelvroSJKind, TMeterRatios> &KelvroSJAlarmItems();
QStringList KelvroSJAlarmItemTexts();
// The setpoint text of register Raw for channel Item; "" for an item outside 0 to 34.
QString KelvroSJAlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios);
// The setpoint register of Text for channel Item; 0 for an item outside 0
// to 34. EConvertError for a text that is no number or a ratio of 0 it
// would be divided by; ERangeError for a value the register cannot hold.
uint16_t KelvroSJParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios);

// The alarm delay register (300 ms steps) as milliseconds: 250 gives "75000".
QString KelvroSJFormatAlarmDelay(uint16_t Raw);
