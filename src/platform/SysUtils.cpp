#include "platform/SysUtils.h"

#include "platform/NumberSigns.h"
#include "platform/cstSysUtils.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

EConvertError::EConvertError(const QString &Message) : std::runtime_error(Message.toStdString()) {}
ERangeError::ERangeError(const QString &Message) : std::runtime_error(Message.toStdString()) {}

namespace {

QString &AppDirOverride() {
  static QString folder;
  return folder;
}

QString WithTrailingSlash(const QString &Folder) {
  return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

// Rewrites the runs of pattern letters of a Qt date or time format, leaving
// quoted literal text alone. Rewrite gets the letter and the run's length.
template <typename Rewrite> QString RewriteFormat(const QString &Format, Rewrite rewrite) {
  QString result;
  bool quoted = false;
  for (qsizetype i = 0; i < Format.size();) {
    const QChar c = Format[i];
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted || c == QLatin1Char('\'') || !c.isLetter()) {
      result += c;
      ++i;
      continue;
    }
    qsizetype run = 1;
    while (i + run < Format.size() && Format[i + run] == c) ++run;
    result += rewrite(c, run);
    i += run;
  }
  return result;
}

// The digits written straight into the text: request texts are built on
// every polling turn, where QString::arg and toUpper cost tens of times more.
constexpr char kHexDigits[] = "0123456789ABCDEF";

void PutHexByte(QChar *Text, quint8 Byte) {
  Text[0] = QLatin1Char(',');
  Text[1] = QLatin1Char(kHexDigits[Byte >> 4]);
  Text[2] = QLatin1Char(kHexDigits[Byte & 0xF]);
}

QString UnsignedWordText(quint16 Word) {
  QChar text[6];
  PutHexByte(text, quint8(Word >> 8));
  PutHexByte(text + 3, quint8(Word & 0xFF));
  return QString(text, 6);
}

// The text a number parser converts: blanks trimmed, then the characters
// after the last digit (a unit such as " kWh") dropped.
QString NumberPart(const QString &Trimmed) {
  qsizetype end = Trimmed.size();
  while (end > 0 && !(Trimmed[end - 1] >= QLatin1Char('0') && Trimmed[end - 1] <= QLatin1Char('9'))) --end;
  return Trimmed.left(end);
}

QString DeleteCharacters(const QString &Text, QStringView Set) {
  QString result = Text.trimmed();
  result.removeIf([Set](QChar c) { return Set.contains(c); });
  return result;
}

// The value of Number when it is ASCII digits with at most a leading minus
// sign and one decimal separator, both as the locale writes them: the texts
// this program formats itself, which read the same in every locale. Read
// without the locale's parser, which asks a system locale for its signs on
// every call. Anything else is left to that parser (nullopt).
std::optional<double> PlainNumber(const QString &Number, const TNumberSigns &Signs) {
  if (Signs.Zero != QLatin1String("0") || Signs.Minus != QLatin1String("-") || Signs.Decimal.size() != 1 ||
      Number.isEmpty() || Number.size() > 64)
    return std::nullopt;
  const QChar decimal = Signs.Decimal[0];
  char ascii[64];
  bool separator = false;
  for (qsizetype i = 0; i < Number.size(); ++i) {
    const QChar c = Number[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      ascii[i] = char(c.unicode());
    } else if (c == QLatin1Char('-') && i == 0) {
      ascii[i] = '-';
    } else if (c == decimal && !separator) {
      ascii[i] = '.';
      separator = true;
    } else {
      return std::nullopt;
    }
  }
  // Digits on both sides of the separator and no leading zero before another
  // digit, so that the parser would read exactly the same.
  const qsizetype from = ascii[0] == '-' ? 1 : 0;
  const qsizetype point = separator ? qsizetype(std::find(ascii, ascii + Number.size(), '.') - ascii) : Number.size();
  if (point == from || point + 1 == Number.size() || (ascii[from] == '0' && point > from + 1)) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(ascii, ascii + Number.size(), value);
  if (error != std::errc() || end != ascii + Number.size()) return std::nullopt;
  return value;
}

bool ChineseSystem() {
  const QLocale locale = SystemLocale();
  return locale.language() == QLocale::Chinese && locale.territory() == QLocale::China;
}

} // namespace

QString AppDir() {
  if (!AppDirOverride().isEmpty()) return AppDirOverride();
  return WithTrailingSlash(QCoreApplication::applicationDirPath());
}

void SetAppDirForTests(const QString &Folder) {
  AppDirOverride() = Folder.isEmpty() ? QString() : WithTrailingSlash(Folder);
}

QLocale SystemLocale() { return QLocale(); }

QString ShortDateFormat() {
  // Qt's short formats write two-digit years; the dates users know from this
  // program's files and pages carry all four.
  return RewriteFormat(SystemLocale().dateFormat(QLocale::ShortFormat), [](QChar c, qsizetype run) {
    return c == QLatin1Char('y') && run == 2 ? QStringLiteral("yyyy") : QString(run, c);
  });
}

