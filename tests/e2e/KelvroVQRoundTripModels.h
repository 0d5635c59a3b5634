#pragma once
// What a round trip of a VQ model opens and checks: its Settings nodes and
// the registers its sections write.
#include "families/vq/KelvroVQRegisters.h"
#include "SettingsRoundTrip.h"

#include <QStringList>

#include <vector>

namespace KelvroVQRoundTripModels {

// The data logs of a VQD, VQT or VQF: header, register list, widths and timer, 0xC0 apart.
constexpr quint16 DataLogBase(int k) { return quint16(0x1100 + 0xC0 * k); }

// The Settings nodes of the model, every one opened; the export and import
// see the page opened last, Data Log 1 with the interval and timer of its
// log on a data-log model, else Alarm.
inline QStringList SettingsPages(int Model) {
  QStringList pages{"General", "I/O Modules *1", "I/O Modules *2", "Net Module", "Net Module 2", "Pulse Input",
                    "Analog Input"};
  if (Model != vqVQ) pages << "Data Log 2" << "Data Log 3";
  if (Model == vqVQT) pages << "TOU" << "Ten Years Holiday";
  if (Model == vqVQF) pages << "Waveform";
  pages << "Alarm";
  if (Model != vqVQ) pages << "Data Log 1";
  return pages;
}

// The registers each section writes.
inline std::vector<SettingsRoundTrip::TRange> WrittenRanges(int Model) {
  std::vector<SettingsRoundTrip::TRange> written{{0x0FFF, 30}, {0x101D, 1},  {0x102F, 2},  {0x109E, 40},
                                                 {0x1046, 88}, {0x0102, 13}, {0x0200, 15}, {0x020F, 7},
                                                 {0x0216, 75}, {0x0261, 63}};
  if (Model != vqVQ)
    for (int k = 0; k < 3; ++k)
      written.insert(written.end(), {{DataLogBase(k), 2}, {quint16(DataLogBase(k) + 2), 117},
                                     {quint16(DataLogBase(k) + 0xB2), 7}});
  if (Model == vqVQT)
    written.insert(written.end(), {{0x7800, 15}, {0x7820, 36}, {0x7844, 42}, {0x7A90, 91}, {0x7700, 24},
                                   {0x7AEA, 3}, {0x7B00, 92}, {0xF700, 100}, {0xF764, 50}});
  if (Model == vqVQF) written.push_back({0x8001, 13});
  return written;
}

} // namespace KelvroVQRoundTripModels
