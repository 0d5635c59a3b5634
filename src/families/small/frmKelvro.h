#pragma once
// The UI frame of the classic family: the Readings and Settings trees of the
// window's model, one page per node, the routing of each register block the
// window decoded to the page that shows it, the relay and digital-input
// states, and the pages' layout for a "2LL" wiring (the real-time values
// without meaning greyed, the line-line phasor panel shown).
#include "framework/frmDeviceUI.h"

#include <QStringList>

class TFormKelvroForm;

class TFormKelvro : public TFormDeviceUI {
  Q_OBJECT
public:
  explicit TFormKelvro(TFormDeviceLogic *AOwner);

  TFormKelvroForm &Window() const;

  void BuildTrees() override;
  TPageFrame *CreatePage(int Index) override;
  void PageActivated() override;
  void ShowCoils(uint16_t StartAddr, const QVector<bool> &Values) override;
  void ShowDiscreteInputs(uint16_t StartAddr, const QVector<bool> &Values) override;
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

  // Follows the window's LineLineWiring: greys the phase-to-neutral values
  // of the real-time page and shows the matching panel of the phase angles.
  void ApplyWiringMode();
  // The real-time values ApplyWiringMode greys on a "2LL" wiring.
  static const QStringList &LineLineDisabledValues();
};
