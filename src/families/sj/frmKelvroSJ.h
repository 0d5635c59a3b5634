#pragma once
// The UI frame of the SJ family (Kelvro-SJ, Kelvro-SG): the Readings and
// Settings trees of the window's model, the page of each node and the
// routing of each block the window decoded to the page on show, all from the
// family's page rows (KelvroSJFamily.cpp); and what no row says: the General
// block (of the model's length) lays out the wiring whatever page shows,
// the digital inputs go to the Digital I/O page on show, and a function-10
// write refused as over limit is reported once.
#include "families/sj/frmKelvroSJForm.h"
#include "framework/FamilyUI.h"

class TFormKelvroSJ : public TFamilyUI<TFormKelvroSJForm> {
  Q_OBJECT
public:
  explicit TFormKelvroSJ(TFormDeviceLogic *AOwner);

  void PageActivated() override;
  // "Parameters are over limit. Writing failed." for a function-10 write
  // refused with exception 04, once the reply has been handled; every other
  // exception reply is ignored.
  void ShowException(uint8_t FuncCode, int ExceptionCode) override;
  // DI 1 to DI 4 as "ON" in red or "OFF" in lime, on the Digital I/O page only.
  void ShowDiscreteInputs(uint16_t StartAddr, const QVector<bool> &Values) override;

  // Follows the window's LineLineWiring: on a "2LL" wiring the real-time
  // page greys its per-phase values, which still update.
  void ApplyWiringMode();
  // While the TOU page shows, the first fault of the status word is reported.
  void TouParametersShown();

protected:
  void BlockShown(TKelvroSJBlock Which) override;
};
