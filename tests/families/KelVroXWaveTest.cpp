// The -X waveform log's pure parts: a capture's 12 sample reads, the place
// of a read in its capture, the channels' scaling with ties to even, the
// trigger reasons of a header and the saved capture's lines.
#include "families/x/KelVroXWave.h"

#include <QLocale>
#include <gtest/gtest.h>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelVroXWaveTest {
namespace {

TEST(KelVroXWave, ACaptureIsReadInTwelveReadsOfEighty) {
  const QStringList reads = KelVroXWaveReads(2).Reads();
  ASSERT_EQ(reads.size(), 12);
  EXPECT_EQ(reads.first(), "01,03,1E,1E,00,50");
  EXPECT_EQ(reads[1], "01,03,1E,6E,00,50");
  EXPECT_EQ(reads.last(), "01,03,21,8E,00,50");
  EXPECT_EQ(KelVroXWaveReads(0).Reads().first(), "01,03,16,8A,00,50");
  EXPECT_EQ(KelVroXWaveReads(4).Reads().last(), "01,03,29,22,00,50");
  EXPECT_EQ(KelVroXWaveSampleOffset(0x1E6E), 80);
  EXPECT_EQ(KelVroXWaveSampleOffset(0x218E), 880);
}

TEST(KelVroXWave, SamplesScaleByChannel) {
  EXPECT_DOUBLE_EQ(KelVroXWaveValue(0, -32768, 1, 1), -11701.5);
  EXPECT_DOUBLE_EQ(KelVroXWaveValue(1, 1000, 1, 1), 4.343);
  EXPECT_DOUBLE_EQ(KelVroXWaveValue(4, 100, 40, 20), 1428.4);
  EXPECT_DOUBLE_EQ(KelVroXWaveValue(5, -100, 40, 20), -8.686);
  EXPECT_DOUBLE_EQ(KelVroXWaveValue(6, 1000, 1, 1), 0) << "no seventh channel";
}

TEST(KelVroXWave, TheReasonNamesEveryTrigger) {
  struct Case {
    uint16_t Inputs, Alarms, Manual;
    QString Reason;
  };
  const Case cases[] = {
      {0x0009, 0, 1, "Trigger by DI 1 from OFF to ON; Trigger by DI 2 from ON to OFF; Manual trigger"},
      {0x0003, 0, 0, ""},
      {0, 0x8001, 0, "Trigger by Alarm ID 1; Trigger by Alarm ID 16"},
      {0x00C0, 0, 2, ""},
      {0x0040, 0x0002, 0, "Trigger by DI 4 from OFF to ON; Trigger by Alarm ID 2"},
  };
  for (const Case &c : cases) {
    QVector<uint16_t> header(10, 0);
    header[7] = c.Inputs, header[8] = c.Alarms, header[9] = c.Manual;
    EXPECT_EQ(KelVroXWaveReason(header), c.Reason) << c.Inputs << " " << c.Alarms;
  }
}

TEST(KelVroXWave, TheSavedCaptureNumbersItsSamplesFromTheTrigger) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QVector<double> samples;
  for (int ch = 0; ch < 6; ++ch)
    for (int s = 0; s < 160; ++s) samples << ch * 1000 + s + 0.5;
  const TExportRows rows = KelVroXWaveExportRows("14.03.2026 09:26:53", "125", "Manual trigger", samples);
  ASSERT_EQ(rows.size(), 6 + 160);
  EXPECT_EQ(rows[2], QStringList{"Time of capturing waveform: 14.03.2026 09:26:53.125"});
  EXPECT_EQ(rows[3], QStringList{"Reason of capturing waveform: Manual trigger"});
  EXPECT_EQ(rows[5], (QStringList{"No.", "Volts A", "Volts B", "Volts C", "I A", "I B", "I C"}));
  EXPECT_EQ(rows[6], (QStringList{"-80", "0,5", "2000,5", "4000,5", "1000,5", "3000,5", "5000,5"}));
  EXPECT_EQ(rows[6 + 159][0], "79");
  EXPECT_EQ(KelVroXWaveDataText({1.5, -2, 3.25}), "1,5,-2,3,25") << "the cell's text; the numbers are kept";
  // 100000 V in plain digits, in the saved capture and in the Data cell.
  EXPECT_EQ(KelVroXWaveExportRows("14.03.2026 09:26:53", "125", "Manual trigger", QVector<double>(960, 100000.0))[6][1],
            "100000");
  EXPECT_EQ(KelVroXWaveDataText({100000, -1000000}), "100000,-1000000");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace
} // namespace KelVroXWaveTest
