// Pictures of the trend frame for a look: a captured waveform with all six
// series and a logged trend, written as PNG files into the build folder.
#include "TrendFixture.h"

#include <QDir>
#include <QFrame>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace trendtest;

namespace {

// The folder is made on every call, so either test can run alone. The result of mkpath goes
// unchecked here; a folder that can't be made shows up as a failed save in SaveFrame.
QString TrendScreenshotPath(const QString &Name) {
  QDir().mkpath(QStringLiteral(PELORA_SCREENSHOT_DIR));
  return QDir(QStringLiteral(PELORA_SCREENSHOT_DIR)).filePath(Name);
}

// A failed ASSERT leaves only this helper, not the calling test, so call it last, as both tests
// do. Comparing sizes assumes a device pixel ratio of 1, because grab() renders device pixels
// while size() is in logical ones.
void SaveFrame(TVxCustomTrend &Trend, const QString &Name) {
  Trend.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Trend));
  const QString path = TrendScreenshotPath(Name);
  ASSERT_TRUE(Trend.grab().save(path)) << path.toStdString();
  const QImage saved(path);
  EXPECT_EQ(saved.size(), Trend.size());
}

// Flags and buttons are set separately because setChecked() doesn't emit clicked().
void PressAllChannels(TVxCustomTrend &Trend) {
  Trend.SeriesVisible.fill(true);
  for (QToolButton *button : {Trend.ToolButton1, Trend.ToolButton2, Trend.ToolButton3, Trend.ToolButton4,
                              Trend.ToolButton5, Trend.ToolButton6})
    button->setChecked(true);
}

TEST(VxTrendScreenshotTest, WaveformWithSixSeries) {
  constexpr int kSamplesPerCycle = 64;
  constexpr int kCount = 441;
  constexpr int kPreTrigger = 128;
  const double twoPi = 2 * std::numbers::pi;
  TVxAlarmTrend trend(nullptr);
  trend.SetCapacity(kCount);
  trend.SetLastIndex(kCount - 1);
  PressAllChannels(trend);
  trend.Bipolar = true;
  trend.VoltageFullScale = 400;
  trend.CurrentFullScale = 10;
  for (int i = 0; i < kCount; ++i) {
    // A sag on phase A from the trigger on, with the currents rising.
    const bool sag = i >= kPreTrigger;
    for (int phase = 0; phase < 3; ++phase) {
      const double angle = twoPi * i / kSamplesPerCycle - phase * twoPi / 3;
      // Peaks stay within the full scales set above: 325 V falls to 179 V on phase A, and 7.1 A
      // rises to 8.8 A.
      const double voltagePeak = 230 * std::numbers::sqrt2 * (sag && phase == 0 ? 0.55 : 1.0);
      const double currentPeak = 5 * std::numbers::sqrt2 * (sag ? 1.25 : 1.0);
      trend.Values[phase][i] = voltagePeak * std::sin(angle);
      trend.Values[phase + 3][i] = currentPeak * std::sin(angle - 0.5);
    }
  }
  trend.TriggerTime = EncodeDateTime(QDate(2024, 5, 21), QTime(14, 32, 18, 250));
  trend.PreTriggerSamples = kPreTrigger;
  trend.SampleStep = 0.02 / kSamplesPerCycle / 86400; // 64 samples per 50 Hz cycle
  trend.PixelsPerSample = 2;
  trend.Description = QStringLiteral("Voltage sag, phase A");
  trend.Reason = QStringLiteral("Va below 90 % of nominal");
  // Trigger time, pre-trigger count, sample step and pixels per sample must all be set before this
  // call, which derives the time axis from them.
  ASSERT_TRUE(trend.BuildTimeAxis());
  trend.Redraw();
  // With two panes the picture is 440 steps * 2 pixels / 2 = 440 wide, so this point lies inside
  // it, in the upper pane.
  trend.Image1MouseMove(Qt::NoModifier, 330, 40);
  ASSERT_FALSE(trend.ValuePanel->isHidden());
  SaveFrame(trend, QStringLiteral("trend-waveform.png"));
}

TEST(VxTrendScreenshotTest, LoggedTrend) {
  constexpr int kCount = 337; // a week of 30-minute records
  const double halfHour = 1.0 / 48;
  TVxTrend trend(nullptr);
  trend.SetCapacity(kCount);
  trend.SetLastIndex(kCount - 1);
  PressAllChannels(trend);
  trend.VoltageFullScale = 293;
  trend.CurrentFullScale = 40;
  const TDateTime end = EncodeDateTime(QDate(2024, 5, 21), QTime(15, 0));
  for (int slot = 0; slot < kCount; ++slot) {
    const double day = 2 * std::numbers::pi * slot / 48;
    for (int phase = 0; phase < 3; ++phase) {
      trend.Values[phase][slot] = 228 + 3 * phase + 4 * std::sin(day + phase);
      trend.Values[phase + 3][slot] = 16 + 3 * phase + 9 * std::sin(day - 1.2 + 0.3 * phase);
    }
    // Slot 336 is the newest, at the end time; slot 0 lies 336 half hours, or seven days, before
    // it.
    trend.Times[slot] = end - (kCount - 1 - slot) * halfHour;
  }
  trend.TimePerPixel = halfHour / 4;
  trend.TimeSpan = (kCount - 1) * halfHour;
  // Redraw repeats slot 335's value in the last slot and stamps it with EndTime. Using the newest
  // record's time here leaves the time axis unchanged.
  trend.EndTime = end;
  trend.N010301->trigger(); // dates on the time labels
  trend.TagTime(trend.Times[200]);
  trend.Redraw();
  SaveFrame(trend, QStringLiteral("trend-logged.png"));
}

} // namespace
