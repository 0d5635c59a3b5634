#pragma once
// The texts of log files: time stamps and numbers in the user's formats, the
// CSV quoting, the column names of the pulse and analog channels and the
// record line. One separator per format: TAB for Text, "," for CSV.
#include "logging/LogCategories.h"

#include <QDateTime>
#include <QString>
#include <QVector>

QChar LogSeparator(int Format);

// The user's short date, a blank and the long time; a time of exactly
// 00:00:00 gives the date alone.
QString LogTimeText(const QDateTime &Time);
// General number format: up to 15 significant digits, the user's decimal
// separator, no thousands separator, "-" as the minus sign. A value that is
// not a finite number (NaN, infinity) is no reading: its text is empty.
QString LogNumberText(double Value);

// A CSV field: wrapped in double quotes (inner quotes doubled) when it holds
// the separator, a double quote or a line break, so a comma decimal
// separator or a comma in a channel name never splits a field.
QString CsvQuote(const QString &Text);
// The field as the format writes it: quoted in CSV, as it is in Text.
QString LogField(const QString &Text, int Format);

// A channel's column name: "Unused" without a name; with LogColumnName 0 the
// name, with 1 the name followed by "(unit)" when there is a unit.
QString LogColumnText(const TLogChannel &Channel, int LogColumnName);
// The header line of the PulseInput or AnalogInput file: "Time" and one
// column per channel; "Time" alone for an unknown LogColumnName.
QString LogChannelHeader(const QVector<TLogChannel> &Channels, int LogColumnName, int Format);

// The lines of one record in every category of a set: the time stamp and
// the user's decimal separator are looked up once, not once per line.
class TLogRecordFormat {
public:
  TLogRecordFormat(const QDateTime &Time, int Format);
  // A record line: the time stamp, then per value the separator and the
  // value when Received, else the separators alone.
  QString Line(const QVector<double> &Values, bool Received) const;

private:
  QString stamp_;
  QString decimalPoint_;
  QChar separator_;
  int format_;
};
