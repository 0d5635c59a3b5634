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

// ---- Integer registers ----------------------------------------------------------
// The texts are the shared quantity table's (families/common/QuantityKind.h);
// what the table lacks is here.
// Raw (a dword for the energies) as the table shows Kind at the window's
// ratios, with its unit.
QString FormatQuantity(TQuantityKind Kind, uint32_t Raw, const TKelvroVQContext &Context);
// An energy counter (two words) as the meter's energy reading type shows it:
// thousandths with three decimals for type 1, else the table's tenths.
QString FormatMeterEnergy(TQuantityKind Kind, uint16_t High, uint16_t Low, const TKelvroVQContext &Context);
QString FormatCounter(uint16_t High, uint16_t Low); // unsigned decimal, no unit

// ---- IEEE single registers ----------------------------------------------------
// The single of two registers, high word first.
float WordsToFloat(uint16_t High, uint16_t Low);
// The float of a real-time quantity as the pages show it and the logs keep
// it, by the table's float rule: the voltages, currents and powers scaled by
// Context's ratios, or as read without Context (primary readings); powers
// arrive in watts, var and VA, an unbalance as a fraction.
QString FormatFloatQuantity(TQuantityKind Kind, uint16_t High, uint16_t Low, const TKelvroVQContext *Context);
// The character whose code is the value rounded; the empty text when the
// value is no character code.
QString FormatFloatLoadType(uint16_t High, uint16_t Low);
// Three decimals and " mA" for a current output, " V" otherwise.
QString FormatFloatAnalogValue(uint16_t High, uint16_t Low, bool CurrentOutput);

// ---- Setpoints of the alarm rules -----------------------------------------------
// QuantitySetpointText and ParseQuantity of the table; the alarm delay is
// its rule row's (tens of milliseconds, KelvroVQSettings.cpp).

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
