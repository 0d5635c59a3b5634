// The trend frame's interaction: the cursor that follows the mouse with its
// time label and the read-out of the six values under it, tags, the popup
// menu (tagging, time format, Y zoom, read-out, record information, print)
// and the pane and channel switches.
#include "trend/VxTrend.h"

#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "trend/VxPrintDialog.h"
#include "trend/VxTrendDraw.h"
#include "trend/VxTrendImage.h"
#include "trend/cstTrend.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// Read-out placement beside the mouse, in pixels.
constexpr int kReadOutBelow = 21;
constexpr int kReadOutAbove = 23;
constexpr int kReadOutMargin = 2;

// Y zoom divisors by the zoom item's tag: 400 %, 200 %, 100 %, 50 %, 25 %, 10 %.
constexpr double kZoomByTag[] = {1.0, 0.25, 0.5, 2.0, 4.0, 10.0};

// A value written as printf's "%6.<Decimals>f" would, in SystemLocale().
QString ReadOutNumber(double Value, int Decimals) {
  // Grouping is switched off so that a thousand gets no separator. Text shorter than six
  // characters is padded on the left and longer text is kept whole: 230 without decimals becomes
  // three blanks and 230.
  QLocale locale = SystemLocale();
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(Value, 'f', Decimals).rightJustified(6, QLatin1Char(' '));
}

} // namespace

// This reads the hidden flag that DrawCursor sets on LabelTime, so the mouse handler asks only
// after the cursor has moved.
bool TVxCustomTrend::ReadOutWanted() const {
  return ShowValues && !LabelTime->isHidden() && (VoltagePaneOn() || CurrentPaneOn()) &&
         std::any_of(SeriesVisible.begin(), SeriesVisible.end(), [](bool Visible) { return Visible; });
}

QStringList TVxCustomTrend::ReadOutLines(int Slot) const {
  const QString names[kTrendSeriesCount] = {STrendVA, STrendVB, STrendVC, STrendIA, STrendIB, STrendIC};
  QStringList lines;
  for (int series = 0; series < kTrendSeriesCount; ++series)
    lines.append(names[series] + QStringLiteral(" = ") + ReadOutNumber(Values[series][Slot], series < 3 ? 0 : 1));
  return lines;
}

// The mouse time is snapped to a sample first, then the cursor is drawn there, and the read-out
// comes last because it looks up its slot by the snapped time.
void TVxCustomTrend::Image1MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) {
  Q_UNUSED(Shift);
  FitArrays();
  double days = 0;
  if (Capacity == 0 || Image1->Picture.isNull() || !PixelTime(days)) return;
  // The right edge stands for RightTime and each pixel to the left is one step of days earlier,
  // the reverse of the conversion in DrawCursor.
  MouseTime = RightTime - days * (ImageWidth() - X);
  // The search runs from the newest pair back to the first sample not later than the mouse.
  // Between samples at 10 and 20, a mouse time of 14 snaps to 10 and 15 to 20. If no sample is
  // that old, MouseTime keeps the pixel's own time.
  for (int i = 1; i <= LastIndex; ++i) {
    const TDateTime older = std::as_const(Times)[Capacity - 1 - i];
    const TDateTime newer = std::as_const(Times)[Capacity - i];
    if (older > MouseTime) continue;
    // A tie at the midpoint goes to the newer sample.
    MouseTime = MouseTime >= newer - (newer - older) / 2 ? newer : older;
    break;
  }
  CursorTime = MouseTime;
  DrawCursor();
  Image1->repaint();

  if (!ReadOutWanted()) return;
  for (int i = 0; i <= LastIndex; ++i) {
    const int slot = Capacity - 1 - i;
    // Exact comparison works because the snapped time was copied from a sample. Among equal times
    // the newest slot is read.
    if (std::as_const(Times)[slot] != MouseTime) continue;
    const QString text = ReadOutLines(slot).join(QLatin1Char('\n'));
    const QSize extent = ValueLabel->fontMetrics().boundingRect(QRect(), Qt::AlignLeft, text).size();
    // The mouse point in the scroll box's visible area.
    const int scroll = ScrollBox1->horizontalScrollBar()->value();
    const int px = Image1->x() + X - scroll;
    const int py = Image1->y() + Y;
    int left = px;
    // Text that would pass the right border is pushed back to end two pixels before it: in a box
    // 500 wide, text 80 wide at 450 moves to 418.
    if (px + extent.width() + kReadOutMargin > ScrollBox1->width())
      left = ScrollBox1->width() - extent.width() - kReadOutMargin;
    int top = py + kReadOutBelow;
    // Without room below, the panel goes above the mouse: with a box height of 300, a text height
    // of 90 and the mouse at 200, 313 exceeds 300 and the top becomes 87.
    if (py + extent.height() + kReadOutAbove > ScrollBox1->height()) top = py - extent.height() - kReadOutAbove;
    ValueLabel->setText(text);
    ValueLabel->resize(extent);
    // The panel is a child of the scrolled content, so the scroll offset taken off for the border
    // tests is added back here.
    ValuePanel->setGeometry(left + scroll, top, extent.width() + 2 * kReadOutMargin,
                            extent.height() + 2 * kReadOutMargin);
    ValuePanel->show();
    ValuePanel->raise();
    break;
  }
}

