#include "core/ProfileKelvroSJ.h"

#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

namespace {

using TableNames::H;

void LoadSJCommon(RegisterStore &store, int slave) {
  // General block: password, address, baud rate, voltage wiring (3LN),
  // current wiring (3CT), PT1 x 10 (two words), PT2 x 10, CT1, CT2, VAR
  // method, backlight minutes, demand minutes, five unused words, parity
  // (3: None 1), VAR/PF convention (0: IEC).
  store.write(H, 0x0100, {0, quint16(slave), 9600, 0, 0, 0, 4000, 4000, 100, 5, 0, 5, 15, 0, 0, 0, 0, 0, 3, 0});
  // Real-time block; currents and powers are secondary values (x CT ratio 20).
  store.write(H, 0x0130, ThreePhaseRealTimeSample());
  QList<quint16> energy;
  for (quint32 counter : {12345678u, 1234u, 456789u, 2345u, 13000000u}) energy += DWord(counter); // 0.1 kWh...
  store.write(H, 0x0156, energy);
  store.write(H, 0x0180, DWord(100000) + DWord(50000)); // device, load run time (0.1 h)
  store.write(H, 0xF040, Characters("SJ26031500012345", 16));
  store.write(H, 0xF100, {0, 0, 0}); // system frequency 50 Hz
}

void LoadSJOnly(RegisterStore &store) {
  // Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es of phases A, B, C in turn.
  QList<quint16> phases;
  for (quint32 counter : {4115226u, 4115226u, 4115226u, 411u, 411u, 412u, 152263u, 152263u, 152263u, 781u, 782u,
                          782u, 4333333u, 4333333u, 4333334u})
    phases += DWord(counter);
  store.write(H, 0x0160, phases);
  store.write(H, 0x0184, {2026, 3, 15, 9, 5, 30, 0}); // clock, Sunday
  // Current-month energies per tariff (Sharp, Peak, Valley, Normal, Total),
  // five dwords each; the prior month's a tenth of them.
  QList<quint16> month, lastMonth;
  for (quint32 tariff = 1; tariff <= 5; ++tariff)
    for (quint32 energyKind = 0; energyKind < 5; ++energyKind) {
      month += DWord(1000 * tariff + energyKind);
      lastMonth += DWord(100 * tariff + energyKind);
    }
  store.write(H, 0x0200, month);
  store.write(H, 0x0232, lastMonth);
  // DI counters, signed dwords: 1000, 250, -1, 42.
  store.write(H, 0x03A0, DWord(1000) + DWord(250) + DWord(0xFFFFFFFFu) + DWord(42));
  // DO block: DO1 energy pulse of Ep_imp, DO2 alarm; 1 pulse = 10 x 0.1 kWh,
  // 100 ms pulses (5 x 20 ms), 3000 ms alarm delay (10 x 300 ms); DO1
  // alarm I A > 5.000 A secondary, DO2 alarm Watt Total > 1.500 kW secondary.
  store.write(H, 0x03C0, {0, 1, 10, 5, 1, 0, 10, 7, 1, 5000, 14, 1, 1500});
  // Module port 9600 bit/s, parity None 1, alarm backlight on.
  store.write(H, 0x03CD, {9600, 3, 0});
  // DI1, DI3 and DI4 count pulses (bits 0, 2, 3); DI pulse constant 1.
  store.write(H, 0x03D0, {0x000D, 1});
  store.write(H, 0xF000, Characters("FE01V1.02V1.05SJ26", 9));
  store.write(Table::DiscreteInputs, 0, {1, 0, 1, 1});
}

} // namespace

void LoadKelvroSJProfile(RegisterStore &store, KelvroSJModel model, int slave) {
  LoadSJCommon(store, slave);
  if (model == KelvroSJModel::SJ)
    LoadSJOnly(store);
  else
    store.write(H, 0xF000, Characters("FL01V1.02V1.05SG26", 9));
}
