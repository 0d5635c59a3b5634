// Printing of the trend frame: the chart on the printer chosen in the print
// dialog, landscape, enlarged six times and cut into as many pages as its
// width needs. The newest end is on the first page, at the right, as on
// screen. Measures are taken in screen pixels and scaled, never redrawn at
// the printer's resolution.
#include "trend/VxTrend.h"

#include "platform/Dialogs.h"
#include "trend/VxPrintDialog.h"
#include "trend/VxTrendDraw.h"
#include "trend/VxTrendImage.h"
#include "trend/cstTrend.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QToolBar>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// The layout scales screen pixels by six, which gives a chart of the
// screen's physical size at this resolution; every printer is driven at it.
constexpr int kPrinterResolution = 600;
const QColor kPrintGridColor(160, 160, 160);

} // namespace

// Scales both edges and takes the size as their difference, so rectangles that share an edge on
// screen share it on paper too, however the scaling rounds.
QRect TVxCustomTrend::ScaleRect(const QRect &Rect) const {
  const int left = ScaleToPrinter(Rect.left());
  const int top = ScaleToPrinter(Rect.top());
  return {left, top, ScaleToPrinter(Rect.left() + Rect.width()) - left, ScaleToPrinter(Rect.top() + Rect.height()) - top};
}

// The printer object is kept between calls, and its orientation is put back at the end, whether
// the dialog was cancelled, the painter failed to start or the pages were printed.
void TVxCustomTrend::N0109Click() {
  CaptureLegendBitmaps();
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  const QPageLayout::Orientation orientation = printer_->pageLayout().orientation();
  printer_->setPageOrientation(QPageLayout::Landscape);
  if (PrintDialog1->Execute(*printer_, this)) {
    // Set after the dialog, which may change the printer's settings, and before begin(), since the
    // resolution cannot change while painting. The width, height and margins below count pixels at
    // this resolution: 300 is half an inch.
    printer_->setResolution(kPrinterResolution);
    QPainter canvas;
    if (!canvas.begin(printer_.get())) {
      ShowError(STrendPrintFailed);
    } else {
      PageHeight = printer_->height();
      PageWidth = printer_->width();
      SideMargin = 300;
      TopMargin = 300;
      EndMargin = 200;
      BottomMargin = 300;
      // A percentage: 100 screen pixels become 100 * 600 / 100 = 600 printer pixels.
      // PreparePrintPages measures with it and with the margins, so they are all set first.
      PrintScale = 600;
      PreparePrintPages();
      for (int page = 0; page < PageCount; ++page) {
        if (page > 0) printer_->newPage();
        PrintPage(canvas, page);
      }
      canvas.end();
    }
  }
  printer_->setPageOrientation(orientation);
}

// Gives how far left of the first page's right edge a sample lies, in printer pixels. Sample 0 is
// the newest, in the last slot. The age is rounded to whole screen pixels before scaling: 100
// pixels with a ChartRightOffset of 380 give 600 + 380 = 980. On failure Distance keeps its old
// value.
bool TVxCustomTrend::SampleDistance(int Sample, int &Distance) const {
  int pixels = 0;
  const double age = Times[Capacity - 1] - Times[Capacity - 1 - Sample];
  if (!RoundToPixel(age / (PanesP * TimePerPixel), pixels)) return false;
  const qint64 distance = qint64(pixels) * PrintScale / 100 + ChartRightOffset;
  // Half the int range leaves callers room to subtract the result from a page position without
  // overflow.
  Distance = int(std::clamp<qint64>(distance, INT_MIN / 2, INT_MAX / 2));
  return true;
}

// Measures from the page's own first sample, which FirstSampleX places, not from the newest one. A
// younger sample has a negative age and lands further right, possibly beyond the paper; PrintTags
// relies on this. The result counts only when Ok is true.
int TVxCustomTrend::PrintedX(int PageIndex, int Sample, bool &Ok) const {
  int pixels = 0;
  const double age = Times[Capacity - 1 - FirstSample[PageIndex]] - Times[Capacity - 1 - Sample];
  Ok = RoundToPixel(age / (PanesP * TimePerPixel), pixels);
  const qint64 x = FirstSampleX[PageIndex] - qint64(pixels) * PrintScale / 100;
  return int(std::clamp<qint64>(x, INT_MIN / 2, INT_MAX / 2));
}

