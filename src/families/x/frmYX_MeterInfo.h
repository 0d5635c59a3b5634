#pragma once
// The -X family's "Device Information" page: the model code and device
// name ("BD41 (Kelvro-HZ 5A)"), the hardware and software versions
// ("1.01"), the device clock and the default frequency. Setting the device
// clock is the page's button, from the computer's time or a custom date
// and time (GroupBoxDeviceClock).
#include "families/x/frmYX_ReadoutPage.h"

class QPushButton;
class TDeviceClockGroup;

class TFrameYX_MeterInfo : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_MeterInfo(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();

  TDeviceClockGroup *GroupBoxDeviceClock = nullptr;
  QPushButton *ButtonCaliClock = nullptr;

  // The texts of the 10-word identity block (two characters a word, high byte
  // first).
  static QString DeviceTypeText(const QVector<uint16_t> &Words);
  static QString HardwareVersionText(const QVector<uint16_t> &Words);
  static QString SoftwareVersionText(const QVector<uint16_t> &Words);
};
