#pragma once
#include "core/MeterBank.h"

#include <QByteArray>
#include <QtGlobal>

class RegisterStore;

// A Kelvro-HU, -HV, -HW or -HZ panel meter (-X family) on a three-phase
// load through a 4000/100 V PT and a 100/5 A CT. Written from the family's
// register tables, independently of the application's decoders:
//   0x0400 10  identity: 20 characters, the model code ("BA" HU, "BB" HV,
//              "BC" HW, "BD" HZ) first; the fourth character selects the
//              rated current ('2' or '4': 1 A, else 5 A)
//   0x1000 19  general settings: password 0000, address = the slave (0x1001),
//              9600 bit/s, wiring 3LN and 3CT, PT 4000.0/100.0 V, CT 100 A,
//              outputs (0x1009..), backlight 5 min (0x1012)
//   0x1013  7  demand: 15 min window, sliding, 1 min sub-interval
//   0x1027  2  trend record interval 15 min
//   0x1040  2  demand synchronisation by DI: disabled
//   0x1080  6  device clock
//   0x1015, 0x101A, 0x101D, 0x1025, 0x1028, 0x103D, 0x103E  the other
//              settings, every time valid
//   0x1086, 0x10D1, 0x111C, 0x1167  four TOU seasons of 75 words
//   0x14F0 80  16 alarm rules; 0x32A8 22  voltage eligibility
//   0x4000 66  real-time floats; 0x4042 THD; 0x404A, 0x40B0 spectra
//   0x11B2 18  energy (the demands: LoadKelvroXDisplays)
//   coils 0-1 relays, discrete inputs 0-3
//   the trending log: pointer, newest time and ring (ProfileKelvroXTrend.h)
//   the waveform log: five captures, 1 to 0x1026 captures (ProfileKelvroXWave.h)
//   0x1540 160 alarm log, 0x15E0 160 SOE log (valid time stamps)
//   0x44A8 12  sequence components; 0x44B4 9  phase angles
// Every other block of the map reads from the store's zero-filled
// registers; writes are stored and read back, and the command writes
// clear what they reset or capture a waveform (KelvroXCommandWrite).
enum class KelvroXModel { KelvroHU, KelvroHV, KelvroHW, KelvroHZ };

void LoadKelvroXProfile(RegisterStore &store, KelvroXModel model, int slave);

// The stored and derived readings of the readings pages (ProfileKelvroXDisplays.cpp):
//   0x11C4, 0x1300, 0x33AC, 0x4344  time stamps of the frozen, prior-month,
//              frozen eligibility and prior max/min copies
//   0x122A..0x148A  tariff energies and frozen copies, 0x12EE frozen energy
//   0x32CE..0x33A0  eligibility times (ms floats), ratios, period ends
//   0x411E, 0x4124, 0x4190  demand groups with stamps
//   0x41E6..0x4454  max/min rows with stamps
//   0x44A8, 0x44B4  sequence components, phase angles
//   0x052D, 0x1046, 0x1078  default frequency, system status
void LoadKelvroXDisplays(RegisterStore &store);

// The profile's write hook: a write to 0x1014 clears max/min, to 0x1016
// demand and peak demand, to 0x1017 peak demand.
void KelvroXCommandWrite(RegisterStore &store, Table table, quint16 start, int count);

// Rewrites the identity: Code (two characters) and the fourth character.
void SetKelvroXIdentity(RegisterStore &store, const QByteArray &Code, char Fourth);

// The failure cases of the decoder: a NaN float (I A at 0x4012) and a
// season whose sector 3 starts at 24:00:00 (season 1).
void SetKelvroXFaults(RegisterStore &store);

// The general block's word 1 holds the meter's own address: a write there
// moves the meter (MeterBank::setAddressRegister).
constexpr quint16 kKelvroXAddressRegister = 0x1001;
