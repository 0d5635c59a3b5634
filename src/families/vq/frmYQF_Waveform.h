#pragma once
// The VQF's "Waveform Log" page: the eight waveform records the meter keeps
// (time stamp, milliseconds, trigger reason, and the samples once
// retrieved), the newest record number, which the window polls, and the
// commands: retrieve the selected record's samples, capture a record now,
// save the selected record, clear the log. A retrieved record is drawn in
// the waveform view: Va, Vb, Vc, Ia, Ib, Ic, 256 samples before the trigger
// and 256 from it on, 1600 samples a second. The page keeps its design text
// size, so the waveform keeps its geometry. The retrieval state is the
// window's (WaveformRecordCount, WaveRow, WaveSampleText, WaveBlocksLeft).
#include "framework/PageFrame.h"
#include "framework/WaveformLogView.h"

class TFrameYQF_Waveform : public TPageFrame, public TWaveformLogControls {
  Q_OBJECT
public:
  explicit TFrameYQF_Waveform(TFormDeviceUI *AOwner);

  using enum WaveformLog::TColumn;

  QLabel *LabelWavePointer = nullptr;
  QPushButton *ButtonClearLog = nullptr;

  // The newest record number, a record's header and the sample pages.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  void UpdatePageControls(bool Polling) override;

  // "Please select a valid record." unless the selected row's record
  // exists; else its select, header and 48 sample pages are queued.
  void ButtonReadWaveClick();
  // After the password and "Are you sure ...?": 0x00AA to 0x8000.
  void ButtonRecCurWaveClick();
  // The selected record as text, CSV or a workbook.
  void ButtonSaveWaveClick();
  // After the password and "Are you sure ...?": 0x0055 to 0x800E.
  void ButtonClearLogClick();
  // A row with samples shows them; any other selection hides the view.
  void ListViewWaveSelectItem();
  // The selected row's samples into the waveform view, drawn.
  void ShowWaveform();

private:
  TWaveformGraph Graph;

  QTreeWidgetItem *SelectedRow() const;
  void ShowNewest(int Newest);
  void ShowHeader(const QVector<uint16_t> &Values);
  void TakeSamples();
  void ShowGraph(bool Visible);
};
