// The trend frame's data model and drawing: curves, grid and panes at known
// pixels, axis labels, the repeated tail, the alarm trend's time axis, the
// Y zoom, and hostile input that must neither crash nor divide by zero.
#include "TrendFixture.h"

#include "trend/VxTrendDraw.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRandomGenerator>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace trendtest;

namespace {

QStringList Texts(std::initializer_list<QLabel *> Labels, bool OnlyShown = true) {
  QStringList texts;
  for (QLabel *label : Labels)
    if (!OnlyShown || !label->isHidden()) texts.append(label->text());
  return texts;
}

QStringList VoltageLabels(const TVxCustomTrend &Trend) {
  return Texts({Trend.Label8, Trend.Label81, Trend.Label82, Trend.Label83, Trend.Label9});
}

QStringList CurrentLabels(const TVxCustomTrend &Trend) {
  return Texts({Trend.Label10, Trend.Label101, Trend.Label102, Trend.Label103, Trend.Label11});
}

QAction *MenuItem(QMenu *Menu, const QString &Caption) {
  for (QAction *item : Menu->actions())
    if (item->text() == Caption) return item;
  return nullptr;
}

TEST(VxTrendTest, DrawsCurvesGridAndPanesAtKnownPixels) {
  TVxTrend trend(nullptr);
  // Va flat at 120 V, Vb rising by 10 V per sample towards the past, Vc hidden.
  Fill(trend, 41, [](int Series, int Sample) { return Series == 0 ? 120.0 : Series == 1 ? 10.0 * Sample : 50.0; });
  trend.VoltageFullScale = 240; // one pixel per volt on a 240-pixel pane
  trend.SeriesVisible[2] = false;
  VoltagePaneOnly(trend);
  trend.Redraw();

  ASSERT_EQ(trend.Image1->Picture.size(), QSize(320, 270)); // 40 samples of 8 pixels
  // Va: a two-pixel line at y = 240 - 120.
  EXPECT_EQ(Pixel(trend, 160, 120), kPhaseAColor);
  EXPECT_EQ(Pixel(trend, 160, 119), kPhaseAColor);
  EXPECT_NE(Pixel(trend, 160, 117), kPhaseAColor);
  // Vb: sample j at x = 320 - 8 j, y = 240 - 10 j.
  for (int sample : {1, 5, 12, 20})
    EXPECT_TRUE(ColumnHas(trend, 320 - 8 * sample, 239 - 10 * sample, 241 - 10 * sample, kPhaseBColor)) << sample;
  // Hidden Vc and the switched-off current pane draw nothing.
  EXPECT_EQ(CountPixels(trend.Image1->Picture, kPhaseCColor), 0);
  // Grid every 30 pixels from the right edge and from the pane top; pane
  // background between; the zero line at the pane bottom; the strip below
  // the pane in the window colour.
  EXPECT_EQ(Pixel(trend, 290, 15), trend.GridColor);
  EXPECT_EQ(Pixel(trend, 15, 30), trend.GridColor);
  EXPECT_EQ(Pixel(trend, 305, 50), trend.PaneColor);
  EXPECT_EQ(Pixel(trend, 100, 239), trend.GridColor);
  EXPECT_EQ(Pixel(trend, 100, 260), kButtonFaceColor);
  EXPECT_EQ(trend.LastImageWidth, 320);
}

TEST(VxTrendTest, PaneSwitchesLayOutPanesLabelsAndWidth) {
  struct Case {
    bool voltage, current;
    int paneCount, width;
    QList<int> paneTops;
    bool voltageLabels, currentLabels;
  };
  const Case cases[] = {
      {true, true, 2, 160, {0, 128}, true, true},
      {true, false, 1, 320, {0}, true, false},
      {false, true, 1, 320, {0}, false, true},
      {false, false, 2, 160, {0, 128}, false, false}, // laid out as for two panes
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.voltage << c.current);
    TVxTrend trend(nullptr);
    Fill(trend, 41, [](int, int) { return 0.0; });
    if (!c.voltage) trend.SpeedButtonUClick();
    if (!c.current) trend.SpeedButtonIClick();
    trend.Redraw();
    EXPECT_EQ(trend.PaneCount(), c.paneCount);
    EXPECT_EQ(trend.Image1->Picture.width(), c.width);
    const int paneHeight = 240 / c.paneCount;
    for (int top : c.paneTops) {
      EXPECT_EQ(Pixel(trend, 15, top + 10), trend.PaneColor);
      EXPECT_EQ(Pixel(trend, 15, top + paneHeight - 10), trend.PaneColor);
    }
    if (c.paneCount == 2) {
      EXPECT_EQ(Pixel(trend, 15, 124), kButtonFaceColor); // gap between the panes
    }
    EXPECT_EQ(!VoltageLabels(trend).isEmpty(), c.voltageLabels);
    EXPECT_EQ(!CurrentLabels(trend).isEmpty(), c.currentLabels);
    if (!c.voltage && !c.current) {
      for (const QColor &color : {kPhaseAColor, kPhaseBColor, kPhaseCColor})
        EXPECT_EQ(CountPixels(trend.Image1->Picture, color), 0);
    }
  }
}

