/*
 * Fills the trending log from a formula of record and word index, so the expected ring can be
 * recomputed word by word.
 */
#include "core/ProfileKelvroXTrend.h"

#include "core/RegisterStore.h"

#include <QList>

quint16 KelvroXTrendWord(int Record, int Word) {
  if (Word == 0) return quint16(4990 + Record % 21);
  // Odd words are volts, even ones amperes: Word 4 gives phase (4 - 1) / 2 = 1, amperes of B.
  const int phase = (Word - 1) / 2;
  if (Word % 2 == 1) return quint16(990 + (Record + 7 * phase) % 21);
  return quint16(2000 + 5 * ((Record + 50 * phase) % 200));
}

void LoadKelvroXTrendLog(RegisterStore &store) {
  constexpr Table H = Table::HoldingRegisters;
  store.write(H, 0x107B, {kKelvroXTrendPointer});
  store.write(H, 0x2972, {2026, 3, 14, 9, 15, 0});
  QList<quint16> ring;
  for (int r = 0; r < 336; ++r)
    for (int w = 0; w < 7; ++w) ring += KelvroXTrendWord(r, w);
  store.write(H, 0x2978, ring);
}
