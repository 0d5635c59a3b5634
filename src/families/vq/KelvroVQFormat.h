#pragma once
// How the VQ family (Kelvro VQ, VQD, VQT, VQF) shows its register values:
// the texts of the readings pages, the on-board data-log grid and the logs
// (a logged value is the shown text parsed back), the setpoint texts of the
// alarm rules, and the 51 alarm items with the conversions between a
// setpoint register and its text. Pure functions of the raw registers and a
// small read-only context of the device window.
//
// A 32-bit value is two registers, high word first, unsigned; a float is an
// IEEE single held the same way. Decimals are chosen on the unrounded value
// and the text rounds halves to the even neighbour. A float that is not a
// finite number shows as the empty text, with or without ratios.
#include "families/common/QuantityKind.h"
#include "families/common/AlarmDelay.h"
#include "families/common/MeterConversions.h"
#include "framework/AlarmItemTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// What the routines read of the device window.
struct TKelvroVQContext {
  TMeterRatios Ratios;
  // Characters 9 to 12 of the identity (e.g. "1.40"), compared as text.
  QString FirmwareVersion;
  // Word 25 of the General block: 1 shows energies in thousandths.
  int MeterEnergyReadingType = 0;
};

namespace KelvroVQ {

// The firmware is Version or later (compared as text, like "1.40" with "2.10").
bool FirmwareAtLeast(const TKelvroVQContext &Context, const QString &Version);

// ---- 16-bit and 32-bit integer registers, with unit -------------------------
QString FormatVoltage(uint16_t Raw, const TKelvroVQContext &Context);       // × PT / 10, " V"
QString FormatCurrent(uint16_t Raw, const TKelvroVQContext &Context);       // × CT / 1000, " A"
QString FormatActivePower(uint16_t Raw, const TKelvroVQContext &Context);   // signed × PT × CT / 1000, " kW"
QString FormatReactivePower(uint16_t Raw, const TKelvroVQContext &Context); // as active power, " kvar"
QString FormatApparentPower(uint16_t Raw, const TKelvroVQContext &Context); // unsigned, " kVA"
QString FormatPowerFactor(uint16_t Raw);     // signed / 1000, three decimals
QString FormatFrequency(uint16_t Raw);       // / 100, " Hz"
QString FormatUnbalance(uint16_t Raw);       // / 10, exactly 100 as "100", " %"
QString FormatLoadType(uint16_t Raw);        // the character of the low byte
QString FormatHarmonicPercent(uint16_t Raw); // / 100, exactly 100 as "100", " %"
QString FormatCrestFactor(uint16_t Raw);     // / 1000, three decimals
QString FormatKFactor(uint16_t Raw);         // / 10, one decimal
QString FormatAngle(int Raw);                // signed / 10, one decimal, a blank and the degree sign
QString FormatActiveEnergy(uint16_t High, uint16_t Low);       // / 10, " kWh"
QString FormatReactiveEnergy(uint16_t High, uint16_t Low);     // / 10, " kvarh"
QString FormatApparentEnergy(uint16_t High, uint16_t Low);     // / 10, " kVAh"
QString FormatActiveEnergyFine(uint16_t High, uint16_t Low);   // / 1000, " kWh"
QString FormatReactiveEnergyFine(uint16_t High, uint16_t Low); // / 1000, " kvarh"
QString FormatApparentEnergyFine(uint16_t High, uint16_t Low); // / 1000, " kVAh"
QString FormatCounter(uint16_t High, uint16_t Low);            // unsigned decimal, no unit

// The energy routines the meter's energy reading type selects: the Fine ones for type 1.
enum class TEnergyKind { Active, Reactive, Apparent };
QString FormatMeterEnergy(TEnergyKind Kind, uint16_t High, uint16_t Low, const TKelvroVQContext &Context);

// ---- IEEE single registers ----------------------------------------------------
// The single of two registers, high word first.
float WordsToFloat(uint16_t High, uint16_t Low);
// Secondary readings scaled by the ratios (powers in watts to kW).
QString FormatFloatVoltageScaled(uint16_t High, uint16_t Low, const TKelvroVQContext &Context);
QString FormatFloatCurrentScaled(uint16_t High, uint16_t Low, const TKelvroVQContext &Context);
QString FormatFloatActivePowerScaled(uint16_t High, uint16_t Low, const TKelvroVQContext &Context);
QString FormatFloatReactivePowerScaled(uint16_t High, uint16_t Low, const TKelvroVQContext &Context);
QString FormatFloatApparentPowerScaled(uint16_t High, uint16_t Low, const TKelvroVQContext &Context);
// Primary readings and floats that need no ratio.
QString FormatFloatVoltage(uint16_t High, uint16_t Low);
QString FormatFloatCurrent(uint16_t High, uint16_t Low);
QString FormatFloatActivePower(uint16_t High, uint16_t Low); // watts to kW
QString FormatFloatReactivePower(uint16_t High, uint16_t Low);
QString FormatFloatApparentPower(uint16_t High, uint16_t Low);
QString FormatFloatPowerFactor(uint16_t High, uint16_t Low);
QString FormatFloatFrequency(uint16_t High, uint16_t Low);
QString FormatFloatUnbalance(uint16_t High, uint16_t Low); // a fraction, × 100 " %"
// The character whose code is the value rounded; the empty text when the
// value is no character code.
QString FormatFloatLoadType(uint16_t High, uint16_t Low);
// The float of a real-time quantity as the pages show it and the logs keep
// it: scaled by Context's ratios (the voltages, currents and powers), or as
// read without Context (primary readings).
QString FormatFloatQuantity(TQuantityKind Kind, uint16_t High, uint16_t Low, const TKelvroVQContext *Context);
// Three decimals and " mA" for a current output, " V" otherwise.
QString FormatFloatAnalogValue(uint16_t High, uint16_t Low, bool CurrentOutput);

// ---- Setpoints of the alarm rules, without unit ------------------------------
// (FormatVoltagePlain to FormatUnbalancePlain are the shared ones, over Context.Ratios.)
QString FormatLoadTypePlain(uint16_t Raw);        // the decimal number
QString FormatHarmonicPercentPlain(uint16_t Raw); // / 100, exactly 100 as "100"
// The alarm delay: FormatAlarmDelay and ParseAlarmDelay of families/common/AlarmDelay.h.

// ---- The 51 alarm items -------------------------------------------------------
inline constexpr int kAlarmItemCount = 51;
// The 51 item names, in item order.
QStringList AlarmItemTexts();
// The channel list of the alarm settings page: the names with their units
// ("Volts AN (V)", "Load Type (Integer)"); the demand currents 48 to 50
// only from firmware "1.40".
QStringList AlarmItemListTexts(const TKelvroVQContext &Context);
// A reading of Item with its unit (the alarm log); "" for an item outside
// 0 to 50, and for the demand currents 48 to 50 before firmware "1.40".
QString FormatItemValue(int Item, uint16_t Raw, const TKelvroVQContext &Context);
// The name of Item (the alarm log's channel); "" as above.
QString AlarmItemName(int Item, const TKelvroVQContext &Context);
// The setpoint text of Item without unit (the alarm rules); "" as above.
QString AlarmItemToText(int Item, uint16_t Raw, const TKelvroVQContext &Context);
// The setpoint register of Text for Item; 0 for an item outside 0 to 50 and
// for 48 to 50 before firmware "1.40". EConvertError for a text that is not a
// number or a ratio of 0; ERangeError for a value outside the register.
uint16_t ParseAlarmItem(int Item, const QString &Text, const TKelvroVQContext &Context);

} // namespace KelvroVQ
