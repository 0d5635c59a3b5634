#pragma once
#include <QtGlobal>

class RegisterStore;

// The trending log of a -X meter (Kelvro-HW and -HZ), written from the
// family's register table so a test can type the expected log from it:
//   0x107B   1  log pointer: the status block of the profile leaves it 0;
//               kKelvroXTrendPointer (100) makes record 99 the newest and
//               record 100 the oldest
//   0x2972   6  the newest record's time 2026-03-14 09:15:00
//   0x2978 + 7r, r = 0 to 335: record r = {KelvroXTrendWord(r, w), w = 0 to 6}:
//               frequency in 0.01 Hz, then volts (0.1 V of the secondary)
//               and amperes (mA of the secondary) of phases A, B and C, all
//               within the meter's ratings (100.0 V, 5 A): 49.90 to 50.10 Hz,
//               99.0 to 101.0 V and 2.000 to 2.995 A, varying by record and
//               phase
inline constexpr quint16 kKelvroXTrendPointer = 100;
quint16 KelvroXTrendWord(int Record, int Word);
void LoadKelvroXTrendLog(RegisterStore &store);
