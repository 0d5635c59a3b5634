#include "families/x/frmYX_Wave.h"

#include "families/x/KelVroXWave.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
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

using W = TFormKelVroXForm;

const QString SXConfirmCapture = QStringLiteral("Are you sure you want to capture waveforms now?");
const QString SXWaveCaption = QStringLiteral("Waveform Graph  [%1]");
constexpr int kXWaveColumnWidths[] = {36, 126, 48, 258, 48};
// The samples of a row, as numbers.
constexpr int kXWaveSamplesRole = Qt::UserRole;
// The view's full scales: the peak of four thirds of the primary ratings.
constexpr double kXWavePeakFactor = 1.414;
constexpr double kXWaveHeadroom = 4.0 / 3.0;
constexpr double kXWaveSampleMs = 1.25;
constexpr int kXWavePixelsPerSample = 15;

void SetXWaveText(QTreeWidgetItem *Item, int Column, const QString &Text) {
  if (Item->text(Column) != Text) Item->setText(Column, Text);
}

} // namespace

TFrameYX_Wave::TFrameYX_Wave(TFormDeviceUI *AOwner) : TPageFrame(AOwner, TPageTextSize::Design) {
  setObjectName(QStringLiteral("TFrameYX_Wave"));
  auto *layout = new QVBoxLayout(this);
  auto *top = new QWidget(this);
  top->setObjectName(QStringLiteral("Panel1"));
  auto *buttons = new QHBoxLayout(top);
  buttons->setContentsMargins(0, 0, 0, 0);
  const auto button = [&](const QString &Caption, const QString &Name, void (TFrameYX_Wave::*Click)()) {
    auto *b = new QPushButton(Caption, top);
    b->setObjectName(Name);
    connect(b, &QPushButton::clicked, this, [this, Click] { RunGuarded([&] { (this->*Click)(); }); });
    buttons->addWidget(b);
    return b;
  };
  ButtonReadWave = button(QStringLiteral("Retrieve Waveform"), QStringLiteral("ButtonReadWave"),
                          &TFrameYX_Wave::ButtonReadWaveClick);
  ButtonRecCurWave = button(QStringLiteral("Capture Waveform"), QStringLiteral("ButtonRecCurWave"),
                            &TFrameYX_Wave::ButtonRecCurWaveClick);
  ButtonSaveWave = button(QStringLiteral("Save to File"), QStringLiteral("ButtonSaveWave"),
                          &TFrameYX_Wave::ButtonSaveWaveClick);
  buttons->addStretch(1);
  layout->addWidget(top);

  ListViewWave = new QTreeWidget(this);
  ListViewWave->setObjectName(QStringLiteral("ListViewWave"));
  ListViewWave->setRootIsDecorated(false);
  ListViewWave->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewWave->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewWave->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewWave->setAllColumnsShowFocus(true);
  ListViewWave->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Time Stamp"), QStringLiteral("ms"),
                                 QStringLiteral("Reason"), QStringLiteral("Data")});
  ListViewWave->header()->setSectionsClickable(false);
  ListViewWave->header()->setStretchLastSection(false);
  for (int column = 0; column < ColumnCount; ++column)
    ListViewWave->setColumnWidth(column, kXWaveColumnWidths[column]);
  for (int capture = 1; capture <= kXWaveCaptures; ++capture) {
    auto *item = new QTreeWidgetItem(ListViewWave, {QString::number(capture)});
    for (int column = 0; column < ColumnCount; ++column) item->setForeground(column, QColor(Qt::blue));
  }
  connect(ListViewWave, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewWaveSelectItem(); });
  layout->addWidget(ListViewWave);

  auto *panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel2"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  auto *graph = new QVBoxLayout(panel);
  LabelWaveCaption = new QLabel(QStringLiteral("Caption"), panel);
  LabelWaveCaption->setObjectName(QStringLiteral("LabelWaveCaption"));
  graph->addWidget(LabelWaveCaption);
  VxAlarmTrend1 = new TVxAlarmTrend(panel);
  VxAlarmTrend1->setObjectName(QStringLiteral("VxAlarmTrend1"));
  VxAlarmTrend1->SetCapacity(kXWaveSamples);
  VxAlarmTrend1->SetLastIndex(kXWaveSamples - 1);
  VxAlarmTrend1->Bipolar = true;
  VxAlarmTrend1->SeriesVisible.fill(true);
  for (QToolButton *series : {VxAlarmTrend1->ToolButton1, VxAlarmTrend1->ToolButton2, VxAlarmTrend1->ToolButton3,
                              VxAlarmTrend1->ToolButton4, VxAlarmTrend1->ToolButton5, VxAlarmTrend1->ToolButton6})
    series->setChecked(true);
  VxAlarmTrend1->PanelBack->setFrameShape(QFrame::NoFrame);
  graph->addWidget(VxAlarmTrend1, 0, Qt::AlignLeft);
  layout->addWidget(panel, 0, Qt::AlignLeft);
  layout->addStretch(1);

  ListViewWave->setCurrentItem(ListViewWave->topLevelItem(0));
  ButtonSaveWave->setEnabled(false);
  ShowChart(false);
}

