#include "families/vq/frmYQF_Waveform.h"

#include "families/vq/KelvroVQWaveform.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQF_RecordPanel.h"
#include "framework/ListExport.h"
#include "framework/PasswordGate.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "trend/VxTrend.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;

const QString SSelectValidRecord = QStringLiteral("Please select a valid record.");
const QString SConfirmCapture = QStringLiteral("Are you sure you want to capture waveforms now?");
const QString SConfirmClearWaveforms = QStringLiteral("Are you sure you want to clear all of the waveform record?");
const QString SWaveCaption = QStringLiteral("Waveform Graph  [%1]");
const QColor kWaveValueColor(Qt::blue);

// The design's column widths and list height.
constexpr int kColumnWidths[] = {36, 126, 48, 258, 48};
constexpr int kListHeight = 162;
// The view's full scales: the nominal secondary x sqrt(2) x the ratio, plus a third.
constexpr double kPeakFactor = 1.414;
constexpr double kHeadroom = 4.0 / 3.0;
constexpr double kSamplesPerSecond = 1600;
constexpr int kPixelsPerSample = 8;
// The trigger time of a row, kept with its time stamp.
constexpr int kTriggerTimeRole = Qt::UserRole;

void SetWaveText(QTreeWidgetItem *Item, int Column, const QString &Text) {
  if (Item->text(Column) != Text) Item->setText(Column, Text);
}

} // namespace

TFrameYQF_Waveform::TFrameYQF_Waveform(TFormDeviceUI *AOwner) : TPageFrame(AOwner, TPageTextSize::Design) {
  auto *layout = new QVBoxLayout(this);

  const TRecordPanel record = NewRecordPanel(this, QStringLiteral("Newest Waveform Record No."),
                                            QStringLiteral("LabelWavePointer"));
  QWidget *panel1 = record.Panel;
  QHBoxLayout *top = record.Row;
  LabelWavePointer = record.Pointer;
  top->addStretch(1);
  const auto button = [&](const QString &Caption, const QString &Name, void (TFrameYQF_Waveform::*Click)()) {
    auto *b = new QPushButton(Caption, panel1);
    b->setObjectName(Name);
    connect(b, &QPushButton::clicked, this, [this, Click] { RunGuarded([&] { (this->*Click)(); }); });
    top->addWidget(b);
    return b;
  };
  ButtonReadWave = button(QStringLiteral("Retrieve Waveform"), QStringLiteral("ButtonReadWave"),
                          &TFrameYQF_Waveform::ButtonReadWaveClick);
  ButtonRecCurWave = button(QStringLiteral("Capture Waveform"), QStringLiteral("ButtonRecCurWave"),
                            &TFrameYQF_Waveform::ButtonRecCurWaveClick);
  ButtonSaveWave = button(QStringLiteral("Save"), QStringLiteral("ButtonSaveWave"),
                          &TFrameYQF_Waveform::ButtonSaveWaveClick);
  ButtonSaveWave->setToolTip(QStringLiteral("Save to File"));
  ButtonClearLog = button(QStringLiteral("Clear Log"), QStringLiteral("ButtonClearLog"),
                          &TFrameYQF_Waveform::ButtonClearLogClick);
  layout->addWidget(panel1);

  ListViewWave = new QTreeWidget(this);
  ListViewWave->setObjectName(QStringLiteral("ListViewWave"));
  ListViewWave->setMaximumWidth(kRecordPanelWidth);
  ListViewWave->setFixedHeight(kListHeight);
  ListViewWave->setRootIsDecorated(false);
  ListViewWave->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewWave->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewWave->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewWave->setAllColumnsShowFocus(true);
  ListViewWave->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Time Stamp"), QStringLiteral("ms"),
                                 QStringLiteral("Reason"), QStringLiteral("Data")});
  ListViewWave->header()->setSectionsClickable(false);
  ListViewWave->header()->setStretchLastSection(false);
  ListViewWave->setTextElideMode(Qt::ElideRight);
  for (int column = 0; column < ColumnCount; ++column)
    ListViewWave->setColumnWidth(column, kColumnWidths[column]);
  // A time stamp in full in the system's date format.
  const int stampWidth =
      ListViewWave->fontMetrics().horizontalAdvance(FormatDeviceDateTime(2026, 12, 28, 23, 58, 58)) + 16;
  ListViewWave->setColumnWidth(ColumnStamp, std::max(kColumnWidths[ColumnStamp], stampWidth));
  for (int record = 1; record <= kKelvroVQWaveRecords; ++record) {
    auto *item = new QTreeWidgetItem(ListViewWave, {QString::number(record)});
    for (int column = ColumnStamp; column < ColumnCount; ++column) item->setForeground(column, kWaveValueColor);
  }
  connect(ListViewWave, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewWaveSelectItem(); });
  layout->addWidget(ListViewWave);

  auto *panel2 = new QFrame(this);
  panel2->setObjectName(QStringLiteral("Panel2"));
  panel2->setFrameShape(QFrame::Panel);
  panel2->setFrameShadow(QFrame::Sunken);
  panel2->setMaximumWidth(kRecordPanelWidth);
  auto *graph = new QVBoxLayout(panel2);
  LabelWaveCaption = new QLabel(QStringLiteral("Caption"), panel2);
  LabelWaveCaption->setObjectName(QStringLiteral("LabelWaveCaption"));
  graph->addWidget(LabelWaveCaption);
  auto *bevel = new QFrame(panel2);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  graph->addWidget(bevel);
  VxAlarmTrend1 = new TVxAlarmTrend(panel2);
  VxAlarmTrend1->setObjectName(QStringLiteral("VxAlarmTrend1"));
  VxAlarmTrend1->SetCapacity(kKelvroVQWaveSamples);
  VxAlarmTrend1->SetLastIndex(kKelvroVQWaveSamples - 1);
  VxAlarmTrend1->Bipolar = true;
  VxAlarmTrend1->SeriesVisible.fill(true);
  for (QToolButton *channel : {VxAlarmTrend1->ToolButton1, VxAlarmTrend1->ToolButton2, VxAlarmTrend1->ToolButton3,
                               VxAlarmTrend1->ToolButton4, VxAlarmTrend1->ToolButton5, VxAlarmTrend1->ToolButton6})
    channel->setChecked(true);
  VxAlarmTrend1->PanelBack->setFrameShape(QFrame::NoFrame);
  graph->addWidget(VxAlarmTrend1, 0, Qt::AlignLeft);
  layout->addWidget(panel2);
  layout->addStretch(1);

  ListViewWave->setCurrentItem(ListViewWave->topLevelItem(0));
  ButtonSaveWave->setEnabled(false);
  ShowGraph(false);
  WindowAs<W>().WaveformRecordCount = -1;
}

