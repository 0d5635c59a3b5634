#pragma once
// The VQ family's settings sections as tables over their section structs
// (KelvroVQSections.h): the General block (29 words at 0x1000, or 30 from
// 0x0FFF with the first port's parity first), the single registers beside
// it, the I/O module block and the alarm block. The decoder reads replies
// through them (WordsToSettings); the writers build their words from them
// (SettingsToWords), which checks every value before anything is queued.
#include "families/vq/KelvroVQSections.h"
#include "framework/SettingsTable.h"

// The VQ's settings tables, built once (KelvroVQTables); a rows' getter
// of one of them is KelvroVQTable<&TKelvroVQTables::Member>, and the named
// getters below are those.
struct TKelvroVQTables {
  TSettingsTable<TKelvroVQGeneral> General;
  // The same rows one word on, after Parity1 at word 0.
  TSettingsTable<TKelvroVQGeneral> GeneralFrom0FFF;
  TSettingsTable<TKelvroVQGeneral> Parity1;
  TSettingsTable<TKelvroVQGeneral> Parity2;
  TSettingsTable<TKelvroVQGeneral> Baudrate2;
  TSettingsTable<TKelvroVQGeneral> RTReadingFlag;
  // Both module pages' rows: the DI type bits of each module, its pulse
  // constant, outputs and analog types, and the analog-output objects.
  TSettingsTable<TKelvroVQModules> Modules;
  // One module page's rows (KelvroVQModulePageSettings) at 2 * Column + AnalogTypes.
  std::array<TSettingsTable<TKelvroVQModules>, 4> ModulePages;
  // The alarm block: the switches, each rule's enable, AND and DO bits and
  // its item, operator, delay and relay. The setpoint depends on the item and
  // the ratios, so the decoder and the writer convert it (KelvroVQFormat).
  TSettingsTable<TKelvroVQAlarm> Alarm;
  // The waveform capture triggers at 0x8001 (13 words, VQF): two bits per DI
  // (0 disabled, 1 from OFF to ON, 2 from ON to OFF, 3 any change) in the
  // first three words, then the sag, swell and over-current triggers; the
  // rated current in thousandths of an ampere, shown in its shortest form.
  TSettingsTable<TKelvroVQWaveform> Waveform;
  // The network module's first block (0x0102, 13 words): automatic IP, the
  // five addresses as "%3d.%3d.%3d.%3d" texts of two words each, the ports.
  TSettingsTable<TKelvroVQNetModule> NetModule;
  // The second network-module page's four blocks: 0x0200 (15 words, the
  // description), 0x020F (7: language, password), 0x0216 (75: mail sender and
  // the three recipients) and 0x0261 (63: subject, server, SMTP user, interval
  // and the mail-content flags; rows in the order of the parameter keys).
  // Texts end at the first zero byte and take a byte above 127 as its Latin-1
  // character; the writer sends each character as one byte, zeros after the
  // text, and refuses a text longer than its words or a character that is
  // not printable Latin-1.
  TSettingsTable<TKelvroVQNetModule2> NetDevice;
  TSettingsTable<TKelvroVQNetModule2> NetPassword;
  TSettingsTable<TKelvroVQNetModule2> NetMail;
  TSettingsTable<TKelvroVQNetModule2> NetServer;
  // The set-up of each on-board data log (0, 1, 2 for logs 1 to 3):
  // the header (2 words: registers in the high byte and sectors in the low
  // byte of word 0, the interval in word 1) and the timer block (8 words: the
  // timer, then start and end as year and month, day and hour, minute and
  // second bytes; date and time share the day-and-hour word). An impossible
  // date reads as the zero date, a time as the numbers of its bytes
  // ("24:00:00" where they are no time of day; beside no date, midnight). The
  // list block, the track bar and the byte counts follow from these in the
  // decoder.
  std::array<TSettingsTable<TKelvroVQDataLogs>, kKelvroVQDataLogs> DataLogHeaders;
  std::array<TSettingsTable<TKelvroVQDataLogs>, kKelvroVQDataLogs> DataLogTimers;
};
const TKelvroVQTables &KelvroVQTables();

