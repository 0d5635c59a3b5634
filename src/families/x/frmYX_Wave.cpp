/*
 * Shows the meter's waveform captures as list rows and draws the selected one. Headers arrive
 * through ShowRegisters and fill the rows; a retrieval is started by the read button, its sample
 * blocks are collected in the window by SamplesShown, and the finished set is handed to the row by
 * WaveRetrieved. The samples live on the list items, and an empty set means "not retrieved".
 * ListViewWaveSelectItem brings the save button and the graph into line with the selected row, so
 * code that changes that row's samples calls it or sets both itself.
 */
#include "families/x/frmYX_Wave.h"

#include "families/x/KelVroXWave.h"
#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/ListExport.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "trend/VxTrend.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using W = TFormKelVroXForm;

// The samples of a row, as numbers.
constexpr int kXWaveSamplesRole = Qt::UserRole;
// The view's full scales: the peak of four thirds of the primary ratings.
constexpr double kXWavePeakFactor = 1.414;
// Room above the nominal peak: a rating of 100 V with a ratio of 1 gives a full scale of 100 *
// 1.414 * 4 / 3, about 188.5 V.
constexpr double kXWaveHeadroom = 4.0 / 3.0;
constexpr double kXWaveSampleMs = 1.25;
constexpr int kXWavePixelsPerSample = 15;

} // namespace

TFrameYX_Wave::TFrameYX_Wave(TFormDeviceUI *AOwner) : TPageFrame(AOwner, TPageTextSize::Design) {
  setObjectName(QStringLiteral("TFrameYX_Wave"));
  auto *layout = new QVBoxLayout(this);
  auto *top = new QWidget(this);
  top->setObjectName(QStringLiteral("Panel1"));
  auto *buttons = new QHBoxLayout(top);
  buttons->setContentsMargins(0, 0, 0, 0);
  ButtonReadWave = NewWaveformButton(top, buttons, QStringLiteral("Retrieve Waveform"),
                                     QStringLiteral("ButtonReadWave"), [this] { ButtonReadWaveClick(); });
  ButtonRecCurWave = NewWaveformButton(top, buttons, QStringLiteral("Capture Waveform"),
                                       QStringLiteral("ButtonRecCurWave"), [this] { ButtonRecCurWaveClick(); });
  ButtonSaveWave = NewWaveformButton(top, buttons, QStringLiteral("Save to File"), QStringLiteral("ButtonSaveWave"),
                                     [this] { ButtonSaveWaveClick(); });
  buttons->addStretch(1);
  layout->addWidget(top);

  ListViewWave = NewWaveformList(this, kXWaveCaptures, ColumnNo);
  connect(ListViewWave, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewWaveSelectItem(); });
  layout->addWidget(ListViewWave);

  Graph = NewWaveformGraph(this, kXWaveSamples, false);
  LabelWaveCaption = Graph.Caption;
  VxAlarmTrend1 = Graph.Trend;
  layout->addWidget(Graph.Panel, 0, Qt::AlignLeft);
  layout->addStretch(1);

  // Comes after the graph and the buttons exist, because selecting a row runs
  // ListViewWaveSelectItem, which uses them.
  ListViewWave->setCurrentItem(ListViewWave->topLevelItem(0));
  ButtonSaveWave->setEnabled(false);
  ShowChart(false);
}

QTreeWidgetItem *TFrameYX_Wave::SelectedRow() const { return SelectedWaveformRow(ListViewWave); }

QVector<double> TFrameYX_Wave::RowSamples(int Row) const {
  // A row outside the list gives a null item, and an item without stored samples gives an empty
  // vector, so callers need to test only for emptiness.
  const QTreeWidgetItem *item = ListViewWave->topLevelItem(Row);
  return item ? item->data(ColumnData, kXWaveSamplesRole).value<QVector<double>>() : QVector<double>();
}

// Sets the numbers and the cell text together. Drawing and saving use the numbers; the text is for
// display only.
void TFrameYX_Wave::SetRowSamples(QTreeWidgetItem *Item, const QVector<double> &Samples) {
  Item->setData(ColumnData, kXWaveSamplesRole, QVariant::fromValue(Samples));
  SetWaveformText(Item, ColumnData, KelVroXWaveDataText(Samples));
}

