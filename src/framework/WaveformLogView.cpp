/*
 * Builds the capture list and graph panel of a waveform log page and draws one capture into them.
 * The list also serves as the data source: DrawWaveform takes the number, stamp, milliseconds and
 * reason back from the row's texts, so these must be set, through SetWaveformText, before the row
 * is drawn. Nothing is kept here between calls; the page holds the returned pointers, and the
 * widgets belong to their Qt parents.
 */
#include "framework/WaveformLogView.h"

#include "framework/PageFrame.h"
#include "trend/VxTrend.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const QString SWaveformCaption = QStringLiteral("Waveform Graph  [%1]");
// In TColumn order, in pixels. A column added to the enum without a width here would get 0. The
// last width gives way to the stretched last section.
constexpr int kWaveformColumnWidths[WaveformLog::ColumnCount] = {36, 126, 48, 258, 48};

} // namespace

QPushButton *NewWaveformButton(QWidget *Parent, QBoxLayout *Row, const QString &Caption, const QString &Name,
                               std::function<void()> Click) {
  auto *button = new QPushButton(Caption, Parent);
  button->setObjectName(Name);
  // The button is also the connection's context, so Click lives as long as the button; whatever it
  // captures by reference must last as long.
  QObject::connect(button, &QPushButton::clicked, button, [Click = std::move(Click)] { RunGuarded(Click); });
  Row->addWidget(button);
  return button;
}

QTreeWidget *NewWaveformList(QWidget *Parent, int Rows, int FirstBlueColumn) {
  auto *list = new QTreeWidget(Parent);
  list->setObjectName(QStringLiteral("ListViewWave"));
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setAllColumnsShowFocus(true);
  list->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Time Stamp"), QStringLiteral("ms"),
                         QStringLiteral("Reason"), QStringLiteral("Data")});
  list->header()->setSectionsClickable(false);
  // The samples take the room the list has beyond the other columns.
  list->header()->setStretchLastSection(true);
  for (int column = 0; column < WaveformLog::ColumnCount; ++column) list->setColumnWidth(column, kWaveformColumnWidths[column]);
  for (int row = 1; row <= Rows; ++row) {
    // Constructing the item with the list appends it and gives the list ownership, so capture
    // number n stands at index n - 1.
    auto *item = new QTreeWidgetItem(list, {QString::number(row)});
    for (int column = FirstBlueColumn; column < WaveformLog::ColumnCount; ++column) item->setForeground(column, QColor(Qt::blue));
  }
  return list;
}

QTreeWidgetItem *SelectedWaveformRow(const QTreeWidget *List) {
  const QList<QTreeWidgetItem *> selected = List->selectedItems();
  // Single selection leaves at most one item, so the first is the whole answer.
  return selected.isEmpty() ? nullptr : selected.first();
}

void SetWaveformText(QTreeWidgetItem *Item, int Column, const QString &Text) {
  if (Item->text(Column) == Text) return;
  Item->setText(Column, Text);
  // The design widths can cut a stamp in the fonts here, and a reason of
  // several triggers: their columns widen to show them whole (the list
  // scrolls), and never shrink.
  QTreeWidget *list = Item->treeWidget();
  // An item not yet in a tree has its text set but no column to widen.
  if ((Column != WaveformLog::ColumnStamp && Column != WaveformLog::ColumnReason) || !list) return;
  // With a focus margin of 2 this is 2 * 2 + 8 = 12, so a stamp 130 pixels wide needs 142 and
  // widens its 126 pixel column.
  const int margins = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
  const int needed = list->fontMetrics().horizontalAdvance(Text) + margins;
  if (needed > list->columnWidth(Column)) list->setColumnWidth(Column, needed);
}

TWaveformGraph NewWaveformGraph(QWidget *Parent, int Samples, bool Bevel) {
  TWaveformGraph graph;
  graph.Panel = new QFrame(Parent);
  graph.Panel->setObjectName(QStringLiteral("Panel2"));
  graph.Panel->setFrameShape(QFrame::Panel);
  graph.Panel->setFrameShadow(QFrame::Sunken);
  auto *layout = new QVBoxLayout(graph.Panel);
  graph.Caption = new QLabel(QStringLiteral("Caption"), graph.Panel);
  graph.Caption->setObjectName(QStringLiteral("LabelWaveCaption"));
  layout->addWidget(graph.Caption);
  if (Bevel) {
    auto *line = new QFrame(graph.Panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
  }
  TVxAlarmTrend *trend = graph.Trend = new TVxAlarmTrend(graph.Panel);
  trend->setObjectName(QStringLiteral("VxAlarmTrend1"));
  trend->SetCapacity(Samples);
  // Indexes count from 0: 128 samples end at 127.
  trend->SetLastIndex(Samples - 1);
  trend->Bipolar = true;
  // The flags and the six buttons are set together, so the buttons start out agreeing with the
  // series shown.
  trend->SeriesVisible.fill(true);
  for (QToolButton *series : {trend->ToolButton1, trend->ToolButton2, trend->ToolButton3, trend->ToolButton4,
                              trend->ToolButton5, trend->ToolButton6})
    series->setChecked(true);
  trend->PanelBack->setFrameShape(QFrame::NoFrame);
  layout->addWidget(trend, 0, Qt::AlignLeft);
  return graph;
}

// Only the caption and view change; the panel's frame and the line under the caption stay on
// screen.
void ShowWaveformGraph(const TWaveformGraph &Graph, bool Visible) {
  Graph.Caption->setVisible(Visible);
  Graph.Trend->setVisible(Visible);
}

void DrawWaveform(const TWaveformGraph &Graph, const QTreeWidgetItem *Row, const TWaveformTiming &Timing) {
  TVxAlarmTrend &trend = *Graph.Trend;
  trend.Description = Row->text(WaveformLog::ColumnNo);
  trend.Reason = Row->text(WaveformLog::ColumnReason);
  trend.TriggerTime = Timing.TriggerTime;
  // Narrowed to 16 bits: a count above 65535 would wrap, 65536 to 0.
  trend.PreTriggerSamples = quint16(Timing.PreTriggerSamples);
  trend.SampleStep = Timing.SampleStep;
  trend.PixelsPerSample = quint16(Timing.PixelsPerSample);
  // Comes after the timing fields are set, so the axis is not built from the previous capture's
  // timing.
  trend.BuildTimeAxis();
  // The texts are joined before the single arg call, so a "%1" within a reason stays as it is.
  Graph.Caption->setText(SWaveformCaption.arg(Row->text(WaveformLog::ColumnStamp) + u'.' + Row->text(WaveformLog::ColumnMs) + u' ' +
                                              Row->text(WaveformLog::ColumnReason)));
  trend.Redraw();
}
