#include "core/ProfileKelvroVQParts.h"
#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using TableNames::H;

// Waveform records: 0x801E the record count, 0x801F selects a record, whose
// 18-word header (from 0x801E) and 3072 samples (from 0x8030: twelve runs of
// 256, Va Vb Vc Ia Ib Ic for samples 0-255, then for 256-511) the meter then
// serves. 0x00AA to 0x8000 captures a record now.
constexpr quint16 kRecordCount = 0x801E, kSelect = 0x801F, kSamples = 0x8030, kCapture = 0x8000;
constexpr quint16 kCaptureValue = 0x00AA;
constexpr int kRecords = 8, kHeaderWords = 18, kRun = 256, kChannels = 6, kSampleWords = 3072;
constexpr int kPreTrigger = 256;
// A header's words after the count: record, date and time (6), ms, manual,
// DI pairs of modules 11, 21, 31, sag, swell, over-current, two spare.
constexpr int kRecordWord = 1, kManualWord = 9, kSagWord = 13;
// The meter's capture memory, which no request reaches through the VQ map:
// record k's header in the input registers from 18 (k - 1).
constexpr Table kMemory = Table::InputRegisters;
// The clock (0x103F: weekday, year, month, day, hour, minute, second) stamps a capture.
constexpr quint16 kClock = 0x103F;

// Sample units of the meter: volts and amperes (secondary) per count.
constexpr double kVoltsPerCount = 0.420675, kAmperesPerCount = 0.01463866;
constexpr double kSamplesPerSecond = 1600, kFrequency = 50;
// The profile's readings: phase voltages and currents, the currents 18 degrees behind.
constexpr double kSampleVolts[3] = {230.1, 230.4, 229.8};
constexpr double kSampleAmperes[3] = {2.501, 2.402, 2.603};
constexpr double kCurrentLag = 18.0 * std::numbers::pi / 180;
// A sag record's phase A from the trigger on.
constexpr double kSagDepth = 0.5;

// Events: 0x8CFD the newest event number; the first record and a count
// written to 0x8CFE and 0x8CFF choose the window, ten records of eight words
// from 0x8D00.
constexpr quint16 kNewestEvent = 0x8CFD, kEventFirst = 0x8CFE, kEventWindowCount = 0x8CFF, kEventRecords = 0x8D00;
constexpr int kEventWindow = 10, kEventWords = 8;

bool WriteCovers(quint16 start, int count, quint16 reg) { return reg >= start && reg < start + count; }

quint16 HeldWord(const RegisterStore &store, Table table, quint16 address) { return store.read(table, address, 1).value(0); }

QList<quint16> Header(const RegisterStore &store, int record) {
  return store.read(kMemory, quint16(kHeaderWords * (record - 1)), kHeaderWords);
}

// Record k's samples: sines of the profile's voltages and currents, sample
// 256 the trigger; a sag record halves phase A from the trigger on.
QList<quint16> Samples(const QList<quint16> &header) {
  const bool sag = header.value(kSagWord) == 1;
  QList<quint16> words(kSampleWords);
  for (int n = 0; n < kSampleWords; ++n) {
    const int channel = (n / kRun) % kChannels;
    const int sample = n / (kRun * kChannels) * kRun + n % kRun;
    const int phase = channel % 3;
    const double angle = 2 * std::numbers::pi * kFrequency * (sample - kPreTrigger) / kSamplesPerSecond -
                         phase * 2 * std::numbers::pi / 3;
    double value = 0;
    if (channel < 3) {
      const double depth = sag && phase == 0 && sample >= kPreTrigger ? kSagDepth : 1.0;
      value = kSampleVolts[phase] * std::numbers::sqrt2 * depth * std::sin(angle) / kVoltsPerCount;
    } else {
      value = kSampleAmperes[phase] * std::numbers::sqrt2 * std::sin(angle - kCurrentLag) / kAmperesPerCount;
    }
    words[n] = Signed(int(std::lround(value)));
  }
  return words;
}

// Record k's header and samples in the window; a record the meter does not
// hold shows zeros.
void Select(RegisterStore &store, int record) {
  const int count = HeldWord(store, H, kRecordCount);
  QList<quint16> header(kHeaderWords - 1, 0);
  QList<quint16> samples(kSampleWords, 0);
  if (record >= 1 && record <= std::min(count, kRecords)) {
    const QList<quint16> stored = Header(store, record);
    header = stored.mid(1);
    samples = Samples(stored);
  }
  header[kRecordWord - 1] = quint16(record);
  store.write(H, kSelect, header);
  store.write(H, kSamples, samples);
}

