#include "core/ProfileQuvex200.h"

#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

namespace {

using TableNames::H;

// Signed 32-bit hundredths as two words, high word first.
QList<quint16> Hundredths(qint32 value) { return DWord(quint32(value)); }

constexpr float kVolts = 220.5f, kAmperes = 45.25f, kKilowatts = 9.977625f;

void Load220(RegisterStore &store, int slave) {
  // General block: password, address, baud rate, I-max (A), U-max value,
  // relay 1 alarm (momentary 500 ms), relay 2 momentary 1000 ms, analog
  // output on the voltage, backlight 30 min, alarm on the voltage, ">",
  // 5 s delay, to RO1; then the alarm setpoint, low and high limits (singles).
  QList<quint16> general{0, quint16(slave), 9600, 100, 75, 2, 500, 1, 1000, 0, 30, 1, 1, 5, 0};
  general += Single(260.0f);
  general += Single(0.0f);
  general += Single(300.0f);
  store.write(H, 0x0100, general);
  store.write(H, 0x0115, Hundredths(1234567)); // 12345.67 kWh
  store.write(H, 0x0117, {500, 5});            // voltage sensor 500 V in, 5 V out
  QList<quint16> readings = Single(kVolts);
  readings += Single(kAmperes);
  readings += Single(14.0f); // analog output, mA
  readings += Single(kKilowatts);
  store.write(H, 0x0200, readings);
  // Model code "GA", hardware version, software version, release date.
  store.write(H, 0xF000, Characters("GA01V1.0V1.5220630", 9));
  // Analog output type 0 (4-20 mA), sensor code 1 (U-max in mV).
  store.write(H, 0xF200, {0, 0, 0, 0, 0, 1});
  store.write(Table::DiscreteInputs, 0, {1, 0, 1, 0});
}

void Load240(RegisterStore &store, int slave) {
  // General block: password, address, baud rate, parity (even), rated
  // current input 200 A, divider output 75 mV, current sensor type, rated
  // voltage input 600 V, voltage sensor type; AO1 on the voltage 0..+100 %,
  // AO2 on the current -50..+100 %; relay 1 alarm on voltage > 550 V after
  // 3 s, relay 2 alarm on current > 180 A after 5 s; backlight level 3.
  QList<quint16> general{0, quint16(slave), 9600, 0, 200, 75, 0, 600, 0,
                         0, 0, 0, 0, 100,
                         1, 1, 50, 0, 100,
                         2, 500, 1, 1, 3};
  general += Single(550.0f);
  general += {2, 1000, 2, 1, 5};
  general += Single(180.0f);
  general.append(3);
  general += {0, 0, 0}; // the clear command registers read 0
  store.write(H, 0x0100, general);
  QList<quint16> readings = Single(kVolts);
  readings += Single(kAmperes);
  readings += Single(kKilowatts);
  readings += Single(14.0f); // analog output 1, mA
  readings += Single(12.5f); // analog output 2
  store.write(H, 0x0200, readings);
  store.write(H, 0x0280, Hundredths(1234567) + Hundredths(876543)); // device, load run time (h)
  QList<quint16> energy;
  for (qint32 counter : {1234567, 2345, 1236912, 1232222}) // E_imp, E_exp, E_total, E_net
    energy += Hundredths(counter);
  store.write(H, 0x0300, energy);
  store.write(H, 0xF000, Characters("HF01V1.0V2.3231115", 9));
  store.write(H, 0xF040, Characters("QX240-2311-000123", 16));
  // Analog output type 1 (current), range code 1 (4-20 mA), sensor code 0.
  store.write(H, 0xF200, {1, 1, 0, 0, 0, 0, 0, 0, 0});
  store.write(Table::DiscreteInputs, 0, {0, 1});
}

constexpr quint16 kClearCommand = 0x000A;

struct ClearRow {
  quint16 command;
  quint16 start;
  int words;
};
const ClearRow kClears[] = {
    {0x0122, 0x0300, 8}, // the four energy counters
    {0x0123, 0x0280, 2}, // device run time
    {0x0124, 0x0282, 2}, // load run time
};

} // namespace

void LoadQuvex200Profile(RegisterStore &store, Quvex200Model model, int slave) {
  if (model == Quvex200Model::Quvex240)
    Load240(store, slave);
  else
    Load220(store, slave);
  store.write(Table::Coils, 0, {0, 1});
}

void Quvex240WriteHook(RegisterStore &store, Table table, quint16 start, int count) {
  if (table != H)
    return;
  for (const ClearRow &row : kClears) {
    if (row.command < start || row.command >= start + count || store.read(H, row.command, 1).value(0) != kClearCommand)
      continue;
    store.write(H, row.start, QList<quint16>(row.words, 0));
    store.write(H, row.command, {0});
  }
}