// Cuts the chart from its newest end leftwards: first the common measures, then each page's part
// of the plot, then the range of samples each page draws. Page size, margins and PrintScale must
// be set before.
void TVxCustomTrend::PreparePrintPages() {
  FitArrays();
  ChartWidthP = ScaleToPrinter(ImageWidth());
  GridStepP = ScaleToPrinter(30);
  PlotHeightP = ScaleToPrinter(240);
  PanesP = PaneCount();
  PaneOffsetP = PanesP == 2 ? ScaleToPrinter(128) : 0;
  LabelRoomP = ScaleToPrinter(28);
  ChartRightOffset = ScaleToPrinter(30) + EndMargin;
  ChartTop = ScaleToPrinter(2) + TopMargin;
  ChartEnd = ChartWidthP + ChartRightOffset;
  for (std::vector<int> *perPage : {&PartRight, &PartLeft, &PartWidth, &FirstSample, &LastSample, &FirstSampleX})
    perPage->clear();
  // A printer without a printable width has no pages to cut the chart into.
  if (PageWidth <= 0 || GridStepP <= 0) {
    PageCount = 0;
    return;
  }
  // Division rounded up: a ChartEnd of 12380 on pages 7000 wide gives 1 with 5380 left over, so 2
  // pages.
  PageCount = ChartEnd / PageWidth + (ChartEnd % PageWidth != 0 ? 1 : 0);
  if (PageCount == 1) {
    // Spare room moves the chart left, so the axis labels fit right of it.
    const int spare = PageWidth - ChartEnd - LabelRoomP - SideMargin;
    if (spare > 0) {
      // With PageWidth 7000, ChartEnd 3380, LabelRoomP 168 and SideMargin 300, spare is 3152.
      // ChartEnd becomes 6532, which leaves 468 at the left, exactly the label room and margin, so
      // one page is still enough.
      ChartRightOffset += spare;
      ChartEnd = ChartWidthP + ChartRightOffset;
    }
  }
  for (std::vector<int> *perPage : {&PartRight, &PartLeft, &PartWidth, &FirstSample, &LastSample, &FirstSampleX})
    perPage->assign(PageCount, 0);
  for (int page = 0; page < PageCount; ++page) {
    // Later parts start on the grid of the first, so vertical grid lines
    // continue at the same spacing across the page breaks.
    PartRight[page] =
        page == 0 ? PageWidth - ChartRightOffset : PageWidth + (page * PageWidth - ChartRightOffset) % GridStepP;
    // With ChartEnd 12380, ChartRightOffset 380 and a grid step of 180, page 1 runs from 14000 -
    // 12380 = 1620 to 7000 + 6620 % 180 = 7140. That right end is off the paper, but puts the next
    // grid line at 6960, one step on from the first page's last line at 140. Before the last page
    // the left end is 0.
    PartLeft[page] = std::max(0, (page + 1) * PageWidth - ChartEnd);
    PartWidth[page] = PartRight[page] - PartLeft[page];
  }

  const double days = PanesP * TimePerPixel;
  // Here the samples are not divided: each page gets them all, and FirstSample stays at the 0
  // assigned above, so positions count from the newest sample at the chart's right edge.
  if (PageCount == 1 || Capacity == 0 || !std::isfinite(days) || days <= 0.0) {
    for (int page = 0; page < PageCount; ++page) {
      LastSample[page] = LastIndex;
      FirstSampleX[page] = PageWidth - ChartRightOffset;
    }
    return;
  }
  for (int page = 0; page < PageCount; ++page) {
    // Each page begins with the last sample of the page before, so the
    // curve runs on across the break.
    FirstSample[page] = page == 0 ? 0 : std::max(0, LastSample[page - 1] - 1);
    int distance = ChartRightOffset;
    if (page > 0 && !SampleDistance(FirstSample[page], distance)) distance = ChartEnd;
    // A distance of 6950 on page 1 gives 14000 - 6950 = 7050, just right of paper 7000 wide, so
    // the curve enters from the edge.
    FirstSampleX[page] = (page + 1) * PageWidth - distance;
    int sample = FirstSample[page] + 1;
    // Walks to older samples until one lies past the page's left edge or the chart's end, is too
    // old or cannot be placed. That sample becomes LastSample, so the curve can run over the edge.
    // If sample 7 is the first beyond it, the next page starts at 6.
    for (; sample <= LastIndex; ++sample) {
      const double age = std::as_const(Times)[Capacity - 1] - std::as_const(Times)[Capacity - 1 - sample];
      if (age > kMaxAgeDays || !SampleDistance(sample, distance)) break;
      if (distance > (page + 1) * PageWidth || distance > ChartEnd) break;
    }
    // Without a break the loop ends at LastIndex + 1, hence the limit.
    LastSample[page] = std::min(sample, LastIndex);
  }
}

