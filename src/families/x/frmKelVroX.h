#pragma once
// The UI frame of the -X family's device window: the Readings and Settings
// trees of the window's model and the page of each node come from the
// declaration's page rows through the window's driver (every node carries
// its page index, so a renamed node keeps its page), and the window's
// PageIndex is kept with the page on show, so the window's cyclic reads
// follow it. Every register block the window received goes to the page on
// show when that page's row routes it there; four blocks stamp their time
// into a Readings node on any page, and the general block sets the pages'
// layout for the wiring.
#include "families/x/KelVroXFrameView.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/frmDeviceUI.h"

#include <QStringList>

class TFormKelVroX : public TFormDeviceUI, public TKelVroXFrameView {
  Q_OBJECT
public:
  explicit TFormKelVroX(TFormKelVroXForm *AOwner);

  TFormKelVroXForm &Window() const { return *window_; }

  void BuildTrees() override;
  // Shows the first Readings page; the TOU nodes stay collapsed.
  void AfterFirstShow() override;
  TPageFrame *CreatePage(int Index) override;
  // The window's PageIndex follows the page on show; its polling state then
  // sets the page's controls.
  void PageActivated() override;
  // The page's write controls and the command controls of its row follow
  // the polling state (a log's read button also waits for its retrieval);
  // then the wiring layout.
  void UpdatePageControls() override;
  // Relay and digital-input states, to the page whose row routes them (Digital I/O).
  void ShowCoils(uint16_t StartAddr, const QVector<bool> &Values) override;
  void ShowDiscreteInputs(uint16_t StartAddr, const QVector<bool> &Values) override;
  // Every function-03 block the window received: the routing table's rows of
  // its block run, each on its page or on any page.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  // A parameter file's values reach the settings pages only.
  void ParametersToPage() override;
  void PageToParameters() override;
  // Selects the last Settings node whose text begins with NodeText, without page reads.
  void GotoSettingsPage(const QString &NodeText) override;

  // Follows the window's LineLineWiring: the Real-Time Metering page greys
  // its phase-to-neutral and per-phase values, the Phase Angles page shows
  // its line-to-line panel.
  void ApplyWiringMode();
  // A 6-word time stamp (year, month, day, hour, minute, second) into the
  // Readings nodes whose text begins with Text (under a parent of text
  // Parent, any parent when empty): Text, "(", the time and ")". A node
  // whose text changes shows its tab's page anew.
  void StampNodeTime(const QVector<uint16_t> &Values, const QString &Text, const QString &Parent);

  // After every exchange: once the queue has run empty with reads of a
  // waveform or trending log retrieval still pending, the retrieval is given
  // up: its count goes to 0 and its read button is enabled at once, and the
  // failure is shown after the exchange has been handled (a modal box inside
  // the exchange would let the next exchange run first).
  void CheckLogRetrieval();

  // The trending log's replies, whatever page shows (frmYX_Trend.cpp): the
  // pointer queues the header and the ring reads (a pointer beyond the ring
  // fails the retrieval at once), the header gives the newest record's time,
  // a record block its scaled values; after the last block the Trending Log
  // page draws the log, or with another page on show the values go.
  void HandleTrendPointer(const QVector<uint16_t> &Values);
  void HandleTrendHeader(const QVector<uint16_t> &Values);
  void HandleTrendBlock(const QVector<uint16_t> &Values);
  // The waveform log's replies (frmYX_Wave.cpp): a capture's header fills
  // its row on the Waveform Log page (nothing on another page); a sample
  // block adds its scaled samples, and after the last one the page's row
  // takes them, or with another page on show they go.
  void FillWaveLogRow(int Row, const QVector<uint16_t> &Values);
  void HandleWaveBlock(uint16_t StartAddr, const QVector<uint16_t> &Values);

private:
  // The page on show is a Settings page.
  bool SettingsPageOnShow() const;
  // What the frame itself does with a block, whatever page shows.
  void RouteBlock(TKelVroXBlock Which, uint16_t StartAddr, const QVector<uint16_t> &Values);

  TFormKelVroXForm *window_;
};
