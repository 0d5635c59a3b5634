/*
 * Builds the waveform log from computed sine samples and replaces its oldest capture on command.
 * The loader and the write hook share one capture builder and one address formula, so both produce
 * the same layout.
 */
#include "core/ProfileKelvroXWave.h"

#include <cmath>
#include <numbers>

namespace {

constexpr quint16 kXSimWaveStart = 0x1680;
constexpr int kXSimWaveWords = 970;
constexpr int kXSimWaveCaptures = 5;
constexpr quint16 kXSimCaptureRegister = 0x1026;
constexpr int kXSimNewCaptureTag = 9;

// The last capture starts at 0x1680 + 970 * 4 = 0x25A8 and ends at 0x2971, right below the
// trending log's time at 0x2972.
quint16 XSimCaptureStart(int Capture) { return quint16(kXSimWaveStart + kXSimWaveWords * Capture); }

} // namespace

int KelvroXWaveSample(int Channel, int Sample) {
  constexpr double kPi = std::numbers::pi;
  const bool current = Channel % 2 == 1;
  // Integer division pairs the channels: 2 and 3 both give phase 1. Channel 0 peaks at sample 4
  // with 396, where channel 1, 30 degrees behind, reads 996.
  const double angle = 2 * kPi * Sample / 16 - (Channel / 2) * 2 * kPi / 3 - (current ? kPi / 6 : 0);
  return int(std::lround((current ? 1150 : 396) * std::sin(angle)));
}

QList<quint16> KelvroXWaveCapture(const QList<quint16> &Time, quint16 Inputs, quint16 Alarms, quint16 Manual, int Tag) {
  QList<quint16> words = Time.mid(0, 7);
  words += {Inputs, Alarms, Manual};
  for (int ch = 0; ch < 6; ++ch)
    for (int s = 0; s < 160; ++s) words += quint16(qint16(KelvroXWaveSample(ch, s) + Tag));
  return words;
}

void LoadKelvroXWaveLog(RegisterStore &store) {
  struct Triggers {
    quint16 inputs, alarms, manual;
  };
  const Triggers triggers[kXSimWaveCaptures] = {{0, 0, 1}, {0x0009, 0, 1}, {0x0003, 0x8001, 0}, {0x0040, 0, 0}, {0x0002, 0, 0}};
  for (int c = 0; c < kXSimWaveCaptures; ++c) {
    const QList<quint16> time{2026, 3, quint16(10 + c), 8, quint16(c), 0, quint16(100 + c)};
    store.write(Table::HoldingRegisters, XSimCaptureStart(c),
                KelvroXWaveCapture(time, triggers[c].inputs, triggers[c].alarms, triggers[c].manual, c));
  }
}

void KelvroXWaveWriteHook(RegisterStore &store, Table table, quint16 start, int count) {
  constexpr Table H = Table::HoldingRegisters;
  // Passes for a block write that merely includes 0x1026, such as start 0x1020 with count 7.
  if (table != H || start > kXSimCaptureRegister || start + count <= kXSimCaptureRegister) return;
  if (store.read(H, kXSimCaptureRegister, 1).value(0) != 1) return;
  store.write(H, kXSimCaptureRegister, {0});
  int oldest = 0;
  // Lists compare word by word from the year down to the milliseconds; on a tie the lower capture
  // is replaced.
  for (int c = 1; c < kXSimWaveCaptures; ++c)
    if (store.read(H, XSimCaptureStart(c), 7) < store.read(H, XSimCaptureStart(oldest), 7)) oldest = c;
  QList<quint16> time = store.read(H, 0x1080, 6);
  // The clock has no milliseconds; without this seventh word the triggers and samples would move
  // up one register.
  time << 0;
  store.write(H, XSimCaptureStart(oldest), KelvroXWaveCapture(time, 0, 0, 1, kXSimNewCaptureTag));
}
