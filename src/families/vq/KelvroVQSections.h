#pragma once
// The settings mirror of the VQ family, one plain struct per settings
// section: what the settings pages show and edit, the decoder fills from
// the meter, the writers send and the parameter file stores. Texts hold
// what a page's edit shows, codes and choices are item indexes, switches
// Booleans, ratios and offsets doubles, dates QDate; a data log's times are
// the texts of their numbers, "HH:mm:ss" ("24:00:00" where they are none).
// Fields follow the section's parameter keys in order; a numbered key is an
// element of an array (M11_DI3Type is M11.DIType[2]). The device window
// holds one of each (frmKelvroVQForm.h); the time-of-use section is
// families/tou/TouSettings.h.
#include "framework/SettingsTable.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>

// General settings: the block at 0x1000, the parities at 0x0FFF and 0x1030,
// the real-time reading flag at 0x101D and the second port at 0x102F.
struct TKelvroVQGeneral {
  QString Password; // four digits; empty after a read over a network connection
  // The password word as read, which goes back as read while Password shows it.
  std::optional<uint16_t> PasswordRead;
  QString Address;
  QString Baudrate;
  int Parity1 = 0; // 0 Even, 1 Odd, 2 None 2, 3 None 1
  int Parity2 = 0;
  int VoltageWiring = 0; // 0 3LN, 1 2LN, 2 2LL, 3 3LL
  int CurrentWiring = 0; // 0 3CT, 1 1CT, 2 2CT
  QString PT1;
  QString PT2;
  QString CT1;
  QString CT2;
  QString DOPulseConstP;
  QString DOPulseConstQ;
  QString BacklightTime;
  QString DemandPeriod;
  int DemandCalculationMethod = 0; // 0 sliding window, 1 thermal
  int IaDirection = 0;
  int IbDirection = 0;
  int IcDirection = 0;
  int VARPFConvention = 0; // 0 IEC, 1 IEEE
  int EnergyMode = 0;
  int PowerQCalculationMethod = 0;
  int EnergyReadingType = 0; // 0 primary, 1 secondary
  int ModuleSOEEnabled = 0;  // 0 none, 1 to 6 the modules 11, 21, 31, 12, 22, 32
  int RTReadingFlag = 0;     // 0 secondary, 1 primary
  QString Baudrate2;
};

// I/O modules: a relay module (positions 11 and 12), a digital-output module
// (21, 22) and an analog-input module (31, 32).
inline constexpr int kKelvroVQRelayModuleInputs = 6;
inline constexpr int kKelvroVQModuleInputs = 4;
struct TKelvroVQRelayModule {
  std::array<int, kKelvroVQRelayModuleInputs> DIType{}; // 0 state, 1 counter
  QString DIPulseConst;
  int ROType = 0;
  int ROOutput = 0;
  QString ROMomentaryOnTime;
  int DITypeWord = 0; // the DI type word as read: its bits past the inputs go back as they came
};
struct TKelvroVQOutputModule {
  std::array<int, kKelvroVQModuleInputs> DIType{};
  QString DIPulseConst;
  int DOType = 0;
  QString DOPulseWidth;
  int DO1Output = 0;
  int DO2Output = 0;
  int AOType = 0;
  int AO1Object = 0;
  int AO2Object = 0;
  int DITypeWord = 0;
};
struct TKelvroVQInputModule {
  std::array<int, kKelvroVQModuleInputs> DIType{};
  QString DIPulseConst;
  int ROType = 0;
  int ROOutput = 0;
  QString ROMomentaryOnTime;
  int AIType = 0;
  int DITypeWord = 0;
};
// In the order of the parameter file: 11, 21, 31, 12, 22, 32.
struct TKelvroVQModules {
  TKelvroVQRelayModule M11;
  TKelvroVQOutputModule M21;
  TKelvroVQInputModule M31;
  TKelvroVQRelayModule M12;
  TKelvroVQOutputModule M22;
  TKelvroVQInputModule M32;
};

