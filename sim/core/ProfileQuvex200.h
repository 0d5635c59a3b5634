#pragma once
#include "core/MeterBank.h"

#include <QtGlobal>

class RegisterStore;

// A Quvex 220 or Quvex 240 direct-current panel meter measuring a 220 V,
// 45 A load. Measurements are IEEE 754 singles, energies and run times
// signed 32-bit hundredths, both high word first; texts hold two characters
// a word, high byte first. Written from the family's register maps,
// independently of the application's decoders, so a decoding fault shows in
// the tests.
// Quvex 220 (identity "GA", a Quvex 221):
//   0x0100 21  general settings: password 0000, address = the slave, 9600
//              bit/s, I-max 100 A, U-max 75 mV, relays, analog output on the
//              voltage 0-300 V, alarm voltage > 260 V on RO1
//   0x0115  2  energy             0x0117  2  voltage sensor input, output
//   0x0200  8  voltage, current, analog output, power
//   0xF000  9  identity           0xF200  6  analog output type, sensor code
//   coils 0-1 relays, discrete inputs 0-3
// Quvex 240 (identity "HF01", a Quvex 241):
//   0x0100 34  general settings   0x0122-0x0124  clear commands
//   0x0200 10  voltage, current, power, analog outputs 1 and 2
//   0x0280  4  device and load run time
//   0x0300  8  E_imp, E_exp, E_total, E_net
//   0xF000  9  identity           0xF040 16  serial number
//   0xF200  9  analog output type and range, sensor code
//   coils 0-1 relays, discrete inputs 0-1
enum class Quvex200Model { Quvex220, Quvex240 };

void LoadQuvex200Profile(RegisterStore &store, Quvex200Model model, int slave);

// The general block's word 1 holds the meter's own address: a write there
// moves the meter (MeterBank::setAddressRegister).
constexpr quint16 kQuvex200AddressRegister = 0x0101;

// The Quvex 240's command registers: 0x000A written to 0x0122 clears the
// four energy counters, to 0x0123 the device run time, to 0x0124 the load
// run time.
void Quvex240WriteHook(RegisterStore &store, Table table, quint16 start, int count);
