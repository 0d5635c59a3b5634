// The trending log's value rules: a record word as a value, a value as the
// log's text, and the lines of a saved log (declared in KelVroXTrend.h).
#include "families/x/KelVroXTrend.h"

#include "families/common/QuantityKind.h"

#include "platform/NumberText.h"
#include "platform/SysUtils.h"

namespace {

const QString SXTrendSource = QStringLiteral("Data from Veltrix V2.x");
const QString SXTrendNewest = QStringLiteral("Time of the newest trending record: ");
const QString SXTrendInterval = QStringLiteral("Logging data interval is %1 minutes");

// The rule line of a saved log: an apostrophe and 72 hyphens.
QString TrendRule() { return QLatin1Char('\'') + QString(72, QLatin1Char('-')); }

} // namespace

double KelVroXTrendValue(int Word, uint16_t Value, double PtRatio, double CtRatio) {
  using K = TQuantityKind;
  // A record: the frequency, then a voltage and a current per phase.
  static constexpr K kRecordKinds[kXTrendRecordWords] = {K::Frequency, K::Voltage, K::Current, K::Voltage,
                                                         K::Current,   K::Voltage, K::Current};
  return QuantityValue(kRecordKinds[Word % kXTrendRecordWords], Value, {PtRatio, CtRatio});
}

QString KelVroXTrendText(double Value) {
  return GeneralNumberText(Value, SystemLocale());
}

QString KelVroXTrendIntervalText(int IntervalMinutes) { return SXTrendInterval.arg(IntervalMinutes); }

TExportRows KelVroXTrendExportRows(const QVector<double> &Data, TDateTime NewestTime, int IntervalMinutes) {
  const TDecodedDateTime newest = DecodeDateTime(NewestTime);
  TExportRows rows{{SXTrendSource},
                   {TrendRule()},
                   {SXTrendNewest + SystemLocale().toString(newest.Date, ShortDateFormat()) + QLatin1Char(' ') +
                    newest.Time.toString(QStringLiteral("HH:mm:ss"))},
                   {KelVroXTrendIntervalText(IntervalMinutes)},
                   {TrendRule()},
                   {"No.", "Freq", "Volts A", "Volts B", "Volts C", "I A", "I B", "I C"}};
  // Frequency, then the series in the columns' order.
  constexpr int kColumnWords[] = {0, 1, 3, 5, 2, 4, 6};
  for (int n = 0; n < kXTrendRecords; ++n) {
    QStringList row{QString::number(n)};
    for (const int word : kColumnWords) {
      const qsizetype k = qsizetype(n) * kXTrendRecordWords + word;
      row << (k < Data.size() ? KelVroXTrendText(Data[k]) : QString());
    }
    rows << row;
  }
  return rows;
}
