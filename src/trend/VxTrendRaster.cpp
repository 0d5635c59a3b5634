#include "trend/VxTrendRaster.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// Directions of travel along a segment's longer axis; the masks select the
// two directions of one axis, so (last ^ mask) == this means turning back.
enum : int {
  kTopToBottom = 0x1,
  kBottomToTop = 0x2,
  kLeftToRight = 0x4,
  kRightToLeft = 0x8,
  kVerticalMask = 0x3,
  kHorizontalMask = 0xc,
};
enum : int { kCapBegin = 0x1, kCapEnd = 0x2 };

struct TPixel {
  int x;
  int y;
  bool operator==(const TPixel &Other) const { return x == Other.x && y == Other.y; }
};

// A pen walking one polyline: it remembers the last pixel and direction of
// the previous segment, which decide the next segment's first pixel.
class TPixelPen {
public:
  // Spread 1 sets with every pixel the three up and left of it as well:
  // the four shifted lines of a two-pixel line at once. Only pixels within
  // Clip (a part of the image) are set.
  TPixelPen(QImage &Image, QRgb Color, int Spread, const QRect &Clip)
      : bits_(reinterpret_cast<std::uint32_t *>(Image.bits())), stride_(Image.bytesPerLine() / 4),
        clip_(Clip & Image.rect()), color_(Color), spread_(Spread) {}

  ~TPixelPen() { Flush(); }

  // The segment from (X1, Y1) to (X2, Y2), in whole pixels.
  void Segment(int X1, int Y1, int X2, int Y2, int Caps);

private:
  void Plot(int X, int Y) { Column(X, Y, Y); }
  // Sets rows Top to Bottom of column X. A curve goes up and down the same
  // column several times: runs that touch are gathered and set once.
  void Column(int X, int Top, int Bottom) {
    if (runOpen_ && X == runX_ && Top <= runBottom_ + 1 && Bottom + 1 >= runTop_) {
      runTop_ = std::min(runTop_, Top);
      runBottom_ = std::max(runBottom_, Bottom);
      return;
    }
    Flush();
    runOpen_ = true;
    runX_ = X;
    runTop_ = Top;
    runBottom_ = Bottom;
  }
  // Sets the gathered run, widened up and left by the spread, as far as it
  // lies in the clip.
  void Flush() {
    if (!runOpen_) return;
    runOpen_ = false;
    const int left = std::max(runX_ - spread_, clip_.left());
    const int right = std::min(runX_, clip_.right());
    const int top = std::max(runTop_ - spread_, clip_.top());
    const int bottom = std::min(runBottom_, clip_.bottom());
    for (int y = top; y <= bottom; ++y) {
      std::uint32_t *row = bits_ + std::ptrdiff_t(y) * stride_;
      for (int x = left; x <= right; ++x) row[x] = color_;
    }
  }

  std::uint32_t *bits_;
  std::ptrdiff_t stride_;
  QRect clip_;
  std::uint32_t color_;
  int spread_;
  bool runOpen_ = false;
  int runX_ = 0;
  int runTop_ = 0;
  int runBottom_ = 0;
  TPixel last_{INT_MIN, INT_MIN};
  int lastDirection_ = kLeftToRight;
  bool lastAxisAligned_ = false;
};

int SwapCaps(int Caps) { return ((Caps & kCapBegin) << 1) | ((Caps & kCapEnd) >> 1); }