void TFrameYX_Wave::ShowChart(bool Visible) { ShowWaveformGraph(Graph, Visible); }

void TFrameYX_Wave::FillWaveLogRow(int Row, const QVector<uint16_t> &Values) {
  QTreeWidgetItem *item = ListViewWave->topLevelItem(Row);
  if (!item || Values.size() < kXWaveHeaderWords) return;
  const QString stamp = FormatDeviceDateTime(Values[0], Values[1], Values[2], Values[3], Values[4], Values[5]);
  const QString ms = QString::number(Values[6]);
  // Another time: the meter holds another capture in this slot now.
  if (item->text(ColumnStamp) != stamp || item->text(ColumnMs) != ms) {
    // Has to be worked out before the samples are dropped, since it asks whether the row still has
    // some. Changing an item's data does not signal a selection change, so the save button and the
    // graph are updated by hand.
    const bool shown = item == SelectedRow() && !RowSamples(Row).isEmpty();
    SetRowSamples(item, {});
    if (shown) ListViewWaveSelectItem();
  }
  // The stamp and milliseconds are written only after the comparison above; they are what the next
  // header is compared with.
  SetWaveformText(item, ColumnStamp, stamp);
  SetWaveformText(item, ColumnMs, ms);
  SetWaveformText(item, ColumnReason, KelVroXWaveReason(Values));
}

void TFrameYX_Wave::ButtonReadWaveClick() {
  QTreeWidgetItem *item = SelectedRow();
  if (!item) return;
  W &window = WindowAs<W>();
  ButtonReadWave->setEnabled(false);
  // The old samples go before the read starts, so a retrieval that never completes leaves an empty
  // row and not the data of an earlier one.
  SetRowSamples(item, {});
  ButtonSaveWave->setEnabled(false);
  ShowChart(false);
  // The capture is remembered by index because the user may select another row while the blocks
  // are still arriving.
  window.WaveCaptureIndex = ListViewWave->indexOfTopLevelItem(item);
  // SamplesShown appends to this buffer, so what an abandoned retrieval left there must be gone
  // before the first block comes in.
  window.WaveData.clear();
  window.QueueReadPlan(KelVroXWaveReads(window.WaveCaptureIndex), window.WaveReadsPending);
}

void TFrameYX_Wave::WaveRetrieved(int Row, const QVector<double> &Samples) {
  ButtonReadWave->setEnabled(Polling());
  QTreeWidgetItem *item = ListViewWave->topLevelItem(Row);
  if (!item) return;
  SetRowSamples(item, Samples);
  // When the selection has moved on, the row just keeps its samples; selecting it later draws
  // them.
  if (item == SelectedRow()) ListViewWaveSelectItem();
}

void TFrameYX_Wave::ButtonRecCurWaveClick() {
  WindowAs<W>().RunCommand(TKelVroXCommand::WaveCapture);
}

void TFrameYX_Wave::ButtonSaveWaveClick() {
  QTreeWidgetItem *item = SelectedRow();
  if (!item) return;
  // The row's numbers are exported under the time, milliseconds and reason as the list shows them;
  // a row without samples opens no save.
  const QVector<double> samples = RowSamples(ListViewWave->indexOfTopLevelItem(item));
  if (samples.isEmpty()) return;
  SaveRowsAs(KelVroXWaveExportRows(item->text(ColumnStamp), item->text(ColumnMs), item->text(ColumnReason), samples));
}

void TFrameYX_Wave::ListViewWaveSelectItem() {
  QTreeWidgetItem *item = SelectedRow();
  const bool hasSamples = item && !RowSamples(ListViewWave->indexOfTopLevelItem(item)).isEmpty();
  ButtonSaveWave->setEnabled(hasSamples);
  ShowChart(hasSamples);
  if (hasSamples) ShowWaveChart();
}