// The grid goes first, so curves and texts lie over it. The font is set before any text is
// centred, because the widths come from the canvas's font metrics.
void TVxCustomTrend::PrintPage(QPainter &Canvas, int PageIndex) {
  if (PageIndex < 0 || PageIndex >= PageCount) return;
  Canvas.save();
  Canvas.setFont(PanelBack->font());
  Canvas.setRenderHint(QPainter::Antialiasing, true);
  PrintGrid(Canvas, PageIndex);
  PrintContents(Canvas, PageIndex);
  const QString footer = STrendPageOf.arg(PageIndex + 1).arg(PageCount);
  Canvas.setPen(Qt::black);
  PrintText(Canvas, (PageWidth - Canvas.fontMetrics().horizontalAdvance(footer)) / 2, PageHeight - BottomMargin, footer);
  Canvas.restore();
}

// Y is the top of the text, while drawText takes the baseline: with an ascent of 80, a Y of 300
// draws at 380.
void TVxCustomTrend::PrintText(QPainter &Canvas, int X, int Y, const QString &Text) const {
  Canvas.drawText(X, Y + Canvas.fontMetrics().ascent(), Text);
}

void TVxCustomTrend::PrintGrid(QPainter &Canvas, int PageIndex) {
  const int right = PartRight[PageIndex];
  const int left = PartLeft[PageIndex];
  const int paneHeight = PlotHeightP / PanesP;
  for (int pane = 0; pane < PanesP; ++pane) {
    const int top = ChartTop + pane * PaneOffsetP;
    Canvas.setPen(QPen(kPrintGridColor, 1));
    for (int b = 0; b <= PartWidth[PageIndex] / GridStepP; ++b)
      Canvas.drawLine(right - b * GridStepP, top, right - b * GridStepP, top + paneHeight);
    // The chart's width need not be a multiple of the grid step, so the last page closes the plot
    // at its left end.
    if (PageIndex == PageCount - 1) Canvas.drawLine(left, top, left, top + paneHeight);
    // A pane 720 high with a step of 180 gets 5 lines, both edges included.
    for (int b = 0; b <= paneHeight / GridStepP; ++b)
      Canvas.drawLine(right, top + b * GridStepP, left, top + b * GridStepP);
    Canvas.setPen(QPen(kPrintGridColor, ScaleToPrinter(2) / 2));
    const int zero = top + (Bipolar ? paneHeight / 2 : paneHeight);
    Canvas.drawLine(right, zero, left, zero);
    if (PageIndex == 0) Canvas.drawLine(right, top, right, top + paneHeight);
  }
}