// Alarms: 16 rules, and an AND joining each pair of them.
struct TKelvroVQAlarmRule {
  bool Enabled = false;
  int Items = 0;       // the alarm item
  int Operator = 0;    // 0 greater than, 1 equal to, 2 less than
  QString TargetValue; // the setpoint as shown for its item
  QString Delay;       // milliseconds
  bool ToDO1 = false;
  bool ToDO2 = false;
  bool ToDO3 = false;
  bool ToDO4 = false;
  int ToRO = 0; // 0 none, 1 to 8 the relays 111, 112, 311, 312, 121, 122, 321, 322
};
inline constexpr int kKelvroVQAlarmRulePairs = 8;
struct TKelvroVQAlarm {
  int AlarmEnabled = 0; // a flag word, kept as read
  int BacklightFlickerEnabled = 0; // a flag word, kept as read
  std::array<TKelvroVQAlarmRule, 16> Rules;
  // RuleAnd[k]: rules 2k + 1 and 2k + 2 are joined by AND.
  std::array<bool, kKelvroVQAlarmRulePairs> RuleAnd{};
  // The AND word as read: its bits past the eight pairs go back as read (no key of the file).
  int RuleAndWord = 0;
};

// The network module's first page.
struct TKelvroVQNetModule {
  int MNet_AutoIP = 0; // a flag word, kept as read
  QString MNet_IPAddr; // "%3d.%3d.%3d.%3d"
  QString MNet_SubnetMask;
  QString MNet_Gateway;
  QString MNet_DNS1;
  QString MNet_DNS2;
  QString MNet_ModbusPort;
  QString MNet_WebPort;
};

// The network module's second page: description, password, mail.
struct TKelvroVQNetModule2 {
  QString MNet2_DeviceDescription;
  int MNet2_Language = 0; // 0 English, 1 Chinese (Simplified)
  QString MNet2_Password;
  QString MNet2_MailFrom;
  QString MNet2_MailTo1;
  QString MNet2_MailTo2;
  QString MNet2_MailTo3;
  QString MNet2_MailSubject;
  QString MNet2_MailInterval;
  QString MNet2_MailServer;
  QString MNet2_SMTPUserName;
  QString MNet2_SMTPUserPassword;
  bool MNet2_Mail_RealTimeMetering = false;
  bool MNet2_Mail_Energy = false;
  bool MNet2_Mail_Harmonics = false;
  bool MNet2_Mail_Sequence = false;
  bool MNet2_Mail_MaxandMin = false;
  bool MNet2_Mail_AlarmRecord = false;
  bool MNet2_Mail_SOERecord = false;
  bool MNet2_Mail_TOUCurrMonth = false;
  bool MNet2_Mail_AlarmEvent = false;
  bool MNet2_Mail_SOEEvent = false;
  bool MNet2_Mail_TOUBillEvent = false;
  // The mail-content word as read: its bits no flag names go back as read.
  int MailContentWord = 0;
  // Each text's words as read: they go back, whatever follows the text's
  // first zero byte, while the text still shows as read (no keys of the file).
  std::optional<QVector<uint16_t>> MNet2_DeviceDescriptionRead;
  std::optional<QVector<uint16_t>> MNet2_PasswordRead;
  std::optional<QVector<uint16_t>> MNet2_MailFromRead;
  std::optional<QVector<uint16_t>> MNet2_MailTo1Read;
  std::optional<QVector<uint16_t>> MNet2_MailTo2Read;
  std::optional<QVector<uint16_t>> MNet2_MailTo3Read;
  std::optional<QVector<uint16_t>> MNet2_MailSubjectRead;
  std::optional<QVector<uint16_t>> MNet2_MailServerRead;
  std::optional<QVector<uint16_t>> MNet2_SMTPUserNameRead;
  std::optional<QVector<uint16_t>> MNet2_SMTPUserPasswordRead;
};

