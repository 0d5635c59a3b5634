// One-pixel polylines written straight into the image must set exactly the
// pixels QPainter sets with the trend's pen: random polylines of every shape
// (vertical runs turning back on themselves, steep and flat diagonals, single
// steps, points on and one pixel beyond the image's edges) drawn both ways.
#include "trend/VxTrendRaster.h"

#include "trend/VxTrendDraw.h"

#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

const QColor kBackground(227, 227, 227);
const QColor kPen(214, 160, 0);

QImage Blank(int Width, int Height) {
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(kBackground);
  return image;
}

QImage DrawnByPainter(int Width, int Height, const QPolygon &Line, QPoint Offset) {
  QImage image = Blank(Width, Height);
  QPainter painter(&image);
  QPen pen(kPen, 1);
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.drawPolyline(Line.translated(Offset));
  return image;
}

// Where the two images differ first, or (-1, -1).
QPoint FirstDifference(const QImage &A, const QImage &B) {
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x)
      if (A.pixel(x, y) != B.pixel(x, y)) return {x, y};
  return {-1, -1};
}

std::string Text(const QPolygon &Line) {
  std::string text;
  for (const QPoint &p : Line) text += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
  return text;
}

// A polyline as the trend draws them, and wilder ones: runs up and down a
// column, steps to the next columns, long jumps.
QPolygon RandomLine(QRandomGenerator &Random, int Width, int Height) {
  QPolygon line;
  const int count = 2 + Random.bounded(Random.bounded(2) ? 8 : 60);
  int x = Random.bounded(-1, Width + 2);
  int y = Random.bounded(-1, Height + 2);
  const int kind = Random.bounded(4);
  for (int i = 0; i < count; ++i) {
    if (line.isEmpty() || line.constLast() != QPoint(x, y)) line.append(QPoint(x, y));
    switch (kind) {
    case 0: // columns right to left, a vertical run in each
      if (Random.bounded(4) == 0) x -= 1 + (Random.bounded(5) == 0 ? Random.bounded(6) : 0);
      y = Random.bounded(-1, Height + 2);
      break;
    case 1: // short steps in any direction
      x += Random.bounded(-3, 4);
      y += Random.bounded(-3, 4);
      break;
    case 2: // long jumps
      x = Random.bounded(-1, Width + 2);
      y = Random.bounded(-1, Height + 2);
      break;
    default: // nearly flat or nearly steep
      if (Random.bounded(2)) {
        x += Random.bounded(-30, 31);
        y += Random.bounded(-2, 3);
      } else {
        x += Random.bounded(-2, 3);
        y += Random.bounded(-30, 31);
      }
    }
    x = std::clamp(x, -1, Width + 1);
    y = std::clamp(y, -1, Height + 1);
  }
  return line;
}

// The two-pixel line in one pass equals the painter's four shifted lines.
TEST(VxTrendRasterTest, WideLinesSetThePixelsOfTheFourShiftedLines) {
  QRandomGenerator random(31);
  int drawn = 0;
  for (int round = 0; round < 30000; ++round) {
    const int sizes[] = {4, 40, 300};
    const int width = 1 + random.bounded(sizes[random.bounded(3)]);
    const int height = 1 + random.bounded(sizes[random.bounded(3)]);
    const QPolygon line = RandomLine(random, width, height);
    QImage image = Blank(width, height);
    if (!DrawWidePixelPolyline(image, line, kPen, image.rect())) continue;
    ++drawn;
    QImage expected = Blank(width, height);
    {
      QPainter painter(&expected);
      DrawWideScreenLine(painter, line, kPen);
    }
    ASSERT_EQ(FirstDifference(image, expected), QPoint(-1, -1)) << "round " << round << ", line " << Text(line);
  }
  EXPECT_GT(drawn, 8000);
}

// A two-pixel line with a clip (a trend pane) sets the pixels of the whole
// line that lie in the clip, and none outside it.
TEST(VxTrendRasterTest, WideLinesSetOnlyThePixelsInTheirClip) {
  QRandomGenerator random(47);
  int drawn = 0;
  for (int round = 0; round < 5000; ++round) {
    const int width = 2 + random.bounded(60);
    const int height = 2 + random.bounded(60);
    const QPolygon line = RandomLine(random, width, height);
    const QRect clip(random.bounded(width), random.bounded(height), 1 + random.bounded(width), 1 + random.bounded(height));
    QImage whole = Blank(width, height);
    if (!DrawWidePixelPolyline(whole, line, kPen, whole.rect())) continue;
    ++drawn;
    QImage expected = Blank(width, height);
    {
      QPainter copy(&expected);
      copy.setClipRect(clip);
      copy.drawImage(0, 0, whole);
    }
    QImage clipped = Blank(width, height);
    ASSERT_TRUE(DrawWidePixelPolyline(clipped, line, kPen, clip));
    ASSERT_EQ(FirstDifference(clipped, expected), QPoint(-1, -1)) << "round " << round << ", line " << Text(line);
  }
  EXPECT_GT(drawn, 1000);
}

TEST(VxTrendRasterTest, RefusesWhatThePainterWouldClipOrClose) {
  QImage image = Blank(10, 10);
  const QImage blank = image.copy();
  const auto draw = [](QImage &Image, const QPolygon &Line) { return DrawWidePixelPolyline(Image, Line, kPen, Image.rect()); };
  EXPECT_FALSE(draw(image, QPolygon{{0, 0}, {12, 5}}));         // beyond width + 1
  EXPECT_FALSE(draw(image, QPolygon{{-1, 3}, {5, 5}}));         // its shifted copy would be clipped
  EXPECT_FALSE(draw(image, QPolygon{{1, 1}, {5, 5}, {1, 1}})); // closed
  EXPECT_FALSE(draw(image, QPolygon{{1, 1}}));
  QImage indexed(10, 10, QImage::Format_Indexed8);
  EXPECT_FALSE(draw(indexed, QPolygon{{1, 1}, {5, 5}}));
  EXPECT_EQ(image, blank);
  EXPECT_TRUE(draw(image, QPolygon{{0, 0}, {11, 11}}));
}

} // namespace