void TFrameYQF_Waveform::UpdatePageControls(bool Polling) {
  ButtonReadWave->setEnabled(Polling);
  ButtonRecCurWave->setEnabled(Polling);
  ButtonClearLog->setEnabled(Polling);
}

void TFrameYQF_Waveform::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  switch (WindowAs<W>().ReplyBlock(StartAddr, Values).value_or(B::Identity)) {
  case B::WaveformCount: ShowNewest(Values[0]); break;
  case B::WaveformHeader:
    ShowNewest(Values[0]);
    ShowHeader(Values);
    break;
  case B::WaveformSamples: TakeSamples(); break;
  default: break;
  }
}

void TFrameYQF_Waveform::ShowNewest(int Newest) {
  W &window = WindowAs<W>();
  const QString text = QString::number(Newest);
  if (LabelWavePointer->text() != text) LabelWavePointer->setText(text);
  if (Newest == window.WaveformRecordCount) return;
  window.RequestQueue << KelvroVQWaveNewRecordRequests(window.WaveformRecordCount, Newest);
  window.WaveformRecordCount = Newest;
  bool selectedEmptied = false;
  for (int row = std::max(Newest, 0); row < ListViewWave->topLevelItemCount(); ++row) {
    QTreeWidgetItem *item = ListViewWave->topLevelItem(row);
    for (int column = ColumnStamp; column < ColumnCount; ++column) SetWaveText(item, column, QString());
    item->setData(ColumnStamp, kTriggerTimeRole, QVariant());
    selectedEmptied = selectedEmptied || item == SelectedRow();
  }
  if (selectedEmptied) ListViewWaveSelectItem();
}

