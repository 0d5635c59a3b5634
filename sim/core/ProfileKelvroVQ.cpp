#include "core/ProfileKelvroVQ.h"

#include "core/ProfileKelvroVQParts.h"
#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

namespace {

using TableNames::H;

constexpr quint16 kClearWaveforms = 0x800E, kClearEvents = 0x800F;
constexpr quint16 kWaveformCount = 0x801E, kEventCount = 0x8CFD;
constexpr quint16 kRunTime = 0x1034, kResetRunTime = 0x1011;
// The VQT's tariff demand records and their reset registers, one a tariff.
constexpr quint16 kTariffDemands = 0x7500, kResetTariffDemand = 0x103A, kResetTariffDemandValue = 0x000A;
constexpr int kTariffDemandWords = 32;

bool Covers(quint16 start, int count, quint16 reg) { return reg >= start && reg < start + count; }

// 0x101C takes the module whose digital-input counters are cleared: 1
// ZEM-DQ1A, 2 DQ2A, 3 DQ3A, 4 DQ1B, 5 DQ2B, 6 DQ3B. The counters at 0x4349
// are two words per input in the same module order, six inputs on a DQ1,
// four on the others.
constexpr quint16 kResetDICounters = 0x101C, kPulseCounters = 0x4349;

void ResetDICounters(RegisterStore &store) {
  static const int firstInput[] = {0, 6, 10, 14, 20, 24, 28};
  const int module = store.read(H, kResetDICounters, 1).value(0);
  if (module < 1 || module > 6)
    return;
  const int inputs = firstInput[module] - firstInput[module - 1];
  store.write(H, quint16(kPulseCounters + 2 * firstInput[module - 1]), QList<quint16>(2 * inputs, 0));
}

QList<quint16> Padded(QList<quint16> words, int count) {
  while (words.size() < count)
    words.append(0);
  return words;
}

// The system status and device information beside the identity: run time,
// temperature, the field-bus address, the modules' types and versions (slot
// entries of eight characters: module letter, variant, hardware and software
// version; an empty slot is zeros) and the default frequency.
void LoadKelvroVQSystemStatus(RegisterStore &store) {
  store.write(H, kRunTime, DWord(123456)); // 1234.56 h, status words 6 and 7
  store.write(H, 0x1037, {Signed(-55)});   // -5.5 degC, status word 9
  store.write(H, 0xFF00, {12});            // ZEM-Profi address
  const QByteArray empty(8, '\0');
  store.write(H, 0xF009,
              Characters("A0100101" + empty + "B1100102" + empty + "C0110120" + empty + "E0200210" + "P0100100", 32));
  store.write(H, 0xF112, {1, 0, 0}); // 60 Hz
}

} // namespace

