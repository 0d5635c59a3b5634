#pragma once
#include "core/MeterBank.h"

#include <QtGlobal>

// A Kelvro-SJ or Kelvro-SG (the SJ family) with plausible readings: a
// 230/400 V three-phase load of about 100 A through a 100/5 A CT. Written
// from the family's register map, independently of the application's
// decoders, so a decoding fault shows in the tests:
//   0x0100  20  General: password 0000, address = the slave, 9600 bit/s,
//               3LN, 3CT, PT 400.0/400.0 V, CT 100/5 A, VAR method 0,
//               backlight 5 min, demand window 15 min, parity None 1 (word
//               18), VAR/PF IEC (word 19); the SG reads words 0 to 18
//   0x0130  37  real-time block      0x0156 10  energy totals, dwords in 0.1 units
//   0x0180   4  device and load run times (0.1 h, two dwords)
//   0xF000   9  identity "FE..." (SJ) or "FL..." (SG)
//   0xF040  16  serial number        0xF100  3  system frequency (0: 50 Hz)
// Kelvro-SJ only: 0x0160 (30) per-phase energies, 0x0184 (7) clock with
// the weekday last, 0x0200 and 0x0232 (50 each) energies per tariff,
// 0x03A0 (8) DI counters, 0x03C0 (13) DO and alarm block, 0x03CD (3)
// module port and alarm backlight, 0x03D0 (2) DI types and pulse constant,
// discrete inputs 0 to 3 (DI1 to DI4), 0x0300 (51) and 0x0332 (50) the
// SOE records (stamp A, B, C, milliseconds, input bits) with the newest
// record's number at 0x0385, 0x1000 (96) the maxima and minima (value,
// stamp A, B, C; stamps (year - 2000) x 256 + month, day x 256 + hour,
// minute x 256 + second); the time-of-use programme 0x0700
// (24) daylight saving, 0x0800 (15: word 14 the fault word) counts and
// billing, 0x0820 (36) seasons, 0x0844 + 0x2A k (k = 0 to 13) day
// schedules, 0x0A90 (90) holidays, 0x0AEA (3) ten-year enable and span,
// 0x0B00 + 0x5C k (k = 0 to 9) year tables (30 holidays, year, count), and
// the holiday-code rules 0xF600 (100: month and day, year of the century
// and code) and 0xF664 (50 schedules). The other blocks the SJ reads
// (maximum demands) read as zeros.
enum class KelvroSJModel { SJ, SG };

void LoadKelvroSJProfile(RegisterStore &store, KelvroSJModel model, int slave);

// The command registers, acting once written with 0x000A (0x010E with
// 0x0001 before it): 0x010D clears the maxima and minima, 0x010E the
// energies, 0x0110 the device run time, 0x0111 the load run time, 0x03D2
// the DI counters. A command register reads 0 once done.
void KelvroSJWriteHook(RegisterStore &store, Table table, quint16 start, int count);

// The General block's word 1 holds the meter's own address: a write there
// moves the meter (MeterBank::setAddressRegister).
constexpr quint16 kKelvroSJAddressRegister = 0x0101;
