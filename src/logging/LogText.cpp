/*
 * Builds the text of log lines: time stamps, numbers, CSV fields, channel headers and whole
 * records. AppendNumber formats the numbers for both LogNumberText and TLogRecordFormat. The
 * latter works out stamp, decimal point and separator in its constructor, and each call of Line
 * reuses them, so one object serves one record time and format.
 */
#include "logging/LogText.h"

#include "platform/SysUtils.h"

#include <charconv>
#include <cmath>

QChar LogSeparator(int Format) { return Format == lfCsv ? QLatin1Char(',') : QLatin1Char('\t'); }

QString LogTimeText(const QDateTime &Time) {
  const QLocale locale = SystemLocale();
  const QString date = locale.toString(Time.date(), ShortDateFormat());
  if (Time.time() == QTime(0, 0)) return date;
  return date + QLatin1Char(' ') + locale.toString(Time.time(), LongTimeFormat());
}

namespace {

// Up to 15 significant digits in the C locale, as the general format writes
// them ("1.23456789012346E+17" for large values), with DecimalPoint for ".".
// Empty for a value that is not a finite number.
void AppendNumber(QString &Out, double Value, const QString &DecimalPoint) {
  if (!std::isfinite(Value)) return;
  char text[32];
  // The longest results, such as "-1.23456789012346e-100" with 22 characters, fit the buffer.
  // to_chars writes no terminating null, so the loop below must stop at end.
  const auto [end, error] = std::to_chars(text, text + sizeof text, Value, std::chars_format::general, 15);
  if (error != std::errc()) return;
  for (const char *c = text; c != end; ++c) {
    if (*c == '.') Out += DecimalPoint;
    else Out += QLatin1Char(*c == 'e' ? 'E' : *c);
  }
}

QString DecimalPoint() { return SystemLocale().decimalPoint(); }

} // namespace

QString LogNumberText(double Value) {
  QString text;
  AppendNumber(text, Value, DecimalPoint());
  return text;
}

QString CsvQuote(const QString &Text) {
  const bool needsQuotes = Text.contains(QLatin1Char(',')) || Text.contains(QLatin1Char('"')) ||
                           Text.contains(QLatin1Char('\n')) || Text.contains(QLatin1Char('\r'));
  if (!needsQuotes) return Text;
  QString quoted = Text;
  // Inner quotes are doubled before the outer pair is added, which must stay single: a"b,c becomes
  // "a""b,c".
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString LogField(const QString &Text, int Format) { return Format == lfCsv ? CsvQuote(Text) : Text; }

QString LogColumnText(const TLogChannel &Channel, int LogColumnName) {
  if (Channel.Name.isEmpty()) return QStringLiteral("Unused");
  if (LogColumnName == 1 && !Channel.Unit.isEmpty()) return Channel.Name + QLatin1Char('(') + Channel.Unit + QLatin1Char(')');
  return Channel.Name;
}

QString LogChannelHeader(const QVector<TLogChannel> &Channels, int LogColumnName, int Format) {
  QString line = QStringLiteral("Time");
  if (LogColumnName != 0 && LogColumnName != 1) return line;
  const QChar separator = LogSeparator(Format);
  for (const TLogChannel &channel : Channels) line += separator + LogField(LogColumnText(channel, LogColumnName), Format);
  return line;
}

TLogRecordFormat::TLogRecordFormat(const QDateTime &Time, int Format)
    : stamp_(LogField(LogTimeText(Time), Format)), decimalPoint_(DecimalPoint()), separator_(LogSeparator(Format)),
      format_(Format) {}

QString TLogRecordFormat::Line(const QVector<double> &Values, bool Received) const {
  // A record without a reply keeps its column count: three values in CSV give the stamp followed
  // by ",,,".
  if (!Received) return stamp_ + QString(Values.size(), separator_);
  // A decimal comma in CSV needs quotes around the field; a "." or a TAB-separated field needs none.
  const bool quote = format_ == lfCsv && decimalPoint_.contains(QLatin1Char(','));
  QString line = stamp_;
  line.reserve(line.size() + Values.size() * 12);
  QString number;
  for (const double value : Values) {
    line += separator_;
    if (!quote) {
      AppendNumber(line, value, decimalPoint_);
      continue;
    }
    // AppendNumber only appends, so without this the previous value would run into the next field.
    number.clear();
    AppendNumber(number, value, decimalPoint_);
    // With a decimal comma, 1.5 is written as "1,5" in quotes, while 3 holds no comma and stays
    // bare.
    line += CsvQuote(number);
  }
  return line;
}