void TPixelPen::Segment(int X1, int Y1, int X2, int Y2, int Caps) {
  // 26.6 fixed point, as the painter takes its coordinates.
  const int dx = std::abs(X2 - X1) * 64;
  const int dy = std::abs(Y2 - Y1) * 64;
  const bool vertical = dx < dy;
  if (!vertical && dx == 0) return;
  // Along the longer axis (a) and the shorter (b).
  int a1 = (vertical ? Y1 : X1) * 64;
  int b1 = (vertical ? X1 : Y1) * 64;
  int a2 = (vertical ? Y2 : X2) * 64;
  int b2 = (vertical ? X2 : Y2) * 64;
  const int axisMask = vertical ? kVerticalMask : kHorizontalMask;
  int direction = vertical ? kTopToBottom : kLeftToRight;
  const bool swapped = a1 > a2;
  if (swapped) {
    std::swap(a1, a2);
    std::swap(b1, b2);
    Caps = SwapCaps(Caps);
    direction = vertical ? kBottomToTop : kRightToLeft;
  }
  // Shorter-axis step per pixel and position, in 16.16.
  const std::int64_t step = (std::int64_t(b2 - b1) << 16) / (a2 - a1);
  std::int64_t b = std::int64_t(b1) << 10;
  if ((lastDirection_ ^ axisMask) == direction) Caps |= swapped ? kCapEnd : kCapBegin;
  if (Caps & kCapBegin) {
    a1 -= 32;
    b -= step >> 1;
  }
  if (Caps & kCapEnd) a2 += 32;
  int a = (a1 + 32) >> 6;
  int aEnd = (a2 + 32) >> 6;
  // A begin cap must not move the first pixel past the previous segment's
  // last one.
  if ((Caps & kCapBegin) && (vertical ? last_.y : last_.x) == a + 1) ++a;
  TPixel last = last_;
  if (a != aEnd) {
    b += ((std::int64_t(a) << 6) + (step > 0 ? 32 : 0) - a1) * step >> 6;
    const auto pixel = [vertical](int A, std::int64_t B) {
      return vertical ? TPixel{int(B >> 16), A} : TPixel{A, int(B >> 16)};
    };
    TPixel first = pixel(a, b);
    last = pixel(aEnd - 1, b + (aEnd - a - 1) * step);
    if (swapped) std::swap(first, last);
    const bool axisAligned = std::abs(step) < (1 << 14);
    if (last_.x > INT_MIN) {
      if (first == last_) {
        // The previous segment set this pixel already.
        if (swapped)
          --aEnd;
        else {
          ++a;
          b += step;
        }
      } else if (lastDirection_ != direction &&
                 ((axisAligned && lastAxisAligned_ && last_.x != first.x && last_.y != first.y) ||
                  std::abs(last_.x - first.x) > 1 || std::abs(last_.y - first.y) > 1)) {
        // The two segments would not touch: one more pixel joins them.
        if (swapped)
          ++aEnd;
        else {
          --a;
          b -= step;
        }
      } else if (lastDirection_ == direction && std::abs(last_.x - first.x) <= 1 && std::abs(last_.y - first.y) > 1) {
        // Going on in the same direction after a gap: start half a step on.
        b += step >> 1;
        const std::int64_t lastB = swapped ? b : b + (aEnd - a - 1) * step;
        (vertical ? last.x : last.y) = int(lastB >> 16);
      }
    }
    lastDirection_ = direction;
    lastAxisAligned_ = axisAligned;
    if (vertical && step == 0) {
      // A vertical run: at least one pixel, as below.
      Column(int(b >> 16), a, std::max(a, aEnd - 1));
    } else if (vertical) {
      do {
        Plot(int(b >> 16), a);
        b += step;
      } while (++a < aEnd);
    } else {
      do {
        Plot(a, int(b >> 16));
        b += step;
      } while (++a < aEnd);
    }
  }
  last_ = last;
}

} // namespace

namespace {

// Whether the painter draws Line shifted by each of Shifts without clipping
// it: its bounds run from -1 to width + 1 (and height + 1), and a segment
// reaching beyond them has its end points moved.
bool Unclipped(const QImage &Image, const QPolygon &Line, std::initializer_list<QPoint> Shifts) {
  const int width = Image.width();
  const int height = Image.height();
  for (const QPoint &point : Line)
    for (const QPoint &shift : Shifts) {
      const QPoint shifted = point + shift;
      if (shifted.x() < -1 || shifted.x() > width + 1 || shifted.y() < -1 || shifted.y() > height + 1) return false;
    }
  return true;
}

bool Drawable(const QImage &Image, const QPolygon &Line) {
  return (Image.format() == QImage::Format_RGB32 || Image.format() == QImage::Format_ARGB32_Premultiplied) &&
         Line.size() >= 2 && Line.constFirst() != Line.constLast();
}

void Draw(QImage &Image, const QPolygon &Line, QPoint Offset, const QColor &Color, int Spread, const QRect &Clip) {
  TPixelPen pen(Image, Color.rgba(), Spread, Clip);
  for (qsizetype i = 1; i < Line.size(); ++i) {
    int caps = i == 1 ? kCapBegin : 0;
    if (i == Line.size() - 1) caps |= kCapEnd;
    const QPoint from = Line[i - 1] + Offset;
    const QPoint to = Line[i] + Offset;
    pen.Segment(from.x(), from.y(), to.x(), to.y(), caps);
  }
}

} // namespace

bool DrawWidePixelPolyline(QImage &Image, const QPolygon &Line, const QColor &Color, const QRect &Clip) {
  if (!Drawable(Image, Line) || !Unclipped(Image, Line, {QPoint(0, 0), QPoint(-1, -1)})) return false;
  // Unclipped, every step of the pen moves with the line, so the three
  // shifted lines are the first one's pixels moved up and left.
  Draw(Image, Line, QPoint(0, 0), Color, 1, Clip);
  return true;
}
