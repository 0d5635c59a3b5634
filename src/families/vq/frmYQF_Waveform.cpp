/*
 * Shows a meter's waveform log and fetches the samples of a chosen record. Replies arrive in
 * ShowRegisters, which sorts them by block: a count updates the list and queues headers, a header
 * fills its row, and sample blocks are collected in the window until the last has come. The
 * samples are then stored as text in the row's data column, and the graph and the export both read
 * them from there. Progress of a retrieval lives in the window, so code that ends one must reset
 * both WaveBlocksLeft and WaveSampleText.
 */
#include "families/vq/frmYQF_Waveform.h"

#include "families/vq/KelvroVQWaveform.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQF_RecordPanel.h"
#include "framework/ListExport.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "trend/VxTrend.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;

const QString SSelectValidRecord = QStringLiteral("Please select a valid record.");
const QString SRecordCleared = QStringLiteral(
    "The meter no longer holds waveform record %1 (its log was cleared meanwhile): nothing was retrieved.");

// The design's list height.
constexpr int kListHeight = 162;
// The view's full scales: the nominal secondary x sqrt(2) x the ratio, plus a third.
constexpr double kPeakFactor = 1.414;
constexpr double kHeadroom = 4.0 / 3.0;
// Sets the time step of the graph: 1/1600 s, or 625 microseconds, between samples.
constexpr double kSamplesPerSecond = 1600;
constexpr int kPixelsPerSample = 8;
// The trigger time of a row, kept with its time stamp.
constexpr int kTriggerTimeRole = Qt::UserRole;

} // namespace

TFrameYQF_Waveform::TFrameYQF_Waveform(TFormDeviceUI *AOwner) : TPageFrame(AOwner, TPageTextSize::Design) {
  auto *layout = new QVBoxLayout(this);

  const TRecordPanel record = NewRecordPanel(this, QStringLiteral("Newest Waveform Record No."),
                                            QStringLiteral("LabelWavePointer"));
  QWidget *panel1 = record.Panel;
  QHBoxLayout *top = record.Row;
  LabelWavePointer = record.Pointer;
  top->addStretch(1);
  ButtonReadWave = NewWaveformButton(panel1, top, QStringLiteral("Retrieve Waveform"),
                                     QStringLiteral("ButtonReadWave"), [this] { ButtonReadWaveClick(); });
  ButtonRecCurWave = NewWaveformButton(panel1, top, QStringLiteral("Capture Waveform"),
                                       QStringLiteral("ButtonRecCurWave"), [this] { ButtonRecCurWaveClick(); });
  ButtonSaveWave = NewWaveformButton(panel1, top, QStringLiteral("Save"), QStringLiteral("ButtonSaveWave"),
                                     [this] { ButtonSaveWaveClick(); });
  ButtonSaveWave->setToolTip(QStringLiteral("Save to File"));
  ButtonClearLog = NewWaveformButton(panel1, top, QStringLiteral("Clear Log"), QStringLiteral("ButtonClearLog"),
                                     [this] { ButtonClearLogClick(); });
  layout->addWidget(panel1);

  ListViewWave = NewWaveformList(this, kKelvroVQWaveRecords, ColumnStamp);
  ListViewWave->setMaximumWidth(kRecordPanelWidth);
  ListViewWave->setFixedHeight(kListHeight);
  ListViewWave->setTextElideMode(Qt::ElideRight);
  // A time stamp in full in the system's date format.
  const int stampWidth =
      ListViewWave->fontMetrics().horizontalAdvance(FormatDeviceDateTime(2026, 12, 28, 23, 58, 58)) + 16;
  // This only widens: a column already broader than the stamp and its 16 pixel margin keeps its
  // width.
  ListViewWave->setColumnWidth(ColumnStamp, std::max(ListViewWave->columnWidth(ColumnStamp), stampWidth));
  // The slot uses ButtonSaveWave and Graph, so no row may be selected until both exist; the first
  // selection is therefore made at the end of the constructor.
  connect(ListViewWave, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewWaveSelectItem(); });
  layout->addWidget(ListViewWave);

  Graph = NewWaveformGraph(this, kKelvroVQWaveSamples, true);
  Graph.Panel->setMaximumWidth(kRecordPanelWidth);
  LabelWaveCaption = Graph.Caption;
  VxAlarmTrend1 = Graph.Trend;
  layout->addWidget(Graph.Panel);
  layout->addStretch(1);

  ListViewWave->setCurrentItem(ListViewWave->topLevelItem(0));
  ButtonSaveWave->setEnabled(false);
  ShowGraph(false);
  W &window = WindowAs<W>();
  // -1 differs from every count a meter can send, zero included, so the first reply is always
  // handled as a change and leads to the headers being requested.
  window.WaveformRecordCount = -1;
  // Opening the page selects the log again; a selection that fails ends the retrieval running.
  window.WaveSelection.Resume();
  // The handler is kept in the window and may run once the page is gone. The window's state is
  // reset in either case, while the QPointer, null after the page's destruction, guards the
  // button.
  window.WaveSelection.Stopped = [&window, page = QPointer<TFrameYQF_Waveform>(this)] {
    window.WaveBlocksLeft = 0;
    window.WaveSampleText.clear();
    if (page) page->ButtonReadWave->setEnabled(page->Polling());
  };
}

