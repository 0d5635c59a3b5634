// The -X "Trending Log" page in the running main window against pelora-sim's
// Kelvro-HZ over TCP and a pty: "Retrieve Trending" reads the pointer, the
// header and the ring from the oldest record to the newest; the chart holds
// the ring in time order (values and times, pixels at known samples) and
// the caption names the interval; the text export is byte for byte a file
// typed from the simulator's pattern, the CSV export with a decimal comma
// quotes its values, and openpyxl reads the workbook; a ring read the meter
// never answers gives "Failed to retrieve Trending Log" once and the button
// back; a retrieval that ends while the Demand page shows keeps nothing; an
// interval of 0 draws an empty chart; the page keeps its size when the
// user's text size changes.
// The "Waveform Log" page against the same meter: the five captures' rows
// with their reasons; capture 2 (row 3) read from 0x1E1E to 0x218E in 12
// reads, charted around its trigger and saved (text, CSV with a decimal
// comma, a workbook openpyxl reads); a row deselected while its retrieval
// runs keeps its samples without a chart until selected again; "Capture
// Waveform" (password, question) puts a new capture in the list.
#include "KelVroXMainWindowFixture.h"

#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "core/ProfileKelvroXTrend.h"
#include "core/ProfileKelvroXWave.h"
#include "families/x/cstKelVroX.h"
#include "families/x/frmYX_Trend.h"
#include "families/x/frmYX_Wave.h"
#include "shell/frmMain.h"
#include "support/FileBytes.h"
#include "support/Openpyxl.h"
#include "support/ScreenshotPath.h"
#include "support/ScriptedDialogs.h"
#include "trend/VxTrend.h"
#include "trend/VxTrendImage.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QHeaderView>
#include <QTreeWidget>

#include <cmath>
#include <iostream>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelVroXTrendE2ETest {
namespace {

constexpr int kRetrievalWaitMs = 40000;
// The profile: PT 4000.0/100.0 V, CT 100/5 A.
constexpr int kPtRatio = 40, kCtRatio = 20;
// Record r of the simulator's ring, word w, as its profile writes it.
int SimWord(int r, int w) { return KelvroXTrendWord(r, w); }
// The record of sample n (0 the oldest): the pointer's record is the oldest.
int RecordOf(int n) { return (kKelvroXTrendPointer + n) % 336; }

// Value / 10^Decimals as the shortest decimal text with Point as separator.
QString Decimal(int Value, int Decimals, QChar Point) {
  QString digits = QString::number(Value).rightJustified(Decimals + 1, '0');
  QString whole = digits.left(digits.size() - Decimals), fraction = digits.right(Decimals);
  while (fraction.endsWith('0')) fraction.chop(1);
  return fraction.isEmpty() ? whole : whole + Point + fraction;
}

// The log file typed from the profile: frequency in 0.01 Hz, volts x 40 / 10,
// amperes x 20 / 1000, columns separated by Separator.
QByteArray ExpectedLog(const QString &Separator, QChar Point, const QString &Newest, bool QuoteCommas) {
  const QString rule = "'" + QString(72, '-');
  QStringList lines{"Data from Veltrix V2.x", rule, "Time of the newest trending record: " + Newest,
                    "Logging data interval is 15 minutes", rule,
                    QStringList{"No.", "Freq", "Volts A", "Volts B", "Volts C", "I A", "I B", "I C"}.join(Separator)};
  for (int n = 0; n < 336; ++n) {
    const int r = RecordOf(n);
    QStringList fields{QString::number(n), Decimal(SimWord(r, 0), 2, Point)};
    for (const int w : {1, 3, 5}) fields << Decimal(SimWord(r, w) * kPtRatio, 1, Point);
    for (const int w : {2, 4, 6}) fields << Decimal(SimWord(r, w) * kCtRatio, 3, Point);
    if (QuoteCommas)
      for (QString &field : fields)
        if (field.contains(',')) field = '"' + field + '"';
    lines << fields.join(Separator);
  }
  return (lines.join("\r\n") + "\r\n").toUtf8();
}

// A decimal comma for the rest of a test.
struct TDecimalComma {
  TDecimalComma() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  ~TDecimalComma() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

class KelVroXTrendE2E : public TKelVroXMainWindowFixture, public testing::WithParamInterface<TSimLine> {
protected:
  // The HZ polled, in front, and its Readings page Node opened.
  void OpenHZPage(const QString &Node) {
    ASSERT_NO_FATAL_FAILURE(StartHZ(GetParam()));
    // The profile's status block leaves the pointer at 0 (an empty log).
    sim->bank().write(kAddress, Table::HoldingRegisters, 0x107B, {kKelvroXTrendPointer});
    ASSERT_NO_FATAL_FAILURE(StartPollingHZ());
    ASSERT_NO_FATAL_FAILURE(ActivateHZ());
    // The frame shows its first Readings page once after it is first shown
    // (and the main window's start-up step after that): a page opened
    // before then would be replaced.
    ASSERT_TRUE(WaitFor([&] { return Ui(x) && Ui(x)->CurrentPage; }));
    QTest::qWait(3 * TFormPelora::kStartupDialogDelayMs);
    OpenReadings(x, Node);
  }
  // The HZ's Trending Log page on show with the interval read.
  void OpenTrendPage() {
    ASSERT_NO_FATAL_FAILURE(OpenHZPage(SXTrendingLog));
    ASSERT_TRUE(WaitFor([&] { return Page<TFrameYX_Trend>(x) && x->Settings.TrendIntervalMinutes == 15; }));
    ASSERT_TRUE(WaitFor([&] { return Trend()->ButtonReadTrend->isEnabled(); }));
  }
  TFrameYX_Trend *Trend() const { return Page<TFrameYX_Trend>(x); }

