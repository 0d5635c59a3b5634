// The -X trending log's pure parts: the ring reads of a retrieval by the
// log pointer (oldest record first, 17 records a read), the record words'
// scaling, the chart's series from the values in ring order, and the saved
// log's lines, also with a decimal comma.
#include "families/x/KelVroXTrend.h"

#include <QLocale>
#include <gtest/gtest.h>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelVroXTrendTest {
namespace {

QString Read(int Start, int Count) {
  return QString::asprintf("01,03,%02X,%02X,00,%02X", Start >> 8, Start & 0xFF, Count);
}

// Count reads of 119 registers (17 records) from Start on.
QStringList FullReads(int Start, int Count) {
  QStringList reads;
  for (int i = 0; i < Count; ++i) reads << Read(Start + 119 * i, 119);
  return reads;
}

TEST(KelVroXTrend, TheRingIsReadFromTheOldestRecordToTheNewest) {
  struct Case {
    int Pointer;
    QStringList Reads;
  };
  const Case cases[] = {
      // The full ring in order: 19 reads of 119 registers and one of 91.
      {0, FullReads(0x2978, 19) << Read(0x324D, 91)},
      {336, FullReads(0x2978, 19) << Read(0x324D, 91)},
      // Record 335 is the oldest, then records 0 to 334.
      {335, QStringList{Read(0x32A1, 7)} + FullReads(0x2978, 19) << Read(0x324D, 84)},
      // Records 1 to 335, then record 0, the newest.
      {1, FullReads(0x297F, 19) << Read(0x3254, 84) << Read(0x2978, 7)},
      // 166 older records (9 reads and 13 records), then 170 newer ones in 10 reads.
      {170, FullReads(0x2978 + 7 * 170, 9) << Read(0x2978 + 7 * 323, 91) << FullReads(0x2978, 10)},
      // Nothing beyond the ring is read.
      {337, {}},
      {0xFFFF, {}},
  };
  for (const Case &c : cases) EXPECT_EQ(KelVroXTrendReads(c.Pointer).Reads(), c.Reads) << c.Pointer;
  EXPECT_EQ(KelVroXTrendReads(0).Reads().first(), "01,03,29,78,00,77");
  EXPECT_EQ(KelVroXTrendReads(170).Reads().size(), 20);
}

TEST(KelVroXTrend, RecordWordsScaleByTheirPlace) {
  EXPECT_DOUBLE_EQ(KelVroXTrendValue(0, 5001, 40, 20), 50.01);
  EXPECT_DOUBLE_EQ(KelVroXTrendValue(1, 2305, 40, 20), 9220);
  EXPECT_DOUBLE_EQ(KelVroXTrendValue(2, 101, 40, 20), 2.02);
  EXPECT_DOUBLE_EQ(KelVroXTrendValue(5, 2305, 1, 1), 230.5);
  EXPECT_DOUBLE_EQ(KelVroXTrendValue(13, 5000, 1, 1), 5) << "word 13 of a block is record word 6";
  EXPECT_DOUBLE_EQ(KelVroXTrendValue(0, 0xFFFF, 1, 1), 655.35) << "values are not checked";
}

TEST(KelVroXTrend, TheSeriesRunFromTheOldestRecordAndLackingValuesAreMinusOne) {
  // Two records: frequency, Va, Ia, Vb, Ib, Vc, Ic.
  const QVector<double> data{50, 1, 11, 2, 12, 3, 13, 51, 4, 14, 5, 15, 6, 16};
  const TXTrendSeries series = KelVroXTrendSeries(data);
  const double expected[6][2] = {{1, 4}, {2, 5}, {3, 6}, {11, 14}, {12, 15}, {13, 16}};
  for (int s = 0; s < 6; ++s) {
    ASSERT_EQ(series[s].size(), 336);
    EXPECT_EQ(series[s][0], expected[s][0]) << s;
    EXPECT_EQ(series[s][1], expected[s][1]) << s;
    EXPECT_EQ(series[s][2], -1) << s;
  }
}

TEST(KelVroXTrend, TheSavedLogHasItsHeaderAndOneLinePerRecord) {
  for (const bool comma : {false, true}) {
    QLocale::setDefault(comma ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English, QLocale::UnitedStates));
    QVector<double> data;
    for (int r = 0; r < 336; ++r) data << 50 + r / 100.0 << 230.5 << 1.25 << 231 << 2 << 232 << 3;
    const TExportRows rows = KelVroXTrendExportRows(data, EncodeDateTime(QDate(2026, 3, 14), QTime(9, 15, 0)), 5);
    ASSERT_EQ(rows.size(), 6 + 336);
    EXPECT_EQ(rows[0], QStringList{"Data from Veltrix V2.x"});
    EXPECT_EQ(rows[1], QStringList{"'" + QString(72, '-')});
    EXPECT_EQ(rows[2], QStringList{comma ? "Time of the newest trending record: 14.03.2026 09:15:00"
                                         : "Time of the newest trending record: 3/14/2026 09:15:00"});
    EXPECT_EQ(rows[3], QStringList{"Logging data interval is 5 minutes"});
    EXPECT_EQ(rows[4], rows[1]);
    EXPECT_EQ(rows[5], (QStringList{"No.", "Freq", "Volts A", "Volts B", "Volts C", "I A", "I B", "I C"}));
    EXPECT_EQ(rows[6], comma ? (QStringList{"0", "50", "230,5", "231", "232", "1,25", "2", "3"})
                             : (QStringList{"0", "50", "230.5", "231", "232", "1.25", "2", "3"}));
    EXPECT_EQ(rows[6 + 335][0], "335");
    EXPECT_EQ(rows[6 + 335][1], comma ? "53,35" : "53.35");
    // Large and small values in plain digits, never in exponent form.
    EXPECT_EQ(KelVroXTrendText(100000), "100000");
    EXPECT_EQ(KelVroXTrendText(1234567.5), comma ? "1234567,5" : "1234567.5");
    EXPECT_EQ(KelVroXTrendText(0.00001), comma ? "0,00001" : "0.00001");
  }
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace
} // namespace KelVroXTrendTest