void TFrameYQF_Waveform::UpdatePageControls(bool Polling) {
  ButtonReadWave->setEnabled(Polling);
  ButtonRecCurWave->setEnabled(Polling);
  ButtonClearLog->setEnabled(Polling);
}

void TFrameYQF_Waveform::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  // A reply that matches no block becomes Identity, which falls to the default branch and is
  // ignored.
  switch (WindowAs<W>().ReplyBlock(StartAddr, Values).value_or(B::Identity)) {
  case B::WaveformCount: ShowNewest(Values[0]); break;
  case B::WaveformHeader:
    // Word 0 of a header block is the newest record number as well. It is handled first, so rows
    // beyond the count are emptied before the header is judged against it and written.
    ShowNewest(Values[0]);
    ShowHeader(Values);
    break;
  case B::WaveformSamples: TakeSamples(); break;
  default: break;
  }
}

// Brings the list in line with the newest record number: queues the headers of added records and
// empties rows that no longer have a record. An unchanged number ends it early, so polling costs
// nothing more.
void TFrameYQF_Waveform::ShowNewest(int Newest) {
  W &window = WindowAs<W>();
  const QString text = QString::number(Newest);
  if (LabelWavePointer->text() != text) LabelWavePointer->setText(text);
  if (Newest == window.WaveformRecordCount) return;
  // While the log is held the headers of records added wait: the count
  // known stays, so they are read once it resumes.
  if (!window.QueueReadPlan(KelvroVQRecordReads().WaveHeader.NewRecordRequests(window.WaveformRecordCount, Newest,
                                                                               kKelvroVQWaveRecords),
                            window.WaveSelection) &&
      Newest > window.WaveformRecordCount)
    return;
  // Reached when the plan was queued, or when the count fell even though it was not: stale rows
  // have to go regardless of whether anything can be read.
  window.WaveformRecordCount = Newest;
  bool selectedEmptied = false;
  // Record numbers start at 1 and rows at 0, so with Newest 3 the rows from index 3 on are
  // emptied.
  for (int row = std::max(Newest, 0); row < ListViewWave->topLevelItemCount(); ++row) {
    QTreeWidgetItem *item = ListViewWave->topLevelItem(row);
    for (int column = ColumnStamp; column < ColumnCount; ++column) SetWaveformText(item, column, QString());
    item->setData(ColumnStamp, kTriggerTimeRole, QVariant());
    selectedEmptied = selectedEmptied || item == SelectedRow();
  }
  // The selected row lost its samples, so the graph and the Save button must follow; clearing
  // cells does not change the selection and would not trigger this.
  if (selectedEmptied) ListViewWaveSelectItem();
}

void TFrameYQF_Waveform::ShowHeader(const QVector<uint16_t> &Values) {
  W &window = WindowAs<W>();
  const TKelvroVQWaveHeader header = KelvroVQWaveHeader(Values);
  // Record 3 belongs to row 2. TakeSamples later puts the samples in the row noted here, so the
  // header has to arrive before the last sample block.
  window.WaveRow = header.Record - 1;
  // A record past the newest (word 0): the meter's log was cleared since
  // the record was asked for, so the header and samples it serves are no
  // record. Its row stays empty, and a retrieval, whose samples would go to
  // it, ends with nothing.
  if (header.Record > Values[0]) {
    // Outside a retrieval this was just a header read for the list, and the user is not told.
    if (window.WaveBlocksLeft > 0) {
      window.WaveBlocksLeft = 0;
      window.WaveSampleText.clear();
      ButtonReadWave->setEnabled(Polling());
      ShowPromptAfterExchange(window, SRecordCleared.arg(header.Record));
    }
    return;
  }
  QTreeWidgetItem *item = ListViewWave->topLevelItem(window.WaveRow);
  // topLevelItem gives null for an index outside the list, such as -1 from record 0.
  if (!item) return;
  // Another time stamp: the meter wrote a new record over this one.
  const bool overwritten = item->text(ColumnStamp) != header.Stamp || item->text(ColumnMs) != header.Milliseconds;
  // The old samples belong to the replaced record. A row filled for the first time also counts as
  // overwritten, as its stamp was empty, and has nothing to lose.
  if (overwritten) SetWaveformText(item, ColumnData, QString());
  SetWaveformText(item, ColumnStamp, header.Stamp);
  SetWaveformText(item, ColumnMs, header.Milliseconds);
  SetWaveformText(item, ColumnReason, header.Reason);
  item->setData(ColumnStamp, kTriggerTimeRole, header.TriggerTime);
  // Its samples were just dropped, so the view is hidden. A header that merely repeats the known
  // stamp leaves a drawn waveform alone.
  if (overwritten && item == SelectedRow()) ListViewWaveSelectItem();
}