  // Clicks "Retrieve Trending" and waits until the retrieval has ended.
  bool Retrieve() {
    sim->bank().clearRequests();
    Trend()->ButtonReadTrend->click();
    return QTest::qWaitFor([&] { return x->TrendReadsPending == 0 && Received().contains("05,03,29,72,00,06") &&
                                        Trend() && Trend()->ButtonReadTrend->isEnabled(); },
                           kRetrievalWaitMs);
  }

  QString NewestText() const { return FormatDeviceDateTime(2026, 3, 14, 9, 15, 0); }

  void Screenshot(const QString &Name) {
    if (GetParam() == TSimLine::Serial) return;
    Sub(x)->showMaximized();
    QTest::qWait(200);
    const QString path = ScreenshotPath(Name);
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
    std::cout << "screenshot " << path.toStdString() << std::endl;
  }
};

TEST_P(KelVroXTrendE2E, TheWholeRingIsDrawnInTimeOrderAndSavedAsTheMeterHoldsIt) {
  ASSERT_NO_FATAL_FAILURE(OpenTrendPage());
  TFrameYX_Trend *page = Trend();
  EXPECT_FALSE(page->ButtonSaveTrend->isEnabled());
  EXPECT_TRUE(page->VxTrend1->isHidden());
  ASSERT_TRUE(Retrieve());
  page = Trend();

  // Pointer 100: records 100 to 335 (13 reads of 17 records and one of 15), then 0 to 99 (5 and one of 15).
  const QStringList ring = Received().filter(QRegularExpression("^05,03,(29|2[A-F]|3[0-2]),"));
  ASSERT_EQ(ring.size(), 21) << ring.join('|').toStdString();
  EXPECT_EQ(ring[0], "05,03,29,72,00,06") << "the header first";
  EXPECT_EQ(ring[1], "05,03,2C,34,00,77") << "record 100, the oldest";
  EXPECT_EQ(ring[14], "05,03,32,3F,00,69") << "records 321 to 335";
  EXPECT_EQ(ring[15], "05,03,29,78,00,77") << "record 0";
  EXPECT_EQ(ring[20], "05,03,2B,CB,00,69") << "records 85 to 99, the newest";
  EXPECT_EQ(x->TrendPointer, 100);

  EXPECT_TRUE(page->ButtonSaveTrend->isEnabled());
  ASSERT_FALSE(page->VxTrend1->isHidden());
  EXPECT_EQ(page->LabelTrendCaption->text(), "Trending Graph  [Logging data interval is 15 minutes]");
  const TVxTrend &trend = *page->VxTrend1;
  const TDateTime newest = EncodeDateTime(QDate(2026, 3, 14), QTime(9, 15, 0));
  EXPECT_DOUBLE_EQ(trend.EndTime, newest);
  for (const int n : {0, 1, 135, 235, 236, 335}) {
    SCOPED_TRACE(n);
    const int r = RecordOf(n);
    EXPECT_DOUBLE_EQ(trend.Values[0][n], SimWord(r, 1) * kPtRatio / 10.0);
    EXPECT_DOUBLE_EQ(trend.Values[2][n], SimWord(r, 5) * kPtRatio / 10.0);
    EXPECT_DOUBLE_EQ(trend.Values[4][n], SimWord(r, 4) * kCtRatio / 1000.0);
    EXPECT_NEAR(trend.Times[n], newest - (335 - n) * 15 / 1440.0, 1e-9);
  }
  EXPECT_NEAR(trend.TimeSpan, 335 * 15 / 1440.0, 1e-12);
  EXPECT_DOUBLE_EQ(trend.VoltageFullScale, 100.0 * kPtRatio * 4 / 3);
  EXPECT_DOUBLE_EQ(trend.CurrentFullScale, 5.0 * kCtRatio * 4 / 3);
  // The demo's log is drawn whole: every phase within the full scale.
  for (int series = 0; series < kTrendSeriesCount; ++series)
    for (int n = 0; n < 336; ++n) {
      const double value = trend.Values[size_t(series)][n];
      EXPECT_TRUE(value > 0 && value < (series < 3 ? trend.VoltageFullScale : trend.CurrentFullScale))
          << "series " << series << " record " << n << ": " << value;
    }
  // Samples at their pixels: 15 pixels a record with one pane (7.5 with
  // both), back from the newest at the right edge; each pane's zero at its bottom.
  // Each series drawn alone: the phases' curves lie close and cover each other.
  const QImage &picture = trend.Image1->Picture;
  for (const auto &[series, n] : {std::pair{0, 335}, {1, 320}, {2, 310}, {3, 300}, {4, 290}, {5, 280}}) {
    SCOPED_TRACE(series * 1000 + n);
    for (int s = 0; s < kTrendSeriesCount; ++s) page->VxTrend1->SeriesVisible[size_t(s)] = s == series;
    page->VxTrend1->Redraw();
    const bool voltage = series < 3;
    const double scale = voltage ? trend.VoltageFullScale : trend.CurrentFullScale;
    const int bottom = trend.PaneTop(voltage ? 0 : 1) + trend.PaneHeight();
    const int y = bottom - int(std::lround(trend.Values[size_t(series)][n] * trend.PaneHeight() / scale));
    const int px = picture.width() - int(std::lround((335 - n) * 15.0 / trend.PaneCount()));
    bool found = false;
    for (int dx = -1; dx <= 1 && !found; ++dx)
      for (int dy = -2; dy <= 2 && !found; ++dy)
        found = QColor(picture.pixel(px + dx, y + dy)) == trend.SeriesColors[size_t(series)];
    EXPECT_TRUE(found) << "x " << px << " y " << y << " width " << picture.width();
  }
  for (int s = 0; s < kTrendSeriesCount; ++s) page->VxTrend1->SeriesVisible[size_t(s)] = true;
  page->VxTrend1->Redraw();
  ASSERT_NO_FATAL_FAILURE(Screenshot("kelvro-hz-trending-log.png"));

  // Saved as text, CSV and a workbook.
  const QString base = QDir(TestDir()).filePath("trend");
  for (const int filter : {1, 2, 3}) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(base, filter);
    Trend()->ButtonSaveTrend->click();
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('\n').toStdString();
  }
  EXPECT_EQ(FileBytes(base + ".txt"), ExpectedLog("\t", '.', NewestText(), false));
  EXPECT_EQ(FileBytes(base + ".csv"), ExpectedLog(",", '.', NewestText(), true));
  const OpenpyxlBook book = ReadWithOpenpyxl(base + ".xlsx");
  ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
  const auto cell = [&](int Row, int Column) { return book.Sheets[0].Cells.value({Row, Column}).Value.toString(); };
  EXPECT_EQ(cell(1, 1), "Data from Veltrix V2.x");
  EXPECT_EQ(cell(3, 1), "Time of the newest trending record: " + NewestText());
  EXPECT_EQ(cell(6, 8), "I C");
  EXPECT_EQ(cell(7, 1), "0");
  EXPECT_EQ(cell(7, 2), Decimal(SimWord(100, 0), 2, '.'));
  EXPECT_EQ(cell(342, 3), Decimal(SimWord(99, 1) * kPtRatio, 1, '.')) << "the newest record's Volts A";
}

TEST_P(KelVroXTrendE2E, WithADecimalCommaTheValuesKeepTheirColumns) {
  const TDecimalComma comma;
  ASSERT_NO_FATAL_FAILURE(OpenTrendPage());
  ASSERT_TRUE(Retrieve());
  EXPECT_DOUBLE_EQ(Trend()->VxTrend1->Values[3][0], SimWord(100, 2) * kCtRatio / 1000.0);
  const QString base = QDir(TestDir()).filePath("trend");
  for (const int filter : {1, 2}) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(base, filter);
    Trend()->ButtonSaveTrend->click();
  }
  EXPECT_EQ(FileBytes(base + ".txt"), ExpectedLog("\t", ',', NewestText(), false));
  EXPECT_EQ(FileBytes(base + ".csv"), ExpectedLog(",", ',', NewestText(), true));
}