// A record captured at Stamp (year, month, day, hour, minute, second, ms).
void StoreRecord(RegisterStore &store, int record, const QList<quint16> &stampAndTriggers) {
  QList<quint16> header{0, quint16(record)};
  header += stampAndTriggers;
  while (header.size() < kHeaderWords)
    header.append(0);
  store.write(kMemory, quint16(kHeaderWords * (record - 1)), header);
}

void CaptureNow(RegisterStore &store) {
  int count = std::min<int>(HeldWord(store, H, kRecordCount), kRecords);
  if (count == kRecords) {
    // The oldest record goes; the others move down one.
    for (int record = 1; record < kRecords; ++record) {
      QList<quint16> header = Header(store, record + 1);
      header[kRecordWord] = quint16(record);
      store.write(kMemory, quint16(kHeaderWords * (record - 1)), header);
    }
  } else {
    ++count;
  }
  const QList<quint16> clock = store.read(H, kClock + 1, 6);
  StoreRecord(store, count, clock + QList<quint16>{0, 1});
  store.write(H, kRecordCount, {quint16(count)});
  store.write(H, kCapture, {0});
}

// Event n: 2026-12 day 1 + (n / 24) mod 28, hour n mod 24, minute 7n mod
// 60, second 13n mod 60, 37n mod 1000 ms; odd events sags below 90 %, even
// ones swells above 110 % of 230 V; 3 + n mod 20 half-cycles.
QList<quint16> EventRecord(int n) {
  const int day = 1 + (n / 24) % 28, hour = n % 24, minute = (7 * n) % 60, second = (13 * n) % 60;
  const bool sag = n % 2 == 1;
  return {quint16((26 << 8) | 12),     quint16(day << 8 | hour), quint16(minute << 8 | second),
          quint16((37 * n) % 1000),    quint16(sag ? 1 : 2),     230,
          quint16(sag ? 90 : 110),     quint16(3 + n % 20)};
}

void FillEventWindow(RegisterStore &store) {
  const int newest = HeldWord(store, H, kNewestEvent);
  const int first = HeldWord(store, H, kEventFirst);
  const int asked = std::min<int>(HeldWord(store, H, kEventWindowCount), kEventWindow);
  const int held = first >= 1 ? std::clamp(newest - first + 1, 0, asked) : 0;
  QList<quint16> records;
  for (int e = 0; e < held; ++e)
    records += EventRecord(first + e);
  while (records.size() < kEventWindow * kEventWords)
    records.append(0);
  store.write(H, kEventWindowCount, {quint16(held)});
  store.write(H, kEventRecords, records);
}

} // namespace

void LoadKelvroVQRecords(RegisterStore &store) {
  // Three records: a manual one; DI 111 from OFF to ON and DI 112 from ON
  // to OFF; a voltage sag with an over-current.
  StoreRecord(store, 1, {2026, 12, 14, 8, 0, 0, 125, 1});
  StoreRecord(store, 2, {2026, 12, 14, 9, 15, 30, 250, 0, 0x0009});
  StoreRecord(store, 3, {2026, 12, 15, 7, 45, 10, 500, 0, 0, 0, 0, 1, 0, 1});
  Select(store, 1);
  FillEventWindow(store);
}

void KelvroVQRecordsWriteHook(RegisterStore &store, Table table, quint16 start, int count) {
  if (table != H)
    return;
  if (WriteCovers(start, count, kCapture) && HeldWord(store, H, kCapture) == kCaptureValue)
    CaptureNow(store);
  if (WriteCovers(start, count, kSelect))
    Select(store, HeldWord(store, H, kSelect));
  if (WriteCovers(start, count, kEventFirst) || WriteCovers(start, count, kEventWindowCount))
    FillEventWindow(store);
}

void ClearKelvroVQWaveforms(RegisterStore &store) {
  store.write(H, kRecordCount, {0});
  Select(store, HeldWord(store, H, kSelect));
}

void ClearKelvroVQEvents(RegisterStore &store, int logged) {
  store.write(H, kNewestEvent, {quint16(logged)});
  FillEventWindow(store);
}
