#pragma once
// Conversions writers make from a settings mirror's texts to register values.
// Every value is converted and checked before a writer queues anything, so a
// value that does not fit its register (range, sign or width) is refused
// with a message that names the setting, never truncated or wrapped. Texts
// that are not numbers raise the parsers' EConvertError; values outside their
// range raise ERangeError. Family-neutral.
#include "framework/RegisterWords.h"
#include "platform/SysUtils.h"

#include <QList>
#include <QString>

#include <optional>

#include <QtGlobal>

// Modbus over Serial Line V1.02, 2.2: a device's own address is 1 to 247.
inline constexpr int kFirstDeviceAddress = 1;
inline constexpr int kLastDeviceAddress = 247;

// Text is a device address, 1 to kLastDeviceAddress; else "Invalid device
// address" is shown and the answer is false. A text that is no integer
// raises EConvertError.
bool DeviceAddressAccepted(const QString &Text);
// The same check without the message, for a write-all: an address outside
// 1 to kLastDeviceAddress raises ERangeError ("Invalid device address").
void CheckDeviceAddress(const QString &Text);

// A setting that must be one of a few values; %1 is the setting's caption, %2 the values.
inline const QString SSettingNotOneOf = QStringLiteral("%1 must be one of %2.");

class QFont;

// The values of a setting, in the units the pages show.
struct TSettingRange {
  double Min = 0;
  double Max = 0;
};

// Convert's value; a conversion error it raises is raised again naming
// Caption (SSettingNotConverted), so the user learns which setting is no number.
[[noreturn]] void RaiseNamedConversionError(const QString &Caption, const EConvertError &Error);
template <class F> auto NamedConversion(const QString &Caption, F &&Convert) -> decltype(Convert()) {
  try {
    return Convert();
  } catch (const EConvertError &e) {
    RaiseNamedConversionError(Caption, e);
  }
}

// Caption's Value lies in Min to Max, else ERangeError (SSettingOutOfRange).
void CheckSettingRange(const QString &Caption, double Value, double Min, double Max);

// Text as a decimal integer in Min to Max.
int SettingInteger(const QString &Caption, const QString &Text, int Min, int Max);
// Text as a decimal integer that is one of Allowed.
int SettingChoice(const QString &Caption, const QString &Text, const QList<int> &Allowed);
// Text as a decimal number in Min to Max, times Factor, rounded halves to even.
qint64 ScaledSetting(const QString &Caption, const QString &Text, double Factor, double Min, double Max);

// The question for a new scaled value (an energy counter's preset): asks
// with Caption and Prompt (InputQueryEx, in Font), starting from Shown with
// everything from its first " k" (its unit, "kWh") removed; the answer is
// read as a decimal number in Range and multiplied by Scale, rounded halves
// to even. nullopt when cancelled; a text that is not a number raises
// EConvertError, a number outside Range ERangeError naming Setting.
struct TScaledQuestion {
  QString Caption;
  QString Prompt;
  QString Setting;
  double Scale = 1;
  TSettingRange Range;
  // The answer may carry its unit typed after the number ("12.34 kWh"):
  // everything after its last digit is left out.
  bool UnitTyped = false;
};
std::optional<qint64> AskScaledValue(const TScaledQuestion &Question, const QString &Shown,
                                     const QFont *Font = nullptr);

// Value as the IEEE 754 single of a register pair, in Order. NaN, infinity
// and numbers beyond the single's range raise ERangeError naming Caption;
// any other number is rounded to the nearest single (a tiny one may become
// subnormal).
TWordPair SingleWords(const QString &Caption, double Value, TWordOrder Order = TWordOrder::HighFirst);

// A number as a range message shows it: the shortest exact text, no group separators.
QString RangeNumberText(double Value);
