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
// The alarm block: the switches, each rule's enable, AND and DO bits and
// its item, operator, delay and relay. The setpoint depends on the item and
// the ratios, so the decoder and the writer convert it (KelvroVQFormat).
const TSettingsTable<TKelvroVQAlarm> &KelvroVQAlarmSettings();
// The waveform capture triggers at 0x8001 (13 words, VQF): two bits per DI
// (0 disabled, 1 from OFF to ON, 2 from ON to OFF, 3 any change) in the
// first three words, then the sag, swell and over-current triggers; the
// rated current in thousandths of an ampere, shown in its shortest form.
const TSettingsTable<TKelvroVQWaveform> &KelvroVQWaveformSettings();
