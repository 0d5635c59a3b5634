#include "core/ProfileKelvroVQParts.h"
#include "core/ProfileWords.h"
#include "core/RegisterStore.h"

#include <QList>

#include <array>

namespace {

constexpr Table H = Table::HoldingRegisters;

// Text as words, two bytes a word, high byte first, zeros after it (the
// network module's texts end at the first zero byte).
QList<quint16> ZeroPadded(const QByteArray &text, int words) {
  QList<quint16> values(words, 0);
  for (int c = 0; c < text.size() && c < 2 * words; ++c)
    values[c / 2] |= c % 2 == 0 ? quint16(quint8(text[c]) << 8) : quint16(quint8(text[c]));
  return values;
}

QList<quint16> Padded(QList<quint16> words, int count) {
  while (words.size() < count)
    words.append(0);
  return words;
}

quint16 Bytes(int high, int low) { return quint16(high << 8 | low); }

// A season, holiday or segment: three words.
QList<quint16> Triples(std::initializer_list<std::array<quint16, 3>> triples, int words) {
  QList<quint16> values;
  for (const auto &t : triples)
    values += {t[0], t[1], t[2]};
  return Padded(values, words);
}

} // namespace

void LoadKelvroVQNetModule(RegisterStore &store) {
  // Manual IP: 192.168.1.100/255.255.255.0, gateway 192.168.1.1, DNS
  // 8.8.8.8 and 8.8.4.4, Modbus port 502, web port 80.
  store.write(H, 0x0102, {0, 0xC0A8, 0x0164, 0xFFFF, 0xFF00, 0xC0A8, 0x0101, 0x0808, 0x0808, 0x0808, 0x0404, 502, 80});
  store.write(H, 0x0200, ZeroPadded("Feeder 3 Caf\xE9", 15));
  store.write(H, 0x020F, QList<quint16>{0} + ZeroPadded("admin", 6));
  store.write(H, 0x0216, ZeroPadded("meter@plant.example", 15) + ZeroPadded("engineer@plant.example", 20) +
                             ZeroPadded("", 20) + ZeroPadded("control@plant.example", 20));
  // Mail every 60 minutes with the readings, the energy, the alarm records
  // and the billing events (bits 15, 14, 10 and 0).
  store.write(H, 0x0261, ZeroPadded("Feeder 3 readings", 15) + ZeroPadded("smtp.plant.example", 20) +
                             ZeroPadded("meter", 20) + ZeroPadded("secret", 6) + QList<quint16>{60, 0xC401});
  store.write(H, 0xF060, {0x0012, 0x34AB, 0xCDEF});
}

void LoadKelvroVQDataLogs(RegisterStore &store) {
  struct Log {
    quint16 base; // header; list at +2, width table at +0x77, timer at +0xB2
    quint16 header, interval;
    QList<quint16> registers, widths, timer;
  };
  const Log logs[] = {
      // Volts AN (two registers) and THD Volts AN/AB; the timer from
      // 2026-01-01 00:00:00 to 2027-01-01 23:59:59.
      {0x1100, Bytes(3, 5), 15, {0x4002, 0x4003, 0x405A}, {Bytes(2, 1)},
       {1, Bytes(26, 1), Bytes(1, 0), 0, Bytes(27, 1), Bytes(1, 23), Bytes(59, 59), 0}},
      // Ep_imp, timer off and never set.
      {0x11C0, Bytes(2, 3), 60, {0x4048, 0x4049}, {Bytes(2, 0)}, {0, 0, 0, 0, 0, 0, 0, 0}},
      // Pos. Sequence Ua_R, timer unset.
      {0x1280, Bytes(1, 2), 5, {0x4294}, {Bytes(1, 0)}, QList<quint16>(8, 0xFFFF)},
  };
  for (const Log &log : logs) {
    store.write(H, log.base, {log.header, log.interval});
    store.write(H, log.base + 2, Padded(log.registers, 117));
    store.write(H, log.base + 0x77, log.widths);
    store.write(H, log.base + 0xB2, log.timer);
  }
}

void LoadKelvroVQTou(RegisterStore &store) {
  // Two seasons, two day schedules, four tariffs, weekend Saturday and
  // Sunday (bits 6 and 0) on schedule 2, two holidays, TOU on, billing on
  // the 1st at 00:00:00 by the month, fault word 0: a clean programme (a
  // test writes the fault bits it wants).
  store.write(H, 0x7800, {2, 2, 4, 4, 0x41, 2, 2, 1, 0, 0, 1, 0, 0, 0, 0});
  store.write(H, 0x7820, Triples({{3, 21, 2}, {10, 1, 1}}, 36));
  for (int day = 0; day < 14; ++day) {
    QList<quint16> segments;
    if (day == 0)
      segments = Triples({{0, 0, 1}, {7, 30, 2}, {17, 0, 3}, {22, 0, 4}}, 42);
    else if (day == 1)
      segments = Triples({{0, 0, 2}, {8, 0, 1}}, 42);
    else
      segments = Padded({}, 42);
    store.write(H, quint16(0x7844 + 0x2A * day), segments);
  }
  store.write(H, 0x7A90, Triples({{1, 1, 2}, {12, 25, 2}}, 91));
  // Format 2 (code 1): from the 2nd Sunday of March 02:00 to the 1st Sunday
  // of November 02:00, 60 minutes; format 1's dates March 29th to October 25th.
  store.write(H, 0x7700, {1, 1, 3, 29, 2, 0, 60, 10, 25, 3, 0, 60, 3, 0, 2, 2, 0, 60, 11, 0, 1, 2, 0, 60});
  store.write(H, 0x7AEA, {1, 2026, 2035});
  for (int year = 0; year < 10; ++year) {
    QList<quint16> holidays = Triples({{1, 1, 2}, {5, 1, 2}}, 90);
    holidays += {quint16(2026 + year), 2};
    store.write(H, quint16(0x7B00 + 0x5C * year), holidays);
  }
  // Rule 1: 12/25/2016, code 3; rule 2: 01/01/2026, code 1.
  store.write(H, 0xF700, Padded({0x0C19, 0x1003, 0x0101, 0x1A01}, 100));
  store.write(H, 0xF764, Padded({2, 2}, 50));
  // The holiday tables' switch, off until the holiday writer turns it on, and
  // the seven words the time-of-use writer reads before daylight saving.
  store.write(H, 0x1039, {0});
  store.write(H, 0x7184, {0, 0, 0, 0, 0, 0, 0});
}
