#pragma once
// How the -X family (Kelvro-HU, -HV, -HW, -HZ) shows its register values:
// the readings pages' texts, the setpoint and limit texts of its settings,
// the texts the data log parses back, and the 247 alarm items with the
// conversions between a setpoint register and its text. Pure functions of
// the raw registers and the window's ratios.
//
// The digit rules are the shared ones (framework/ValueText.h); the plain
// setpoint texts and the parsers with a ratio are those of
// families/common/MeterConversions.h, which this family's meters scale
// alike. A pair is two registers at Index of Values, high word first; a
// float pair is an IEEE single. A float that is not a finite number shows
// as the empty text.
#include "families/common/AlarmDelay.h"
#include "families/common/MeterConversions.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace KelVroX {

// ---- Unit texts of a number ---------------------------------------------------
// The character whose code is Value rounded; the empty text for a value that
// is no printable character code (" " to "~").
QString LoadTypeCharText(double Value);

// ---- One register, with unit --------------------------------------------------
QString FormatVoltage(uint16_t Raw, const TMeterRatios &Ratios);       // × PT / 10, " V"
QString FormatCurrent(uint16_t Raw, const TMeterRatios &Ratios);       // × CT / 1000, " A"
QString FormatActivePower(uint16_t Raw, const TMeterRatios &Ratios);   // signed × PT × CT / 1000, " kW"
QString FormatReactivePower(uint16_t Raw, const TMeterRatios &Ratios); // signed, " kvar"
QString FormatApparentPower(uint16_t Raw, const TMeterRatios &Ratios); // unsigned, " kVA"
QString FormatPowerFactor(uint16_t Raw);     // signed / 1000, three decimals
QString FormatFrequency(uint16_t Raw);       // / 100, " Hz"
QString FormatUnbalance(uint16_t Raw);       // / 10, exactly 100 as "100", " %"
QString FormatLoadType(uint16_t Raw);        // the character of the code
QString FormatHarmonicPercent(uint16_t Raw); // / 100, exactly 100 as "100", " %"
QString FormatCrestFactor(uint16_t Raw);     // / 1000, three decimals
QString FormatKFactor(uint16_t Raw);         // / 10, one decimal

// ---- Register pairs, with unit ------------------------------------------------
QString FormatActiveEnergy(const QVector<uint16_t> &Values, int Index);   // unsigned / 10, " kWh"
QString FormatReactiveEnergy(const QVector<uint16_t> &Values, int Index); // " kvarh"
QString FormatApparentEnergy(const QVector<uint16_t> &Values, int Index); // " kVAh"
QString FormatFloatVoltageScaled(const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios);
QString FormatFloatCurrentScaled(const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios);
// Watts to kilowatts.
QString FormatFloatActivePowerScaled(const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios);
QString FormatFloatReactivePowerScaled(const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios);
QString FormatFloatApparentPowerScaled(const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios);
QString FormatFloatPowerFactor(const QVector<uint16_t> &Values, int Index);
QString FormatFloatFrequency(const QVector<uint16_t> &Values, int Index);
QString FormatFloatUnbalance(const QVector<uint16_t> &Values, int Index); // a fraction, × 100, " %"
QString FormatFloatLoadType(const QVector<uint16_t> &Values, int Index);

// ---- Setpoints without unit (beside FormatVoltagePlain to FormatUnbalancePlain)
QString FormatLoadTypePlain(uint16_t Raw);        // the decimal number
QString FormatHarmonicPercentPlain(uint16_t Raw); // / 100, exactly 100 as "100"

// ---- Parsers (beside ParseVoltage to ParseHarmonicPercent) ----------------------
qint64 ParseCrestFactor(const QString &Text); // × 1000
qint64 ParseKFactor(const QString &Text);     // × 10

// ---- Special texts ------------------------------------------------------------
// Tenths of a degree: "120.0 °".
QString FormatAngle(int Raw);
// A float pair of milliseconds. DayMode: the time of day "hh:mm:ss", a day
// or more as "24:00:00"; otherwise "3 Days 04:05:06". A negative or
// non-finite duration shows as the empty text.
QString FormatDuration(const QVector<uint16_t> &Values, int Index, bool DayMode);
// A signed pair / 10000000 with seven decimals and " %"; exactly 100 as "100 %".
QString FormatEligibilityRatio(const QVector<uint16_t> &Values, int Index);

// ---- The 247 alarm items --------------------------------------------------------
inline constexpr int kAlarmItemCount = 247;
// The item list of the alarm settings page: each name with its class's unit
// in brackets ("Watt A (kW)", "Load Type (Integer)", "Crest Factor V A").
QStringList AlarmItemTexts();
// The name of Item as the alarm log shows it ("Volts AN", "2nd Harmonic V A");
// "" for an item outside 0 to 246.
QString AlarmItemName(int Item);
// A reading of Item with its unit (the alarm log); "" for an item outside 0 to 246.
QString FormatItemValue(int Item, uint16_t Raw, const TMeterRatios &Ratios);
// A setpoint of Item without unit; "" for an item outside 0 to 246.
QString AlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios);
// The setpoint register of Text for Item; 0 for an item outside 0 to 246.
// EConvertError for a text that is no number (or a ratio of 0), ERangeError
// naming the item for a value its register cannot hold.
uint16_t ParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios);

// ---- Settings in primary units ---------------------------------------------
// A voltage eligibility limit's register from its text in primary volts
// (volts x 10 / PT); ERangeError naming Caption for a value the register
// cannot hold. Its text is FormatVoltagePlain's.
uint16_t EligibilityLimitWord(const QString &Caption, const QString &Text, const TMeterRatios &Ratios);

} // namespace KelVroX
