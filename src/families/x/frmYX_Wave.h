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
// (WaveCaptureIndex, WaveData, WaveReadsPending). The page's row routes
// the five capture headers to it (ShowRegisters); the sample blocks are a
// frame effect of the declaration (SamplesShown), taken whatever page
// shows. The page keeps its design text size.
#include "framework/LogRetrieval.h"
#include "framework/PageFrame.h"
#include "framework/WaveformLogView.h"

class TFormKelVroXForm;

class TFrameYX_Wave : public TPageFrame, public TWaveformLogControls {
  Q_OBJECT
public:
  explicit TFrameYX_Wave(TFormDeviceUI *AOwner);

  using enum WaveformLog::TColumn;

  // A capture's header, routed by the page's row: its row filled.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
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

  // The window's retrieval: its pending reads, the read button, the failure.
  static TLogRetrieval Retrieval(TFormKelVroXForm &Window);
  // A sample block on Frame, whatever page shows: its scaled samples are
  // added to the window's retrieval (none running: it is dropped), and after
  // the last one the Waveform Log page's row takes them, or with another
  // page on show they go.
  static void SamplesShown(TFormDeviceUI &Frame);

private:
  TWaveformGraph Graph;

  QTreeWidgetItem *SelectedRow() const;
  void SetRowSamples(QTreeWidgetItem *Item, const QVector<double> &Samples);
  void ShowChart(bool Visible);
};
