#pragma once
// The Quvex family's "Device Information" page: the identity (type and
// model, versions, release date), the analog output's hardware, the serial
// number and the run times with their resets. A Quvex 220 has no release
// date, serial number or run times: their rows and the run-time panel are hidden.
#include "framework/TablePage.h"

class TFrameQX2_DeviceInfo : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameQX2_DeviceInfo(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
