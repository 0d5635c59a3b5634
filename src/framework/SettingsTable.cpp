#include "framework/SettingsTable.h"

#include "framework/ValueText.h"
#include "framework/cstFramework.h"
#include "platform/SysUtils.h"
#include "platform/cstSysUtils.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

namespace {
// The characters a text setting may hold: what a meter's display shows.
constexpr char16_t kFirstPlain = u' ', kLastPlain = u'~';

// Value as one register word: 16-bit two's complement for a negative value.
uint16_t Word(const QString &Caption, qint64 Value) {
  CheckSettingRange(Caption, double(Value), -32768, 65535);
  return uint16_t(Value & 0xFFFF);
}

QVector<uint16_t> ValueWords(const TSettingSpec &Spec, qint64 Value) {
  if (Spec.Words == 1) return {Word(Spec.Caption, Value)};
  CheckSettingRange(Spec.Caption, double(Value), -2147483648.0, 4294967295.0);
  const TWordPair pair = SplitDWord(uint32_t(Value & 0xFFFFFFFF));
  return {pair[0], pair[1]};
}

QVector<uint16_t> TextWords(const TSettingSpec &Spec, const QString &Text) {
  const int capacity = 2 * Spec.Words;
  if (Text.size() > capacity) throw ERangeError(SSettingTextTooLong.arg(Spec.Caption).arg(capacity));
  QVector<uint16_t> words(Spec.Words, 0);
  for (qsizetype c = 0; c < Text.size(); ++c) {
    const char16_t ch = Text.at(c).unicode();
    if (ch < kFirstPlain || ch > kLastPlain) throw ERangeError(SSettingTextNotPlain.arg(Spec.Caption));
    words[c / 2] |= c % 2 == 0 ? uint16_t(ch << 8) : uint16_t(ch);
  }
  return words;
}

// The word of a list's item index. An index past the list is a code the
// meter held (or a file named) and goes back as the word it came from; no
// item chosen (-1) is sent only where the register has a word for it (a
// list counted from 1 sends 0).
constexpr int kNoItem = -1;

uint16_t ListWord(const TSettingSpec &Spec, int Index) {
  if (Spec.OneBitMask) {
    if (Index == kNoItem) throw ERangeError(SSettingNothingChosen.arg(Spec.Caption));
    CheckSettingRange(Spec.Caption, Index, 0, Spec.MaskBits - 1);
    return uint16_t(1u << Index);
  }
  if (Index == kNoItem && Spec.FirstItem == 0) throw ERangeError(SSettingNothingChosen.arg(Spec.Caption));
  CheckSettingRange(Spec.Caption, Index, -Spec.FirstItem, 0xFFFF - Spec.FirstItem);
  return uint16_t(Index + Spec.FirstItem);
}

// A text of digits alone (blanks around it aside); an empty text is left to
// the integer conversion, which refuses it.
void CheckDigitsOnly(const QString &Caption, const QString &Text) {
  const QString digits = Text.trimmed();
  if (!std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
    throw EConvertError(SSettingNotConverted.arg(Caption, SInvalidInteger.arg(digits)));
}

// A time's and a date's three numbers: the character between them, and the
// digits each shows at least (zeros in front), as "HH:mm:ss" and
// "yyyy-MM-dd" show a time of day and a date.
struct TClockForm {
  QChar Separator;
  std::array<int, 3> Digits;
};
TClockForm ClockForm(TSettingKind Kind) {
  return Kind == TSettingKind::Time ? TClockForm{u':', {2, 2, 2}} : TClockForm{u'-', {4, 2, 2}};
}

// The three words of a text of three numbers in Kind's form, each of a
// word; none for any other text.
std::optional<QVector<uint16_t>> ClockWords(TSettingKind Kind, const QString &Text) {
  const QStringList numbers = Text.trimmed().split(ClockForm(Kind).Separator);
  if (numbers.size() != 3) return std::nullopt;
  QVector<uint16_t> words;
  for (const QString &number : numbers) {
    const bool digits = !number.isEmpty() && std::all_of(number.cbegin(), number.cend(), [](QChar c) {
      return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool fits = false;
    const uint value = digits ? number.toUInt(&fits) : 0;
    if (!fits || value > 0xFFFF) return std::nullopt;
    words << uint16_t(value);
  }
  return words;
}

// "50.0~400.0"; a range of one value is that value ("5").
QString RangeText(const TSettingRange &Range, int Decimals) {
  if (Range.Min == Range.Max) return QString::number(Range.Min, 'f', Decimals);
  return QStringLiteral("%1~%2").arg(QString::number(Range.Min, 'f', Decimals),
                                      QString::number(Range.Max, 'f', Decimals));
}
} // namespace

QVector<uint16_t> SettingWords(const TSettingSpec &Spec, const QString &Text) {
  switch (Spec.Kind) {
  case TSettingKind::Choice: return {Word(Spec.Caption, SettingChoice(Spec.Caption, Text, *Spec.Values))};
  case TSettingKind::Scaled:
    return ValueWords(Spec, ScaledSetting(Spec.Caption, Text, Spec.Scale, Spec.Range.Min, Spec.Range.Max));
  case TSettingKind::Text: return TextWords(Spec, Text);
  case TSettingKind::Time:
  case TSettingKind::Date:
    if (const std::optional<QVector<uint16_t>> words = ClockWords(Spec.Kind, Text)) return *words;
    throw EConvertError(SSettingNotConverted.arg(
        Spec.Caption, (Spec.Kind == TSettingKind::Time ? SNotATime : SNotADate).arg(Text.trimmed())));
  default: {
    if (Spec.DigitsOnly) CheckDigitsOnly(Spec.Caption, Text);
    const int value = SettingInteger(Spec.Caption, Text, int(Spec.Range.Min), int(Spec.Range.Max));
    return ValueWords(Spec, Spec.Truncate ? value / Spec.Divisor : RoundHalfEven(value / double(Spec.Divisor)));
  }
  }
}

QVector<uint16_t> SettingWords(const TSettingSpec &Spec, int Index) {
  // A flag of a whole word held as its word: a word other than 0 and 1 the
  // meter held goes back as it came (a Boolean field gives 0 or 1).
  if (Spec.Kind == TSettingKind::Flag) {
    CheckSettingRange(Spec.Caption, Index, 0, 0xFFFF);
    return {uint16_t(Index)};
  }
  if (Spec.Kind == TSettingKind::Integer) {
    CheckSettingRange(Spec.Caption, Index, Spec.Range.Min, Spec.Range.Max);
    return ValueWords(Spec, Index);
  }
  return {ListWord(Spec, Index)};
}

QString SettingClockText(TSettingKind Kind, const QVector<uint16_t> &Values, int First) {
  const TClockForm form = ClockForm(Kind);
  QStringList numbers;
  for (int i = 0; i < 3; ++i)
    numbers << QStringLiteral("%1").arg(Values.at(First + i), form.Digits[size_t(i)], 10, QLatin1Char('0'));
  return numbers.join(form.Separator);
}

std::optional<QString> SettingClockFileText(TSettingKind Kind, const QString &Text) {
  if (const std::optional<QVector<uint16_t>> words = ClockWords(Kind, Text)) return SettingClockText(Kind, *words, 0);
  QVector<uint16_t> words;
  if (Kind == TSettingKind::Time) {
    const std::optional<QTime> time = ParameterTime(Text);
    if (!time) return std::nullopt;
    words = {uint16_t(time->hour()), uint16_t(time->minute()), uint16_t(time->second())};
  } else {
    const std::optional<QDate> date = ParameterDate(Text);
    if (!date) return std::nullopt;
    if (*date == QDate(1899, 12, 30)) return kSettingDateDefault;
    words = {uint16_t(date->year()), uint16_t(date->month()), uint16_t(date->day())};
  }
  return SettingClockText(Kind, words, 0);
}

std::optional<int> SettingIndex(const TSettingSpec &Spec, uint16_t Word) {
  if (Spec.Bit >= 0) return SettingBitsValue(Spec, Word);
  if (Spec.OneBitMask) {
    if (!std::has_single_bit(Word) || std::countr_zero(Word) >= Spec.MaskBits) return std::nullopt;
    return std::countr_zero(Word);
  }
  return int(Word) - Spec.FirstItem;
}

QString SettingText(const TSettingSpec &Spec, const QVector<uint16_t> &Values, int First) {
  if (Spec.Kind == TSettingKind::Time || Spec.Kind == TSettingKind::Date)
    return SettingClockText(Spec.Kind, Values, First);
  if (Spec.Kind == TSettingKind::Text) {
    QString text = RegisterCharacters(Values, 2 * First, 2 * Spec.Words);
    while (text.endsWith(QChar(u'\0'))) text.chop(1);
    return text;
  }
  // A row of some bits of its word (the two bytes of one word as two counts).
  const uint32_t raw = Spec.Bit >= 0      ? uint32_t(SettingBitsValue(Spec, Values.at(First)))
                       : Spec.Words == 2 ? DWordAt(Values, First)
                                         : Values.at(First);
  if (Spec.Kind == TSettingKind::Scaled) return FixedText(raw / Spec.Scale, Spec.Decimals);
  const qint64 value = qint64(raw) * Spec.Divisor;
  return QStringLiteral("%1").arg(value, Spec.PadWidth, 10, QLatin1Char('0'));
}

namespace {
uint16_t BitMask(const TSettingSpec &Spec) { return uint16_t(((1u << Spec.BitWidth) - 1u) << Spec.Bit); }
} // namespace

uint16_t SettingBits(const TSettingSpec &Spec, uint16_t Word, int Value) {
  int bits = Value != 0 ? 1 : 0;
  if (Spec.Kind != TSettingKind::Flag) {
    // Whatever the bits held goes back, also a code past the list's items.
    if (Value == kNoItem && Spec.Kind == TSettingKind::ListIndex)
      throw ERangeError(SSettingNothingChosen.arg(Spec.Caption));
    bits = Value;
    CheckSettingRange(Spec.Caption, bits, 0, (1 << Spec.BitWidth) - 1);
  }
  return uint16_t((Word & ~BitMask(Spec)) | ((unsigned(bits) << Spec.Bit) & BitMask(Spec)));
}

int SettingBitsValue(const TSettingSpec &Spec, uint16_t Word) { return (Word & BitMask(Spec)) >> Spec.Bit; }

QString SettingHintText(const TSettingSpec &Spec, const std::vector<TSettingRange> &Ranges) {
  QStringList ranges;
  switch (Spec.Kind) {
  case TSettingKind::Integer:
  case TSettingKind::Scaled:
    if (Ranges.empty()) ranges << RangeText(Spec.Range, Spec.Decimals);
    for (const TSettingRange &range : Ranges) ranges << RangeText(range, Spec.Decimals);
    break;
  case TSettingKind::Choice:
    for (const int value : *Spec.Values) ranges << QString::number(value);
    break;
  default: return QString();
  }
  return SSettingRangeHint.arg(ranges.join(QStringLiteral(" or ")));
}

TParameterCheck SettingParameterCheck(const TSettingSpec &Spec) {
  switch (Spec.Kind) {
  case TSettingKind::ListIndex:
    return [Spec](const QString &Text) -> QString {
      const std::optional<int> index = TMemIniFile::IntegerOf(Text);
      if (!index) return SParameterNotInteger;
      // A list that shows no item exports -1; whether its register has a
      // word for none is the writer's to say.
      if (*index == kNoItem) return {};
      try {
        if (Spec.Bit >= 0) SettingBits(Spec, 0, *index);
        else ListWord(Spec, *index);
      } catch (const ERangeError &e) {
        return e.Message();
      }
      return {};
    };
  case TSettingKind::Flag:
    return [Spec](const QString &Text) -> QString {
      const std::optional<int> value = TMemIniFile::IntegerOf(Text);
      if (!value) return SParameterNotInteger;
      // A whole word goes back as the file holds it: it must fit the word.
      if (Spec.Bit < 0) return ConversionRefusal([&] { SettingWords(Spec, *value); });
      return {};
    };
  case TSettingKind::Time:
  case TSettingKind::Date:
    // Three numbers of a word each, or a time or date in a form the file reads.
    return [Kind = Spec.Kind](const QString &Text) -> QString {
      if (SettingClockFileText(Kind, Text)) return {};
      const TParameterValue kind = Kind == TSettingKind::Time ? TParameterValue(QTime()) : TParameterValue(QDate());
      return ParameterTypeCheck(kind)(Text);
    };
  case TSettingKind::Custom:
    // A packed text over several words ("03-21 02") is the family's to judge.
    if (Spec.Words > 1) return {};
    // The family converts it by the window's other settings; a number it is in any case.
    return NumberParameterCheck();
  default:
    // The spec's lists live in the static settings tables, as long as the keys do.
    return [Spec](const QString &Text) -> QString {
      if (Text.isEmpty()) return {};
      try {
        SettingWords(Spec, Text);
        return {};
      } catch (const EConvertError &) {
        return Spec.Kind == TSettingKind::Scaled ? SParameterNotNumber : SParameterNotInteger;
      } catch (const ERangeError &e) {
        return e.Message();
      }
    };
  }
}

TParameterCheck NumberParameterCheck() {
  return [](const QString &Text) -> QString {
    if (Text.isEmpty()) return {};
    try {
      TextToFloat(Text);
      return {};
    } catch (const EConvertError &) {
      return SParameterNotNumber;
    }
  };
}

QString ConversionRefusal(const std::function<void()> &Convert) {
  try {
    Convert();
  } catch (const EConvertError &e) {
    return e.Message();
  } catch (const ERangeError &e) {
    return e.Message();
  }
  return {};
}
