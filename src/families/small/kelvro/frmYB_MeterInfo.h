#pragma once
// The classic family's "Device Information" page: software version, device
// type, default frequency, temperature and the device clock, with "Set
// Device Clock" from the PC's time or a custom date and time.
#include "framework/TablePage.h"

class TDeviceClockGroup;

class TFrameYB_MeterInfo : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYB_MeterInfo(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  // "Use PC Time" or a custom date and time, for "Set Device Clock".
  TDeviceClockGroup *ClockSource = nullptr;

  // The texts of the identity block: the software version ("1.00" of
  // "1.00AA01") and the device type ("AA01 (Kelvro+ 5A)").
  static QString SoftwareVersionText(const QVector<uint16_t> &Identity);
  static QString DeviceTypeText(const QVector<uint16_t> &Identity);
};
