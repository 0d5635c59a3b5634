#pragma once
// The UI frame of the -X family's device window: the Readings and Settings
// trees of the window's model, the page of each node, the routes of the
// replies to the page on show, the command controls and what a block does
// whatever page shows (the wiring layout, the node stamps of the stored
// data sets: framework/NodeStamps.h, the logs' retrievals) are the
// declaration's rows, which the frame base takes from the window's driver
// (FrameRows). The frame keeps
// the window's PageIndex with the page on show, so the window's cyclic
// reads follow it, and binds each page's command controls.
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/frmDeviceUI.h"

class TFormKelVroX : public TFormDeviceUI {
  Q_OBJECT
public:
  explicit TFormKelVroX(TFormKelVroXForm *AOwner);

  TFormKelVroXForm &Window() const { return *window_; }

  // The window's driver.
  const TFrameRows *FrameRows() const override;
  // Shows the first Readings page; the TOU nodes stay collapsed.
  void AfterFirstShow() override;
  // The row's page, its command buttons and clickable energy counters bound.
  TPageFrame *CreatePage(int Index) override;
  // The window's PageIndex follows the page on show; then the base's
  // controls, password controls and opening effects.
  void PageActivated() override;

  // After every exchange: once the queue has run empty with reads of a
  // waveform or trending log retrieval still pending, the retrieval is given
  // up (LogRetrieval.h): its count goes to 0, its read button is enabled at
  // once and its failure is shown after the exchange.
  void CheckLogRetrieval();

private:
  TFormKelVroXForm *window_;
};
