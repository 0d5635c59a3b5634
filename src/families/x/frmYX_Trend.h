#pragma once
// The -X "Trending Log" page (Kelvro-HW and -HZ): "Retrieve Trending" reads
// the meter's whole ring of 336 records (no password, no question), the
// chart draws the three voltages and the three currents against time, one
// record every 15 pixels, and "Save to File" writes the log as text, CSV or
// a workbook. The retrieval's state is the window's (TrendPointer,
// TrendData, TrendNewestTime, TrendReadsPending); the page's three reply
// handlers (PointerShown, HeaderShown, RecordsShown) are frame effects of
// the declaration and take the replies whichever page is on show. The read
// button follows the page row's rule (polling, no retrieval running). The
// page keeps its design text size, so the chart keeps its geometry.
#include "framework/LogRetrieval.h"
#include "framework/PageFrame.h"

class QLabel;
class QPushButton;
class TFormKelVroXForm;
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

  // The window's retrieval: its pending reads, the read button, the failure.
  static TLogRetrieval Retrieval(TFormKelVroXForm &Window);
  // The trending log's replies on Frame, whatever page shows: the pointer
  // queues the header and the ring reads (a pointer beyond the ring fails
  // the retrieval at once), the header gives the newest record's time, a
  // record block its scaled values; after the last block the Trending Log
  // page draws the log, or with another page on show the values go.
  static void PointerShown(TFormDeviceUI &Frame);
  static void HeaderShown(TFormDeviceUI &Frame);
  static void RecordsShown(TFormDeviceUI &Frame);

private:
  void ShowChart(bool Visible);
};
