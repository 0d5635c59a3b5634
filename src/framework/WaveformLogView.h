#pragma once
// What a "Waveform Log" page shows, whatever the meter behind it: the list of
// captures (No., Time Stamp, ms, Reason, Data), the graph panel under it (a
// caption over a bipolar waveform view of six series, all shown), and the
// drawing of the selected capture with its caption. Each page keeps its own
// retrieval, commands, full scales and sample timing.
#include "trend/VxTrendTime.h"

#include <QString>

#include <functional>

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TVxAlarmTrend;

namespace WaveformLog {
// The list's columns: the capture number, then its sub-items (a page takes
// them in with `using enum WaveformLog::TColumn`).
enum TColumn { ColumnNo, ColumnStamp, ColumnMs, ColumnReason, ColumnData, ColumnCount };
} // namespace WaveformLog

// A command button on Row, its click run guarded.
QPushButton *NewWaveformButton(QWidget *Parent, QBoxLayout *Row, const QString &Caption, const QString &Name,
                               std::function<void()> Click);

// The capture list with its design column widths and Rows numbered rows;
// the columns from FirstBlueColumn on show their text in blue, the last
// (the samples) takes the list's width beyond the others.
QTreeWidget *NewWaveformList(QWidget *Parent, int Rows, int FirstBlueColumn);

// The list's selected row, or none.
QTreeWidgetItem *SelectedWaveformRow(const QTreeWidget *List);

// Text set only where it changes, so an unchanged row is not repainted; a
// time stamp or reason the column cannot show whole widens its column.
void SetWaveformText(QTreeWidgetItem *Item, int Column, const QString &Text);

// The controls every waveform log page has, by their design names, and its graph.
struct TWaveformLogControls {
  QPushButton *ButtonReadWave = nullptr;
  QPushButton *ButtonRecCurWave = nullptr;
  QPushButton *ButtonSaveWave = nullptr;
  QTreeWidget *ListViewWave = nullptr;
  QLabel *LabelWaveCaption = nullptr;
  TVxAlarmTrend *VxAlarmTrend1 = nullptr;
};

// The graph panel: a sunken frame with the caption (and, with Bevel, a line
// under it) over the waveform view, which holds Samples samples a series.
struct TWaveformGraph {
  QFrame *Panel = nullptr;
  QLabel *Caption = nullptr;
  TVxAlarmTrend *Trend = nullptr;
};
TWaveformGraph NewWaveformGraph(QWidget *Parent, int Samples, bool Bevel);

// The caption and the view shown or hidden together.
void ShowWaveformGraph(const TWaveformGraph &Graph, bool Visible);

// Where a capture's samples stand in time.
struct TWaveformTiming {
  TDateTime TriggerTime = 0;
  int PreTriggerSamples = 0;
  double SampleStep = 0; // days between samples
  int PixelsPerSample = 0;
};

// Row's capture (its samples already in the view's values) drawn: the view
// takes Row's number, reason and Timing, and the caption "Waveform Graph
// [stamp.ms reason]".
void DrawWaveform(const TWaveformGraph &Graph, const QTreeWidgetItem *Row, const TWaveformTiming &Timing);
