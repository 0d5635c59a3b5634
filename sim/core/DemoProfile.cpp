/*
 * Fills a register store with patterns in which each value tells its slave and offset, e.g. slave
 * 2, offset 5: 0x0205, 2005 and 0x4205.
 */
#include "core/DemoProfile.h"

#include "core/RegisterStore.h"

void LoadDemoProfile(RegisterStore &store, int slave) {
  constexpr int kBlock = 0x100;
  QList<quint16> hexPattern, decimalPattern, inputPattern;
  for (int i = 0; i < kBlock; ++i) {
    hexPattern.append(static_cast<quint16>(slave * 0x100 + i));
    decimalPattern.append(static_cast<quint16>(slave * 1000 + i));
    // The cast keeps the low 16 bits: from slave 192 on, the sum passes 0xFFFF and wraps round to
    // 0.
    inputPattern.append(static_cast<quint16>(0x4000 + slave * 0x100 + i));
  }
  store.write(Table::HoldingRegisters, 0x0000, hexPattern);
  store.write(Table::HoldingRegisters, 0x0100, decimalPattern);
  store.write(Table::InputRegisters, 0x0000, inputPattern);
  QList<quint16> coils, inputs;
  for (int i = 0; i < 16; ++i) {
    coils.append(i % 2 == 0);
    inputs.append(i % 3 == 0);
  }
  store.write(Table::Coils, 0, coils);
  store.write(Table::DiscreteInputs, 0, inputs);
}