TEST(VxTrendTest, AxisLabelsReadTheScaleOfTheirPane) {
  struct Case {
    const char *name;
    bool bipolar;
    bool voltagePane, currentPane;
    double voltageFullScale, currentFullScale;
    QStringList voltage, current;
  };
  const Case cases[] = {
      {"bipolar 400 V", true, true, false, 400, 20, {"400 V", "200 V", "0 V", "-200 V", "-400 V"}, {}},
      {"bipolar, two panes", true, true, true, 400, 10,
       {"400 V", "200 V", "0 V", "-200 V", "-400 V"}, {"10 A", "5 A", "0 A", "-5 A", "-10 A"}},
      {"6 A: one decimal below 10", false, false, true, 293, 6, {}, {"6 A", "4.5 A", "3 A", "1.5 A", "0 A"}},
      {"40 A", false, false, true, 293, 40, {}, {"40 A", "30 A", "20 A", "10 A", "0 A"}},
      {"293 V, halves to even", false, true, false, 293, 20, {"293 V", "220 V", "146 V", "73 V", "0 V"}, {}},
      // A zero full scale draws one pixel per volt (48 per ampere); the labels say so.
      {"zero full scale", false, true, true, 0, 0, {"120 V", "90 V", "60 V", "30 V", "0 V"},
       {"2.5 A", "1.9 A", "1.2 A", "0.6 A", "0 A"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TVxTrend trend(nullptr);
    Fill(trend, 41, [](int, int) { return 1.0; });
    trend.Bipolar = c.bipolar;
    trend.VoltageFullScale = c.voltageFullScale;
    trend.CurrentFullScale = c.currentFullScale;
    if (!c.voltagePane) trend.SpeedButtonUClick();
    if (!c.currentPane) trend.SpeedButtonIClick();
    trend.Redraw();
    EXPECT_EQ(VoltageLabels(trend), c.voltage);
    EXPECT_EQ(CurrentLabels(trend), c.current);
  }
}

TEST(VxTrendTest, AxisLabelsStandBesideTheirGridLines) {
  TVxTrend trend(nullptr);
  Fill(trend, 41, [](int, int) { return 1.0; });
  trend.Redraw();
  const QList<int> voltageTops{2, 28, 58, 88, 114};
  const QList<int> currentTops{130, 156, 186, 216, 242};
  QList<int> tops;
  for (QLabel *label : {trend.Label8, trend.Label81, trend.Label82, trend.Label83, trend.Label9}) tops.append(label->y());
  EXPECT_EQ(tops, voltageTops);
  tops.clear();
  for (QLabel *label : {trend.Label10, trend.Label101, trend.Label102, trend.Label103, trend.Label11})
    tops.append(label->y());
  EXPECT_EQ(tops, currentTops);
  EXPECT_EQ(trend.Label8->x(), 475);
  // The frame grows to show the widest label whole.
  EXPECT_GE(trend.sizeHint().width(), trend.Label9->geometry().right());
}

TEST(VxTrendTest, ZoomChangesTheVisibleRange) {
  struct Case {
    const char *item;
    double zoom;
    int curveY;
    const char *topLabel;
  };
  // 30 V on a pane of 240 pixels for 240 V.
  const Case cases[] = {{"400%", 0.25, 120, "60 V"}, {"200%", 0.5, 180, "120 V"}, {"100%", 1.0, 210, "240 V"},
                        {"50%", 2.0, 225, "480 V"},  {"25%", 4.0, 232, "960 V"},  {"10%", 10.0, 237, "2400 V"}};
  TVxTrend trend(nullptr);
  Fill(trend, 41, [](int Series, int) { return Series == 0 ? 30.0 : 0.0; });
  trend.VoltageFullScale = 240;
  trend.SeriesVisible = {true, false, false, false, false, false};
  VoltagePaneOnly(trend);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.item);
    QAction *item = MenuItem(trend.N0105, QString::fromLatin1(c.item));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(trend.Zoom, c.zoom);
    EXPECT_EQ(Pixel(trend, 160, c.curveY), kPhaseAColor);
    EXPECT_EQ(trend.Label8->text(), QString::fromLatin1(c.topLabel));
  }
}

