#pragma once
// How the -X family (Kelvro-HU, -HV, -HW, -HZ) shows its register values
// beside the shared quantity table (families/common/QuantityKind.h), whose
// QuantityText shows its registers and register pairs: its float readings
// scaled by the window's ratios, its load type, durations and eligibility
// ratio, and the 247 alarm items with the conversions between a setpoint
// register and its text. Pure functions of the raw registers and the
// window's ratios.
//
// A pair is two registers at Index of Values, high word first; a float pair
// is an IEEE single. A float that is not a finite number shows as the empty
// text.
#include "families/common/QuantityKind.h"
#include "framework/RegisterWords.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace KelVroX {

// The character whose code is Value rounded; the empty text for a value that
// is no printable character code (" " to "~").
QString LoadTypeCharText(double Value);

// The float pair at Index as a reading of Kind with its unit: the meter's
// volts times PT, amperes times CT, watts times PT and CT in kilowatts (kvar,
// kVA), an unbalance's fraction in percent, the load type as its printable
// character (LoadTypeCharText), the others as they stand.
QString FloatReadingText(TQuantityKind Kind, const QVector<uint16_t> &Values, int Index, const TMeterRatios &Ratios);

// The texts of a logging run (framework/LogRuns.h) of Kind at Word: a word,
// a register pair (the energies) or a float pair.
template <TQuantityKind Kind> QString WordRunText(const QVector<uint16_t> &Values, int Word, const TMeterRatios &Ratios) {
  return QuantityText(Kind, Values.at(Word), Ratios);
}
template <TQuantityKind Kind> QString PairRunText(const QVector<uint16_t> &Values, int Word, const TMeterRatios &Ratios) {
  return QuantityText(Kind, DWordAt(Values, Word), Ratios);
}
template <TQuantityKind Kind> QString FloatRunText(const QVector<uint16_t> &Values, int Word, const TMeterRatios &Ratios) {
  return FloatReadingText(Kind, Values, Word, Ratios);
}

// ---- Special texts ------------------------------------------------------------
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
// A setpoint of Item without unit; for an item outside 0 to 246 (a code
// the meter held) the register word as a number.
QString AlarmItemToText(int Item, uint16_t Raw, const TMeterRatios &Ratios);
// The setpoint register of Text for Item; for an item outside 0 to 246 the
// word Text names (0 when it is empty), so such a word goes back as read.
// EConvertError for a text that is no number (or a ratio of 0), ERangeError
// naming the item for a value its register cannot hold.
uint16_t ParseAlarmItem(int Item, const QString &Text, const TMeterRatios &Ratios);

// ---- Settings in primary units ---------------------------------------------
// A voltage eligibility limit's register from its text in primary volts
// (volts x 10 / PT); ERangeError naming Caption for a value the register
// cannot hold. Its text is the voltage's setpoint text (QuantitySetpointText).
uint16_t EligibilityLimitWord(const QString &Caption, const QString &Text, const TMeterRatios &Ratios);

} // namespace KelVroX
