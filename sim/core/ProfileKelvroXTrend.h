#pragma once
#include <QtGlobal>

class RegisterStore;

// The trending log of a -X meter (Kelvro-HW and -HZ), written from the
// family's register table so a test can type the expected log from it:
//   0x107B   1  log pointer: the status block of the profile leaves it 0;
//               kKelvroXTrendPointer (100) makes record 99 the newest and
//               record 100 the oldest
//   0x2972   6  the newest record's time 2026-03-14 09:15:00
//   0x2978 + 7r, r = 0 to 335: record r = {5000 + r, 1000 + r, 100 + r,
//               2000 + r, 200 + r, 3000 + r, 300 + r}: frequency in 0.01 Hz,
//               then volts (0.1 V of the secondary) and amperes (mA of the
//               secondary) of phases A, B and C
inline constexpr quint16 kKelvroXTrendPointer = 100;
void LoadKelvroXTrendLog(RegisterStore &store);