void TFrameYQF_Waveform::TakeSamples() {
  W &window = WindowAs<W>();
  // Waits until no block is outstanding. An empty text means there is no retrieval to finish, for
  // example after it was stopped.
  if (window.WaveBlocksLeft > 0 || window.WaveSampleText.isEmpty()) return;
  QTreeWidgetItem *item = ListViewWave->topLevelItem(window.WaveRow);
  // Taking the text out of the window leaves it empty, so a further sample reply is turned away by
  // the check above.
  const QString samples = std::exchange(window.WaveSampleText, QString());
  ButtonReadWave->setEnabled(true);
  if (!item) return;
  item->setText(ColumnData, samples);
  // If the user moved to another row meanwhile, the samples are stored without disturbing what is
  // shown.
  if (item == SelectedRow()) ListViewWaveSelectItem();
}

QTreeWidgetItem *TFrameYQF_Waveform::SelectedRow() const { return SelectedWaveformRow(ListViewWave); }

void TFrameYQF_Waveform::ButtonReadWaveClick() {
  W &window = WindowAs<W>();
  QTreeWidgetItem *item = SelectedRow();
  const int row = item ? ListViewWave->indexOfTopLevelItem(item) : -1;
  // Also refuses the empty rows below the newest record, and every row while the count is still
  // -1.
  if (row < 0 || row >= window.WaveformRecordCount) {
    ShowPrompt(SSelectValidRecord);
    return;
  }
  // Prevents a second retrieval over the first; TakeSamples, the Stopped handler or the
  // cleared-log branch of ShowHeader enables it again.
  ButtonReadWave->setEnabled(false);
  item->setText(ColumnData, QString());
  ButtonSaveWave->setEnabled(false);
  ShowGraph(false);
  // TakeSamples stores whatever text the window holds, so leftovers must go before the new blocks
  // are queued.
  window.WaveSampleText.clear();
  window.WaveSelection.Resume();
  // The plan wants the record number, one more than the row. WaveBlocksLeft goes along as the
  // count that TakeSamples waits on.
  window.QueueReadPlan(KelvroVQRecordReads().RecordPlan(row + 1), window.WaveBlocksLeft, window.WaveSelection);
}

void TFrameYQF_Waveform::ButtonRecCurWaveClick() {
  WindowAs<W>().RunCommand(TKelvroVQCommand::CaptureWaveform);
}

void TFrameYQF_Waveform::ButtonClearLogClick() {
  WindowAs<W>().RunCommand(TKelvroVQCommand::ClearWaveforms);
}

void TFrameYQF_Waveform::ButtonSaveWaveClick() {
  const QTreeWidgetItem *item = SelectedRow();
  if (!item || item->text(ColumnData).isEmpty()) return;
  SaveRowsAs(KelvroVQWaveExportRows(item->text(ColumnStamp), item->text(ColumnMs), item->text(ColumnReason),
                                    item->text(ColumnData)));
}

void TFrameYQF_Waveform::ListViewWaveSelectItem() {
  const QTreeWidgetItem *item = SelectedRow();
  const bool hasSamples = item && !item->text(ColumnData).isEmpty();
  ButtonSaveWave->setEnabled(hasSamples);
  ShowGraph(hasSamples);
  if (hasSamples) ShowWaveform();
}

void TFrameYQF_Waveform::ShowGraph(bool Visible) { ShowWaveformGraph(Graph, Visible); }

void TFrameYQF_Waveform::ShowWaveform() {
  const QTreeWidgetItem *item = SelectedRow();
  if (!item) return;
  const W &window = WindowAs<W>();
  TVxAlarmTrend &trend = *VxAlarmTrend1;
  // A secondary of 100 with a ratio of 10 gives 100 x 1.414 x 10 x 4/3, about 1885, so a nominal
  // peak of 1414 reaches three quarters of the scale.
  trend.VoltageFullScale = window.PtSecondary * kPeakFactor * window.PtRatio * kHeadroom;
  trend.CurrentFullScale = window.CtSecondary * kPeakFactor * window.CtRatio * kHeadroom;
  const TKelvroVQWaveValues values = KelvroVQWaveValues(item->text(ColumnData));
  for (int channel = 0; channel < kKelvroVQWaveChannels; ++channel)
    for (int s = 0; s < kKelvroVQWaveSamples; ++s) trend.Values[size_t(channel)][s] = values[size_t(channel)][s];
  // The step is given in days, 1/1600 s divided by 86400, about 7.2e-9. The trigger time comes
  // from the row, where ShowHeader put it.
  DrawWaveform(Graph, item,
               {item->data(ColumnStamp, kTriggerTimeRole).toDouble(), kKelvroVQWavePreTrigger,
                1.0 / kSamplesPerSecond / 86400.0, kPixelsPerSample});
}