void LoadKelvroVQProfile(RegisterStore &store, KelvroVQModel model, int slave) {
  static const char *const codes[] = {"CA", "CB", "CG", "CM"};
  store.write(H, 0x0FFF, {0}); // parity 1: Even
  // General: password, address, baud rate, voltage wiring 3LN, current
  // wiring 3CT, PT1 in 0.1 V (two words), PT2 in 0.1 V, CT1, CT2, DO pulse
  // constants P and Q, backlight minutes, demand period, demand method
  // (1 sliding window), three unused words, current directions, VAR/PF
  // convention, an unused word, energy mode, VAR method, energy reading
  // type, an unused word, SOE module, an unused word.
  store.write(H, 0x1000, {0,    quint16(slave), 9600, 0, 0, 0, 4000, 4000, 100, 5, 3200, 3200, 5, 15, 1,
                          0,    0,              0,    0, 0, 0, 0,    0,    0,   0, 0,    0,    0, 0});
  store.write(H, 0x101D, {0});
  // Status: word 8 bit i the module fitted in slot 11, 12, 21, 22, 31, 32.
  store.write(H, 0x102E, {0, 0, 0, 0, 0, 0, 0, 0, 0x0015, 0});
  store.write(H, 0x102F, {19200});
  store.write(H, 0x1030, {1}); // parity 2: Odd
  // Tuesday 2026-12-15 09:30:00, weekday first.
  store.write(H, 0x103F, {2, 2026, 12, 15, 9, 30, 0});
  // Alarm: on, backlight flicker off; rules 1 and 2 enabled, joined by AND;
  // rule 1 drives DO1. Rule 1: item 1 greater than (code 1) 2530 for
  // 100 x 10 ms, no relay; rule 2: item 0 less than (code 3) 4950, relay 1.
  store.write(H, 0x1046, Padded({1, 0, 0x0003, 0x0001, 0x0001, 0, 0, 0, 1, 1, 2530, 100, 0, 0, 3, 4950, 0, 1}, 88));
  // I/O modules: 11 with DI1 and DI2 counting, pulse constant 1, relay
  // control, momentary 500 ms; 21 with DI1 counting, energy pulses of
  // 100 ms, Ep_imp and Eq_imp, AO 4-20 mA; 31 with no counting input, AI
  // 0-5 V; 12, 22, 32 as delivered; the AO objects of 21 and 22.
  store.write(H, 0x109E, Padded({0x0003, 1, 0, 1, 500,              // 11
                                 0x0001, 1, 0, 100, 1, 3, 1,       // 21
                                 0x0000, 1, 0, 0, 50, 2,           // 31
                                 0, 1, 0, 0, 50,                   // 12
                                 0, 1, 0, 20, 0, 0, 0,             // 22
                                 0, 1, 0, 0, 50, 0,                // 32
                                 3, 4, 0, 0},
                                40));
  // Waveform capture triggers (two bits a DI: 1 from OFF to ON, 2 from ON
  // to OFF, 3 any change): DI111 on ON, DI112 on OFF, DI211 on any change;
  // rated 220 V; sag below 90 % for 4 half-cycles; swell above 110 %; an
  // unused word; rated current 5 A in mA; over-current above 120 %.
  store.write(H, 0x8001, {0x0009, 0x0003, 0x0000, 220, 1, 90, 4, 1, 110, 0, 5000, 1, 120});
  store.write(H, kWaveformCount, {3});
  store.write(H, kEventCount, {12});
  store.write(H, 0xF000, Characters(QByteArray(codes[int(model)]) + "-VQ-012.21", 6));
  store.write(H, 0xF040, Characters("SN 2026-0001", 16));
  LoadKelvroVQSystemStatus(store);
  LoadKelvroVQReadings(store, model);
  LoadKelvroVQLogs(store);
  LoadKelvroVQNetModule(store);
  if (model != KelvroVQModel::VQ) {
    LoadKelvroVQDataLogs(store);
    LoadKelvroVQDataLogRecords(store);
  }
  if (model == KelvroVQModel::VQT)
    LoadKelvroVQTou(store);
  if (model == KelvroVQModel::VQF)
    LoadKelvroVQRecords(store);
}

void KelvroVQWriteHook(RegisterStore &store, Table table, quint16 start, int count) {
  KelvroVQLogsWriteHook(store, table, start, count);
  if (table != H)
    return;
  if (Covers(start, count, kClearWaveforms))
    ClearKelvroVQWaveforms(store);
  if (Covers(start, count, kClearEvents))
    ClearKelvroVQEvents(store, 0);
  // 1 at 0x1011 resets the run time; the General block's write puts 0 there.
  if (Covers(start, count, kResetRunTime) && store.read(H, kResetRunTime, 1).value(0) == 1)
    store.write(H, kRunTime, {0, 0});
  if (Covers(start, count, kResetDICounters))
    ResetDICounters(store);
  KelvroVQRecordsWriteHook(store, table, start, count);
  // 0x000A at 0x103A to 0x103E clears the maximum demands of tariff Sharp to Total.
  for (quint16 t = 0; t < 5; ++t)
    if (Covers(start, count, quint16(kResetTariffDemand + t)) &&
        store.read(H, quint16(kResetTariffDemand + t), 1).value(0) == kResetTariffDemandValue) {
      store.write(H, quint16(kTariffDemands + kTariffDemandWords * t), QList<quint16>(kTariffDemandWords, 0));
      store.write(H, quint16(kResetTariffDemand + t), {0});
    }
  KelvroVQDataLogWriteHook(store, table, start, count);
}
