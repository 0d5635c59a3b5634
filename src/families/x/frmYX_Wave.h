#pragma once
// The -X "Waveform Log" page (Kelvro-HW and -HZ): the meter's five captures
// (time stamp, milliseconds, trigger reasons, and the samples once
// retrieved), "Retrieve Waveform" for the selected capture's samples (no
// password, no question), "Capture Waveform" (password, question, 0x1026
// := 1), "Save to File" for the selected capture. A retrieved capture is
// drawn in the waveform view: Va, Vb, Vc, Ia, Ib, Ic, 80 samples before the
// trigger and 80 from it on, 1.25 ms apart. A row keeps its samples as
// numbers (its "Data" cell shows their text) until the meter reports
// another capture in its slot; the window only collects a retrieval
// (WaveCaptureIndex, WaveData, WaveReadsPending). The UI frame hands the
// headers (FillWaveLogRow) and the sample blocks (HandleWaveBlock, in
// frmYX_Wave.cpp) on. The page keeps its design text size.
#include "framework/PageFrame.h"
#include "framework/WaveformLogView.h"

class TFrameYX_Wave : public TPageFrame, public TWaveformLogControls {
  Q_OBJECT
public:
  explicit TFrameYX_Wave(TFormDeviceUI *AOwner);

  using enum WaveformLog::TColumn;


  // The header of capture Row (Values: its first 10 words or more): time,
  // milliseconds and reason; another time or milliseconds drops the row's samples.
  void FillWaveLogRow(int Row, const QVector<uint16_t> &Values);
  // A retrieval of capture Row ended with Samples while the page shows.
  void WaveRetrieved(int Row, const QVector<double> &Samples);
  // The selected row's samples: its own retrieval queued.
  void ButtonReadWaveClick();
  void ButtonRecCurWaveClick();
  void ButtonSaveWaveClick();
  // A row with samples shows them; any other selection hides the view.
  void ListViewWaveSelectItem();
  // The selected row's samples into the waveform view, drawn.
  void ShowWaveChart();

  // The samples row Row holds (empty before a retrieval).
  QVector<double> RowSamples(int Row) const;

private:
  TWaveformGraph Graph;

  QTreeWidgetItem *SelectedRow() const;
  void SetRowSamples(QTreeWidgetItem *Item, const QVector<double> &Samples);
  void ShowChart(bool Visible);
};