void TFrameYX_Wave::ShowWaveChart() {
  QTreeWidgetItem *item = SelectedRow();
  if (!item) return;
  const TKelVroXSettingsRecord &settings = WindowAs<W>().Settings;
  TVxAlarmTrend &trend = *VxAlarmTrend1;
  // Full scale in primary units: a secondary of 100 V and a ratio of 10 give 100 * 1.414 * 10 * 4
  // / 3, about 1885 V.
  trend.VoltageFullScale = settings.PtSecondary * kXWavePeakFactor * settings.PtRatio * kXWaveHeadroom;
  trend.CurrentFullScale = settings.RatedCurrent * kXWavePeakFactor * settings.CtRatio * kXWaveHeadroom;
  const QVector<double> samples = RowSamples(ListViewWave->indexOfTopLevelItem(item));
  // The view's series Va, Vb, Vc, Ia, Ib, Ic from the capture's channels Va, Ia, Vb, Ib, Vc, Ic.
  constexpr int kChannelOfSeries[kXWaveChannels] = {0, 2, 4, 1, 3, 5};
  // Samples lie channel after channel. Series 1 (Vb) reads channel 2, so with 160 samples per
  // channel it starts at index 320. A position beyond the end of the vector reads as 0.
  for (int series = 0; series < kXWaveChannels; ++series)
    for (int i = 0; i < kXWaveSamples; ++i)
      trend.Values[size_t(series)][i] = samples.value(qsizetype(kChannelOfSeries[series]) * kXWaveSamples + i);
  // The time stamp as the list shows it, back into a date-time, and its milliseconds.
  const QDateTime stamp = SystemLocale().toDateTime(item->text(ColumnStamp), ShortDateFormat() + QStringLiteral(" HH:mm:ss"));
  // A stamp that does not parse as a date falls back to day 0, so the curve is still drawn, only
  // with a meaningless date.
  const TDateTime day = stamp.isValid() ? EncodeDateTime(stamp.date(), stamp.time()) : 0;
  // TDateTime counts in days, so the sample spacing in milliseconds is divided by the milliseconds
  // of a day.
  DrawWaveform(Graph, item,
               {day + item->text(ColumnMs).toInt() / kMSecsPerDay, kXWavePreTrigger, kXWaveSampleMs / kMSecsPerDay,
                kXWavePixelsPerSample});
}

void TFrameYX_Wave::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  // The distance from WaveformLog1 is the row number, which needs the header blocks to be declared
  // in row order without gaps. A block outside the list finds no item in FillWaveLogRow and is
  // ignored.
  if (const auto block = WindowAs<W>().Driver().ReplyBlock(StartAddr, Values))
    FillWaveLogRow(int(*block) - int(TKelVroXBlock::WaveformLog1), Values);
}

// ---- The waveform log's sample blocks, whatever page shows -------------------------

TLogRetrieval TFrameYX_Wave::Retrieval(TFormKelVroXForm &Window) {
  // The same object name as the constructor gives the retrieve button; the two must change
  // together.
  return {Window.WaveReadsPending, QStringLiteral("ButtonReadWave"), SXFailedWaveformLog};
}

void TFrameYX_Wave::SamplesShown(TFormDeviceUI &Frame) {
  // The cast is unchecked, so this may be registered only for frames owned by a TFormKelVroXForm.
  W &window = static_cast<W &>(*Frame.FrameOwner());
  // A sample block with no retrieval running (one given up) belongs to no capture.
  const TRetrievalStep step = TakeRetrievalReply(window.WaveReadsPending);
  if (step == TRetrievalStep::Stray) return;
  const QVector<uint16_t> &words = window.Block(TKelVroXBlock::WaveformSamples);
  const TKelVroXSettingsRecord &settings = window.Settings;
  // Position of this block's first word within the whole capture; it tells which channel a word
  // belongs to. With 160 samples per channel, offset 120 and k = 50 give 170 / 160 = 1, the Ia
  // channel.
  const int offset = KelVroXWaveSampleOffset(window.Driver().ReplyStart());
  // Words are taken as signed 16-bit numbers and appended as they arrive, so the blocks must come
  // in address order for RowSamples to be laid out by channel.
  for (qsizetype k = 0; k < words.size(); ++k)
    window.WaveData << KelVroXWaveValue(int((offset + k) / kXWaveSamples), int16_t(words[k]), settings.PtRatio,
                                        settings.CtRatio);
  if (step == TRetrievalStep::More) return;
  // Takes the samples out and leaves the window's buffer empty, also when another page is showing
  // and they are discarded.
  const QVector<double> samples = std::exchange(window.WaveData, {});
  if (auto *page = qobject_cast<TFrameYX_Wave *>(Frame.CurrentPage)) page->WaveRetrieved(window.WaveCaptureIndex, samples);
}