TEST_P(KelVroXTrendE2E, ARingReadNeverAnsweredFailsOnceAndTheButtonComesBack) {
  ASSERT_NO_FATAL_FAILURE(OpenTrendPage());
  sim->bank().addFault(Fault::noReply().forStart(0x2978 + 7 * 202).untilCleared());
  ScriptedDialogs dialogs;
  sim->bank().clearRequests();
  Trend()->ButtonReadTrend->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages().isEmpty(); }, kRetrievalWaitMs));
  QTest::qWait(1500);
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Failed to retrieve Trending Log"});
  EXPECT_EQ(x->TrendReadsPending, 0);
  EXPECT_TRUE(Trend()->ButtonReadTrend->isEnabled());
  EXPECT_FALSE(Trend()->ButtonSaveTrend->isEnabled());
  EXPECT_TRUE(Trend()->VxTrend1->isHidden()) << "the partial log is not shown";
}

TEST_P(KelVroXTrendE2E, ARetrievalEndingOnTheDemandPageKeepsNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenTrendPage());
  Trend()->ButtonReadTrend->click();
  OpenReadings(x, SXDemand);
  ASSERT_TRUE(QTest::qWaitFor([&] { return x->TrendPointer == 100 && x->TrendReadsPending == 0; }, kRetrievalWaitMs));
  EXPECT_TRUE(x->TrendData.isEmpty());
  OpenReadings(x, SXTrendingLog);
  ASSERT_TRUE(WaitFor([&] { return Trend() != nullptr; }));
  EXPECT_TRUE(Trend()->VxTrend1->isHidden());
  EXPECT_FALSE(Trend()->ButtonSaveTrend->isEnabled());
}

