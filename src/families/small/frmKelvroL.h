#pragma once
// The UI frame of the -L family: the Readings and Settings trees of the
// window's model, one page per node, the routing of each register block the
// window decoded to the page that shows it, the command controls that follow
// the polling state (each page enables its own: TPageFrame::UpdatePageControls),
// and the real-time page greyed where the wiring ("2LL")
// leaves the phase-to-neutral values without meaning.
#include "framework/frmDeviceUI.h"

class TFormKelvroLForm;

class TFormKelvroL : public TFormDeviceUI {
  Q_OBJECT
public:
  explicit TFormKelvroL(TFormDeviceLogic *AOwner);

  TFormKelvroLForm &Window() const;

  void BuildTrees() override;
  TPageFrame *CreatePage(int Index) override;
  void PageActivated() override;
  void ShowDiscreteInputs(uint16_t StartAddr, const QVector<bool> &Values) override;
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

  // Greys the phase-to-neutral values of the real-time page while the
  // meter is wired "2LL".
  void ApplyWiringMode();
};
