#include "core/ProfileKelvroL.h"

#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QByteArray>
#include <QList>

namespace {

using TableNames::H;

void LoadCommon(RegisterStore &store, int slave) {
  // Settings block: password, address, baud rate, voltage wiring (3LN),
  // current wiring (3CT), PT1 x 10 (two words), PT2 x 10, CT1, CT2, VAR
  // method, backlight minutes, demand minutes.
  store.write(H, 0x0100, {0, quint16(slave), 9600, 0, 0, 0, 4000, 4000, 100, 5, 0, 5, 15});
  // Real-time block; currents and powers are secondary values (x CT ratio 20).
  store.write(H, 0x0130, ThreePhaseRealTimeSample());
  QList<quint16> energy;
  for (quint32 counter : {12345678u, 1234u, 456789u, 2345u, 13000000u}) energy += DWord(counter); // 0.1 kWh...
  store.write(H, 0x0156, energy);
  store.write(H, 0x0400, {235, 241, 228, 1250, 1310, 1190}); // THD V, I (0.01 %)
  store.write(H, 0xF100, {0, 0, 0});                           // default frequency 50 Hz
}

void LoadPJ(RegisterStore &store) {
  QList<quint16> voltage, current;
  for (int phase = 0; phase < 3; ++phase) {
    voltage += Spectrum(14, phase, 180);
    current += Spectrum(14, phase, 900);
  }
  voltage.append(0); // the voltage block's 43rd word is not used
  store.write(H, 0x0406, voltage);
  store.write(H, 0x0430, current);
  // Maxima of Volts AN..CA and I A..C, the peak demands (Watt, VAR, I A, B,
  // C, VA), an unused word, then the minima.
  store.write(H, 0x0460, {2450, 2440, 2460, 4240, 4230, 4250, 5600, 5550, 5650,
                          3500, 1200, 5100, 5050, 5150, 3700,
                          0,
                          2200, 2210, 2190, 3810, 3820, 3800, 100, 110, 90});
  store.write(H, 0x047C, DWord(100000)); // device run time 10000.0 h
  QList<quint16> identity = Characters("FC10V1.0V2.1", 9);
  identity.append(312); // temperature 31.2 degrees
  store.write(H, 0xF000, identity);
}

void LoadPY(RegisterStore &store) {
  store.write(H, 0x0180, DWord(100000) + DWord(50000));       // device, load run time (0.1 h)
  store.write(H, 0x0184, {2024, 5, 15, 14, 30, 0});           // clock
  // DO block: DO1 energy pulse of Ep_imp, DO2 alarm on Watt Total > 1.500 kW
  // secondary; 1 pulse = 10 x 0.1 kWh, 100 ms pulses, 3000 ms alarm delay,
  // DO1 alarm Volts AN > 253.0 V; module port at 9600 bit/s.
  store.write(H, 0x03C0, {0, 1, 10, 5, 1, 0, 10, 1, 1, 2530, 14, 1, 1500, 9600});
  QList<quint16> voltage, current;
  for (int phase = 0; phase < 3; ++phase) {
    voltage += Spectrum(24, phase, 180);
    current += Spectrum(24, phase, 900);
  }
  voltage.append(0); // the voltage block's 73rd word is not used
  store.write(H, 0x0406, voltage);
  store.write(H, 0x044E, current);
  // 24 records of a value and a time stamp: (year - 2000) x 256 + month,
  // day x 256 + hour, minute x 256 + second. Maxima of the nine channels,
  // of the six demands, then minima of the nine channels.
  const QList<quint16> values{2450, 2440, 2460, 4240, 4230, 4250, 5600, 5550, 5650,
                              3500, 1200, 5100, 5050, 5150, 3700,
                              2200, 2210, 2190, 3810, 3820, 3800, 100, 110, 90};
  QList<quint16> records;
  for (int i = 0; i < values.size(); ++i)
    records += {values[i], quint16((24 << 8) | 5), quint16(((1 + i) << 8) | (i % 24)), quint16((30 << 8) | i)};
  store.write(H, 0x1000, records);
  store.write(H, 0xF000, Characters("FD10V1.0V3.0230415", 9));
  store.write(H, 0xF040, Characters("PY23041500012345", 16));
  store.write(Table::DiscreteInputs, 0, {1, 0, 1, 0});
}

} // namespace

void LoadKelvroLProfile(RegisterStore &store, KelvroLModel model, int slave) {
  LoadCommon(store, slave);
  if (model == KelvroLModel::PY)
    LoadPY(store);
  else
    LoadPJ(store);
}
