#include "logging/LogText.h"

#include "platform/SysUtils.h"

QChar LogSeparator(int Format) { return Format == lfCsv ? QLatin1Char(',') : QLatin1Char('\t'); }

QString LogTimeText(const QDateTime &Time) {
  const QLocale locale = SystemLocale();
  const QString date = locale.toString(Time.date(), ShortDateFormat());
  if (Time.time() == QTime(0, 0)) return date;
  return date + QLatin1Char(' ') + locale.toString(Time.time(), LongTimeFormat());
}

namespace {
QLocale NumberLocale() {
  QLocale locale = SystemLocale();
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale;
}
} // namespace

QString LogNumberText(double Value) { return NumberLocale().toString(Value, 'g', 15); }

QString CsvQuote(const QString &Text) {
  const bool needsQuotes = Text.contains(QLatin1Char(',')) || Text.contains(QLatin1Char('"')) ||
                           Text.contains(QLatin1Char('\n')) || Text.contains(QLatin1Char('\r'));
  if (!needsQuotes) return Text;
  QString quoted = Text;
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

QString LogRecordLine(const QDateTime &Time, const QVector<double> &Values, bool Received, int Format) {
  const QChar separator = LogSeparator(Format);
  QString line = LogField(LogTimeText(Time), Format);
  if (!Received) return line + QString(Values.size(), separator);
  const QLocale locale = NumberLocale();
  line.reserve(line.size() + Values.size() * 12);
  for (const double value : Values) line += separator + LogField(locale.toString(value, 'g', 15), Format);
  return line;
}
