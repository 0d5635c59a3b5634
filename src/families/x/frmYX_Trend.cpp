/*
 * Retrieves the meter's trending ring in steps, then charts or exports it. The button queues only
 * the pointer read; PointerShown queues the header and record reads, HeaderShown keeps the newest
 * record's time, and RecordsShown collects scaled values until the last block calls
 * TrendRetrieved. The handlers are static and keep their state in the window, so a retrieval
 * continues while another page is on show. Chart and export both work from that window state.
 */
#include "families/x/frmYX_Trend.h"

#include "families/x/KelVroXTrend.h"
#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/ListExport.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"
#include "trend/VxTrend.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using W = TFormKelVroXForm;

const QString SXTrendCaption = QStringLiteral("Trending Graph  [%1]");
// The chart holds the ring and one sample more, which the frame draws on to the newest record's time.
constexpr int kTrendSamples = kXTrendRecords + 1;
// The full scales: four thirds of the primary ratings.
constexpr double kTrendHeadroom = 4.0 / 3.0;
constexpr int kTrendPixelsPerRecord = 15;
// The chart's times count in days, so minutes are divided by this.
constexpr double kMinutesPerDay = 1440.0;

} // namespace

// Starts with the chart hidden and saving off, as there is no log to show until a retrieval ends.
TFrameYX_Trend::TFrameYX_Trend(TFormDeviceUI *AOwner) : TPageFrame(AOwner, TPageTextSize::Design) {
  setObjectName(QStringLiteral("TFrameYX_Trend"));
  auto *layout = new QVBoxLayout(this);
  auto *top = new QWidget(this);
  top->setObjectName(QStringLiteral("Panel1"));
  auto *buttons = new QHBoxLayout(top);
  buttons->setContentsMargins(0, 0, 0, 0);
  // Click is captured by value because the connection outlives this constructor; the handler runs
  // inside RunGuarded.
  const auto button = [&](const QString &Caption, const QString &Name, void (TFrameYX_Trend::*Click)()) {
    auto *b = new QPushButton(Caption, top);
    b->setObjectName(Name);
    connect(b, &QPushButton::clicked, this, [this, Click] { RunGuarded([&] { (this->*Click)(); }); });
    buttons->addWidget(b);
    return b;
  };
  ButtonReadTrend = button(QStringLiteral("Retrieve Trending"), QStringLiteral("ButtonReadTrend"),
                           &TFrameYX_Trend::ButtonReadTrendClick);
  ButtonSaveTrend = button(QStringLiteral("Save to File"), QStringLiteral("ButtonSaveTrend"),
                           &TFrameYX_Trend::ButtonSaveTrendClick);
  buttons->addStretch(1);
  layout->addWidget(top);

  auto *panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel2"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  auto *graph = new QVBoxLayout(panel);
  LabelTrendCaption = new QLabel(QStringLiteral("Caption"), panel);
  LabelTrendCaption->setObjectName(QStringLiteral("LabelTrendCaption"));
  graph->addWidget(LabelTrendCaption);
  VxTrend1 = new TVxTrend(panel);
  VxTrend1->setObjectName(QStringLiteral("VxTrend1"));
  // The capacity is a count and the last index a position: 337 samples run from index 0 to 336.
  VxTrend1->SetCapacity(kTrendSamples);
  VxTrend1->SetLastIndex(kXTrendRecords);
  VxTrend1->SeriesVisible.fill(true);
  // The buttons are checked to agree with SeriesVisible, which was just filled with true.
  for (QToolButton *series : {VxTrend1->ToolButton1, VxTrend1->ToolButton2, VxTrend1->ToolButton3,
                              VxTrend1->ToolButton4, VxTrend1->ToolButton5, VxTrend1->ToolButton6})
    series->setChecked(true);
  VxTrend1->PanelBack->setFrameShape(QFrame::NoFrame);
  graph->addWidget(VxTrend1, 0, Qt::AlignLeft);
  layout->addWidget(panel, 0, Qt::AlignLeft);
  layout->addStretch(1);

  ButtonSaveTrend->setEnabled(false);
  ShowChart(false);
}

void TFrameYX_Trend::ShowChart(bool Visible) {
  LabelTrendCaption->setVisible(Visible);
  VxTrend1->setVisible(Visible);
}

// TrendData has to be emptied first because RecordsShown appends to it; old values would otherwise
// stand ahead of the new log. How much to read is known only once the pointer arrives.
void TFrameYX_Trend::ButtonReadTrendClick() {
  W &window = WindowAs<W>();
  ButtonReadTrend->setEnabled(false);
  ButtonSaveTrend->setEnabled(false);
  ShowChart(false);
  window.TrendData.clear();
  window.QueueReadPlan(window.ReadPlan(TKelVroXBlock::TrendPointer));
}

// Reading again is possible only while the window polls, whereas saving needs just the values
// already held.
void TFrameYX_Trend::TrendRetrieved() {
  ButtonReadTrend->setEnabled(Polling());
  ButtonSaveTrend->setEnabled(true);
  ShowChart(true);
  ShowTrendChart();
}

