/*
 * Turns setting texts into checked integers, scaled values and register words. The numeric
 * conversions parse first, putting the setting's caption on a parse error, then check the range,
 * and only then scale. The two device address functions share one check, which one of them answers
 * with a prompt instead of an exception.
 */
#include "framework/SettingValues.h"

#include "framework/ValueText.h"
#include "framework/cstFramework.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/SysUtils.h"

#include <QStringList>

#include <bit>
#include <cmath>
#include <limits>

namespace {
// Held as a double so that the limit test runs before any narrowing to float.
constexpr double kSingleMax = std::numeric_limits<float>::max();
constexpr qint64 kInt32Min = std::numeric_limits<qint32>::min();
constexpr qint64 kInt32Max = std::numeric_limits<qint32>::max();
// A single's range as the refusal states it.
const QString SSingleMin = QStringLiteral("-3.4028235E38");
const QString SSingleMax = QStringLiteral("3.4028235E38");
} // namespace

// The 'f' format keeps large limits free of an exponent.
QString RangeNumberText(double Value) { return NumberText(Value, 'f', QLocale::FloatingPointShortest, SystemLocale()); }

void RaiseNamedConversionError(const QString &Caption, const EConvertError &Error) {
  throw EConvertError(SSettingNotConverted.arg(Caption, Error.Message()));
}

void CheckSettingRange(const QString &Caption, double Value, double Min, double Max) {
  // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
  // refused too.
  if (!(Value >= Min && Value <= Max))
    throw ERangeError(SSettingOutOfRange.arg(Caption, RangeNumberText(Min), RangeNumberText(Max)));
}

int SettingInteger(const QString &Caption, const QString &Text, int Min, int Max) {
  const int value = NamedConversion(Caption, [&] { return TextToInt(Text); });
  CheckSettingRange(Caption, value, Min, Max);
  return value;
}

int SettingChoice(const QString &Caption, const QString &Text, const QList<int> &Allowed) {
  const int value = NamedConversion(Caption, [&] { return TextToInt(Text); });
  // An empty Allowed refuses every number; otherwise the message lists the values in the order
  // given.
  if (!Allowed.contains(value)) {
    QStringList texts;
    for (const int allowed : Allowed) texts << QString::number(allowed);
    throw ERangeError(SSettingNotOneOf.arg(Caption, texts.join(QStringLiteral(", "))));
  }
  return value;
}

qint64 ScaledSetting(const QString &Caption, const QString &Text, double Factor, double Min, double Max) {
  const double value = NamedConversion(Caption, [&] { return TextToFloat(Text); });
  // Min and Max apply to the number as typed, before Factor.
  CheckSettingRange(Caption, value, Min, Max);
  // With Factor 10, "0.25" becomes 2.5 and gives 2, while "0.75" becomes 7.5 and gives 8.
  return RoundHalfEven(value * Factor);
}

std::optional<qint64> AskScaledValue(const TScaledQuestion &Question, const QString &Shown, const QFont *Font) {
  QString value = Shown;
  // "12.34 kWh" is offered for editing as "12.34"; a text without " k" stays whole.
  const qsizetype unit = value.indexOf(QStringLiteral(" k"));
  if (unit >= 0) value.truncate(unit);
  if (!InputQueryEx(Question.Caption, Question.Prompt, value, Font)) return std::nullopt;
  if (Question.UnitTyped) {
    // Works on a copy: an answer with no digit at all strips to nothing, and value then keeps what
    // was typed for the parser to refuse.
    QString number = value.trimmed();
    while (!number.isEmpty() && !number.back().isDigit()) number.chop(1);
    if (!number.isEmpty()) value = number;
  }
  return ScaledSetting(Question.Setting, value, Question.Scale, Question.Range.Min, Question.Range.Max);
}

TWordPair SingleWords(const QString &Caption, double Value, TWordOrder Order) {
  // Checked before the conversion: a double beyond the single's range has no
  // single to become (the C++ conversion is undefined there).
  if (!std::isfinite(Value) || std::fabs(Value) > kSingleMax)
    throw ERangeError(SSettingOutOfRange.arg(Caption, SSingleMin, SSingleMax));
  // The bits are kept, not the number: 1.0 is 0x3F800000, so the words are 0x3F80 and 0x0000,
  // arranged by Order.
  return SplitDWord(std::bit_cast<uint32_t>(static_cast<float>(Value)), Order);
}

bool DeviceAddressAccepted(const QString &Text) {
  try {
    CheckDeviceAddress(Text);
    return true;
  } catch (const ERangeError &) {
    // Only the range error ends here; a text that is no integer still raises to the caller.
    ShowPrompt(SInvalidDeviceAddress, TMsgIcon::Information);
    return false;
  }
}

void CheckDeviceAddress(const QString &Text) {
  const int address = TextToInt(Text);
  if (address < kFirstDeviceAddress || address > kLastDeviceAddress) throw ERangeError(SInvalidDeviceAddress);
}
