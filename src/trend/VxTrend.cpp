// The trend frame's data model and drawing: the sample window, the panes,
// grid, curves, axis labels and tags on the image, and the alarm trend's
// time axis.
#include "trend/VxTrend.h"

#include "trend/VxTrendColumns.h"
#include "trend/VxTrendDraw.h"
#include "trend/VxTrendImage.h"
#include "trend/VxTrendLayout.h"
#include "trend/cstTrend.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

using namespace trendlayout;

// Overwrites every sample, time and tag, where FitArrays keeps them. Capacity is set first because
// the lines below, and the clamp of LastIndex at the end, work from it.
void TVxCustomTrend::SetCapacity(int Count) {
  Capacity = std::max(Count, 0);
  Tags.assign(Capacity, false);
  for (TTrendSamples &series : Values) series.assign(Capacity, 0.0);
  Times.assign(Capacity, 0.0);
  SetLastIndex(LastIndex);
}

void TVxCustomTrend::SetLastIndex(int Index) { LastIndex = std::clamp(Index, 0, std::max(Capacity - 1, 0)); }

// Relative to the panel, so that disabling a host page does not switch the panes off.
bool TVxCustomTrend::VoltagePaneOn() const { return LabelU->isEnabledTo(PanelBack); }
bool TVxCustomTrend::CurrentPaneOn() const { return LabelI->isEnabledTo(PanelBack); }
// Both panes off counts as two, like both on, so the count is never 0 and PaneHeight can divide by
// it.
int TVxCustomTrend::PaneCount() const { return VoltagePaneOn() != CurrentPaneOn() ? 1 : 2; }
int TVxCustomTrend::PaneHeight() const { return kPlotHeight / PaneCount(); }
int TVxCustomTrend::PaneTop(int Pane) const { return PaneCount() == 2 ? Pane * kSecondPaneTop : 0; }
int TVxCustomTrend::ImageWidth() const { return Image1->Picture.isNull() ? 0 : Image1->Picture.width(); }

// Keeps the samples that fit. Growing adds zeros at the end, on the newest side; shrinking drops
// the newest slots.
void TVxCustomTrend::FitArrays() {
  Capacity = std::max(Capacity, 0);
  const auto size = static_cast<std::size_t>(Capacity);
  if (Tags.size() != size) Tags.resize(size, false);
  if (Times.size() != size) Times.resize(size, 0.0);
  for (TTrendSamples &series : Values)
    if (series.size() != size) series.resize(size, 0.0);
  SetLastIndex(LastIndex);
}

// Two panes double the time per pixel: the default of 20 ms becomes 40 ms, so the image is half as
// wide as with one pane.
bool TVxCustomTrend::PixelTime(double &Days) const {
  Days = TimePerPixel * PaneCount();
  return std::isfinite(Days) && Days > 0.0;
}

QSize TVxCustomTrend::TextExtent(const QString &Text) const {
  return TempLabel->fontMetrics().boundingRect(QRect(), Qt::AlignLeft, Text).size();
}

void TVxCustomTrend::Redraw() {
  FitArrays();
  // The newest slot is overwritten with the value before it, at EndTime, so the curves run level
  // up to the right edge. Samples 3, 5, 7 become 3, 5, 5: unless NoTailRepeat is set, the last
  // slot must not hold a sample that matters.
  if (!NoTailRepeat && Capacity >= 2) {
    // Written only when different, so that an unchanged frame keeps its
    // curves' summaries.
    const auto repeat = [](TTrendSamples &Samples, int Slot, double Value) {
      if (std::as_const(Samples)[Slot] != Value) Samples[Slot] = Value;
    };
    for (TTrendSamples &series : Values) repeat(series, Capacity - 1, std::as_const(series)[Capacity - 2]);
    repeat(Times, Capacity - 1, EndTime);
  }
  RightTime = Capacity > 0 ? std::as_const(Times)[Capacity - 1] : EndTime;
  LeftTime = RightTime - TimeSpan;
  const TTimePatterns patterns = TimePatterns(TimeFormat);
  LabelTimeRight->setText(FormatDateTime(patterns.Right, RightTime));
  LabelTimeLeft->setText(FormatDateTime(patterns.Left, LeftTime));
  if (DrawAxes()) {
    // One sample gives no line. DrawCurves also places the axis labels and tags, so with LastIndex
    // 0 these are not renewed.
    if (LastIndex > 0) DrawCurves();
    // The cursor goes on last: it is erased by inverting its line again,
    // which would also invert any curve drawn over it in between.
    if (LeftTime < CursorTime && CursorTime < RightTime)
      DrawCursor();
    else
      ValuePanel->hide();
  }
  Image1->update();
}

