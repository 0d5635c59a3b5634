#pragma once
// The trend and waveform frame: up to six series (Va, Vb, Vc in the voltage
// pane, Ia, Ib, Ic in the current pane) drawn against time on a bitmap inside
// a horizontally scrolling box, with grid, axis labels, time labels at both
// ends, tags, a cursor with a read-out of the values under it, a Y zoom,
// pane and channel switches and printing. It does no communication and keeps
// no files: host pages fill its public arrays and settings and call Redraw.
//
// Sample window: the valid samples are the slots Capacity - 1 - LastIndex to
// Capacity - 1; slot Capacity - 1 is the newest and is drawn at the image's
// right edge. Times are date-time values in days; ages and spans too.
//
// The form is built in VxTrendForm.cpp, the drawing is in VxTrend.cpp (its
// curves by pixel column in VxTrendColumns.cpp, their pixels in
// VxTrendRaster.cpp), the cursor, tags, menu and switches in
// VxTrendCursor.cpp, printing in VxTrendPrint.cpp.
#include "trend/VxTrendColumns.h"
#include "trend/VxTrendSamples.h"
#include "trend/VxTrendTime.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QPainter;
class QPrinter;
class QScrollArea;
class QToolBar;
class QToolButton;
class TVxPrintDialog;
class TVxTrendImage;

inline constexpr int kTrendSeriesCount = 6; // Va, Vb, Vc, Ia, Ib, Ic

class TVxCustomTrend : public QWidget {
  Q_OBJECT
public:
  explicit TVxCustomTrend(QWidget *Owner);
  ~TVxCustomTrend() override;

  // ---- Fields set or read by hosts and by the drawing ----------------------
  int Capacity = 4096;                             // length of the sample arrays
  int LastIndex = 0;                               // valid samples minus one
  double TimeSpan = 0;                             // days covered by the image
  double TimePerPixel = 1.0 / (86400.0 * 50);      // days per pixel with one pane (20 ms)
  TDateTime EndTime = 0;                           // time the last value is drawn on to
  bool NoTailRepeat = false;                       // do not repeat the last sample at EndTime
  double VoltageFullScale = 293.0;                 // voltage at the pane's full height, zoom 1
  double CurrentFullScale = 20.0;                  // current at the pane's full height, zoom 1
  bool Bipolar = false;                            // zero line mid-pane (waveforms)
  QString Description;                             // record description: title of the information box
  TDateTime RecordTime = 0;                        // record time (information box, printout)
  QString Reason;                                  // recording reason: text of the information box
  TDateTime LeftTime = 0;                          // time at the image's left edge
  TDateTime MouseTime = 0;                         // sample time nearest the mouse
  TDateTime CursorTime = 0;                        // time of the cursor line
  TDateTime RightTime = 0;                         // time at the image's right edge
  bool ShowValues = true;                          // show the read-out panel
  int CursorX = -1;                                // x of the cursor drawn last, -1 when none
  int LastImageWidth = 0;                          // image width at the last layout
  std::vector<char> Tags;                          // tagged samples (non-zero), Capacity long

  // ---- Print layout, in printer device pixels, set for each printout -------
  int PageHeight = 0;
  int PageWidth = 0;
  int SideMargin = 300;   // left room of a one-page printout, left offset of the toolbar picture
  int TopMargin = 300;    // added to the top of the chart
  int EndMargin = 200;    // added to the room right of the chart's newest end
  int BottomMargin = 300; // footer distance from the page bottom
  int PrintScale = 600;   // percent: one screen pixel is six printer pixels
  int PageCount = 0;
  int ChartWidthP = 0;
  int GridStepP = 0;
  int PlotHeightP = 0;
  int PanesP = 1;
  int PaneOffsetP = 0;
  int LabelRoomP = 0;
  int ChartRightOffset = 0; // first page's right edge to the chart's newest end
  int ChartEnd = 0;         // first page's right edge to the chart's oldest end, across pages
  int ChartTop = 0;
  // Per page: the chart part's right and left ends and width, and the first
  // and last sample drawn (counted back from the newest) and the first's x.
  std::vector<int> PartRight, PartLeft, PartWidth, FirstSample, LastSample, FirstSampleX;

  // Pictures of LabelU, LabelI and ToolBar1 for the printout.
  std::array<QPixmap, 3> LegendBitmaps;
  quint8 TimeFormat = 2; // bit 0 milliseconds, bit 1 time, bit 2 date
  double Zoom = 1.0;     // Y zoom divisor
  QColor PaneColor;
  QColor GridColor;
  std::array<QColor, kTrendSeriesCount> SeriesColors;
  // Written like vectors of double; see TTrendSamples for what a redraw sees.
  std::array<TTrendSamples, kTrendSeriesCount> Values;
  TTrendSamples Times;
  std::array<bool, kTrendSeriesCount> SeriesVisible{};

  // ---- Controls ------------------------------------------------------------
  QFrame *PanelBack = nullptr;
  QToolButton *SpeedButtonU = nullptr;
  QLabel *LabelU = nullptr; // enabled = voltage pane on
  QToolButton *SpeedButtonI = nullptr;
  QLabel *LabelI = nullptr; // enabled = current pane on
  QScrollArea *ScrollBox1 = nullptr;
  TVxTrendImage *Image1 = nullptr;
  QLabel *LabelTimeLeft = nullptr;
  QLabel *LabelTimeRight = nullptr;
  QLabel *LabelTime = nullptr;
  QFrame *ValuePanel = nullptr;
  QLabel *ValueLabel = nullptr;
  QLabel *Label8 = nullptr, *Label81 = nullptr, *Label82 = nullptr, *Label83 = nullptr, *Label9 = nullptr;
  QLabel *Label10 = nullptr, *Label101 = nullptr, *Label102 = nullptr, *Label103 = nullptr, *Label11 = nullptr;
  QLabel *TempLabel = nullptr; // measures texts
  QToolBar *ToolBar1 = nullptr;
  QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton3 = nullptr;
  QToolButton *ToolButton4 = nullptr, *ToolButton5 = nullptr, *ToolButton6 = nullptr;
  QList<QPixmap> ImageList1; // the toolbar's series swatches

