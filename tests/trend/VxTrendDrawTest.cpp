// The drawing pieces shared by screen and printout: the column-reduced
// polyline and the axis label texts.
#include "QtPrinters.h"
#include "trend/VxTrendDraw.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <map>

namespace {

TEST(VxTrendDrawTest, ColumnPolylineKeepsFirstLowestHighestAndLastOfEachColumn) {
  TColumnPolyline line;
  // Column 10 needs all four of its points: 5 comes first, 1 is lowest, 9 highest and 4 last. In
  // column 8 the first point is also the lowest and the last also the highest, so 2, 7, 7 shrinks
  // to 2, 7.
  const QPoint fed[] = {{10, 5}, {10, 1}, {10, 9}, {10, 4}, {9, 3}, {8, 2}, {8, 7}, {8, 7}, {7, 7}};
  for (const QPoint &point : fed) line.Add(point.x(), point.y());
  const QPolygon expected{{10, 5}, {10, 1}, {10, 9}, {10, 4}, {9, 3}, {8, 2}, {8, 7}, {7, 7}};
  EXPECT_EQ(line.Points(), expected);
}

TEST(VxTrendDrawTest, ColumnPolylineLengthFollowsColumnsNotPoints) {
  // 100 000 points over 50 columns: at most four points per column remain,
  // and each column still spans exactly the lowest to the highest point.
  TColumnPolyline line;
  std::map<int, std::pair<int, int>> spans;
  // The fixed seed repeats the same points on every run, so a failure can be reproduced.
  QRandomGenerator random(7);
  for (int i = 0; i < 100000; ++i) {
    // Integer division puts 2000 successive points in each column, with x falling from 500 to 451.
    const int x = 500 - i / 2000;
    const int y = random.bounded(-300, 300);
    line.Add(x, y);
    // A column's first point sets both ends of its span; for a known column try_emplace changes
    // nothing and the next line widens the span.
    auto [it, inserted] = spans.try_emplace(x, y, y);
    it->second = {std::min(it->second.first, y), std::max(it->second.second, y)};
  }
  const QPolygon &points = line.Points();
  EXPECT_LE(points.size(), 4 * 50);
  std::map<int, std::pair<int, int>> reduced;
  for (const QPoint &point : points) {
    auto [it, inserted] = reduced.try_emplace(point.x(), point.y(), point.y());
    it->second = {std::min(it->second.first, point.y()), std::max(it->second.second, point.y())};
  }
  // Map equality compares the keys too, so a lost or invented column fails as well as a changed
  // span.
  EXPECT_EQ(reduced, spans);
}

TEST(VxTrendDrawTest, AxisLabelTextRoundsLikeTheScale) {
  struct Case {
    double value;
    bool oneDecimal;
    const char *unit;
    const char *text;
  };
  // The flag permits a decimal but does not force one: 4.5 keeps it, 3.0 drops it, and 12.5 goes
  // to the even 12. 0.05 is half a tenth and rounds to 0.
  const Case cases[] = {
      {219.75, false, " V", "220 V"}, {146.5, false, " V", "146 V"}, // halves to even
      {-400, false, " V", "-400 V"},  {-0.2, false, " V", "0 V"},     // no minus zero
      {4.5, true, " A", "4.5 A"},     {3.0, true, " A", "3 A"},       {9.96, true, " A", "10 A"},
      {12.5, true, " A", "12 A"},     {0.05, true, " A", "0 A"},      {1500, false, " V", "1500 V"},
      {100000, false, " V", "100000 V"}, {-2500000, false, " V", "-2500000 V"}, // no exponent
  };
  for (const Case &c : cases)
    EXPECT_EQ(AxisLabelText(c.value, c.oneDecimal, QString::fromLatin1(c.unit)), QString::fromLatin1(c.text))
        << c.value;
}

TEST(VxTrendDrawTest, RoundToPixelRefusesWhatNoPixelCanHold) {
  int pixel = 0;
  // Halves go to the even neighbour: rounding away from zero would give 3 here, and truncation
  // would give -3 below.
  EXPECT_TRUE(RoundToPixel(2.5, pixel));
  EXPECT_EQ(pixel, 2);
  EXPECT_TRUE(RoundToPixel(-3.5, pixel));
  EXPECT_EQ(pixel, -4);
  // Converting a double outside int's range is undefined in C++, so the finite 1e300 must be
  // refused just like infinity and NaN.
  EXPECT_FALSE(RoundToPixel(std::numeric_limits<double>::infinity(), pixel));
  EXPECT_FALSE(RoundToPixel(std::numeric_limits<double>::quiet_NaN(), pixel));
  EXPECT_FALSE(RoundToPixel(1e300, pixel));
}

} // namespace
