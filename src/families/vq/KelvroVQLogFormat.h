#pragma once
// How the VQ family's max/min, SOE and alarm logs show their words: the
// value of a max/min row by the row's formatter, the module an SOE log
// records, a log pointer. Pure functions of the words and the window's
// context.
#include "families/vq/KelvroVQFormat.h"

#include <QString>

#include <cstdint>

namespace KelvroVQ {

// The value of max/min row Row (0 to 24) by its row's formatter: the
// voltages, currents, powers, power factor, frequency, unbalances and THDs.
QString MaxMinValueText(int Row, uint16_t Raw, const TKelvroVQContext &Context);
// The I/O module an SOE log records: 1 "ZEM-DQ1A", 2 "ZEM-DQ2A", 3
// "ZEM-DQ3A", 4 "ZEM-DQ1B", 5 "ZEM-DQ2B", 6 "ZEM-DQ3B", otherwise "??".
QString SoeModuleText(uint16_t Module);
// A log pointer: the newest record's number, 0 standing for the last record (Records).
QString LogPointerText(uint16_t Pointer, int Records);

} // namespace KelvroVQ
