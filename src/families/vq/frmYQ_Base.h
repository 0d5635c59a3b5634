#pragma once
// The VQ family's "Real-Time Metering" page (all four models): the 36
// singles of the real-time block (voltages, currents, powers, power factors,
// frequency, unbalances, load type and the power demands), the current
// demands of firmware "1.40" and later, and the four analog-input rows, and
// "Reset Demand". The singles are secondary values scaled by the PT and CT
// ratios unless the meter says its readings are primary; the current
// demands are scaled in either case.
#include "framework/TablePage.h"

class TFrameYQ_Base : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQ_Base(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  // The current-demand panel shows from firmware "1.40" (compared as text);
  // the identity may arrive after the page opened.
  void ShowFirmwareRows();
  // The value labels ShowWiring disables on a line-line wiring.
  static const QStringList &LineNeutralValues();
  // Greys the LineNeutralValues on a line-line wiring.
  void ShowWiring(bool LineLine) override;
};