void TFrameYQF_Waveform::ShowHeader(const QVector<uint16_t> &Values) {
  W &window = WindowAs<W>();
  const TKelvroVQWaveHeader header = KelvroVQWaveHeader(Values);
  window.WaveRow = header.Record - 1;
  QTreeWidgetItem *item = ListViewWave->topLevelItem(window.WaveRow);
  if (!item) return;
  // Another time stamp: the meter wrote a new record over this one.
  const bool overwritten = item->text(ColumnStamp) != header.Stamp || item->text(ColumnMs) != header.Milliseconds;
  if (overwritten) SetWaveText(item, ColumnData, QString());
  SetWaveText(item, ColumnStamp, header.Stamp);
  SetWaveText(item, ColumnMs, header.Milliseconds);
  SetWaveText(item, ColumnReason, header.Reason);
  // The reason in full: its column widens (the list scrolls), never narrows.
  const int reasonWidth = ListViewWave->fontMetrics().horizontalAdvance(header.Reason) + 16;
  if (reasonWidth > ListViewWave->columnWidth(ColumnReason)) ListViewWave->setColumnWidth(ColumnReason, reasonWidth);
  item->setData(ColumnStamp, kTriggerTimeRole, header.TriggerTime);
  if (overwritten && item == SelectedRow()) ListViewWaveSelectItem();
}

void TFrameYQF_Waveform::TakeSamples() {
  W &window = WindowAs<W>();
  if (window.WaveBlocksLeft > 0 || window.WaveSampleText.isEmpty()) return;
  QTreeWidgetItem *item = ListViewWave->topLevelItem(window.WaveRow);
  const QString samples = std::exchange(window.WaveSampleText, QString());
  ButtonReadWave->setEnabled(true);
  if (!item) return;
  item->setText(ColumnData, samples);
  if (item == SelectedRow()) ListViewWaveSelectItem();
}

QTreeWidgetItem *TFrameYQF_Waveform::SelectedRow() const {
  const QList<QTreeWidgetItem *> selected = ListViewWave->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

void TFrameYQF_Waveform::ButtonReadWaveClick() {
  W &window = WindowAs<W>();
  QTreeWidgetItem *item = SelectedRow();
  const int row = item ? ListViewWave->indexOfTopLevelItem(item) : -1;
  if (row < 0 || row >= window.WaveformRecordCount) {
    ShowPrompt(SSelectValidRecord);
    return;
  }
  ButtonReadWave->setEnabled(false);
  item->setText(ColumnData, QString());
  ButtonSaveWave->setEnabled(false);
  ShowGraph(false);
  window.WaveSampleText.clear();
  window.WaveBlocksLeft = kKelvroVQWavePages;
  window.RequestQueue << KelvroVQWaveRetrieveRequests(row + 1);
}

void TFrameYQF_Waveform::ButtonRecCurWaveClick() {
  W &window = WindowAs<W>();
  if (!CheckPassword(&window) || !ConfirmYesNo(SConfirmCapture)) return;
  window.RequestQueue << WriteRegistersText(kKelvroVQWaveCaptureRegister, {kKelvroVQWaveCaptureValue});
}

void TFrameYQF_Waveform::ButtonClearLogClick() {
  W &window = WindowAs<W>();
  if (!CheckPassword(&window) || !ConfirmYesNo(SConfirmClearWaveforms)) return;
  window.RequestQueue << WriteRegistersText(kKelvroVQClearWaveforms, {kKelvroVQClearLogValue});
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

void TFrameYQF_Waveform::ShowGraph(bool Visible) {
  LabelWaveCaption->setVisible(Visible);
  VxAlarmTrend1->setVisible(Visible);
}

void TFrameYQF_Waveform::ShowWaveform() {
  const QTreeWidgetItem *item = SelectedRow();
  if (!item) return;
  const W &window = WindowAs<W>();
  TVxAlarmTrend &trend = *VxAlarmTrend1;
  trend.VoltageFullScale = window.PtSecondary * kPeakFactor * window.PtRatio * kHeadroom;
  trend.CurrentFullScale = window.CtSecondary * kPeakFactor * window.CtRatio * kHeadroom;
  const TKelvroVQWaveValues values = KelvroVQWaveValues(item->text(ColumnData));
  for (int channel = 0; channel < kKelvroVQWaveChannels; ++channel)
    for (int s = 0; s < kKelvroVQWaveSamples; ++s) trend.Values[size_t(channel)][s] = values[size_t(channel)][s];
  trend.Description = item->text(ColumnNo);
  trend.Reason = item->text(ColumnReason);
  trend.TriggerTime = item->data(ColumnStamp, kTriggerTimeRole).toDouble();
  trend.PreTriggerSamples = kKelvroVQWavePreTrigger;
  trend.SampleStep = 1.0 / kSamplesPerSecond / 86400.0;
  trend.PixelsPerSample = kPixelsPerSample;
  trend.BuildTimeAxis();
  LabelWaveCaption->setText(SWaveCaption.arg(item->text(ColumnStamp) + u'.' + item->text(ColumnMs) + u' ' +
                                             item->text(ColumnReason)));
  trend.Redraw();
}
