#include "families/x/KelVroXTrend.h"

#include "framework/LogWindows.h"

namespace {

// The ring of records, 17 a read.
constexpr TRegisterLog kTrendRing{kXTrendRingStart, kXTrendRecordWords, kXTrendRecordsPerRead};

// The series (Va, Vb, Vc, Ia, Ib, Ic) of each record word; -1 for the frequency.
constexpr int kSeriesOfWord[kXTrendRecordWords] = {-1, 0, 3, 1, 4, 2, 5};

} // namespace

TReadPlan KelVroXTrendReads(int Pointer) {
  const int newest = Pointer == 0 ? kXTrendRecords : Pointer;
  if (newest < 0 || newest > kXTrendRecords) return {};
  return RegisterLogReads(kTrendRing, newest, kXTrendRecords - newest) + RegisterLogReads(kTrendRing, 0, newest);
}

TXTrendSeries KelVroXTrendSeries(const QVector<double> &Data) {
  TXTrendSeries series;
  for (QVector<double> &values : series) values = QVector<double>(kXTrendRecords, -1.0);
  for (qsizetype k = 0; k < Data.size() && k < qsizetype(kXTrendRecords) * kXTrendRecordWords; ++k)
    if (const int s = kSeriesOfWord[k % kXTrendRecordWords]; s >= 0) series[size_t(s)][k / kXTrendRecordWords] = Data[k];
  return series;
}