TEST_P(KelVroXTrendE2E, AnIntervalOfZeroDrawsAnEmptyChart) {
  ASSERT_NO_FATAL_FAILURE(OpenTrendPage());
  sim->bank().write(kAddress, Table::HoldingRegisters, 0x1027, {0});
  ASSERT_TRUE(WaitFor([&] { return x->Settings.TrendIntervalMinutes == 0; }));
  ASSERT_TRUE(Retrieve());
  const TVxTrend &trend = *Trend()->VxTrend1;
  EXPECT_FALSE(trend.isHidden());
  EXPECT_EQ(trend.TimeSpan, 0);
  EXPECT_EQ(Trend()->LabelTrendCaption->text(), "Trending Graph  [Logging data interval is 0 minutes]");
  // No curve: not one pixel of a series colour.
  const QImage &picture = trend.Image1->Picture;
  bool drawn = false;
  for (int py = 0; py < picture.height() && !drawn; ++py)
    for (int px = 0; px < picture.width() && !drawn; ++px)
      drawn = QColor(picture.pixel(px, py)) == trend.SeriesColors[0];
  EXPECT_FALSE(drawn);
}

TEST_P(KelVroXTrendE2E, ThePageKeepsItsSizeWhenTheTextSizeChanges) {
  ASSERT_NO_FATAL_FAILURE(OpenTrendPage());
  const int before = Trend()->ButtonReadTrend->font().pointSize();
  const QSize chart = Trend()->VxTrend1->sizeHint();
  main->SetTextSizeExecute(3);
  ASSERT_TRUE(WaitFor([&] { return Trend() != nullptr; }));
  EXPECT_EQ(Trend()->ButtonReadTrend->font().pointSize(), before);
  EXPECT_EQ(Trend()->VxTrend1->sizeHint(), chart);
}

