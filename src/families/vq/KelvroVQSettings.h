#pragma once
// The VQ family's settings sections as tables over their section structs
// (KelvroVQSections.h): the General block (29 words at 0x1000, or 30 from
// 0x0FFF with the first port's parity first), the single registers beside
// it, the I/O module block and the alarm block. The decoder reads replies
// through them (WordsToSettings); the writers build their words from them
// (SettingsToWords), which checks every value before anything is queued.
#include "families/vq/KelvroVQSections.h"
#include "framework/SettingsTable.h"

const TSettingsTable<TKelvroVQGeneral> &KelvroVQGeneralSettings();
// The same rows one word on, after Parity1 at word 0.
const TSettingsTable<TKelvroVQGeneral> &KelvroVQGeneralFrom0FFFSettings();
const TSettingsTable<TKelvroVQGeneral> &KelvroVQParity1Settings();
const TSettingsTable<TKelvroVQGeneral> &KelvroVQParity2Settings();
const TSettingsTable<TKelvroVQGeneral> &KelvroVQBaudrate2Settings();
const TSettingsTable<TKelvroVQGeneral> &KelvroVQRTReadingFlagSettings();
// Both module pages' rows: the DI type bits of each module, its pulse
// constant, outputs and analog types, and the analog-output objects.
const TSettingsTable<TKelvroVQModules> &KelvroVQModuleSettings();
// The rows of one module page over the same 40 words: Column 0 the x1
// modules (11, 21, 31 from word 0, their AO objects at word 36), 1 the x2
// modules (12, 22, 32 from word 18, AO objects at 38). Without AnalogTypes
// (firmware below "1.40") the AO and AI type rows are left out: those
// registers are not written then.
const TSettingsTable<TKelvroVQModules> &KelvroVQModulePageSettings(int Column, bool AnalogTypes);
inline constexpr int kKelvroVQModuleColumnWords = 18;
// The alarm block: the switches, each rule's enable, AND and DO bits and
// its item, operator, delay and relay. The setpoint depends on the item and
// the ratios, so the decoder and the writer convert it (KelvroVQFormat).
const TSettingsTable<TKelvroVQAlarm> &KelvroVQAlarmSettings();
// The waveform capture triggers at 0x8001 (13 words, VQF): two bits per DI
// (0 disabled, 1 from OFF to ON, 2 from ON to OFF, 3 any change) in the
// first three words, then the sag, swell and over-current triggers; the
// rated current in thousandths of an ampere, shown in its shortest form.
const TSettingsTable<TKelvroVQWaveform> &KelvroVQWaveformSettings();

// The network module's first block (0x0102, 13 words): automatic IP, the
// five addresses as "%3d.%3d.%3d.%3d" texts of two words each, the ports.
const TSettingsTable<TKelvroVQNetModule> &KelvroVQNetModuleSettings();
// The second network-module page's four blocks: 0x0200 (15 words, the
// description), 0x020F (7: language, password), 0x0216 (75: mail sender and
// the three recipients) and 0x0261 (63: subject, server, SMTP user, interval
// and the mail-content flags; rows in the order of the parameter keys).
// Texts end at the first zero byte and take a byte above 127 as its Latin-1
// character; the writer sends each character as one byte, zeros after the
// text, and refuses a text longer than its words or a character that is
// not printable Latin-1.
const TSettingsTable<TKelvroVQNetModule2> &KelvroVQNetDeviceSettings();
const TSettingsTable<TKelvroVQNetModule2> &KelvroVQNetPasswordSettings();
const TSettingsTable<TKelvroVQNetModule2> &KelvroVQNetMailSettings();
const TSettingsTable<TKelvroVQNetModule2> &KelvroVQNetServerSettings();

// The set-up of on-board data log Log (0, 1, 2 for logs 1 to 3):
// the header (2 words: registers in the high byte and sectors in the low
// byte of word 0, the interval in word 1) and the timer block (8 words: the
// timer, then start and end as year and month, day and hour, minute and
// second bytes; date and time share the day-and-hour word). An impossible
// date reads as the zero date, an impossible time (an unset timer's 0xFFFF)
// as 00:00:00. The list block, the track bar and the byte counts follow from
// these in the decoder.
const TSettingsTable<TKelvroVQDataLogs> &KelvroVQDataLogHeaderSettings(int Log);
const TSettingsTable<TKelvroVQDataLogs> &KelvroVQDataLogTimerSettings(int Log);
