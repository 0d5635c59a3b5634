#pragma once
#include "core/MeterBank.h"

#include <QtGlobal>

class RegisterStore;

// A Kelvro VQ, VQD, VQT or VQF (the VQ family) on firmware "2.21", with its
// identity, settings and clock; written from the family's register tables,
// independently of the application's decoders, so a decoding fault shows in
// the tests:
//   0x0FFF   1  parity of the first port (Even)
//   0x1000  29  General: password 0000, address = the slave, 9600 bit/s,
//               3LN, 3CT, PT 400.0/400.0 V, CT 100/5 A, pulse constants,
//               backlight 5 min, demand 15 min sliding, IEC, fundamental
//   0x101D   1  real-time readings secondary   0x102E  10  status: modules
//               11, 21 and 31 fitted (word 8)
//   0x102F   1  second port 19200 bit/s        0x1030   1  its parity (Odd)
//   0x103F   7  clock with the weekday (Sunday 0), from 0x1040 the same
//               clock without it (6 words)
//   0x1046  88  alarm settings                 0x109E  40  I/O module settings
//   0x801E   1  waveform records               0x8CFD   1  event records
//   0xF000   6  identity: model code, "-VQ-01", firmware "2.21"
//   0xF009  32  modules: ZEM-DQ1A, -DQ2A (A), -DQ3A (V), ZEM-Net, ZEM-Profi
//   0xF040  16  serial number              0xF112   3  default frequency 60 Hz
//   0xFF00   1  field-bus address 12; status words 6 to 9: run time
//               1234.56 h, temperature -5.5 degC
// and the metering blocks, the network module (texts from 0x0200, MAC at
// 0xF060), on a VQD, VQT or VQF the data logs' set-up and on a VQT the
// time-of-use programme (ProfileKelvroVQParts.h).
// Over TCP the network module answers at unit 254 for the meter.
enum class KelvroVQModel { VQ, VQD, VQT, VQF };

void LoadKelvroVQProfile(RegisterStore &store, KelvroVQModel model, int slave);

// The General block's word 1 holds the meter's own address.
constexpr quint16 kKelvroVQAddressRegister = 0x1001;

// The meter's clear commands: any write to 0x800E clears the waveform
// records, to 0x800F the event records, 1 written to 0x1011 the run time
// (the General block's write puts 0 there), a module number 1 to 6
// written to 0x101C that module's pulse counters (0x4349); the log pages'
// clears are KelvroVQLogsWriteHook's (ProfileKelvroVQParts.h).
void KelvroVQWriteHook(RegisterStore &store, Table table, quint16 start, int count);
