#pragma once
// The UI frame of the classic family: the Readings and Settings trees of the
// window's model, one page per node, the routing of each register block the
// window decoded to the page that shows it, the relay and digital-input
// states, and the pages' layout for a "2LL" wiring (the real-time values
// without meaning greyed, the line-line phasor panel shown).
#include "families/small/kelvro/frmKelvroForm.h"
#include "framework/FamilyUI.h"

#include <QStringList>

class TFormKelvro : public TFamilyUI<TFormKelvroForm> {
  Q_OBJECT
public:
  explicit TFormKelvro(TFormDeviceLogic *AOwner);

  // The real-time values the real-time page greys on a "2LL" wiring (TPageFrame::ShowWiring).
  static const QStringList &LineLineDisabledValues();

protected:
  // The phase angles go into the window, then the diagram redraws.
  void RouteBlock(TKelvroBlock Which, const QVector<uint16_t> &Values) override;
};
