// Printing the trend frame: the cut into pages, and real printouts to PDF
// files whose pages are counted (and looked at) with poppler's tools.
#include "TrendFixture.h"

#include "support/TestEnv.h"
#include "trend/VxPrintDialog.h"
#include "trend/VxTrendDraw.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>

using namespace trendtest;

namespace {

// Prints to a PDF file in the test's folder instead of asking; Confirm false
// is a cancelled dialog.
class PdfPrintDialog final : public TVxPrintDialog {
public:
  PdfPrintDialog(QString Path, bool Confirm, QPageLayout::Orientation *Seen)
      : path_(std::move(Path)), confirm_(Confirm), seen_(Seen) {}
  bool PrinterAvailable() const override { return true; }
  bool Execute(QPrinter &Printer, QWidget *) override {
    *seen_ = Printer.pageLayout().orientation();
    if (!confirm_) return false;
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(path_);
    Printer.setPageSize(QPageSize(QPageSize::Letter));
    return true;
  }

private:
  QString path_;
  bool confirm_;
  QPageLayout::Orientation *seen_;
};

// Pages of a PDF file: from pdfinfo when installed, else the page objects.
int PdfPageCount(const QString &Path) {
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (!pdfinfo.isEmpty()) {
    QProcess process;
    process.start(pdfinfo, {Path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
  }
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Chart width in screen pixels with one pane.
void FillChart(TVxCustomTrend &Trend, int Width) {
  const int count = Width / kPixelsPerSample + 1;
  Fill(Trend, count, [](int Series, int Sample) { return 40.0 * (1 + Series % 3) + 20 * std::sin(Sample / 5.0); });
  VoltagePaneOnly(Trend);
  Trend.TimeSpan = Width * kTimePerPixel;
  Trend.Redraw();
}

void Layout(TVxCustomTrend &Trend, int PageWidth) {
  Trend.PageWidth = PageWidth;
  Trend.PageHeight = 5100;
  Trend.PreparePrintPages();
}

TEST(VxTrendPrintTest, ANarrowChartFitsOnePageWithItsLabelsRightOfIt) {
  TVxTrend trend(nullptr);
  FillChart(trend, 500);
  Layout(trend, 6600);
  EXPECT_EQ(trend.PageCount, 1);
  EXPECT_EQ(trend.PartLeft[0], 468);   // 300 + S(28) from the left edge
  EXPECT_EQ(trend.PartRight[0], 3468); // the newest end
  EXPECT_EQ(trend.PartWidth[0], 3000);
  EXPECT_EQ(trend.ChartTop, 312);
  EXPECT_EQ(trend.FirstSample[0], 0);
  EXPECT_EQ(trend.LastSample[0], trend.LastIndex);
  EXPECT_EQ(trend.FirstSampleX[0], 3468);
}

TEST(VxTrendPrintTest, AWideChartIsCutIntoPagesWithGridAndCurveRunningOn) {
  TVxTrend trend(nullptr);
  FillChart(trend, 6000);
  ASSERT_EQ(trend.Image1->Picture.width(), 6000);
  Layout(trend, 6600);
  ASSERT_EQ(trend.PageCount, 6); // 36000 + 380 units on pages of 6600
  EXPECT_EQ(trend.ChartEnd, 36380);
  EXPECT_EQ(trend.PartRight[0], 6600 - 380);
  EXPECT_EQ(trend.PartLeft[5], 6 * 6600 - 36380);
  for (int p = 0; p < trend.PageCount; ++p) {
    SCOPED_TRACE(p);
    // A vertical grid line of page p, counted from the first page's right
    // edge, lies a whole number of grid steps from the chart's newest end.
    EXPECT_EQ(((p + 1) * 6600 - trend.PartRight[p] - trend.ChartRightOffset) % trend.GridStepP, 0);
    EXPECT_LE(trend.PartRight[p] - 6600, trend.GridStepP);
    if (p > 0) {
      // Each page starts with the last sample of the page before.
      EXPECT_EQ(trend.FirstSample[p], trend.LastSample[p - 1] - 1);
      const int distance = 48 * trend.FirstSample[p] + trend.ChartRightOffset; // 8 pixels a sample, scaled by 6
      EXPECT_EQ(trend.FirstSampleX[p], (p + 1) * 6600 - distance);
      // That sample lies just beyond this page's right edge.
      EXPECT_GE(trend.FirstSampleX[p], 6600);
      EXPECT_LT(trend.FirstSampleX[p], 6600 + 48);
    }
    EXPECT_GE(trend.LastSample[p], trend.FirstSample[p]);
  }
  EXPECT_EQ(trend.LastSample[5], trend.LastIndex);
}

TEST(VxTrendPrintTest, PrintingProducesThePagesOfTheLayoutInLandscape) {
  struct Case {
    int width;
    int minimumPages;
  };
  const Case cases[] = {{500, 1}, {6000, 5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    TVxAlarmTrend trend(nullptr);
    FillChart(trend, c.width);
    trend.Description = QStringLiteral("Sag on phase A");
    trend.Reason = QStringLiteral("Voltage sag");
    trend.RecordTime = kNewest;
    trend.TagTime(trend.Times[trend.Capacity - 5]);
    trend.Redraw();
    const QString path = QDir(TestDir()).filePath(QStringLiteral("trend-%1.pdf").arg(c.width));
    QPageLayout::Orientation seen = QPageLayout::Portrait;
    trend.PrintDialog1 = std::make_unique<PdfPrintDialog>(path, true, &seen);
    trend.PopupMenu1Popup();
    ASSERT_TRUE(trend.N0109->isEnabled());
    trend.N0109->trigger();
    EXPECT_EQ(seen, QPageLayout::Landscape);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_GE(trend.PageCount, c.minimumPages);
    EXPECT_EQ(PdfPageCount(path), trend.PageCount);
    EXPECT_GT(trend.PageWidth, trend.PageHeight); // landscape, measured on the printer
  }
}

TEST(VxTrendPrintTest, TheFirstPageShowsTheCurvesInTheirColours) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  TVxTrend trend(nullptr);
  FillChart(trend, 500);
  const QString path = QDir(TestDir()).filePath(QStringLiteral("trend.pdf"));
  QPageLayout::Orientation seen = QPageLayout::Portrait;
  trend.PrintDialog1 = std::make_unique<PdfPrintDialog>(path, true, &seen);
  trend.N0109->trigger();
  QProcess process;
  const QString prefix = QDir(TestDir()).filePath(QStringLiteral("page"));
  process.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                           path, prefix});
  ASSERT_TRUE(process.waitForFinished(30000));
  const QImage page(prefix + QStringLiteral(".png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(page.width(), page.height());
  int red = 0;
  int green = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor color(page.pixel(x, y));
      if (color.red() > 200 && color.green() < 60 && color.blue() < 60) ++red;
      if (color.green() > 100 && color.red() < 60 && color.blue() < 60) ++green;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(green, 20);
}

// A curve beyond its pane's full scale is printed to the pane's edge only:
// with the phase B and C voltages below zero (under the voltage pane, in the
// current pane's place) and currents at one and a half times their full
// scale (over the current pane, in the voltage pane's place), the page shows
// the one current within its scale and nothing of the others.
TEST(VxTrendPrintTest, CurvesBeyondTheFullScaleStayInTheirPane) {
  TVxTrend trend(nullptr);
  Fill(trend, 63, [](int Series, int) {
    const double voltages[] = {1.5 * 400, -0.5 * 400, -0.5 * 400}, currents[] = {2, 1.5 * 4, 1.5 * 4};
    return Series < 3 ? voltages[Series] : currents[Series - 3];
  });
  trend.VoltageFullScale = 400;
  trend.CurrentFullScale = 4;
  trend.TimeSpan = 500 * kTimePerPixel;
  trend.Redraw();
  ASSERT_EQ(trend.PaneCount(), 2);
  Layout(trend, 6600);
  // The page drawn at a quarter of its size.
  QImage page(1650, 1275, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter canvas(&page);
    canvas.scale(0.25, 0.25);
    trend.PrintPage(canvas, 0);
  }
  int amber = 0, green = 0, red = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor color(page.pixel(x, y));
      // The series' colours, also where the pen's edge blends them with the page.
      const int r = color.red(), g = color.green(), b = color.blue();
      if (r - b > 80 && g - b > 50 && r > g) ++amber;
      if (g - r > 60 && g - b > 60) ++green;
      if (r - g > 100 && r - b > 100) ++red;
    }
  EXPECT_GT(amber, 20) << "the current within its scale";
  EXPECT_EQ(green, 0);
  EXPECT_EQ(red, 0);
}

TEST(VxTrendPrintTest, CancellingTheDialogPrintsNothing) {
  TVxTrend trend(nullptr);
  FillChart(trend, 500);
  const QString path = QDir(TestDir()).filePath(QStringLiteral("never.pdf"));
  QPageLayout::Orientation seen = QPageLayout::Portrait;
  trend.PrintDialog1 = std::make_unique<PdfPrintDialog>(path, false, &seen);
  trend.N0109->trigger();
  EXPECT_EQ(seen, QPageLayout::Landscape);
  EXPECT_FALSE(QFile::exists(path));
}

} // namespace