// The zero date-time (1899-12-30, 00:00:00): a date or time no one has set.
inline const QDate kKelvroVQNoDate{1899, 12, 30};
// What a data log's date that the meter holds as no date stands for: the
// first day the meters keep, as the set-up pages show it.
inline const QDate kKelvroVQFirstLogDate{2000, 1, 1};

// A data log's start or end whose words, as read, hold no date (a timer
// never set up: all 0, or all 0xFFFF): its three words, kept so that the
// point goes back as it came while its date and time still show it. A
// point with a date needs none: its time's text names its bytes.
struct TKelvroVQUnsetPoint {
  bool Held = false;
  std::array<uint16_t, 3> Words{};
};

// One on-board data log's set-up (VQD, VQT, VQF).
struct TKelvroVQDataLog {
  QString Registers;
  QString Sectors;
  QString Interval;
  QString BytesUsed;
  QString BytesRemaining;
  int LoggingTimer = 0; // 0 disabled, 1 enabled; -1 neither chosen
  int TrackBar = 0;
  QDate StartDate = kKelvroVQNoDate;
  QString StartTime = kSettingTimeDefault;
  QDate EndDate = kKelvroVQNoDate;
  QString EndTime = kSettingTimeDefault;
  QString DataLogSet; // "4002: Volts AN;..." every entry followed by ";"
  // The register list's words as read: they go back while DataLogSet shows
  // them (KelvroVQ::DataLogListOf); no parameter key.
  std::optional<QVector<uint16_t>> ListRead;
  // The start and end as last read where they held no date; no parameter key.
  TKelvroVQUnsetPoint UnsetStart;
  TKelvroVQUnsetPoint UnsetEnd;
};
inline constexpr int kKelvroVQDataLogs = 3;
inline constexpr int kKelvroVQDataLogRecordBytes = 228; // a record's values, two bytes per register
using TKelvroVQDataLogs = std::array<TKelvroVQDataLog, kKelvroVQDataLogs>;

// Waveform capture triggers (VQF).
inline constexpr int kKelvroVQWaveInputs = 14;
struct TKelvroVQWaveform {
  // DI111Wave to DI116Wave, DI211Wave to DI214Wave, DI311Wave to DI314Wave:
  // 0 disabled, 1 from OFF to ON, 2 from ON to OFF, 3 any change.
  std::array<int, kKelvroVQWaveInputs> DIWave{};
  // The DI trigger words of modules 11, 21 and 31 as read: their bits past
  // the inputs the page shows go back as read (no key of the file).
  std::array<int, 3> DIWaveWords{};
  // Word 9 of the block, which no setting names, as read: it goes back so (no key of the file).
  int UnnamedWord = 0;
  QString RatedUWave;
  QString RatedIWave;
  int VSagEnabled = 0; // a flag word, kept as read
  QString VSagLevel;
  QString VSagHalfcycle;
  int VSwellEnabled = 0; // a flag word, kept as read
  QString VSwellValue;
  int OverCurrentEnabled = 0; // a flag word, kept as read
  QString OverCurrentValue;
};

// What the user gives each input for data logging; the meter keeps none of it.
struct TKelvroVQPulseInput {
  QString Name;
  QString Category;
  QString Unit;
  double Ratio = 1.0;
};
struct TKelvroVQAnalogInput {
  QString Name;
  QString Category;
  QString Unit;
  double Ratio = 1.0;
  double Offset = 0.0;
};
// The 28 pulse inputs in the order 111-116, 211-214, 311-314, 121-126,
// 221-224, 321-324; the 4 analog inputs 311, 312, 321, 322.
inline constexpr int kKelvroVQPulseInputs = 28;
inline constexpr int kKelvroVQAnalogInputs = 4;
struct TKelvroVQInputs {
  std::array<TKelvroVQPulseInput, kKelvroVQPulseInputs> Pulse;
  std::array<TKelvroVQAnalogInput, kKelvroVQAnalogInputs> Analog;
};
