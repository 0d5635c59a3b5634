#pragma once
// The classic family's Readings pages that are grids of read-outs:
//   TFrameYB_Base       "Real-Time Metering": the 36 values of the real-time
//                       block; the demand panel only on a Kelvro+
//   TFrameYB_DIDO       "Digital I/O": the four inputs and the two relays,
//                       each relay switched by its "Control" button
//   TFrameYB_RTEnergy   "Energy": the eight counters, each preset by a click,
//                       and "Reset Energy"
//   TFrameYB_THD_total  "THD": the eight THD values; on a Kelvro+ also the
//                       odd, even, crest factor, THFF and K factor values of
//                       each phase
#include "framework/TablePage.h"

class TFrameYB_Base : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYB_Base(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
  // Greys the phase-to-neutral values on a line-line wiring.
  void ShowWiring(bool LineLine) override;
};

class TFrameYB_DIDO : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYB_DIDO(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {}
  static const TPageTable &Table();
};

class TFrameYB_RTEnergy : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYB_RTEnergy(TFormDeviceUI *AOwner) : TTablePage(AOwner, Table()) {}
  static const TPageTable &Table();
};

class TFrameYB_THD_total : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYB_THD_total(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
