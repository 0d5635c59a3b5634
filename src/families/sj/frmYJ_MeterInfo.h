#pragma once
// The SJ family's "Device Information" page: the device type ("FE01
// (Kelvro-SJ)"), hardware and software versions and release date from the
// identity (0xF000), the serial number (0xF040), the default frequency
// (0xF100), the device and load run times (0x0180) each with its reset, and
// on the Kelvro-SJ the device clock (0x0184) with "Set Device Clock" from
// the PC's time or a custom date and time.
#include "framework/TablePage.h"

class TDeviceClockGroup;

class TFrameYJ_MeterInfo : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYJ_MeterInfo(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  // "Use PC Time" or a custom date and time, for "Set Device Clock".
  TDeviceClockGroup *GroupBox20 = nullptr;

  // The identity's code without its unprintable characters and the model
  // its first two characters name: "FE01 (Kelvro-SJ)".
  static QString DeviceTypeText(const QString &Identity);
  // The clock block: "2012-05-31 08:03:09, THU"; a weekday past 6 shows none.
  static QString DeviceTimeText(const QVector<uint16_t> &Clock);

private:
  // The window's clock row (SetDeviceClock) asks, then has the PC's time
  // sent with the next poll or queues the custom time.
  void ButtonCaliClockClick();
};
