#pragma once
// How the VQ family's logs show their words: a real-time reading as its
// page shows it, a reference phase's angle, the value of a max/min row by the row's
// formatter, the cells of a record of each log (KelvroVQLogRows.h lays them
// into the lists), the module an SOE log records, a log pointer. Pure
// functions of the words and the window's context.
#include "families/vq/KelvroVQFormat.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// What the readings' texts read of the window: its context, and whether
// the real-time floats are primary values (0x101D holds 1).
struct TKelvroVQReadingContext : TKelvroVQContext {
  bool Primary = false;
};

namespace KelvroVQ {

// A real-time float of Kind as the pages show it and the logs keep it: as
// read when the readings are primary, else times the ratios.
QString FormatReading(TQuantityKind Kind, uint16_t High, uint16_t Low, const TKelvroVQReadingContext &Context);
// A real-time float of Kind times the ratios whatever the readings are (the
// demand currents, which the meter keeps as secondary values).
QString FormatScaledReading(TQuantityKind Kind, uint16_t High, uint16_t Low, const TKelvroVQReadingContext &Context);
// The angle of a diagram's reference phase, which the meter does not
// report: 0 (a phase-angle word is the table's Angle).
QString FormatReferenceAngle(uint16_t Raw);

// The value of max/min row Row (0 to 24) by its row's formatter: the
// voltages, currents, powers, power factor, frequency, unbalances and THDs.
QString MaxMinValueText(int Row, uint16_t Raw, const TKelvroVQContext &Context);
// The cells of a record, from the list's first column written on (a
// record's words from Record; Row the row it goes to):
// a max/min record (value, year, month, day, hour, minute, second): the
// value by row Row's formatter, its time stamp;
QStringList MaxMinCells(const TKelvroVQContext &Context, const uint16_t *Record, int Row);
// a demand-current record: the current and its time stamp, " --" in the
// minimum columns (the meter keeps no minimum);
QStringList MaxMinDemandCells(const TKelvroVQContext &Context, const uint16_t *Record, int Row);
// an SOE record: time stamp, milliseconds, the six inputs' ON/OFF;
QStringList SoeCells(const uint16_t *Record, int Row);
// an alarm record: time stamp, milliseconds, the item's name and reading,
// "In" or "Out" ("AND " before it for a rule joined by AND), the rule's number.
QStringList AlarmCells(const TKelvroVQContext &Context, const uint16_t *Record, int Row);
// The I/O module an SOE log records: 1 "ZEM-DQ1A", 2 "ZEM-DQ2A", 3
// "ZEM-DQ3A", 4 "ZEM-DQ1B", 5 "ZEM-DQ2B", 6 "ZEM-DQ3B", otherwise "??".
QString SoeModuleText(uint16_t Module);
// A log pointer: the newest record's number, 0 standing for the last record (Records).
QString LogPointerText(uint16_t Pointer, int Records);

} // namespace KelvroVQ
