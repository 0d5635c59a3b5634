/*
 * Keeps the four data tables in one libmodbus mapping, allocated on construction and freed on
 * destruction. Both accessors clip their range to the table, so callers get a shorter run instead
 * of an error.
 */
#include "core/RegisterStore.h"

#include <algorithm>
#include <new>

RegisterStore::RegisterStore()
    : mapping_(modbus_mapping_new(kTableSize, kTableSize, kTableSize, kTableSize)) {
  // Throwing here means no store exists without a mapping, so the other methods use it unchecked.
  if (!mapping_)
    throw std::bad_alloc();
}

RegisterStore::~RegisterStore() { modbus_mapping_free(mapping_); }

void RegisterStore::write(Table table, quint16 address, const QList<quint16> &values) {
  // At 0xFFFE only 0x10000 - 0xFFFE = 2 values fit; later ones are dropped.
  const int count = std::min<int>(values.size(), kTableSize - address);
  for (int i = 0; i < count; ++i) {
    const int at = address + i;
    const quint16 value = values.at(i);
    switch (table) {
    case Table::Coils: mapping_->tab_bits[at] = value ? 1 : 0; break;
    case Table::DiscreteInputs: mapping_->tab_input_bits[at] = value ? 1 : 0; break;
    case Table::HoldingRegisters: mapping_->tab_registers[at] = value; break;
    case Table::InputRegisters: mapping_->tab_input_registers[at] = value; break;
    }
  }
}

QList<quint16> RegisterStore::read(Table table, quint16 address, int count) const {
  // A negative count becomes 0 and returns an empty list. The upper bound is at least 1, as
  // address cannot exceed 0xFFFF.
  count = std::clamp(count, 0, kTableSize - address);
  QList<quint16> values;
  values.reserve(count);
  for (int at = address; at < address + count; ++at) {
    switch (table) {
    case Table::Coils: values.append(mapping_->tab_bits[at]); break;
    case Table::DiscreteInputs: values.append(mapping_->tab_input_bits[at]); break;
    case Table::HoldingRegisters: values.append(mapping_->tab_registers[at]); break;
    case Table::InputRegisters: values.append(mapping_->tab_input_registers[at]); break;
    }
  }
  return values;
}
