/*
 * Converts between the raw register words of a Quvex meter and the texts people see. Readings pass
 * through PlainText, which picks the decimals from kDigitRules, and the callers add a unit where
 * one is shown. Setpoints and limits use the same rules without a unit, and on the way back
 * SingleOrZero turns their texts into two words. The identity functions cut fixed character
 * positions out of the identity block and look the model up in kModelCodes. Nothing here keeps
 * state between calls.
 */
#include "families/small/quvex/Quvex200Scaling.h"

#include "families/small/quvex/Quvex200Registers.h"
#include "families/small/quvex/cstQuvex200.h"

#include "framework/SettingValues.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <cmath>
#include <limits>

namespace {

using K = TQuantityKind;

// The family's digit rules: Most decimals below FirstBound, one fewer per
// tenfold (DecadeDecimals). They differ from the float rules of the shared
// table (a voltage keeps two decimals below 100 only, a current three below 10).
struct TDigitRule {
  TQuantityKind Kind;
  double FirstBound;
  int Most;
};
// In the order of the alarm quantities 1 to 3.
constexpr TDigitRule kDigitRules[] = {{K::Voltage, 100, 2}, {K::Current, 10, 3}, {K::ActivePower, 10, 5}};

// Dividing by 100.0 rather than 100 keeps the fraction: 12345 gives "123.45".
QString HundredthsText(const QVector<uint16_t> &Values, int Index) {
  return FixedText(Int32At(Values, Index) / 100.0, 2);
}

// Text is parsed only when HasValue is true, so a leftover or empty text cannot raise an error for
// a quantity that has no value.
TWordPair SingleOrZero(const QString &Caption, bool HasValue, const QString &Text) {
  return HasValue ? SingleWords(Caption, NamedConversion(Caption, [&] { return TextToFloat(Text); })) : TWordPair{0, 0};
}

} // namespace

namespace Quvex200Format {

// The item is an index into kDigitRules once the first item number is taken off: item 3 is row 2,
// active power. Reordering those rows would therefore change what the alarm items mean.
std::optional<TQuantityKind> AlarmQuantityKind(int Item) {
  if (Item < kQuvex200FirstAlarmItem || Item > kQuvex200LastAlarmItem) return std::nullopt;
  return kDigitRules[Item - kQuvex200FirstAlarmItem].Kind;
}

// The finite check comes first because a NaN has no decade to choose decimals by. A current of
// 25.5 lies one tenfold above its bound of 10, so it loses one of its three decimals and shows
// "25.50".
QString PlainText(TQuantityKind Kind, double Value) {
  if (!std::isfinite(Value)) return QString();
  for (const TDigitRule &rule : kDigitRules)
    if (rule.Kind == Kind) return FixedText(Value, DecadeDecimals(Value, rule.FirstBound, rule.Most));
  return QString();
}

QString ReadingText(TQuantityKind Kind, const QVector<uint16_t> &Values, int Index) {
  const QString text = PlainText(Kind, SingleAt(Values, Index));
  return text.isEmpty() ? text : text + QLatin1String(QuantityRule(Kind).Unit);
}

// The unit comes from comparing two truths: on the 220 with type 0 both are false, which counts as
// equal and gives " mA".
QString FormatAnalogOutputReg(const QVector<uint16_t> &Values, int Index, int Model, int AOTypeCode) {
  const double value = SingleAt(Values, Index);
  if (!std::isfinite(value)) return QString();
  // The 240's type 1 is a current output; the 220's type 1 a voltage output.
  const bool milliamperes = (Model == kmQuvex240) == (AOTypeCode == 1);
  return FixedText(value, 3) + QLatin1String(milliamperes ? " mA" : " V");
}

QString FormatEnergyReg(const QVector<uint16_t> &Values, int Index) {
  return HundredthsText(Values, Index) + QLatin1String(QuantityRule(K::ActiveEnergy).Unit);
}

QString FormatRunTimeReg(const QVector<uint16_t> &Values, int Index) { return HundredthsText(Values, Index); }

QString FormatSetpointByItem(int Item, const QVector<uint16_t> &Values, int Index) {
  const std::optional<TQuantityKind> kind = AlarmQuantityKind(Item);
  return kind ? PlainText(*kind, SingleAt(Values, Index)) : QString();
}

// Channels count from 0 and alarm items from 1, hence the shift: channel 2 becomes item 3, power.
// Channel -1 becomes item 0 and gives the empty text.
QString FormatLimitByChannel(int Channel, const QVector<uint16_t> &Values, int Index) {
  return FormatSetpointByItem(Channel + 1, Values, Index);
}

} // namespace Quvex200Format

// ---- Device Information texts ------------------------------------------------