QString LongTimeFormat() {
  // Qt's long format ends in the time-zone name, which a time of day read
  // from a meter does not have.
  const QString format = RewriteFormat(SystemLocale().timeFormat(QLocale::LongFormat), [](QChar c, qsizetype run) {
    return c == QLatin1Char('t') ? QString() : QString(run, c);
  });
  return format.simplified();
}

QString HexByteText(quint8 Byte) {
  QChar text[3];
  PutHexByte(text, Byte);
  return QString(text, 3);
}

QString WordToHexText(qint64 Value) {
  if (Value < std::numeric_limits<qint16>::min() || Value > std::numeric_limits<quint16>::max())
    throw ERangeError(SValueNotWord.arg(Value));
  return UnsignedWordText(static_cast<quint16>(Value & 0xFFFF));
}

QString LongToHexText(qint64 Value) {
  if (Value < std::numeric_limits<qint32>::min() || Value > std::numeric_limits<quint32>::max())
    throw ERangeError(SValueNotLong.arg(Value));
  const auto bits = static_cast<quint32>(Value & 0xFFFFFFFF);
  return UnsignedWordText(static_cast<quint16>(bits >> 16)) + UnsignedWordText(static_cast<quint16>(bits & 0xFFFF));
}

QString TimeToHexText(const QTime &Time) {
  if (!Time.isValid()) throw ERangeError(SInvalidDeviceTime);
  return WordToHexText(Time.hour()) + WordToHexText(Time.minute()) + WordToHexText(Time.second());
}

QString DateToHexText(const QDate &Date) {
  if (!Date.isValid() || Date.year() < 1 || Date.year() > std::numeric_limits<quint16>::max())
    throw ERangeError(SInvalidDeviceDate);
  return WordToHexText(Date.year()) + WordToHexText(Date.month()) + WordToHexText(Date.day());
}

double TextToFloat(const QString &Text) {
  const QString trimmed = Text.trimmed();
  const QString number = NumberPart(trimmed);
  QLocale locale = SystemLocale();
  if (const std::optional<double> plain = PlainNumber(number, NumberSigns(locale))) return *plain;
  // Group separators are refused: in a locale with "," as decimal separator
  // "12.5" must not read as 125.
  locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = locale.toDouble(number, &ok);
  if (!ok) throw EConvertError(SInvalidFloat.arg(trimmed));
  return value;
}

int TextToInt(const QString &Text) {
  const QString trimmed = Text.trimmed();
  const QString number = NumberPart(trimmed);
  const qsizetype digitsFrom = number.startsWith(QLatin1Char('-')) || number.startsWith(QLatin1Char('+')) ? 1 : 0;
  const bool onlyDigits =
      number.size() > digitsFrom &&
      std::all_of(number.begin() + digitsFrom, number.end(),
                  [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
  bool ok = false;
  const qlonglong value = onlyDigits ? number.toLongLong(&ok, 10) : 0;
  if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw EConvertError(SInvalidInteger.arg(trimmed));
  return static_cast<int>(value);
}

void CutFirstToken(QString &Text, QString &Token) {
  const qsizetype comma = Text.indexOf(QLatin1Char(','));
  if (comma < 0) {
    Token = Text;
    Text.clear();
    return;
  }
  Token = Text.left(comma);
  Text = Text.mid(comma + 1);
}

QString CutFirstToken(QString &Text) {
  QString token;
  CutFirstToken(Text, token);
  return token;
}

QString FormatDeviceDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second) {
  QDate date(Year, Month, Day);
  if (!date.isValid() || Year < 1 || Year > 9999) date = QDate(1, 1, 1);
  QTime time(Hour, Minute, Second);
  if (!time.isValid()) time = QTime(0, 0, 0);
  return SystemLocale().toString(date, ShortDateFormat()) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

QString CleanDeviceMemo(const QString &Text) { return DeleteCharacters(Text, u"\"()*/:<>?[\\]|"); }

QString CleanLogFileName(const QString &Text) { return DeleteCharacters(Text, u"\"*/:<>?[\\]|"); }

QString CleanConnectionName(const QString &Text) { return DeleteCharacters(Text, u"\"()*+,/:;<=>?[\\]|"); }

QString CleanHostName(const QString &Text) { return DeleteCharacters(Text, u" @!\"#$%&'()*+,/:;<=>?[\\]^{}~`|"); }

QString CleanChannelName(const QString &Text) { return DeleteCharacters(Text, u"!\"*+,.:;<=>?[\\]|"); }

QString DegreeSignText() {
  if (!SDegreeSign.isEmpty()) return SDegreeSign;
  return QStringLiteral("\u00B0");
}

QString CelsiusText() {
  if (!SCelsius.isEmpty()) return SCelsius;
  return ChineseSystem() ? QStringLiteral("\u2103") : QStringLiteral("\u00B0C");
}

QString FahrenheitText() {
  if (!SFahrenheit.isEmpty()) return SFahrenheit;
  return ChineseSystem() ? QStringLiteral("\u2109") : QStringLiteral("\u00B0F");
}
