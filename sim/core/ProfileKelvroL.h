#pragma once
#include <QtGlobal>

class RegisterStore;

// A Kelvro-PJ or Kelvro-PY (the -L family) with plausible readings: a
// 230/400 V three-phase load of about 100 A through a 100/5 A CT. Written
// from the family's register map, independently of the application's
// decoders, so a decoding fault shows in the tests:
//   0x0100  13  settings: password 0000, address = the slave, 9600 bit/s,
//               3LN, 3CT, PT 400.0/400.0 V, CT 100/5 A, VAR method 0,
//               backlight 5 min, demand window 15 min
//   0x0130  37  real-time block      0x0156 10  energy, five dwords in 0.1 units
//   0x0400   6  THD                  0x0406     voltage harmonics
//   0xF000      identity "FC10" (PJ) or "FD10" (PY), versions
//   0xF100   3  default frequency (50 Hz)
// Kelvro-PJ only: 0x0430 (42) current harmonics, 0x0460 (25) maxima, minima
// and peak demands, 0x047C (2) run time, identity word 9 the temperature.
// Kelvro-PY only: 0x0180 (4) run times, 0x0184 (6) clock, 0x03C0 (14) DO
// block, 0x044E (72) current harmonics, 0x1000 (96) maxima and minima with
// time stamps, 0xF040 (16) serial number, discrete inputs 0 to 3 (DI1 to DI4).
enum class KelvroLModel { PJ, PY };

void LoadKelvroLProfile(RegisterStore &store, KelvroLModel model, int slave);

// The settings block's word 1 holds the meter's own address: a write there
// moves the meter (MeterBank::setAddressRegister).
constexpr quint16 kKelvroLAddressRegister = 0x0101;
