#pragma once
// The -X "Trending Log" page (Kelvro-HW and -HZ): "Retrieve Trending" reads
// the meter's whole ring of 336 records (no password, no question), the
// chart draws the three voltages and the three currents against time, one
// record every 15 pixels, and "Save to File" writes the log as text, CSV or
// a workbook. The retrieval's state is the window's (TrendPointer,
// TrendData, TrendNewestTime, TrendReadsPending); the UI frame's trend
// branches (HandleTrendPointer, HandleTrendHeader, HandleTrendBlock, in
// frmYX_Trend.cpp) take the replies whichever page is on show. The read
// button follows the page row's rule (polling, no retrieval running). The
// page keeps its design text size, so the chart keeps its geometry.
#include "framework/PageFrame.h"

class QLabel;
class QPushButton;
class TVxTrend;

class TFrameYX_Trend : public TPageFrame {
  Q_OBJECT
public:
  explicit TFrameYX_Trend(TFormDeviceUI *AOwner);

  QPushButton *ButtonReadTrend = nullptr;
  QPushButton *ButtonSaveTrend = nullptr;
  QLabel *LabelTrendCaption = nullptr;
  TVxTrend *VxTrend1 = nullptr;

  // Starts a retrieval: the chart hidden, both buttons off, the pointer read queued.
  void ButtonReadTrendClick();
  // The last retrieval as a file chosen in the save dialog.
  void ButtonSaveTrendClick();
  // A retrieval ended on this page: the buttons back and the chart drawn.
  void TrendRetrieved();
  // The window's TrendData into the chart, drawn.
  void ShowTrendChart();

private:
  void ShowChart(bool Visible);
};
