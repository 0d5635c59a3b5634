// The records of the three on-board data logs of a VQD, VQT or VQF, served
// through the meter's window: 0x6000 high byte the log (0 to 2), 0x6001
// high byte the records per window and low byte the window status (0xFF
// fault, 0xAA memory being erased, 0xBB memory ready, else normal),
// 0x6002-0x6003 the first record (32 bits, records numbered from 0), then
// 120 registers of whole records from 0x6004. A record: its number (2
// words), the time stamp (3 words: (year - 2000) x 256 + month, day x 256 +
// hour, minute x 256 + second), the values of the log's parameter list (1
// or 2 words each, as the log's width table says) and one spare word;
// erased cells read 0xFFFF. Status blocks 0x6100, 0x6200, 0x6300: maximum
// records and used records (32 bits each), the record size in bytes (12 +
// two per register), a spare word, the first and last records' stamps.
#include "core/ProfileKelvroVQParts.h"
#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QDateTime>
#include <QList>

#include <algorithm>

// Named, not anonymous: the simulator's folder builds in unity batches.
namespace KelvroVQDataLogSim {

constexpr Table kHolding = Table::HoldingRegisters;
constexpr quint16 kWindow = 0x6000, kWindowFirst = 0x6002, kWindowData = 0x6004;
constexpr int kWindowDataWords = 120, kWindowHeaderWords = 4;
constexpr quint16 kStatus[3] = {0x6100, 0x6200, 0x6300};
// A log's set-up: its header (registers in the high byte, sectors in the
// low; the interval in minutes), the register list from +2 and the width
// table from +0x77 (a byte per parameter, high byte first).
constexpr quint16 kSetup[3] = {0x1100, 0x11C0, 0x1280};
constexpr quint16 kListOffset = 2, kWidthOffset = 0x77;
constexpr int kListWords = 117;

// The profile's logs: maximum and used records.
constexpr quint32 kMaxRecords[3] = {10000, 5000, 60000};
constexpr quint32 kUsedRecords[3] = {120, 30, 100};

struct Parameter {
  quint16 reg;
  int width;
};

quint16 Word(const RegisterStore &store, quint16 address) { return store.read(kHolding, address, 1).value(0); }

quint32 DWordAt(const RegisterStore &store, quint16 address) {
  const QList<quint16> words = store.read(kHolding, address, 2);
  return quint32(words.value(0)) << 16 | words.value(1);
}

QList<Parameter> Parameters(const RegisterStore &store, int log) {
  const int registers = Word(store, kSetup[log]) >> 8;
  const QList<quint16> list = store.read(kHolding, kSetup[log] + kListOffset, kListWords);
  const QList<quint16> widths = store.read(kHolding, kSetup[log] + kWidthOffset, (kListWords + 1) / 2);
  QList<Parameter> parameters;
  int position = 0;
  for (int k = 0; position < registers && position < list.size(); ++k) {
    const quint16 pair = widths.value(k / 2);
    const int width = std::clamp(k % 2 == 0 ? pair >> 8 : pair & 0xFF, 1, 2);
    parameters.append({list[position], width});
    position += width;
  }
  return parameters;
}

// The logs started on 2026-01-01 00:00:00, a record every interval.
QDateTime RecordTime(const RegisterStore &store, int log, quint32 record) {
  const int interval = std::max<int>(Word(store, kSetup[log] + 1), 1);
  return QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(qint64(record) * interval * 60);
}

QList<quint16> Stamp(const QDateTime &time) {
  const QDate d = time.date();
  const QTime t = time.time();
  return {quint16((d.year() - 2000) << 8 | d.month()), quint16(d.day() << 8 | t.hour()),
          quint16(t.minute() << 8 | t.second())};
}

bool FloatRegister(quint16 reg) {
  return (reg >= 0x4000 && reg <= 0x4047) || (reg >= 0x4600 && reg <= 0x4605) || (reg >= 0x4389 && reg <= 0x4398);
}

// The value of a parameter in record n: floats a little above the meter's
// typical reading (50 Hz, 220 V, 5 A, else 1) by a tenth per record; the
// energies and counters 1000 + n; the one-word registers (n x 7 + register) mod 1000.
QList<quint16> Value(const Parameter &parameter, quint32 n) {
  const quint16 reg = parameter.reg;
  if (parameter.width == 1)
    return {quint16((n * 7 + reg) % 1000)};
  if (!FloatRegister(reg))
    return DWord(1000 + n);
  float base = 1;
  if (reg == 0x4000)
    base = 50;
  else if (reg >= 0x4002 && reg <= 0x4011)
    base = 220;
  else if ((reg >= 0x4012 && reg <= 0x401B) || reg >= 0x4600)
    base = 5;
  return Single(base + float(n % 100) / 10);
}

int RecordBytes(const RegisterStore &store, int log) { return 12 + 2 * (Word(store, kSetup[log]) >> 8); }

// The status block's size and stamps from the set-up and the used records.
void RefreshStatus(RegisterStore &store, int log) {
  const quint32 used = DWordAt(store, kStatus[log] + 2);
  QList<quint16> words{quint16(RecordBytes(store, log)), 0};
  words += used ? Stamp(RecordTime(store, log, 0)) : QList<quint16>(3, 0);
  words += used ? Stamp(RecordTime(store, log, used - 1)) : QList<quint16>(3, 0);
  store.write(kHolding, kStatus[log] + 4, words);
}

void FillWindow(RegisterStore &store) {
  const QList<quint16> header = store.read(kHolding, kWindow, kWindowHeaderWords);
  const int log = header[0] >> 8;
  if (log > 2)
    return;
  const quint32 first = quint32(header[2]) << 16 | header[3];
  const quint32 used = DWordAt(store, kStatus[log] + 2);
  const int size = RecordBytes(store, log);
  int perWindow = header[1] >> 8;
  if (perWindow == 0)
    perWindow = 2 * kWindowDataWords / size;
  const QList<Parameter> parameters = Parameters(store, log);
  QList<quint16> data;
  for (int k = 0; k < perWindow && first + quint32(k) < used; ++k) {
    const quint32 n = first + quint32(k);
    QList<quint16> record = DWord(n) + Stamp(RecordTime(store, log, n));
    for (const Parameter &parameter : parameters)
      record += Value(parameter, n);
    record.append(0);
    if (data.size() + record.size() > kWindowDataWords)
      break;
    data += record;
  }
  while (data.size() < kWindowDataWords)
    data.append(0xFFFF);
  store.write(kHolding, kWindow + 1, {quint16(perWindow << 8)});
  store.write(kHolding, kWindowData, data);
}

bool Touches(quint16 start, int count, quint16 first, int words) {
  return start < first + words && start + count > first;
}

} // namespace KelvroVQDataLogSim


void LoadKelvroVQDataLogRecords(RegisterStore &store) {
  using namespace KelvroVQDataLogSim;
  for (int log = 0; log < 3; ++log) {
    store.write(kHolding, kStatus[log], DWord(kMaxRecords[log]) + DWord(kUsedRecords[log]));
    RefreshStatus(store, log);
  }
  store.write(kHolding, kWindow, {0, 0, 0, 0});
  store.write(kHolding, kWindowData, QList<quint16>(kWindowDataWords, 0xFFFF));
}

void SetKelvroVQDataLogRecords(RegisterStore &store, int log, quint32 maxRecords, quint32 usedRecords) {
  using namespace KelvroVQDataLogSim;
  store.write(kHolding, kStatus[log], DWord(maxRecords) + DWord(usedRecords));
  RefreshStatus(store, log);
}

void KelvroVQDataLogWriteHook(RegisterStore &store, Table table, quint16 start, int count) {
  using namespace KelvroVQDataLogSim;
  if (table != kHolding)
    return;
  for (int log = 0; log < 3; ++log)
    if (Touches(start, count, kSetup[log], 1))
      RefreshStatus(store, log);
  if (Touches(start, count, kWindow, kWindowHeaderWords))
    FillWindow(store);
}