TEST(VxTrendTest, PlainTrendRepeatsItsLastSampleAtTheEndTime) {
  TVxTrend trend(nullptr);
  trend.SetCapacity(337);
  trend.SetLastIndex(336);
  for (int slot = 0; slot < 337; ++slot) {
    trend.Values[0][slot] = slot;
    trend.Times[slot] = kNewest - (336 - slot) * kStep;
  }
  trend.SeriesVisible[0] = true;
  trend.TimeSpan = 340 * kStep;
  trend.TimePerPixel = kTimePerPixel;
  trend.EndTime = kNewest + 4 * kStep;
  trend.Redraw();
  EXPECT_EQ(trend.Values[0][336], 335.0);
  EXPECT_EQ(trend.Times[336], trend.EndTime);
  EXPECT_EQ(trend.RightTime, trend.EndTime);
  EXPECT_EQ(trend.LeftTime, trend.EndTime - 340 * kStep);
  EXPECT_EQ(trend.LabelTimeRight->text(), QStringLiteral(" 0:05:37"));
  EXPECT_EQ(trend.LabelTimeLeft->text(), QStringLiteral("16:07:30 "));
  // The time labels stand at the image's ends.
  EXPECT_EQ(trend.LabelTimeLeft->x(), trend.Image1->x());
  EXPECT_EQ(trend.LabelTimeRight->geometry().right() + 1, trend.Image1->geometry().right() + 1);
}

TEST(VxTrendTest, AlarmTrendBuildsItsTimeAxisFromTheTrigger) {
  TVxAlarmTrend trend(nullptr);
  trend.SetCapacity(9);
  trend.SetLastIndex(8);
  for (int slot = 0; slot < 9; ++slot) trend.Values[0][slot] = 100 + slot;
  trend.TriggerTime = kNewest;
  trend.PreTriggerSamples = 3;
  trend.SampleStep = kStep;
  trend.PixelsPerSample = 4;
  EXPECT_TRUE(trend.BuildTimeAxis());
  EXPECT_EQ(trend.TimeSpan, 8 * kStep);
  EXPECT_EQ(trend.TimePerPixel, kStep / 4);
  for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(trend.Times[slot], kNewest + (slot - 3) * kStep) << slot;
  EXPECT_EQ(trend.RecordTime, kNewest);
  EXPECT_TRUE(trend.Tags[3]);
  trend.Redraw();
  EXPECT_EQ(trend.Values[0][8], 108.0); // no repeated tail
  EXPECT_EQ(trend.Image1->Picture.width(), 16);
  EXPECT_EQ(trend.TimeFormat, 7);
  EXPECT_TRUE(trend.LabelTimeLeft->isHidden());
  EXPECT_TRUE(trend.N0111->isVisible());
}

TEST(VxTrendTest, NoSamplesDrawOnlyTheGridAndKeepTheLabels) {
  TVxTrend trend(nullptr);
  Fill(trend, 41, [](int, int) { return 100.0; });
  trend.Redraw();
  const QStringList labels = VoltageLabels(trend);
  trend.VoltageFullScale = 400;
  trend.SetLastIndex(0);
  trend.Redraw();
  EXPECT_EQ(VoltageLabels(trend), labels);
  for (const QColor &color : {kPhaseAColor, kPhaseBColor, kPhaseCColor})
    EXPECT_EQ(CountPixels(trend.Image1->Picture, color), 0);
  EXPECT_EQ(Pixel(trend, 5, 10), trend.PaneColor);
}

