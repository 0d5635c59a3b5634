#pragma once
// The Kelvro-SJ's "Digital I/O" settings page, a table of editors on the
// window's Digital I/O section: the two outputs' types, energy pulses and
// alarm limits (a row per output, one delay for both), the alarm
// backlight, the module port (the meter's address shown read-only and
// stored back unchanged, its baud rate and parity), the four inputs' types
// and the input pulse constant. "Update Device" passes the password gate
// and the question, then the Digital I/O writer checks and sends the
// outputs, the module port and the inputs.
#include "framework/TablePage.h"

class TFrameYJ_OutputSettings : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYJ_OutputSettings(TFormDeviceUI *AOwner);
  static const TPageTable &Table();
};