// CursorX must be the column where the image still shows the cursor line, since drawing there
// again is what removes it. A time that gives no pixel leaves line and labels untouched.
void TVxCustomTrend::DrawCursor() {
  double days = 0;
  int pixels = 0;
  QImage &picture = Image1->Picture;
  if (picture.isNull() || !PixelTime(days) || !RoundToPixel((RightTime - CursorTime) * (1.0 / days), pixels)) return;
  const int x = ImageWidth() - pixels;
  {
    QPainter canvas(&picture);
    SetInvertingDottedPen(canvas, kCursorDotPhase);
    // Inverting the previous line again erases it.
    for (int pane = 0; pane < PaneCount(); ++pane) {
      const int top = PaneTop(pane);
      const int bottom = top + PaneHeight() - 1;
      // When the cursor stays in its column, the two inversions cancel and the line already there
      // remains.
      canvas.drawLine(CursorX, top, CursorX, bottom);
      canvas.drawLine(x, top, x, bottom);
    }
  }
  CursorX = x;

  LabelTime->setText(FormatDateTime(TimePatterns(TimeFormat).Tag, CursorTime));
  const QSize extent = TextExtent(LabelTime->text());
  // The label is centred on the cursor but kept within the image. On an image 400 wide with text
  // 61 wide, half is 31: column 200 puts the left at 169, column 10 at 0 and column 390 at 339,
  // each plus the image's own x.
  const int half = extent.width() / 2 + 1;
  int left = Image1->x() + CursorX - half;
  if (CursorX < half)
    left = Image1->x();
  else if (CursorX > ImageWidth() - half)
    left = Image1->x() + ImageWidth() - extent.width();
  LabelTime->setGeometry(left, LabelTime->y(), extent.width(), extent.height());
  // A cursor time older than the image's left edge gives a negative column, which hides the label
  // and, below, the read-out.
  LabelTime->setVisible(CursorX >= 0);
  LabelTime->raise();
  if (CursorX < 0) ValuePanel->hide();
}

void TVxCustomTrend::Image1ContextPopup() {
  FitArrays();
  N0101->setEnabled(LastIndex > 0);
  bool tagged = false;
  for (int i = 0; i <= LastIndex && i < Capacity && !tagged; ++i) tagged = Tags[Capacity - 1 - i];
  N0102->setEnabled(tagged);
  N0110->setText(ShowValues ? STrendHideValues : STrendShowValues);
}

// This runs each time the menu is about to show, so the printer test and the legend pictures
// reflect that moment and not the frame's creation.
void TVxCustomTrend::PopupMenu1Popup() {
  N0109->setEnabled(PrintDialog1->PrinterAvailable());
  CaptureLegendBitmaps();
}

void TVxCustomTrend::CaptureLegendBitmaps() {
  // The captions sit over their switches: the picture shows both.
  LegendBitmaps[0] = PanelBack->grab(LabelU->geometry());
  LegendBitmaps[1] = PanelBack->grab(LabelI->geometry());
  LegendBitmaps[2] = ToolBar1->grab();
}

void TVxCustomTrend::N0101Click() {
  if (TagTime(MouseTime)) Redraw();
}

// Only the newest slot with exactly this time is tagged; false tells the caller that there is
// nothing to redraw.
bool TVxCustomTrend::TagTime(TDateTime Time) {
  FitArrays();
  for (int i = 0; i <= LastIndex && i < Capacity; ++i) {
    const int slot = Capacity - 1 - i;
    if (std::as_const(Times)[slot] != Time) continue;
    Tags[slot] = true;
    return true;
  }
  return false;
}

void TVxCustomTrend::N0102Click() {
  // The whole array is cleared, including slots outside the window of LastIndex.
  std::fill(Tags.begin(), Tags.end(), false);
  Redraw();
}

void TVxCustomTrend::N010302Click() {
  // Date, time of day and milliseconds are the bits 4, 2 and 1, so date with time of day gives 6.
  // The items have already changed their check mark when the signal arrives.
  TimeFormat = quint8(4 * N010301->isChecked() + 2 * N010302->isChecked() + N010303->isChecked());
  Redraw();
}

void TVxCustomTrend::N010502Click(QAction *Item) {
  Item->setChecked(true);
  const int tag = Item->data().toInt();
  // Tag 1, the 400 % item, picks the divisor 0.25; a tag outside the table leaves Zoom as it was.
  if (tag >= 0 && tag < int(std::size(kZoomByTag))) Zoom = kZoomByTag[tag];
  Redraw();
}

void TVxCustomTrend::N0110Click() {
  const bool wasShown = ShowValues;
  ShowValues = !ShowValues;
  // Switching off hides the panel at once, while switching on shows nothing until the next mouse
  // move fills it.
  if (wasShown) ValuePanel->hide();
}

void TVxCustomTrend::N0111Click() {
  const QString text = FormatDateTime(QStringLiteral("dddddd tt (z "), RecordTime) + STrendMillisecond +
                       QStringLiteral(")\n") + Reason;
  Dialogs().MessageBox(text, Description, TMsgButtons::OK, TMsgIcon::Information);
}

void TVxCustomTrend::ToolButton1Click(QToolButton *Button) {
  // The tag is the series index that CreateChannelButton stored; it is checked before it indexes
  // SeriesVisible.
  const int tag = Button->property("Tag").toInt();
  if (tag < 0 || tag >= kTrendSeriesCount) return;
  SeriesVisible[tag] = Button->isChecked();
  Redraw();
}

void TVxCustomTrend::SpeedButtonUClick() {
  // The button is not checkable, so the switch acts on the caption: enabled if the pane was off,
  // disabled if it was on.
  LabelU->setEnabled(!VoltagePaneOn());
  Redraw();
}

void TVxCustomTrend::SpeedButtonIClick() {
  LabelI->setEnabled(!CurrentPaneOn());
  Redraw();
}