TEST(VxTrendTest, LongSpansAreCutAtTheLeft) {
  TVxTrend trend(nullptr);
  Fill(trend, 41, [](int, int) { return 100.0; });
  trend.TimeSpan = 10000 * kTimePerPixel * 2;
  trend.Redraw();
  EXPECT_EQ(trend.Image1->Picture.width(), 6000);
  EXPECT_EQ(trend.LeftTime, trend.RightTime - 6000 * kTimePerPixel * 2);
  EXPECT_EQ(trend.LabelTimeLeft->text(), FormatDateTime(TimePatterns(2).Left, trend.LeftTime));
}

// Input a host could hand over by mistake. Nothing may crash or divide by
// zero; a view without a usable time scale draws nothing at all.
TEST(VxTrendTest, HostileInputNeitherCrashesNorDividesByZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char *name;
    std::function<void(TVxCustomTrend &)> spoil;
    bool drawn;
  };
  const Case cases[] = {
      {"zero time per pixel", [](TVxCustomTrend &t) { t.TimePerPixel = 0; }, false},
      {"time per pixel not a number", [nan](TVxCustomTrend &t) { t.TimePerPixel = nan; }, false},
      {"negative time per pixel", [](TVxCustomTrend &t) { t.TimePerPixel = -kTimePerPixel; }, false},
      {"zero time span", [](TVxCustomTrend &t) { t.TimeSpan = 0; }, false},
      {"negative time span", [](TVxCustomTrend &t) { t.TimeSpan = -1; }, false},
      {"no capacity", [](TVxCustomTrend &t) { t.SetCapacity(0); }, true},
      {"one sample", [](TVxCustomTrend &t) { t.SetCapacity(1); }, true},
      {"series shortened by the host", [](TVxCustomTrend &t) { t.Values[0].resize(3); t.Times.resize(5); }, true},
      {"values not numbers", [nan](TVxCustomTrend &t) { t.Values[0][20] = nan; t.Values[4][3] = 1e300; }, true},
      {"times not numbers", [nan](TVxCustomTrend &t) { t.Times[10] = nan; }, true},
      {"zero full scales and zoom", [](TVxCustomTrend &t) { t.VoltageFullScale = 0; t.Zoom = 0; }, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TVxTrend trend(nullptr);
    Fill(trend, 41, [](int Series, int Sample) { return Series * 10.0 + Sample; });
    c.spoil(trend);
    trend.Redraw();
    EXPECT_EQ(!trend.Image1->Picture.isNull(), c.drawn);
    trend.Image1MouseMove(Qt::NoModifier, 100, 50);
    trend.Image1ContextPopup();
    trend.N0101Click();
    trend.PageWidth = 6600;
    trend.PageHeight = 5100;
    trend.PreparePrintPages();
    QImage page(100, 100, QImage::Format_RGB32);
    QPainter canvas(&page);
    for (int p = 0; p < trend.PageCount; ++p) trend.PrintPage(canvas, p);
  }
}

TEST(VxTrendTest, AnUnplaceablePointIsSkippedAndTheCurveGoesOn) {
  TVxTrend trend(nullptr);
  Fill(trend, 41, [](int, int) { return 120.0; });
  trend.VoltageFullScale = 240;
  trend.SeriesVisible = {true, false, false, false, false, false};
  VoltagePaneOnly(trend);
  trend.Values[0][40 - 20] = std::numeric_limits<double>::quiet_NaN();
  trend.Redraw();
  // The line from sample 19 runs straight on to sample 21.
  for (int x : {8, 152, 160, 168, 300}) EXPECT_EQ(Pixel(trend, x, 120), kPhaseAColor) << x;
}

