#pragma once
// The settings mirror of the classic family: a plain struct per settings
// section, in the order of the parameter file's keys; the device window
// holds one of each (frmKelvroForm.h). Texts hold what an edit box shows,
// integers the item index of a list.
#include "families/small/kelvro/KelvroRegisters.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// One of the nine alarm rules.
struct TKelvroAlarmRule {
  bool Enabled = false;
  int Items = 0;    // alarm item 0..34
  int Operator = 0; // 0 "<", 1 ">"
  QString TargetValue; // the setpoint as shown
  bool ToDO1 = false;
  bool ToDO2 = false;
  // The setpoint word as read: it goes back while its text and item show it (no key of the file).
  std::optional<uint16_t> TargetValueRead;
};

struct TKelvroGeneral {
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
  int DOWorking = 0;
  int DO1Output = 0;
  int DO2Output = 0;
  QString PulseWidth;
  QString PulseConst;
  int RO1Output = 0;
  QString RO1OnTime;
  int RO2Output = 0;
  QString RO2OnTime;
  QString BacklightTime;
  QString DemandWndInterval;
};

struct TKelvroAlarm {
  std::array<TKelvroAlarmRule, kKelvroAlarmRules> Rules;
  int Delay = 0; // index 0..255, 300 ms each; a code past them the meter held goes back as read
  // The enable, DO1 and DO2 words as read: their bits past the nine rules go back as read (no key of the file).
  int EnableWord = 0;
  int DO1Word = 0;
  int DO2Word = 0;
};
