#include "core/ProfileKelvroX.h"

#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

namespace {

constexpr Table H = Table::HoldingRegisters;

constexpr quint16 kIdentityStart = 0x0400;
constexpr int kIdentityWords = 10;

QByteArray CodeOf(KelvroXModel model) {
  switch (model) {
  case KelvroXModel::KelvroHU: return "BA";
  case KelvroXModel::KelvroHV: return "BB";
  case KelvroXModel::KelvroHW: return "BC";
  case KelvroXModel::KelvroHZ: break;
  }
  return "BD";
}

} // namespace

void SetKelvroXIdentity(RegisterStore &store, const QByteArray &Code, char Fourth) {
  // Model code, a series digit, the rated-current character, then the
  // hardware and software versions.
  store.write(H, kIdentityStart, Characters(Code.left(2) + '1' + Fourth + "V1.0V2.1-230915", kIdentityWords));
}

void LoadKelvroXProfile(RegisterStore &store, KelvroXModel model, int slave) {
  SetKelvroXIdentity(store, CodeOf(model), '1');
  // General block 0x1000: password, address, baud rate, voltage wiring 3LN,
  // current wiring 3CT, PT primary 4000.0 V (tenths, 32 bits), PT secondary
  // 100.0 V (tenths), CT primary 100 A; outputs 0x1009..0x1011: energy
  // pulses Ep_imp and Eq_imp, 20 ms (1 x 20), 1 pulse = 0.1 kWh, relays
  // latched and momentary 500 ms; backlight 5 min at 0x1012.
  QList<quint16> general{0, quint16(slave), 9600, 0, 0};
  general += DWord(40000);
  general += {1000, 100};
  general += {0, 1, 3, 1, 1, 0, 0, 1, 500};
  general += 5;
  store.write(H, 0x1000, general);
  // Demand 0x1013: 15 min window, words 1-4 unused, sliding (1), 1 min sub-interval.
  store.write(H, 0x1013, {15, 0, 0, 0, 0, 1, 1});
  store.write(H, 0x1027, {15, 0});
  store.write(H, 0x1040, {0, 1});
  // Clock 0x1080: year, month, day, hour, minute, second.
  store.write(H, 0x1080, {2026, 3, 14, 9, 26, 53});
  store.write(Table::Coils, 0, {1, 0});
  store.write(Table::DiscreteInputs, 0, {1, 0, 1, 0});
}
