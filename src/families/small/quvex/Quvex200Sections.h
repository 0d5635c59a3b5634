#pragma once
// The settings mirror of the Quvex family: its one settings section, in
// the order of the parameter files' keys. Texts hold what an edit box
// shows, integers the item index of a list or radio group. Both models
// share the fields of the settings they share. The device window holds it
// (frmQuvex200Form.h).
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

struct TQuvex200General {
  QString Password;
  // The password word as read, which goes back as read while Password shows it.
  std::optional<uint16_t> PasswordRead;
  QString Address;
  QString Baudrate;
  QString Imax;          // 220
  QString Umax;          // 220, with its unit
  QString VSensorInput;  // 220
  QString VSensorOutput; // 220
  int RO1Output = 0;
  QString RO1MomentaryOnTime;
  int RO2Output = 0;
  QString RO2MomentaryOnTime;
  int AOObject = 0;  // 220
  QString HighLimit; // 220
  QString LowLimit;  // 220
  QString BacklightTime;
  int AlarmItems = 0;    // 220
  int AlarmOperator = 0; // 220
  QString AlarmSetpoint; // 220
  QString AlarmDelay;    // 220
  int AlarmOutput = 0;   // 220
  int Parity = 0;        // 240 from here on
  QString VMaxInput;
  int VSensorType = 0;
  QString IMaxInput;
  QString IDividerOutput;
  int ISensorType = 0;
  int RO1AlarmVar = 0;
  int RO1AlarmOperator = 0;
  QString RO1AlarmSetpoint;
  QString RO1AlarmDelay;
  int RO2AlarmVar = 0;
  int RO2AlarmOperator = 0;
  QString RO2AlarmSetpoint;
  QString RO2AlarmDelay;
  int AO1Channel = 0;
  int AO1HLOpt = 0;
  QString AO1HighLimit;
  int AO1LLOpt = 0;
  QString AO1LowLimit;
  int AO2Channel = 0;
  int AO2HLOpt = 0;
  QString AO2HighLimit;
  int AO2LLOpt = 0;
  QString AO2LowLimit;
  // The words of each single (setpoint, limit) and U-max as the meter held
  // them: their texts may not say them, so they go back while the text stands.
  std::optional<uint16_t> UmaxRead; // 220
  std::optional<QVector<uint16_t>> HighLimitRead, LowLimitRead, AlarmSetpointRead; // 220
  std::optional<QVector<uint16_t>> RO1AlarmSetpointRead, RO2AlarmSetpointRead;      // 240
};