namespace {
// Identity characters, 0 being the high byte of word 0.
constexpr int kTypeFirst = 0, kHardwareFirst = 4, kSoftwareFirst = 8, kReleaseFirst = 12;
// Three pieces of four characters and a release of six fill the 18 identity characters without a
// gap.
constexpr int kPieceLength = 4, kReleaseLength = 6;
constexpr int kEditionCharacter = 3;

struct TModelCode {
  const char *Code;
  QChar Edition; // the fourth character; none when the code alone names the model
  const char *Name;
};
constexpr TModelCode kModelCodes[] = {
    {"GA", QChar(), "Quvex 221"},         {"GB", QChar(), "Quvex 222"},         {"GC", QChar(), "Quvex 223"},
    {"HF", QChar(u'1'), "Quvex 241"}, {"HF", QChar(u'2'), "Quvex 242"}, {"HF", QChar(u'3'), "Quvex 243"},
};

QString Piece(const QVector<uint16_t> &Identity, int First, int Count) {
  return PrintableText(RegisterCharacters(Identity, First, Count));
}
} // namespace

// The three "HF" rows share a code, so a row whose edition differs must let the search go on to
// the next. "HF02" passes over the first and stops at the second, Quvex 242; "HF" alone has no
// fourth character and ends as unknown.
QString Quvex200ModelName(const QString &Identity) {
  for (const TModelCode &model : kModelCodes) {
    if (!Identity.startsWith(QLatin1String(model.Code))) continue;
    if (model.Edition.isNull() || (Identity.size() > kEditionCharacter && Identity.at(kEditionCharacter) == model.Edition))
      return QString::fromLatin1(model.Name);
  }
  return SQuvex200Unknown;
}

// The name is looked up in the text before unprintable characters are dropped, since dropping one
// would move the edition character from its place.
TQuvex200IdentityTexts Quvex200IdentityTexts(const QVector<uint16_t> &Identity) {
  if (Identity.isEmpty()) return {};
  const QString name = Quvex200ModelName(RegisterCharacters(Identity, 0, kQuvex200IdentityCharacters));
  return {Piece(Identity, kTypeFirst, kPieceLength) + QStringLiteral(" (") + name + QLatin1Char(')'),
          Piece(Identity, kHardwareFirst, kPieceLength), Piece(Identity, kSoftwareFirst, kPieceLength),
          QStringLiteral("20") + Piece(Identity, kReleaseFirst, kReleaseLength)};
}

QString Quvex200SerialText(const QVector<uint16_t> &Serial) {
  QString text = RegisterCharacters(Serial, 0, kQuvex240SerialCharacters);
  text.removeIf([](QChar c) { return c <= QLatin1Char(' ') || c > QLatin1Char('~'); });
  return text;
}

QString Quvex200AOTypeText(int Model, const QVector<uint16_t> &AnalogOutput) {
  // Both words must be present, even for the 220, which looks only at the first.
  if (AnalogOutput.size() <= kQuvex240AORangeWord) return QString();
  const bool typeOne = AnalogOutput[kQuvex200AOTypeWord] == 1;
  if (Model != kmQuvex240) return typeOne ? SQuvex200AO0To5V : SQuvex200AO4To20mA;
  const bool rangeOne = AnalogOutput[kQuvex240AORangeWord] == 1;
  if (typeOne) return rangeOne ? SQuvex200AO4To20mA : SQuvex200AO0To20mA;
  return rangeOne ? SQuvex200AO1To5V : SQuvex200AO0To5V;
}

QString Quvex200RunTimeText(const QVector<uint16_t> &Values, int Index) {
  // The value takes two words, so Index + 1 must still lie inside the block.
  if (Values.size() < Index + 2) return QString();
  return Quvex200Format::FormatRunTimeReg(Values, Index) + QLatin1Char(' ') + SQuvex200Hours;
}

// The empty text is caught before parsing, so a missing reading never reaches TextToFloat.
double Quvex200LoggedValue(const QString &Text) {
  return Text.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : TextToFloat(Text);
}

QString Quvex220UmaxText(int SensorCode, uint16_t Raw) {
  switch (SensorCode) {
  case 0: return QStringLiteral("0");
  case 1: return QString::number(Raw) + QLatin1String(" mV");
  case 2:
  case 3: return QString::number(Raw) + QLatin1String(" V");
  default: return QString::number(Raw) + QLatin1String(" mA");
  }
}

TWordPair Quvex200SetpointWords(const QString &Caption, int Item, const QString &Text) {
  return SingleOrZero(Caption, Item >= kQuvex200FirstAlarmItem && Item <= kQuvex200LastAlarmItem, Text);
}

// Channel 0 is a real source, voltage, whereas item 0 in Quvex200SetpointWords has no value and
// gives zero words.
TWordPair Quvex200LimitWords(const QString &Caption, int Channel, const QString &Text) {
  return SingleOrZero(Caption, Channel >= kQuvex200FirstChannel && Channel <= kQuvex200LastChannel, Text);
}
