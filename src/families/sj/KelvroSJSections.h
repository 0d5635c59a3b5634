#pragma once
// The settings mirror of the SJ family: a plain struct per settings
// section, one field per key of the parameter file, in its key order; the
// device window holds one of each (frmKelvroSJForm.h) beside the shared
// time-of-use struct. Texts hold what an edit box shows, integers the item
// index of a combo box or radio group. The decoder fills them, the settings
// pages edit them, the parameter file and the writers read them (through
// the settings tables).
#include "families/sj/KelvroSJRegisters.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

struct TKelvroSJGeneral {
  QString Password; // decimal, without leading zeros
  // The password word as read, which goes back as read while Password shows it.
  std::optional<uint16_t> PasswordRead;
  QString Address;
  QString Baudrate;
  int Parity = 0; // "Even", "Odd", "None 2", "None 1"
  int VoltageWiring = 0;
  int CurrentWiring = 0;
  QString PT1;
  QString PT2;
  QString CT1;
  QString CT2;
  int PowerQCalculationMethod = 0;
  QString BacklightTime;
  QString DemandWndInterval; // Kelvro-SJ
  int VARPF = 0;             // Kelvro-SJ: "IEC", "IEEE"
};

struct TKelvroSJDigitalIO {
  int DO1Type = 0;
  int DO2Type = 0;
  int DO1Output = 0;
  int DO2Output = 0;
  QString DOPulseWidth; // ms
  QString DOPulseConst;
  int DO1AlarmItems = 0;
  int DO1AlarmOperator = 0;
  QString DO1AlarmSetpoint;
  int DO2AlarmItems = 0;
  int DO2AlarmOperator = 0;
  QString DO2AlarmSetpoint;
  QString DOAlarmDelay; // ms
  // The setpoint words as read: each goes back while its text and item show it (no key of the file).
  std::optional<uint16_t> DO1AlarmSetpointRead;
  std::optional<uint16_t> DO2AlarmSetpointRead;
  int AlarmBacklight = 0;
  QString Baudrate2;
  int Parity2 = 0;
  // Each input: 0 "State", 1 "Counter".
  int DI1Type = 0;
  int DI2Type = 0;
  int DI3Type = 0;
  int DI4Type = 0;
  // The type word as read: its bits past the four inputs go back as they came (no key of the file).
  int DITypeWord = 0;
  QString DIPulseConst;

  // The type of input Input (0 to 3).
  int DIType(int Input) const { return std::array<int, kKelvroSJDigitalInputs>{DI1Type, DI2Type, DI3Type, DI4Type}[size_t(Input)]; }
};

// What the user gives each digital input for data logging; the meter keeps none of it.
struct TKelvroSJPulseInput {
  QString Name;
  QString Category;
  QString Unit;
  double Ratio = 1.0;
};
using TKelvroSJPulseInputs = std::array<TKelvroSJPulseInput, kKelvroSJDigitalInputs>;

// The sections the SJ window writes, in the write-all's order; the SG writes its General section only.
enum class TKelvroSJSection { General, DigitalIO, Tou, TouHoliday };