INSTANTIATE_TEST_SUITE_P(Lines, KelVroXTrendE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &Info) {
                           return Info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

// ---- The waveform log ---------------------------------------------------------------

// Sample s of channel ch of capture c as the profile writes it, scaled: volts
// x 40 x 0.3571 to 0.1, amperes x 20 x 0.004343 to 0.001.
double SimWave(int c, int ch, int s) {
  const int raw = KelvroXWaveSample(ch, s) + c;
  return ch % 2 == 0 ? QString::number(raw * kPtRatio * 0.3571, 'f', 1).toDouble()
                     : QString::number(raw * kCtRatio * 0.004343, 'f', 3).toDouble();
}

class KelVroXWaveE2E : public KelVroXTrendE2E {
protected:
  void OpenWavePage() {
    ASSERT_NO_FATAL_FAILURE(OpenHZPage(SXWaveformLog));
    ASSERT_TRUE(WaitFor([&] { return Wave() && !Cell(4, TFrameYX_Wave::ColumnStamp).isEmpty(); }));
    ASSERT_TRUE(WaitFor([&] { return Wave()->ButtonReadWave->isEnabled(); }));
  }
  TFrameYX_Wave *Wave() const { return Page<TFrameYX_Wave>(x); }
  QString Cell(int Row, int Column) const { return Wave()->ListViewWave->topLevelItem(Row)->text(Column); }
  void Select(int Row) { Wave()->ListViewWave->setCurrentItem(Wave()->ListViewWave->topLevelItem(Row)); }
  bool Retrieved(int Row) {
    return QTest::qWaitFor([&] { return x->WaveReadsPending == 0 && !Wave()->RowSamples(Row).isEmpty(); },
                           kRetrievalWaitMs);
  }
};

TEST_P(KelVroXWaveE2E, CaptureTwoIsReadChartedAndSaved) {
  ASSERT_NO_FATAL_FAILURE(OpenWavePage());
  using C = TFrameYX_Wave;
  EXPECT_EQ(Cell(0, C::ColumnReason), "Manual trigger");
  EXPECT_EQ(Cell(1, C::ColumnReason), "Trigger by DI 1 from OFF to ON; Trigger by DI 2 from ON to OFF; Manual trigger");
  EXPECT_EQ(Cell(2, C::ColumnReason), "Trigger by Alarm ID 1; Trigger by Alarm ID 16");
  EXPECT_EQ(Cell(3, C::ColumnReason), "Trigger by DI 4 from OFF to ON");
  const QString stamp = FormatDeviceDateTime(2026, 3, 12, 8, 2, 0);
  EXPECT_EQ(Cell(2, C::ColumnStamp), stamp);
  EXPECT_EQ(Cell(2, C::ColumnMs), "102");
  Select(2);
  sim->bank().clearRequests();
  Wave()->ButtonReadWave->click();
  ASSERT_TRUE(Retrieved(2));
  const QStringList reads = Received().filter(QRegularExpression(",00,50$"));
  ASSERT_EQ(reads.size(), 12) << reads.join('|').toStdString();
  EXPECT_EQ(reads.first(), "05,03,1E,1E,00,50");
  EXPECT_EQ(reads.last(), "05,03,21,8E,00,50");

  TFrameYX_Wave *page = Wave();
  EXPECT_TRUE(page->ButtonSaveWave->isEnabled());
  ASSERT_FALSE(page->VxAlarmTrend1->isHidden());
  EXPECT_EQ(page->LabelWaveCaption->text(),
            "Waveform Graph  [" + stamp + ".102 Trigger by Alarm ID 1; Trigger by Alarm ID 16]");
  const TVxAlarmTrend &trend = *page->VxAlarmTrend1;
  EXPECT_NEAR(trend.TriggerTime, EncodeDateTime(QDate(2026, 3, 12), QTime(8, 2, 0, 102)), 1e-9);
  for (const int s : {0, 4, 79, 80, 159}) {
    SCOPED_TRACE(s);
    EXPECT_DOUBLE_EQ(trend.Values[0][s], SimWave(2, 0, s)) << "Volts A";
    EXPECT_DOUBLE_EQ(trend.Values[2][s], SimWave(2, 4, s)) << "Volts C";
    EXPECT_DOUBLE_EQ(trend.Values[3][s], SimWave(2, 1, s)) << "I A";
    EXPECT_DOUBLE_EQ(trend.Values[5][s], SimWave(2, 5, s)) << "I C";
  }
  // Every channel of the demo's capture within the full scale, its peak near the ratings'.
  for (int series = 0; series < kTrendSeriesCount; ++series) {
    const double scale = series < 3 ? trend.VoltageFullScale : trend.CurrentFullScale;
    double peak = 0;
    for (int s = 0; s < 160; ++s) peak = std::max(peak, std::abs(trend.Values[size_t(series)][s]));
    EXPECT_TRUE(peak > scale / 2 && peak < scale) << "series " << series << " peak " << peak << " scale " << scale;
  }
  EXPECT_TRUE(Cell(2, C::ColumnData).startsWith(QString::number(SimWave(2, 0, 0)) + ","));
  ASSERT_NO_FATAL_FAILURE(Screenshot("kelvro-hz-waveform-log.png"));
  // Every reason shows whole, and the samples take the list's width beyond the other columns.
  QTreeWidget *list = page->ListViewWave;
  for (int row = 0; row < 5; ++row)
    EXPECT_GT(list->columnWidth(C::ColumnReason), list->fontMetrics().horizontalAdvance(Cell(row, C::ColumnReason)))
        << "row " << row;
  const QHeaderView *header = list->header();
  EXPECT_GE(header->sectionPosition(C::ColumnData) + header->sectionSize(C::ColumnData), list->viewport()->width());

  const TDecimalComma decimalComma;
  const QString base = QDir(TestDir()).filePath("capture");
  for (const int filter : {1, 2, 3}) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(base, filter);
    page->ButtonSaveWave->click();
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('\n').toStdString();
  }
  const auto comma = [](double v) { return QString::number(v).replace('.', ','); };
  for (const QString &extension : {QStringLiteral(".txt"), QStringLiteral(".csv")}) {
    SCOPED_TRACE(extension.toStdString());
    const QString separator = extension == ".txt" ? "\t" : ",";
    const auto field = [&](double v) {
      const QString text = comma(v);
      return separator == "," && text.contains(',') ? '"' + text + '"' : text;
    };
    const QStringList lines = QString::fromUtf8(FileBytes(base + extension)).split("\r\n");
    ASSERT_EQ(lines.size(), 6 + 160 + 1) << "CRLF after every line";
    EXPECT_EQ(lines[2], "Time of capturing waveform: " + stamp + ".102");
    EXPECT_EQ(lines[3], "Reason of capturing waveform: Trigger by Alarm ID 1; Trigger by Alarm ID 16");
    EXPECT_EQ(lines[5], QStringList({"No.", "Volts A", "Volts B", "Volts C", "I A", "I B", "I C"}).join(separator));
    for (const int i : {0, 80, 159}) {
      QStringList fields{QString::number(i - 80)};
      for (const int ch : {0, 2, 4, 1, 3, 5}) fields << field(SimWave(2, ch, i));
      EXPECT_EQ(lines[6 + i], fields.join(separator)) << i;
    }
  }
  const OpenpyxlBook book = ReadWithOpenpyxl(base + ".xlsx");
  ASSERT_TRUE(book.Error.isEmpty()) << book.Error.toStdString();
  EXPECT_EQ(book.Sheets[0].Cells.value({7, 1}).Value.toString(), "-80");
  // A sample shown with the decimal comma is a number in the workbook.
  EXPECT_EQ(book.Sheets[0].Cells.value({87, 2}).Type, "number");
  EXPECT_DOUBLE_EQ(book.Sheets[0].Cells.value({87, 2}).Value.toDouble(), SimWave(2, 0, 80));
}