  QMenu *PopupMenu1 = nullptr;
  QAction *N0101 = nullptr;   // "&Tag Time"
  QAction *N0102 = nullptr;   // "&Clear All Tags"
  QMenu *N0103 = nullptr;     // "&Format"
  QAction *N010301 = nullptr; // "Year/Month/Day"
  QAction *N010302 = nullptr; // "Hour/Minute/Second"
  QAction *N010303 = nullptr; // "Millisecond"
  QMenu *N0105 = nullptr;     // "&Zoom Y-Axis"
  QActionGroup *ZoomGroup = nullptr;
  QAction *N0110 = nullptr; // "Hide &Values" / "Show &Values"
  QAction *N0111 = nullptr; // "Show &Information"
  QAction *N0109 = nullptr; // "&Print..."
  std::unique_ptr<TVxPrintDialog> PrintDialog1;

  // ---- Operations for hosts -------------------------------------------------
  // Capacity := Count; Tags, the six Values arrays and Times get Count elements.
  void SetCapacity(int Count);
  // LastIndex := the smaller of Index and Capacity - 1 (and not below 0).
  void SetLastIndex(int Index);
  // Six swatches in SeriesColors, so each toolbar button shows its colour.
  void BuildLegendImages();
  // Recomputes and redraws everything; hosts call it after filling the arrays.
  void Redraw();

  // ---- Layout derived from the pane switches --------------------------------
  bool VoltagePaneOn() const;
  bool CurrentPaneOn() const;
  int PaneCount() const;      // 1 when exactly one pane is on, else 2
  int PaneHeight() const;     // 240 / PaneCount
  int PaneTop(int Pane) const; // 0, or 128 for the second of two panes
  int ImageWidth() const;

  // ---- Interaction (VxTrendCursor.cpp) ---------------------------------------
  void Image1MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
  void Image1ContextPopup();
  void PopupMenu1Popup();
  void N0101Click();
  // Tags the newest valid sample whose time equals Time; false when none does.
  bool TagTime(TDateTime Time);
  void N0102Click();
  void N010302Click();
  void N010502Click(QAction *Item);
  void N0110Click();
  void N0111Click();
  void ToolButton1Click(QToolButton *Button);
  void SpeedButtonUClick();
  void SpeedButtonIClick();
  void DrawCursor();

  // ---- Printing (VxTrendPrint.cpp) -------------------------------------------
  void N0109Click();
  void PreparePrintPages();
  void PrintPage(QPainter &Canvas, int PageIndex);
  int ScaleToPrinter(int Value) const { return Value * PrintScale / 100; }
  QRect ScaleRect(const QRect &Rect) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void resizeEvent(QResizeEvent *Event) override;
  // Makes every array Capacity long again, whatever a host did to them.
  void FitArrays();

private:
  void CreateControls();
  void CreateMenu();
  QToolButton *CreateChannelButton(int Tag, const QString &Caption);
  QLabel *CreateAxisLabel();
  // Time per image pixel with the panes on; false when no pixel can be
  // computed from it (zero, negative or not a number).
  bool PixelTime(double &Days) const;
  bool DrawAxes();
  void PlaceImage(int Width);
  void DrawCurves();
  void DrawAxisLabels(const std::array<QLabel *, 5> &Labels, bool On, int Top, double K, double Scale,
                      bool OneDecimal, const QString &Unit);
  void DrawTags();
  QSize TextExtent(const QString &Text) const;
  // The six read-out lines of the sample in Slot.
  QStringList ReadOutLines(int Slot) const;
  bool ReadOutWanted() const;
  void CaptureLegendBitmaps();
  void PrintGrid(QPainter &Canvas, int PageIndex);
  void PrintContents(QPainter &Canvas, int PageIndex);
  void PrintTags(QPainter &Canvas, int PageIndex);
  bool SampleDistance(int Sample, int &Distance) const;
  int PrintedX(int PageIndex, int Sample, bool &Ok) const;
  void PrintText(QPainter &Canvas, int X, int Y, const QString &Text) const;

  QWidget *scrollContent_ = nullptr;
  // Summaries of Values and Times and the curves' columns, brought up to
  // date by each redraw.
  TTrendCurves curves_{kTrendSeriesCount};
  std::unique_ptr<QPrinter> printer_;
};

// A frame for logged trend records.
class TVxTrend : public TVxCustomTrend {
  Q_OBJECT
public:
  explicit TVxTrend(QWidget *Owner) : TVxCustomTrend(Owner) {}
};

// A waveform captured around a trigger: builds its own time axis, shows
// date, time and milliseconds, offers the record information and does not
// repeat the last sample.
class TVxAlarmTrend : public TVxCustomTrend {
  Q_OBJECT
public:
  explicit TVxAlarmTrend(QWidget *Owner);

  TDateTime TriggerTime = 0;   // time of the trigger sample
  quint16 PreTriggerSamples = 0;
  double SampleStep = 0;       // days between samples
  quint16 PixelsPerSample = 0; // image pixels per sample

  // Times from the trigger fields, the span and scale from the sample step,
  // RecordTime := TriggerTime; tags the trigger sample and answers whether
  // it was found.
  bool BuildTimeAxis();
};
