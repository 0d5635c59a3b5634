#include "core/ProfileKelvroXTrend.h"

#include "core/RegisterStore.h"

#include <QList>

void LoadKelvroXTrendLog(RegisterStore &store) {
  constexpr Table H = Table::HoldingRegisters;
  store.write(H, 0x107B, {kKelvroXTrendPointer});
  store.write(H, 0x2972, {2026, 3, 14, 9, 15, 0});
  QList<quint16> ring;
  for (quint16 r = 0; r < 336; ++r)
    ring += {quint16(5000 + r), quint16(1000 + r), quint16(100 + r), quint16(2000 + r), quint16(200 + r),
             quint16(3000 + r), quint16(300 + r)};
  store.write(H, 0x2978, ring);
}
