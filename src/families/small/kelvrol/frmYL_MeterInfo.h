#pragma once
// The -L family's "Device Information" page: identity, versions, serial
// number, default frequency, run times, temperature (Kelvro-PJ) and the
// device clock (Kelvro-PY), with the run-time resets and the clock setting.
// The rows of the other model are hidden.
#include "framework/TablePage.h"

class TDeviceClockGroup;

class TFrameYL_MeterInfo : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYL_MeterInfo(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  // "Use PC Time" or a custom date and time, for "Set Device Clock".
  TDeviceClockGroup *ClockSource = nullptr;

  // The texts the identity block gives: "FC10 (Kelvro-PJ 1A)" and so on.
  static QString DeviceTypeText(const QVector<uint16_t> &Identity, int Model);

private:
  void BuildClockSource();
};
