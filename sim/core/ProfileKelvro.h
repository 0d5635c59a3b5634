#pragma once
#include "core/MeterBank.h"

#include <QtGlobal>

class RegisterStore;

// A Kelvro or Kelvro+ (the classic family) with plausible readings: a
// 230/400 V three-phase load of about 100 A through a 100/5 A CT. Both models
// have the same register map and differ only in the model code of their
// identity. Written from the family's register map, independently of the
// application's decoders, so a decoding fault shows in the tests:
//   0x0100  19  general settings: password 0000, address = the slave,
//               9600 bit/s, 3LN, 3CT, PT 400/400 V, CT1 100 A, DO energy
//               pulses, relays, backlight 5 min
//   0x0113   1  demand window 15 min   0x0114  max/min reset command
//   0x0130  36  real-time              0x0156  16  energy, eight dwords in 0.1 units
//   0x0168   8  THD                    0x0170 102  voltage harmonics, 3 x 34
//   0x01D6  99  current harmonics, 3 x 33
//   0x0239 120  maxima, 17 records of 7 words and an unused word
//   0x02B0 119  minima, 17 records of 7 words
//   0x032A   6  clock                  0x0330  31  alarm settings
//   0x0354  73  alarm log: an unused word, nine records of 8 words
//   0x039D   8  phase angles           0x0510   9  identity, one character a
//               word in the low byte, then the temperature
//   0x052D   3  default frequency (50 Hz)
//   coils 0-1 relays, discrete inputs 0-3
enum class KelvroModel { Kelvro, KelvroPlus };

void LoadKelvroProfile(RegisterStore &store, KelvroModel model, int slave);

// The general block's word 1 holds the meter's own address: a write there
// moves the meter (MeterBank::setAddressRegister).
constexpr quint16 kKelvroAddressRegister = 0x0101;

// The meter's command register: 0x000A written to 0x0114 clears the
// maximum and minimum records.
void KelvroWriteHook(RegisterStore &store, Table table, quint16 start, int count);