QTreeWidgetItem *TFrameYX_Wave::SelectedRow() const {
  const QList<QTreeWidgetItem *> selected = ListViewWave->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

QVector<double> TFrameYX_Wave::RowSamples(int Row) const {
  const QTreeWidgetItem *item = ListViewWave->topLevelItem(Row);
  return item ? item->data(ColumnData, kXWaveSamplesRole).value<QVector<double>>() : QVector<double>();
}

void TFrameYX_Wave::SetRowSamples(QTreeWidgetItem *Item, const QVector<double> &Samples) {
  Item->setData(ColumnData, kXWaveSamplesRole, QVariant::fromValue(Samples));
  SetXWaveText(Item, ColumnData, KelVroXWaveDataText(Samples));
}

void TFrameYX_Wave::ShowChart(bool Visible) {
  LabelWaveCaption->setVisible(Visible);
  VxAlarmTrend1->setVisible(Visible);
}

void TFrameYX_Wave::FillWaveLogRow(int Row, const QVector<uint16_t> &Values) {
  QTreeWidgetItem *item = ListViewWave->topLevelItem(Row);
  if (!item || Values.size() < kXWaveHeaderWords) return;
  const QString stamp = FormatDeviceDateTime(Values[0], Values[1], Values[2], Values[3], Values[4], Values[5]);
  const QString ms = QString::number(Values[6]);
  // Another time: the meter holds another capture in this slot now.
  if (item->text(ColumnStamp) != stamp || item->text(ColumnMs) != ms) {
    const bool shown = item == SelectedRow() && !RowSamples(Row).isEmpty();
    SetRowSamples(item, {});
    if (shown) ListViewWaveSelectItem();
  }
  SetXWaveText(item, ColumnStamp, stamp);
  SetXWaveText(item, ColumnMs, ms);
  SetXWaveText(item, ColumnReason, KelVroXWaveReason(Values));
}

void TFrameYX_Wave::ButtonReadWaveClick() {
  QTreeWidgetItem *item = SelectedRow();
  if (!item) return;
  W &window = WindowAs<W>();
  ButtonReadWave->setEnabled(false);
  SetRowSamples(item, {});
  ButtonSaveWave->setEnabled(false);
  ShowChart(false);
  window.WaveCaptureIndex = ListViewWave->indexOfTopLevelItem(item);
  window.WaveData.clear();
  const QStringList reads = KelVroXWaveReads(window.WaveCaptureIndex);
  window.WaveReadsPending = int(reads.size());
  for (const QString &read : reads) window.RequestQueue << TKelVroXRequest{read};
}

void TFrameYX_Wave::WaveRetrieved(int Row, const QVector<double> &Samples) {
  ButtonReadWave->setEnabled(Polling());
  QTreeWidgetItem *item = ListViewWave->topLevelItem(Row);
  if (!item) return;
  SetRowSamples(item, Samples);
  if (item == SelectedRow()) ListViewWaveSelectItem();
}

void TFrameYX_Wave::ButtonRecCurWaveClick() {
  W &window = WindowAs<W>();
  if (!CheckPassword(&window) || !ConfirmYesNo(SXConfirmCapture)) return;
  window.RequestQueue << TKelVroXRequest{kXWaveCaptureCommand};
}

void TFrameYX_Wave::ButtonSaveWaveClick() {
  QTreeWidgetItem *item = SelectedRow();
  if (!item) return;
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
  trend.VoltageFullScale = settings.PtSecondary * kXWavePeakFactor * settings.PtRatio * kXWaveHeadroom;
  trend.CurrentFullScale = settings.RatedCurrent * kXWavePeakFactor * settings.CtRatio * kXWaveHeadroom;
  const QVector<double> samples = RowSamples(ListViewWave->indexOfTopLevelItem(item));
  // The view's series Va, Vb, Vc, Ia, Ib, Ic from the capture's channels Va, Ia, Vb, Ib, Vc, Ic.
  constexpr int kChannelOfSeries[kXWaveChannels] = {0, 2, 4, 1, 3, 5};
  for (int series = 0; series < kXWaveChannels; ++series)
    for (int i = 0; i < kXWaveSamples; ++i)
      trend.Values[size_t(series)][i] = samples.value(qsizetype(kChannelOfSeries[series]) * kXWaveSamples + i);
  trend.Description = item->text(ColumnNo);
  trend.Reason = item->text(ColumnReason);
  // The time stamp as the list shows it, back into a date-time, and its milliseconds.
  const QDateTime stamp = SystemLocale().toDateTime(item->text(ColumnStamp), ShortDateFormat() + QStringLiteral(" HH:mm:ss"));
  const TDateTime day = stamp.isValid() ? EncodeDateTime(stamp.date(), stamp.time()) : 0;
  trend.TriggerTime = day + item->text(ColumnMs).toInt() / kMSecsPerDay;
  trend.PreTriggerSamples = kXWavePreTrigger;
  trend.SampleStep = kXWaveSampleMs / kMSecsPerDay;
  trend.PixelsPerSample = kXWavePixelsPerSample;
  trend.BuildTimeAxis();
  LabelWaveCaption->setText(SXWaveCaption.arg(item->text(ColumnStamp) + QLatin1Char('.') + item->text(ColumnMs) +
                                              QLatin1Char(' ') + item->text(ColumnReason)));
  trend.Redraw();
}

// ---- The UI frame's waveform branches ------------------------------------------

void TFormKelVroX::FillWaveLogRow(int Row, const QVector<uint16_t> &Values) {
  if (auto *page = qobject_cast<TFrameYX_Wave *>(CurrentPage)) page->FillWaveLogRow(Row, Values);
}

void TFormKelVroX::HandleWaveBlock(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  TFormKelVroXForm &window = Window();
  // A sample block with no retrieval running (one given up) belongs to no capture.
  if (window.WaveReadsPending <= 0) return;
  const TKelVroXSettingsRecord &settings = window.Settings;
  const int offset = KelVroXWaveSampleOffset(StartAddr);
  for (qsizetype k = 0; k < Values.size(); ++k)
    window.WaveData << KelVroXWaveValue(int((offset + k) / kXWaveSamples), int16_t(Values[k]), settings.PtRatio,
                                        settings.CtRatio);
  if (--window.WaveReadsPending > 0) return;
  const QVector<double> samples = std::exchange(window.WaveData, {});
  if (auto *page = qobject_cast<TFrameYX_Wave *>(CurrentPage)) page->WaveRetrieved(window.WaveCaptureIndex, samples);
}
