#include "families/x/KelVroXTrend.h"

#include "platform/SysUtils.h"

namespace {

// The reads of Count records from record First on, 17 a read, the rest in one.
void AppendRingReads(QStringList &Reads, int First, int Count) {
  for (int done = 0; done < Count; done += kXTrendRecordsPerRead) {
    const int records = std::min(kXTrendRecordsPerRead, Count - done);
    Reads << QStringLiteral("00,03") + WordToHexText(kXTrendRingStart + kXTrendRecordWords * (First + done)) +
                 WordToHexText(kXTrendRecordWords * records);
  }
}

// The series (Va, Vb, Vc, Ia, Ib, Ic) of each record word; -1 for the frequency.
constexpr int kSeriesOfWord[kXTrendRecordWords] = {-1, 0, 3, 1, 4, 2, 5};

} // namespace

QStringList KelVroXTrendReads(int Pointer) {
  const int newest = Pointer == 0 ? kXTrendRecords : Pointer;
  if (newest < 0 || newest > kXTrendRecords) return {};
  QStringList reads;
  AppendRingReads(reads, newest, kXTrendRecords - newest);
  AppendRingReads(reads, 0, newest);
  return reads;
}

TXTrendSeries KelVroXTrendSeries(const QVector<double> &Data) {
  TXTrendSeries series;
  for (QVector<double> &values : series) values = QVector<double>(kXTrendRecords, -1.0);
  for (qsizetype k = 0; k < Data.size() && k < qsizetype(kXTrendRecords) * kXTrendRecordWords; ++k)
    if (const int s = kSeriesOfWord[k % kXTrendRecordWords]; s >= 0) series[size_t(s)][k / kXTrendRecordWords] = Data[k];
  return series;
}