// A sample beyond its pane's full scale (a waveform capture of 1,964 V
// against 1,244 V, currents of 6 A against 4 A, values below zero on a pane
// that is not bipolar) is drawn to its pane's edge: the gap between the
// panes, the other pane and the strip below the chart keep their pixels.
TEST(VxTrendTest, CurvesStayInTheirPane) {
  for (const bool bipolar : {false, true}) {
    SCOPED_TRACE(bipolar ? "bipolar" : "from zero");
    TVxTrend trend(nullptr);
    // Each series ramps from 0 past twice its full scale, up or down, so its
    // curve runs inside its pane and out of it.
    Fill(trend, 41, [](int Series, int Sample) {
      const double sign = Series % 2 == 0 ? 1.0 : -1.0;
      return sign * (Series < 3 ? 2500.0 : 8.0) * Sample / 40;
    });
    trend.Bipolar = bipolar;
    trend.VoltageFullScale = 1244;
    trend.CurrentFullScale = 4;
    trend.SeriesVisible.fill(false);
    trend.Redraw();
    const QImage grid = trend.Image1->Picture.copy();
    ASSERT_EQ(trend.PaneCount(), 2);
    const int paneHeight = trend.PaneHeight();
    // The voltages in the upper pane, the currents in the lower.
    for (const int pane : {0, 1}) {
      SCOPED_TRACE(pane);
      for (int series = 0; series < kTrendSeriesCount; ++series) trend.SeriesVisible[series] = (series >= 3) == (pane == 1);
      trend.Redraw();
      const QImage &drawn = trend.Image1->Picture;
      ASSERT_EQ(drawn.size(), grid.size());
      // The pane with its lower edge, where a value of 0 lies on a pane from zero.
      const int top = trend.PaneTop(pane);
      int inside = 0, outside = 0;
      for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
          if (drawn.pixel(x, y) != grid.pixel(x, y)) ++(y >= top && y <= top + paneHeight ? inside : outside);
      EXPECT_GT(inside, 0) << "the curves are drawn in their pane";
      EXPECT_EQ(outside, 0) << "pixels changed outside the pane";
    }
  }
}

// Drawing by pixel column must look exactly like the line through every
// sample: the same pixels in the series colour.
TEST(VxTrendTest, LargeSeriesDrawnByColumnMatchTheFullLine) {
  constexpr int kCount = 100000; // 97.7 days: all of them younger than 100 days
  QRandomGenerator random(11);
  std::vector<double> walk(kCount);
  double value = 0;
  for (double &v : walk) v = value = std::clamp(value + (random.bounded(6.0) - 3.0), -110.0, 110.0);

  TVxTrend trend(nullptr);
  Fill(trend, kCount, [&walk](int, int Sample) { return walk[Sample]; });
  trend.Bipolar = true;
  trend.VoltageFullScale = 120; // one pixel per volt about the middle of the pane
  trend.TimePerPixel = 200 * kStep;
  trend.TimeSpan = 500 * trend.TimePerPixel;
  VoltagePaneOnly(trend);
  trend.SeriesVisible = {};
  trend.Redraw();
  QImage expected = trend.Image1->Picture.copy();
  {
    // Every sample, newest first (its value repeated by the tail), placed as
    // the frame places them.
    QPainter canvas(&expected);
    QPolygon full;
    for (int j = 0; j < kCount; ++j) {
      const int x = 500 - int(std::nearbyint(j * kStep / trend.TimePerPixel));
      full.append(QPoint(x, 120 - int(std::nearbyint(trend.Values[0][kCount - 1 - j]))));
      if (x <= 0) break;
    }
    ASSERT_GT(full.size(), 99000); // up to the left edge
    DrawWideScreenLine(canvas, full, kPhaseAColor);
  }
  trend.SeriesVisible[0] = true;
  trend.Redraw();
  const QImage &drawn = trend.Image1->Picture;
  int differing = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if ((drawn.pixel(x, y) == kPhaseAColor.rgb()) != (expected.pixel(x, y) == kPhaseAColor.rgb())) ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_GT(CountPixels(drawn, kPhaseAColor), 1000);
}

TEST(VxTrendTest, ChannelButtonsShowTheirColourAndSwitchTheirSeries) {
  TVxTrend trend(nullptr);
  Fill(trend, 41, [](int Series, int) { return 20.0 + 30 * Series; });
  trend.SeriesVisible = {};
  trend.Redraw();
  const QList<QToolButton *> buttons{trend.ToolButton1, trend.ToolButton2, trend.ToolButton3,
                                     trend.ToolButton4, trend.ToolButton5, trend.ToolButton6};
  for (int series = 0; series < kTrendSeriesCount; ++series) {
    SCOPED_TRACE(series);
    EXPECT_EQ(QColor(trend.ImageList1[series].toImage().pixel(5, 5)), trend.SeriesColors[series]);
    EXPECT_EQ(trend.ImageList1[series].size(), QSize(25, 10));
    buttons[series]->click();
    EXPECT_TRUE(trend.SeriesVisible[series]);
  }
  EXPECT_GT(CountPixels(trend.Image1->Picture, kPhaseCColor), 0);
  buttons[2]->click();
  buttons[5]->click();
  EXPECT_FALSE(trend.SeriesVisible[2]);
  EXPECT_EQ(CountPixels(trend.Image1->Picture, kPhaseCColor), 0);
}

} // namespace