// One of the tables as a getter, for the rows that take one (TableRows,
// SectionRows, TableWords); one of a set of them by its index.
template <auto Table> const auto &KelvroVQTable() { return KelvroVQTables().*Table; }
template <auto Tables> const auto &KelvroVQTableOf(int Index) { return (KelvroVQTables().*Tables).at(size_t(Index)); }

inline constexpr auto &KelvroVQGeneralSettings = KelvroVQTable<&TKelvroVQTables::General>;
inline constexpr auto &KelvroVQGeneralFrom0FFFSettings = KelvroVQTable<&TKelvroVQTables::GeneralFrom0FFF>;
inline constexpr auto &KelvroVQParity1Settings = KelvroVQTable<&TKelvroVQTables::Parity1>;
inline constexpr auto &KelvroVQParity2Settings = KelvroVQTable<&TKelvroVQTables::Parity2>;
inline constexpr auto &KelvroVQBaudrate2Settings = KelvroVQTable<&TKelvroVQTables::Baudrate2>;
inline constexpr auto &KelvroVQRTReadingFlagSettings = KelvroVQTable<&TKelvroVQTables::RTReadingFlag>;
inline constexpr auto &KelvroVQModuleSettings = KelvroVQTable<&TKelvroVQTables::Modules>;
inline constexpr auto &KelvroVQAlarmSettings = KelvroVQTable<&TKelvroVQTables::Alarm>;
inline constexpr auto &KelvroVQWaveformSettings = KelvroVQTable<&TKelvroVQTables::Waveform>;
inline constexpr auto &KelvroVQNetModuleSettings = KelvroVQTable<&TKelvroVQTables::NetModule>;
inline constexpr auto &KelvroVQNetDeviceSettings = KelvroVQTable<&TKelvroVQTables::NetDevice>;
inline constexpr auto &KelvroVQNetPasswordSettings = KelvroVQTable<&TKelvroVQTables::NetPassword>;
inline constexpr auto &KelvroVQNetMailSettings = KelvroVQTable<&TKelvroVQTables::NetMail>;
inline constexpr auto &KelvroVQNetServerSettings = KelvroVQTable<&TKelvroVQTables::NetServer>;
// Data log Log's header and timer tables (Log 0, 1, 2 for logs 1 to 3).
inline constexpr auto &KelvroVQDataLogHeaderSettings = KelvroVQTableOf<&TKelvroVQTables::DataLogHeaders>;
inline constexpr auto &KelvroVQDataLogTimerSettings = KelvroVQTableOf<&TKelvroVQTables::DataLogTimers>;
// A data log's parameter keys: the log's prefix (%1 its number) before a
// field's name; the names of its register count (a header row) and of its
// list of logged registers.
inline constexpr char kKelvroVQDataLogKeyPattern[] = "Log%1_";
inline constexpr char kKelvroVQDataLogRegistersName[] = "Registers";
inline constexpr char kKelvroVQDataLogListName[] = "DataLogSet";
// Data log Log's key of its field Name ("Log1_DataLogSet" for Log 0).
QString KelvroVQDataLogKey(int Log, const char *Name);

// The rows of one module page over the same 40 words: Column 0 the x1
// modules (11, 21, 31 from word 0, their AO objects at word 36), 1 the x2
// modules (12, 22, 32 from word 18, AO objects at 38). Without AnalogTypes
// (firmware below "1.40") the AO and AI type rows are left out: those
// registers are not written then.
const TSettingsTable<TKelvroVQModules> &KelvroVQModulePageSettings(int Column, bool AnalogTypes);
inline constexpr int kKelvroVQModuleColumnWords = 18;
