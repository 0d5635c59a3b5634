#pragma once
// The VQ family's "System Status" page (all four models): the meter's clock
// with "Set Device Clock" (the PC's time, or a custom date and time written
// in the layout the model and firmware take), the run time with its reset,
// the temperature (a VQ only), which of the six I/O modules are fitted, the
// field-bus module's address, the reset of one module's digital-input
// counters and the restart of the network module.
#include "framework/TablePage.h"

#include <QVector>

#include <cstdint>

class QComboBox;
class TDeviceClockGroup;

class TFrameYQ_SystemStatus : public TTablePage {
  Q_OBJECT
public:
  explicit TFrameYQ_SystemStatus(TFormDeviceUI *AOwner);
  static const TPageTable &Table();

  // "Use PC Time" or a custom date and time; the pickers start at 2000-01-01 00:00:00.
  TDeviceClockGroup *GroupBox20 = nullptr;
  // The module whose digital-input counters "Reset DI Counters" resets.
  QComboBox *ComboDIModule = nullptr;

  // The read-outs anew, the module states in lime or red.
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;

  void ButtonCaliClockClick();
  void ButtonClearRunTimeClick();
  void ButtonResetDICountersClick();
  void ButtonRestartNetModuleClick();

  // The clock of a 7-word block (weekday first, Sunday 0, ", SUN" ... ", SAT"
  // appended; another weekday appends nothing) or of a 6-word block.
  static QString ClockText(const QVector<uint16_t> &Clock);
  // The status block's run time ("%.2f Hours") and temperature ("%.1f °C").
  static QString RunTimeText(const QVector<uint16_t> &Status);
  static QString TemperatureText(const QVector<uint16_t> &Status);

private:
  void ShowModuleColors();
};