TEST_P(KelVroXWaveE2E, ADeselectedRowKeepsItsSamplesWithoutAChartUntilSelected) {
  ASSERT_NO_FATAL_FAILURE(OpenWavePage());
  Select(0);
  Wave()->ButtonReadWave->click();
  Select(1);
  ASSERT_TRUE(Retrieved(0));
  EXPECT_TRUE(Wave()->VxAlarmTrend1->isHidden());
  EXPECT_FALSE(Wave()->ButtonSaveWave->isEnabled());
  EXPECT_TRUE(Wave()->ButtonReadWave->isEnabled());
  Select(0);
  EXPECT_FALSE(Wave()->VxAlarmTrend1->isHidden());
  EXPECT_DOUBLE_EQ(Wave()->VxAlarmTrend1->Values[1][0], SimWave(0, 2, 0)) << "Volts B";
}

TEST_P(KelVroXWaveE2E, CaptureWaveformPutsANewCaptureInTheList) {
  ASSERT_NO_FATAL_FAILURE(OpenWavePage());
  ScriptedDialogs dialogs;
  PassGate(dialogs);
  dialogs.Answer(TMsgResult::Yes);
  Wave()->ButtonRecCurWave->click();
  EXPECT_TRUE(dialogs.Messages().contains("Confirm: Are you sure you want to capture waveforms now?"))
      << dialogs.Messages().join('|').toStdString();
  // The oldest capture (row 1) is taken over at the meter's clock.
  const QString stamp = FormatDeviceDateTime(2026, 3, 14, 9, 26, 53);
  ASSERT_TRUE(WaitFor([&] { return Cell(0, TFrameYX_Wave::ColumnStamp) == stamp; }));
  EXPECT_EQ(Cell(0, TFrameYX_Wave::ColumnMs), "0");
  EXPECT_EQ(Cell(0, TFrameYX_Wave::ColumnReason), "Manual trigger");
  EXPECT_TRUE(Received().contains("05,10,10,26,00,01,02,00,01"));
}

INSTANTIATE_TEST_SUITE_P(Lines, KelVroXWaveE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &Info) {
                           return Info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
} // namespace KelVroXTrendE2ETest