// Answers whether there is a picture to draw curves on. A span of 10 s at 20 ms per pixel gives a
// width of 500 with one pane and 250 with two. When no width can be computed, the old picture
// stays.
bool TVxCustomTrend::DrawAxes() {
  double days = 0;
  int width = 0;
  if (!PixelTime(days) || !RoundToPixel(TimeSpan / days, width) || width < 0) return false;
  // Keeps the scale and gives up the oldest part: LeftTime, and the label Redraw has already set
  // from it, move to the time now at the left edge.
  if (width > kMaxImageWidth) {
    width = kMaxImageWidth;
    LeftTime = RightTime - kMaxImageWidth * days;
    LabelTimeLeft->setText(FormatDateTime(TimePatterns(TimeFormat).Left, LeftTime));
  }
  PlaceImage(width);
  // The fill below wipes the old cursor line, so there is none left to erase by inverting.
  CursorX = -1;
  LabelTime->hide();
  QImage &picture = Image1->Picture;
  if (width == 0) {
    picture = QImage();
    return false;
  }
  if (picture.width() != width || picture.height() != kImageHeight)
    picture = QImage(width, kImageHeight, QImage::Format_RGB32);
  picture.fill(kButtonFaceColor);

  QPainter canvas(&picture);
  canvas.setFont(PanelBack->font());
  const int paneHeight = PaneHeight();
  for (int pane = 0; pane < PaneCount(); ++pane) {
    const int top = PaneTop(pane);
    canvas.fillRect(QRect(0, top, width, paneHeight), PaneColor);
    canvas.setPen(QPen(GridColor, 1));
    // Vertical lines are counted from the right edge, the newest time, so a part column of the
    // grid ends up on the left.
    for (int g = 0; g <= width / kGridStep; ++g) {
      const int x = width - kGridStep * g;
      canvas.drawLine(x, top, x, top + paneHeight);
    }
    for (int h = 0; h <= paneHeight / kGridStep; ++h) {
      const int y = top + kGridStep * h;
      canvas.drawLine(0, y, width, y);
    }
    canvas.setPen(QPen(GridColor, 2));
    canvas.drawLine(0, 0, width, 0);
    const int zero = top + (Bipolar ? paneHeight / 2 : paneHeight);
    canvas.drawLine(0, zero, width, zero);
    canvas.drawLine(0, top, 0, top + paneHeight);
    canvas.drawLine(width - 1, top, width - 1, top + paneHeight);
  }
  return true;
}

// An image narrower than the box is set against its right edge: 250 pixels in a box of 600 start
// at 350. The time labels follow the image's ends.
void TVxCustomTrend::PlaceImage(int Width) {
  const int boxWidth = ScrollBox1->width();
  const int left = Width < boxWidth ? boxWidth - Width : 0;
  if (Width != LastImageWidth) {
    // QScrollArea keeps the scroll position while the content is resized.
    scrollContent_->resize(std::max(Width, boxWidth), kImageTop + kImageHeight);
    LastImageWidth = Width;
  }
  Image1->setGeometry(left, kImageTop, Width, kImageHeight);
  LabelTimeLeft->adjustSize();
  LabelTimeLeft->move(left, kTimeLabelTop);
  LabelTimeRight->adjustSize();
  LabelTimeRight->move(left + Width - LabelTimeRight->width(), kTimeLabelTop);
}

// K cancels out between these scales and the K / Scale given to each curve, leaving value *
// halfOrFull / (Zoom * full scale) pixels. With one pane of 240, not bipolar, full scale 293 and
// Zoom 1, a value of 146.5 stands 120 pixels above the zero line; Zoom 0.5 makes that 240.
void TVxCustomTrend::DrawCurves() {
  const int halfOrFull = Bipolar ? PaneHeight() / 2 : PaneHeight();
  const double voltageScale = Zoom * VoltageFullScale * kVoltageK / halfOrFull;
  const double currentScale = Zoom * CurrentFullScale * kCurrentK / halfOrFull;
  const int currentPane = VoltagePaneOn() ? 1 : 0;
  {
    double days = 0;
    PixelTime(days);
    std::vector<TTrendSamples *> values;
    for (TTrendSamples &series : Values) values.push_back(&series);
    // Must come before the Line calls, which use the columns and summaries brought up to date
    // here.
    curves_.Update(values, Times, LastIndex, ImageWidth(), 1.0 / days);
    const auto drawSeries = [&](int Series, int Pane, double K, double Scale) {
      // A Zoom or full scale of 0 would divide by zero; DrawAxisLabels replaces 0 the same way, so
      // labels and curves still agree.
      if (Scale == 0.0) Scale = 1.0;
      const int top = PaneTop(Pane);
      const QPolygon line = curves_.Line(Series, std::as_const(Values[Series]), top + halfOrFull, K / Scale);
      // The pane and its lower edge, where a value of 0 lies when the pane is not bipolar.
      const QRect pane(0, top, Image1->Picture.width(), PaneHeight() + 1);
      DrawWideScreenLine(Image1->Picture, line, SeriesColors[Series], pane);
    };
    if (VoltagePaneOn())
      for (int series = 0; series < 3; ++series)
        if (SeriesVisible[series]) drawSeries(series, 0, kVoltageK, voltageScale);
    if (CurrentPaneOn())
      for (int series = 3; series < kTrendSeriesCount; ++series)
        if (SeriesVisible[series]) drawSeries(series, currentPane, kCurrentK, currentScale);
  }
  DrawAxisLabels({Label8, Label81, Label82, Label83, Label9}, VoltagePaneOn(), PaneTop(0), kVoltageK, voltageScale,
                 false, STrendVoltUnit);
  DrawAxisLabels({Label10, Label101, Label102, Label103, Label11}, CurrentPaneOn(), PaneTop(currentPane), kCurrentK,
                 currentScale, true, STrendAmpereUnit);
  updateGeometry();
  resize(std::max(width(), sizeHint().width()), height());
  // Tags invert what is under them, so they go on after the curves.
  DrawTags();
}

