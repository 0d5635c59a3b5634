#pragma once
// The -X family's "Real-Time Metering" page: the 33 floats of the window's
// last real-time block (frequency, voltages, currents, powers, power
// factors, unbalances, load type) in three panels, each value formatted by
// the family's float formats with the window's PT and CT ratios; the
// values that mean nothing on a "2LL" wiring are greyed on one.
#include "framework/TablePage.h"

class TFrameYX_Base : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYX_Base(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
  // The value labels that mean nothing on a "2LL" wiring (greyed then).
  static const QStringList &LineLineDisabledValues();
  // On a line-line wiring those labels are greyed (their values still written).
  void ShowWiring(bool LineLine) override;
};
