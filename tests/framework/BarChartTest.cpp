// The shared bar chart: its axis labels and bar marks as the spectrum pages
// format them, and what it draws: bars in the series colour inside the axis
// range only, the title and the labels in the text colour.
#include "framework/BarChart.h"
#include "framework/ValueText.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

int CountPixels(const QImage &Image, const QColor &Color, int FromX = 0, int ToX = -1) {
  if (ToX < 0) ToX = Image.width();
  int count = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = FromX; x < ToX; ++x)
      if (Image.pixelColor(x, y) == Color) ++count;
  return count;
}

TEST(BarChart, AxisLabelsAndMarksAreFormattedAsTheSpectrumPagesShowThem) {
  TBarChart chart;
  const std::vector<std::pair<double, const char *>> labels{{0, "0%"}, {2.5, "2.5%"}, {10, "10%"}, {0.125, "0.125%"}};
  for (const auto &[value, text] : labels) EXPECT_EQ(chart.AxisLabelText(value), text) << value;
  for (const double value : {0.0, 0.04, 1.83, 1234.5}) chart.Add(value);
  EXPECT_EQ(chart.MarkText(0), "") << "0.0 shows no mark";
  EXPECT_EQ(chart.MarkText(1), "") << "0.04 shows as 0.0: no mark";
  EXPECT_EQ(chart.MarkText(2), "1.8");
  EXPECT_EQ(chart.MarkText(3), "1,234.5");
  EXPECT_EQ(chart.MarkText(4), "") << "no bar";
}

// Marks and labels round as every value text does: halves to the even
// neighbour, so a bar of 0.25 is marked with what the page shows for 0.25.
TEST(BarChart, MarksAndLabelsRoundHalvesToEvenAsValueTextsDo) {
  TBarChart chart;
  const std::vector<std::pair<double, const char *>> marks{{0.25, "0.2"}, {0.75, "0.8"}, {2.25, "2.2"}, {0.05, "0.1"}};
  for (const auto &[value, text] : marks) chart.Add(value);
  for (int i = 0; i < int(marks.size()); ++i) {
    EXPECT_EQ(chart.MarkText(i), marks[size_t(i)].second) << marks[size_t(i)].first;
    EXPECT_EQ(chart.MarkText(i), FixedText(marks[size_t(i)].first, 1));
  }
  EXPECT_EQ(chart.AxisLabelText(0.0625), "0.062%");
  EXPECT_EQ(chart.AxisLabelText(0.1875), "0.188%");
}

TEST(BarChart, DrawsOnlyTheBarsInsideTheBottomAxis) {
  TBarChart chart;
  chart.resize(400, 200);
  chart.SetTitle("Harmonic Spectrum I A (2nd~15th)");
  chart.SetBottomAxis(2, 15);
  chart.SetLeftAxisMaximum(10);
  // Orders 0 and 1 stand left of the axis: however high, they are not drawn.
  chart.Add(50);
  chart.Add(50);
  for (int order = 2; order <= 15; ++order) chart.Add(order == 3 ? 8.0 : 0.0);
  const QImage image = chart.grab().toImage();
  const QColor red(Qt::red);
  const int bars = CountPixels(image, red);
  EXPECT_GT(bars, 300) << "the 3rd order's bar";
  // The bar of order 3 is the second of fourteen slots: the right half holds no red.
  EXPECT_EQ(CountPixels(image, red, image.width() / 2), 0);

  chart.SetLeftAxisMaximum(20);
  EXPECT_LT(CountPixels(chart.grab().toImage(), red), bars) << "a higher axis makes the bar shorter";
  chart.Clear();
  EXPECT_EQ(CountPixels(chart.grab().toImage(), red), 0);
}

} // namespace