void TVxCustomTrend::DrawAxisLabels(const std::array<QLabel *, 5> &Labels, bool On, int Top, double K, double Scale,
                                    bool OneDecimal, const QString &Unit) {
  if (!On) {
    for (QLabel *label : Labels) label->hide();
    return;
  }
  if (Scale == 0.0) Scale = 1.0;
  const int panes = PaneCount();
  const int halfOrFull = Bipolar ? PaneHeight() / 2 : PaneHeight();
  const int tops[5] = {Top + 2, Top + 60 / panes - 2, Top + 120 / panes - 2, Top + 180 / panes - 2,
                       Top + 240 / panes - 6};
  for (int j = 0; j < 5; ++j) {
    // The value at a distance d pixels above the baseline is Scale * d / K,
    // so the labels read what the curves are drawn against.
    const int distance = halfOrFull - j * 60 / panes;
    Labels[j]->setText(AxisLabelText(Scale * distance / K, OneDecimal, Unit));
    Labels[j]->adjustSize();
    Labels[j]->move(kAxisLabelLeft, tops[j]);
    Labels[j]->show();
  }
}

namespace {

// The newest tagged slot from From down to Floor, or Floor - 1 when there is
// none. Thirty-two slots are tested at a time: a redraw looks through every
// sample's tag.
int NewestTag(const std::vector<char> &Tags, int From, int Floor) {
  int slot = From;
  while (slot >= Floor) {
    // All 32 bytes from slot - 31 to slot must lie at or above Floor. From 100 with Floor 0 the
    // first block is 69 to 100; if it is clear, the search goes on at 68.
    if (slot - Floor >= 31) {
      std::uint64_t words[4];
      std::memcpy(words, Tags.data() + slot - 31, sizeof words);
      if ((words[0] | words[1] | words[2] | words[3]) == 0) {
        slot -= 32;
        continue;
      }
    }
    if (Tags[slot]) return slot;
    --slot;
  }
  return Floor - 1;
}

} // namespace

void TVxCustomTrend::DrawTags() {
  double days = 0;
  if (Capacity == 0 || !PixelTime(days)) return;
  const int width = ImageWidth();
  const TTrendSamples &times = Times;
  const TDateTime newest = times[Capacity - 1];
  const QString pattern = TimePatterns(TimeFormat).Tag;
  QPainter canvas(&Image1->Picture);
  canvas.setFont(PanelBack->font());
  const int oldest = Capacity - 1 - LastIndex;
  // NewestTag answers oldest - 1 when no tag is left, which ends the loop.
  for (int slot = NewestTag(Tags, Capacity - 1, oldest); slot >= oldest; slot = NewestTag(Tags, slot - 1, oldest)) {
    const double age = newest - times[slot];
    // Slots are taken to get older going back, so the first one that is too old, or left of the
    // image below, ends the work.
    if (age > kMaxAgeDays) break;
    int pixels = 0;
    if (!RoundToPixel(age * (1.0 / days), pixels)) continue;
    const int x = width - pixels;
    if (x < 0) break;
    canvas.save();
    SetInvertingDottedPen(canvas, kTagDotPhase);
    for (int pane = 0; pane < PaneCount(); ++pane)
      canvas.drawLine(x, PaneTop(pane), x, PaneTop(pane) + PaneHeight() - 1);
    canvas.restore();
    const QString text = FormatDateTime(pattern, times[slot]);
    const QSize extent = TextExtent(text);
    // Centred on the tag line. As the loop runs from new to old, an older label covers a newer one
    // it overlaps.
    const QRect box(x - extent.width() / 2, LabelTime->y() - 2, extent.width(), extent.height());
    canvas.fillRect(box, kButtonFaceColor);
    canvas.setPen(Qt::black);
    canvas.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
  }
}

bool TVxAlarmTrend::BuildTimeAxis() {
  FitArrays();
  TimeSpan = LastIndex * SampleStep;
  // No pixels per sample leaves no time scale: the frame then draws nothing
  // instead of dividing by zero.
  TimePerPixel = PixelsPerSample > 0 ? SampleStep / PixelsPerSample : 0.0;
  // Slot 0 lies PreTriggerSamples steps before the trigger. Slots are filled from 0 up, which
  // matches the drawn window only when LastIndex is Capacity - 1.
  for (int i = 0; i <= LastIndex && i < Capacity; ++i) Times[i] = (i - PreTriggerSamples) * SampleStep + TriggerTime;
  RecordTime = TriggerTime;
  // Slot PreTriggerSamples got 0 * SampleStep + TriggerTime, which is exactly TriggerTime, so a
  // test for equality finds it if it lies within LastIndex.
  return TagTime(TriggerTime);
}
