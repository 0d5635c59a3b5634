#pragma once
// The UI frame of the -X family's device window: the Readings and Settings
// trees of the window's model (every node carries its page index, so a
// renamed node keeps its page), the page table that creates the page of an
// index, and the window's PageIndex kept with the page on show, so the
// window's cyclic reads follow it.
#include "families/x/KelVroXFrameView.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/frmDeviceUI.h"

#include <QStringList>

class TFormKelVroX : public TFormDeviceUI, public TKelVroXFrameView {
  Q_OBJECT
public:
  explicit TFormKelVroX(TFormKelVroXForm *AOwner);

  TFormKelVroXForm &Window() const { return *window_; }

  // The class name of the page of Index (0 to 50); empty past the table.
  static QString PageClassName(int Index);
  // The node texts the model lacks: every node containing one goes.
  static const QStringList &PrunedReadings(int ModelVariant);
  static const QStringList &PrunedSettings(int ModelVariant);

  void BuildTrees() override;
  // Prunes the trees by model, then shows the first Readings page; the TOU
  // nodes stay collapsed.
  void AfterFirstShow() override;
  TPageFrame *CreatePage(int Index) override;
  // The window's PageIndex follows the page on show; its polling state then
  // sets the page's controls.
  void PageActivated() override;
  // Every function-03 block the window received, for the page on show.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
  // Selects the last Settings node whose text begins with NodeText, without page reads.
  void GotoSettingsPage(const QString &NodeText) override;

  // After every exchange: once the queue has run empty with reads of a
  // waveform or trending log retrieval still pending, the retrieval is given
  // up: its count goes to 0 and its read button is enabled at once, and the
  // failure is shown after the exchange has been handled (a modal box inside
  // the exchange would let the next exchange run first).
  void CheckLogRetrieval();

private:
  TFormKelVroXForm *window_;
};
