#pragma once
#include <QList>
#include <QtGlobal>

#include <modbus/modbus.h>

// The four Modbus data tables ("Modbus Application Protocol" V1.1b3, 4.3).
enum class Table { Coils, DiscreteInputs, HoldingRegisters, InputRegisters };
// The short name the profiles' register maps give the holding registers
// (each profile takes it with `using TableNames::H;`).
namespace TableNames {
inline constexpr Table H = Table::HoldingRegisters;
}

// The registers of one simulated slave: each table covers the whole 16-bit
// address space, so a master can read anywhere a meter might map something.
// Held as a libmodbus mapping so modbus_reply answers from it and stores writes
// in it. Not thread-safe: the MeterBank that owns it locks around every use.
class RegisterStore {
public:
  RegisterStore();
  ~RegisterStore();
  RegisterStore(const RegisterStore &) = delete;
  RegisterStore &operator=(const RegisterStore &) = delete;

  // Bits are read and written as 0 or 1 (any non-zero value writes 1). Values
  // past address 0xFFFF are ignored on write and not returned on read.
  void write(Table table, quint16 address, const QList<quint16> &values);
  QList<quint16> read(Table table, quint16 address, int count) const;

  modbus_mapping_t *mapping() { return mapping_; }

  // Modbus addresses run 0x0000..0xFFFF.
  static constexpr int kTableSize = 0x10000;

private:
  modbus_mapping_t *mapping_;
};