// Everything is set before the final Redraw. The scales come from the current settings, so a
// primary rating of 120 gives a full scale of 160.
void TFrameYX_Trend::ShowTrendChart() {
  const W &window = WindowAs<W>();
  const TKelVroXSettingsRecord &settings = window.Settings;
  TVxTrend &trend = *VxTrend1;
  trend.VoltageFullScale = settings.PtSecondary * settings.PtRatio * kTrendHeadroom;
  trend.CurrentFullScale = settings.RatedCurrent * settings.CtRatio * kTrendHeadroom;
  const TXTrendSeries series = KelVroXTrendSeries(window.TrendData);
  for (size_t s = 0; s < series.size(); ++s)
    for (int i = 0; i < kXTrendRecords; ++i) trend.Values[s][i] = series[s][i];
  trend.Description.clear();
  // An interval not read yet (0) gives a zero time scale: the frame draws grid and labels only.
  const int interval = settings.TrendIntervalMinutes;
  // 336 records have 335 gaps: at 15 minutes the span is 5025 minutes, about 3.49 days, and each
  // of the 15 pixels of a record stands for one minute.
  trend.TimeSpan = interval * (kXTrendRecords - 1) / kMinutesPerDay;
  trend.TimePerPixel = interval / double(kTrendPixelsPerRecord) / kMinutesPerDay;
  // The times count back from the newest record: index 335 falls on EndTime and index 0 lies 335
  // intervals earlier.
  trend.EndTime = window.TrendNewestTime;
  for (int i = 0; i < kXTrendRecords; ++i)
    trend.Times[i] = trend.EndTime - (kXTrendRecords - 1 - i) * interval / kMinutesPerDay;
  LabelTrendCaption->setText(SXTrendCaption.arg(KelVroXTrendIntervalText(interval)));
  trend.Redraw();
}

void TFrameYX_Trend::ButtonSaveTrendClick() {
  const W &window = WindowAs<W>();
  SaveRowsAs(
      KelVroXTrendExportRows(window.TrendData, window.TrendNewestTime, window.Settings.TrendIntervalMinutes));
}

// ---- The trending log's replies, whatever page shows ---------------------------

TLogRetrieval TFrameYX_Trend::Retrieval(TFormKelVroXForm &Window) {
  // The button is given by its object name, so this text and the one in the constructor must stay
  // equal.
  return {Window.TrendReadsPending, QStringLiteral("ButtonReadTrend"), SXFailedTrendingLog};
}

// Second step of a retrieval. The reads are worked out from the pointer as the meter sent it,
// before 0 is replaced below.
void TFrameYX_Trend::PointerShown(TFormDeviceUI &Frame) {
  W &window = static_cast<W &>(*Frame.FrameOwner());
  const uint16_t pointer = window.Block(TKelVroXBlock::TrendPointer).at(0);
  const TReadPlan reads = KelVroXTrendReads(pointer);
  if (reads.IsEmpty()) {
    // A pointer beyond the ring: nothing to read, the retrieval fails at once.
    FailLogRetrieval(window, Frame.CurrentPage, Retrieval(window), Frame.Polling());
    return;
  }
  // A pointer of 0 is kept as the ring's last position, 336.
  window.TrendPointer = pointer == 0 ? kXTrendRecords : pointer;
  // The header goes ahead of the records so that the newest time is known when the last block
  // draws the chart. The pending state passed here is the one RecordsShown consults.
  window.QueueReadPlan(window.ReadPlan(TKelVroXBlock::TrendHeader) + reads, window.TrendReadsPending);
}

// The six words are year, month, day, hour, minute and second. If either half is invalid, such as
// a month of 13, the time becomes 0.
void TFrameYX_Trend::HeaderShown(TFormDeviceUI &Frame) {
  W &window = static_cast<W &>(*Frame.FrameOwner());
  const QVector<uint16_t> &header = window.Block(TKelVroXBlock::TrendHeader);
  const QDate date(header.at(0), header.at(1), header.at(2));
  const QTime time(header.at(3), header.at(4), header.at(5));
  window.TrendNewestTime = date.isValid() && time.isValid() ? EncodeDateTime(date, time) : 0;
}

void TFrameYX_Trend::RecordsShown(TFormDeviceUI &Frame) {
  W &window = static_cast<W &>(*Frame.FrameOwner());
  // A record block with no retrieval running (one given up) is no part of any log.
  const TRetrievalStep step = TakeRetrievalReply(window.TrendReadsPending);
  if (step == TRetrievalStep::Stray) return;
  const QVector<uint16_t> &records = window.Block(TKelVroXBlock::TrendRecords);
  const TKelVroXSettingsRecord &settings = window.Settings;
  // The remainder gives the value's place within its record, which picks its scaling, so a block
  // has to begin on a record boundary. Blocks are appended as they arrive, and the last one is
  // added before the check for more.
  for (qsizetype k = 0; k < records.size(); ++k)
    window.TrendData << KelVroXTrendValue(int(k % kXTrendRecordWords), records[k], settings.PtRatio, settings.CtRatio);
  if (step == TRetrievalStep::More) return;
  // The cast yields null when another page is on show; the values are then dropped, and the log
  // has to be retrieved again.
  if (auto *page = qobject_cast<TFrameYX_Trend *>(Frame.CurrentPage)) page->TrendRetrieved();
  else window.TrendData.clear();
}
