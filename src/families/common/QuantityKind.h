#pragma once
// The kinds of quantity the meter families show, one table for all of them,
// and its formatter. A row says how a register value becomes the quantity
// (which transformer ratios multiply it, what divides it, whether the word
// is two's complement), how many decimals its text has and its unit. Every
// family's pages, logs and alarm setpoints take their texts from here, so a
// page, a log and a setpoint of one kind never differ in scaling or digits;
// a logged value is the text a page shows, read back as a number.
//   QuantityText(TQuantityKind::Voltage, Raw, window.Ratios());        // "230.0 V"
//   QuantityText(TQuantityKind::ActivePower, Raw, Ratios, TQuantityUnit::Switched); // "1.25 MW"
//   FloatQuantityText(TQuantityKind::Current, Amperes);                 // a reading held as a float
#include "families/common/MeterConversions.h"
#include "framework/AlarmItemTable.h"

#include <QString>

#include <QtGlobal>

#include <cstdint>

enum class TQuantityKind {
  Voltage,         // V
  Current,         // A
  ActivePower,     // kW
  ReactivePower,   // kvar
  ApparentPower,   // kVA
  PowerFactor,     // no unit
  Frequency,       // Hz
  Unbalance,       // %
  LoadType,        // a character; its setpoint is the code
  ActiveEnergy,    // kWh
  ReactiveEnergy,  // kvarh
  ApparentEnergy,  // kVAh
  HarmonicPercent, // %
  CrestFactor,     // no unit
  KFactor,         // no unit
  Angle,           // degrees
  AnalogInput,     // the register as it stands
};

// The transformer ratios that multiply a register value.
enum class TRatioUse { None, Pt, Ct, PtCt };

// How a value becomes its number text (framework/ValueText.h).
enum class TNumberRule {
  Voltage,   // one decimal below 1000, none from there
  Magnitude, // decimals by magnitude
  Fixed,     // Decimals decimals
  Percent,   // Decimals decimals, exactly 100 as "100"
  Character, // the character of the low byte
  // Readings held as IEEE singles.
  FloatVoltage,
  FloatCurrent,
  FloatPower,
};

struct TQuantityRule {
  TQuantityKind Kind;
  TRatioUse Ratios;
  double Divisor; // the quantity is the register value × ratios / Divisor
  bool Signed;    // a 16-bit register holds a two's-complement number
  TNumberRule Rule;
  TNumberRule FloatRule; // of a reading held as a float
  int Decimals;          // of the Fixed and Percent rules
  const char *Unit;      // after the number, with its blank (" V"); "" for none
  const char *LargeUnit; // the unit of a thousand (" kV"); nullptr where no family switches

  constexpr bool UsesPt() const { return Ratios == TRatioUse::Pt || Ratios == TRatioUse::PtCt; }
  constexpr bool UsesCt() const { return Ratios == TRatioUse::Ct || Ratios == TRatioUse::PtCt; }
};

const TQuantityRule &QuantityRule(TQuantityKind Kind);
inline bool QuantityIsSigned(TQuantityKind Kind) { return QuantityRule(Kind).Signed; }

// The quantity of register value Raw (a dword for the energies): the low
// word read signed for the signed kinds.
double QuantityValue(TQuantityKind Kind, uint32_t Raw, const TMeterRatios &Ratios);

// What follows the number of a register's text.
enum class TQuantityUnit {
  None,     // nothing: the text a setting edits
  Unit,     // the kind's unit
  Switched, // the unit of a thousand from 1000 of the smaller one (tested unrounded), else the unit
};
// The text of register value Raw as a page shows it. The degree sign of an
// angle follows a blank.
QString QuantityText(TQuantityKind Kind, uint32_t Raw, const TMeterRatios &Ratios,
                     TQuantityUnit Unit = TQuantityUnit::Unit);
// The value a log keeps for Raw: its text as a page shows it with Unit, read
// back as a number, so a log keeps exactly the precision shown. Not for the
// load type.
double QuantityLoggedValue(TQuantityKind Kind, uint32_t Raw, const TMeterRatios &Ratios,
                           TQuantityUnit Unit = TQuantityUnit::None);

// ---- Setpoints ---------------------------------------------------------------
// A 16-bit setpoint register as the setting edits it: the text without unit,
// a load type as its code.
QString QuantitySetpointText(TQuantityKind Kind, uint16_t Raw, const TMeterRatios &Ratios);
// The register value of a setpoint text: the value over the kind's ratios
// times its divisor, rounded halves to even; raises as the parsers of
// MeterConversions.h do (a text that is no number, a ratio of 0, a value no
// register holds). Not checked against the 16-bit register.
qint64 ParseQuantity(TQuantityKind Kind, const QString &Text, const TMeterRatios &Ratios);
// The quantity a setpoint register value stands for (to name a refused range).
double QuantitySetpointValue(TQuantityKind Kind, qint64 Raw, const TMeterRatios &Ratios);

// ---- Readings held as IEEE singles ----------------------------------------------
// Value, already in the kind's unit (kW for the powers, percent for an
// unbalance), by the kind's float rule, with its unit; the empty text for a
// value that is no finite number. Not for the load type, whose character
// rule each family gives.
QString FloatQuantityText(TQuantityKind Kind, double Value);
// How a family multiplies a float reading by its ratios: the two orders may
// differ in the last bit, so each family keeps its own.
enum class TRatioOrder {
  Product, // Value x (PT x CT): the VQ's
  InTurn,  // (Value x PT) x CT: the -X's
};
// A float reading of Kind in the meter's units (watts, var, VA; an
// unbalance as a fraction) as its text: times the kind's ratios in Order
// (none without Ratios), the powers in kilo, an unbalance in percent, by
// FloatQuantityText. Not for the load type.
QString FloatReadingText(TQuantityKind Kind, double Value, const TMeterRatios *Ratios, TRatioOrder Order);

// ---- Alarm items ---------------------------------------------------------------
// The rules of an alarm item table whose items are quantity kinds: setpoints
// by QuantitySetpointText and ParseQuantity, a load type's reading its
// character.
const TAlarmKindRules<TQuantityKind, TMeterRatios> &QuantityAlarmRules();
