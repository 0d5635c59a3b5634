#pragma once
// How the Quvex family (Quvex 220, Quvex 240) turns register values into the
// texts the pages show and the logs keep, and setting texts into register
// words. Measurements are IEEE 754 singles, energies and run times signed
// 32-bit hundredths, both high word first. A NaN or infinite single shows as
// the empty text (a meter may report NaN at no load) and is logged as NaN.
// Pure functions of the raw words and a small context. Its quantities are
// kinds of the shared quantity table (families/common/QuantityKind.h), whose
// rows give their units; their digits are the family's own.
#include "families/common/QuantityKind.h"
#include "framework/RegisterWords.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

namespace Quvex200Format {
// The kind of alarm quantity Item: 1 voltage, 2 current, 3 (active) power;
// none for any other item.
std::optional<TQuantityKind> AlarmQuantityKind(int Item);
// Value of Kind with the family's digits by the absolute value; the empty
// text for NaN or infinity, and for a kind the family does not measure.
//   Voltage: below 100 two decimals, below 1000 one, else none
//   Current: below 10 three decimals, down to none from 1000
//   ActivePower (kW): below 10 five decimals, down to none from 100000
QString PlainText(TQuantityKind Kind, double Value);
// The single at Values[Index], Values[Index + 1] as Kind with its unit (" V",
// " A", " kW"); the empty text (no unit) for NaN or infinity.
QString ReadingText(TQuantityKind Kind, const QVector<uint16_t> &Values, int Index);
// Three decimals and the unit of the output's hardware: on the 240 " mA"
// when AOTypeCode is 1, else " V"; on the 220 " V" when AOTypeCode is 1, else " mA".
QString FormatAnalogOutputReg(const QVector<uint16_t> &Values, int Index, int Model, int AOTypeCode);
// Signed 32-bit hundredths with two decimals and " kWh" (0xFFFF,0xFF9C is "-1.00 kWh").
QString FormatEnergyReg(const QVector<uint16_t> &Values, int Index);
// Signed 32-bit hundredths of an hour with two decimals, no unit.
QString FormatRunTimeReg(const QVector<uint16_t> &Values, int Index);
// A setpoint single in the plain format of its alarm quantity: item 1
// voltage, 2 current, 3 power; the empty text for any other item.
QString FormatSetpointByItem(int Item, const QVector<uint16_t> &Values, int Index);
// A 220 analog-output limit in the plain format of its source: channel 0
// voltage, 1 current, 2 power; the empty text for any other channel.
QString FormatLimitByChannel(int Channel, const QVector<uint16_t> &Values, int Index);
} // namespace Quvex200Format

// ---- Device Information texts ------------------------------------------------
// The model an identity text names by its code: "GA", "GB", "GC" the Quvex
// 221, 222, 223; "HF" with the fourth character "1", "2" or "3" the Quvex
// 241, 242, 243; anything else "Unknown". The window's model plays no part.
QString Quvex200ModelName(const QString &Identity);
// The identity block's texts, every character outside " " to "~" removed:
// the type code with the model name ("HF01 (Quvex 241)"), the hardware and
// software versions, the release date ("20" and the six date characters).
// All empty for an empty block.
struct TQuvex200IdentityTexts {
  QString DeviceType;
  QString HardwareVersion;
  QString SoftwareVersion;
  QString ReleaseDate;
};
TQuvex200IdentityTexts Quvex200IdentityTexts(const QVector<uint16_t> &Identity);
// The serial number block's 32 characters without any outside "!" to "~"
// (padding blanks and zero bytes, blanks inside).
QString Quvex200SerialText(const QVector<uint16_t> &Serial);
// The analog output's hardware by the words of its block: the 220's type 1
// "0 ~ 5V", else "4 ~ 20mA"; the 240's type 1 with range 1 "4 ~ 20mA", else
// "0 ~ 20mA", another type with range 1 "1 ~ 5V", else "0 ~ 5V". Empty for
// a block too short.
QString Quvex200AOTypeText(int Model, const QVector<uint16_t> &AnalogOutput);
// A run time of signed 32-bit hundredths at Values[Index] with two decimals
// and " Hours"; empty for a block too short.
QString Quvex200RunTimeText(const QVector<uint16_t> &Values, int Index);

// The value a log keeps for a shown text: the text parsed back, so a log
// keeps the precision shown; NaN for the empty text of a NaN reading.
double Quvex200LoggedValue(const QString &Text);

// The 220's U-max text by its sensor code: 0 gives "0" whatever the word
// holds; 1 the value in mV, 2 or 3 in V, any other in mA.
QString Quvex220UmaxText(int SensorCode, uint16_t Raw);

// ---- Setting texts to register words ---------------------------------------
// The alarm quantities with a setpoint and the analog-output sources with limits.
inline constexpr int kQuvex200FirstAlarmItem = 1, kQuvex200LastAlarmItem = 3;
inline constexpr int kQuvex200FirstChannel = 0, kQuvex200LastChannel = 2;
// The setpoint single of Text for alarm quantity Item (1 to 3); 0.0 for any
// other item whatever Text holds. EConvertError for a text that is not a
// number; ERangeError naming Caption for a value a single cannot hold.
TWordPair Quvex200SetpointWords(const QString &Caption, int Item, const QString &Text);
// The same for a 220 limit by its source Channel (0 to 2).
TWordPair Quvex200LimitWords(const QString &Caption, int Channel, const QString &Text);