// Without samples or a usable pixel time neither captions nor tags are printed, and the page holds
// just its grid and footer.
void TVxCustomTrend::PrintContents(QPainter &Canvas, int PageIndex) {
  double days = 0;
  if (LastIndex <= 0 || Capacity == 0 || !PixelTime(days)) return;
  const int screenHalfOrFull = Bipolar ? PaneHeight() / 2 : PaneHeight();
  const int paneHeight = PlotHeightP / PanesP;
  // Current curves take the second pane when voltage occupies the first, otherwise the first.
  const int currentPane = VoltagePaneOn() ? 1 : 0;
  const auto drawSeries = [&](int Series, int Pane, double K, double Scale) {
    // Scale is the amount of value * K per screen pixel, so a value of Zoom times the full scale
    // rises screenHalfOrFull pixels. If that is 60, half the value rises 30, or 180 on paper at
    // sixfold size. Zero is replaced because it divides below.
    if (Scale == 0.0) Scale = 1.0;
    const int baseline = ChartTop + Pane * PaneOffsetP + (Bipolar ? paneHeight / 2 : paneHeight);
    const TDateTime pageFirst = std::as_const(Times)[Capacity - 1 - FirstSample[PageIndex]];
    TColumnPolyline line;
    for (int sample = FirstSample[PageIndex]; sample <= LastSample[PageIndex]; ++sample) {
      const int slot = Capacity - 1 - sample;
      if (pageFirst - std::as_const(Times)[slot] > kMaxAgeDays) break;
      bool ok = false;
      const int x = PrintedX(PageIndex, sample, ok);
      int height = 0;
      // A sample that cannot be placed is left out without ending the curve.
      if (!ok || !RoundToPixel(std::as_const(Values[Series])[slot] * K / Scale, height)) continue;
      line.Add(x, baseline - ScaleToPrinter(height));
      // Tested after the point is added, so the line reaches the paper's left edge instead of
      // stopping short of it.
      if (x <= 0) break;
    }
    const int penWidth = ScaleToPrinter(2);
    Canvas.setPen(QPen(SeriesColors[Series], penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The pane with half the pen beyond its edges, inside the gap between
    // the panes: a sample beyond the full scale stays in its pane.
    const int top = ChartTop + Pane * PaneOffsetP;
    Canvas.save();
    Canvas.setClipRect(QRect(0, top - penWidth / 2, PageWidth, paneHeight + penWidth), Qt::IntersectClip);
    Canvas.drawPolyline(line.Points());
    Canvas.restore();
  };
  if (VoltagePaneOn())
    for (int series = 0; series < 3; ++series)
      if (SeriesVisible[series]) drawSeries(series, 0, kVoltageK, Zoom * VoltageFullScale * kVoltageK / screenHalfOrFull);
  if (CurrentPaneOn())
    for (int series = 3; series < kTrendSeriesCount; ++series)
      if (SeriesVisible[series])
        drawSeries(series, currentPane, kCurrentK, Zoom * CurrentFullScale * kCurrentK / screenHalfOrFull);

  Canvas.setPen(Qt::black);
  const int textHeight = TextExtent(QStringLiteral("0")).height();
  if (PageIndex == 0) {
    const auto printLabels = [&](bool On, std::initializer_list<QLabel *> Labels) {
      if (!On) return;
      for (QLabel *label : Labels)
        if (!label->isHidden())
          PrintText(Canvas, ScaleToPrinter(4) + PartRight[0], ScaleToPrinter(label->y() - 2) + ChartTop, label->text());
    };
    printLabels(VoltagePaneOn(), {Label8, Label81, Label82, Label83, Label9});
    printLabels(CurrentPaneOn(), {Label10, Label101, Label102, Label103, Label11});
    const QString rightTime = LabelTimeRight->text();
    PrintText(Canvas, PartRight[0] - Canvas.fontMetrics().horizontalAdvance(rightTime) / 2,
              ScaleToPrinter(LabelTimeRight->y()) + ChartTop, rightTime);

    // Sits six text lines and 24 pixels lower than on screen, below the chart. With text 13 pixels
    // high that is 102 screen pixels, or 612 on paper.
    const QRect toolBar =
        ScaleRect(ToolBar1->geometry()).translated(SideMargin, ScaleToPrinter(6 * textHeight + 24) + ChartTop);
    Canvas.drawPixmap(toolBar, LegendBitmaps[2]);
    // One line apart, so the three lines never run into one another.
    const int lineStep = ScaleToPrinter(textHeight + 4);
    const int infoTop = toolBar.bottom() + 1 + ScaleToPrinter(10);
    // Each of the three lines has a fixed place, so an absent one leaves a gap and the others do
    // not move up.
    if (!Description.isEmpty()) PrintText(Canvas, toolBar.left(), infoTop, STrendGraphDescription + Description);
    if (RecordTime > 0)
      PrintText(Canvas, toolBar.left(), infoTop + lineStep,
                STrendRecordingTime + FormatDateTime(QStringLiteral("dddddd tt (z "), RecordTime) + STrendMillisecond +
                    QLatin1Char(')'));
    if (!Reason.isEmpty()) PrintText(Canvas, toolBar.left(), infoTop + 2 * lineStep, STrendRecordingReason + Reason);
  }
  if (PageIndex == PageCount - 1) {
    // PageWidth * PageCount - ChartEnd is the plot's left end on this page. A label at x = 2 on
    // screen therefore lands LabelRoomP to the left of it.
    const QPoint offset(PageWidth * PageCount - ChartEnd - LabelRoomP - ScaleToPrinter(2),
                        ChartTop - ScaleToPrinter(2));
    Canvas.drawPixmap(ScaleRect(LabelU->geometry()).translated(offset), LegendBitmaps[0]);
    Canvas.drawPixmap(ScaleRect(LabelI->geometry()).translated(offset), LegendBitmaps[1]);
    const QString leftTime = LabelTimeLeft->text();
    PrintText(Canvas, PartLeft[PageIndex] - Canvas.fontMetrics().horizontalAdvance(leftTime) / 2,
              ScaleToPrinter(LabelTimeLeft->y()) + ChartTop, leftTime);
  }
  PrintTags(Canvas, PageIndex);
}

// Also scans the neighbouring pages' samples, because a tag's centred text can cross a page break.
// A tag at x = 7100 with text 400 wide starts at 6900, so its first 100 pixels belong on this page
// if it is 7000 wide.
void TVxCustomTrend::PrintTags(QPainter &Canvas, int PageIndex) {
  const int from = FirstSample[std::max(PageIndex - 1, 0)];
  const int to = LastSample[std::min(PageIndex + 1, PageCount - 1)];
  const QString pattern = TimePatterns(TimeFormat).Tag;
  const int textHeight = TextExtent(QStringLiteral("0")).height();
  const bool readOut = ReadOutWanted();
  const int paneHeight = PlotHeightP / PanesP;
  for (int sample = from; sample <= to && sample <= LastIndex; ++sample) {
    const int slot = Capacity - 1 - sample;
    if (!Tags[slot]) continue;
    if (std::as_const(Times)[Capacity - 1] - std::as_const(Times)[slot] > kMaxAgeDays) break;
    bool ok = false;
    const int x = PrintedX(PageIndex, sample, ok);
    if (!ok) continue;
    if (x < 0) break;
    // Paper cannot be inverted: the tag line is printed dotted in black.
    QPen dotted(Qt::black, ScaleToPrinter(1) / 2, Qt::DotLine);
    Canvas.setPen(dotted);
    for (int pane = 0; pane < PanesP; ++pane) {
      const int top = ChartTop + pane * PaneOffsetP;
      Canvas.drawLine(x, top, x, top + paneHeight);
    }
    Canvas.setPen(Qt::black);
    const QString text = FormatDateTime(pattern, std::as_const(Times)[slot]);
    // The read-out lines below start at this same left edge, under the time.
    const int left = x - Canvas.fontMetrics().horizontalAdvance(text) / 2;
    PrintText(Canvas, left, ScaleToPrinter(LabelTime->y() - 2) + ChartTop, text);
    if (!readOut) continue;
    // In the read-out's fixed-pitch font, so the values line up as on screen.
    Canvas.save();
    Canvas.setFont(ValueLabel->font());
    const QStringList lines = ReadOutLines(slot);
    for (int i = 0; i < lines.size(); ++i)
      PrintText(Canvas, left,
                ScaleToPrinter(LabelTime->y() + LabelTime->height() + i * (textHeight + 4) + 6) + ChartTop,
                lines[i]);
    // Brings back the page font, in which the next tag's time is measured and drawn.
    Canvas.restore();
  }
}
