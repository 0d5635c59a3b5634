#pragma once
// The settings mirror of the -L family: a plain struct per settings
// section, one field per key of the parameter file, in its key order; the
// device window holds one of each (frmKelvroLForm.h). Texts hold what an
// edit box shows, integers the item index of a combo box or radio group.
// The decoder fills them, the settings pages edit them, the parameter file
// and the writers read them (through the settings tables).
#include <QString>

#include <cstdint>
#include <optional>

struct TKelvroLGeneral {
  QString Password;
  // The password word as read, which goes back as read while Password shows it.
  std::optional<uint16_t> PasswordRead;
  QString Address;
  QString Baudrate;
  int VoltageWiring = 0;
  int CurrentWiring = 0;
  QString PT1;
  QString PT2;
  QString CT1;
  QString CT2;
  int PowerQCalculationMethod = 0;
  QString BacklightTime;
  QString DemandWndInterval;
};

struct TKelvroLDigitalIO {
  int DO1Type = 0;
  int DO2Type = 0;
  int DO1Output = 0;
  int DO2Output = 0;
  QString DOPulseWidth;
  QString DOPulseConst;
  int DO1AlarmItems = 0;
  int DO1AlarmOperator = 0;
  QString DO1AlarmSetpoint;
  int DO2AlarmItems = 0;
  int DO2AlarmOperator = 0;
  QString DO2AlarmSetpoint;
  QString DOAlarmDelay;
  QString Baudrate2;
  // The setpoint words as read: each goes back while its text and item show it (no key of the file).
  std::optional<uint16_t> DO1AlarmSetpointRead;
  std::optional<uint16_t> DO2AlarmSetpointRead;
};
