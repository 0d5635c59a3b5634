#pragma once
// The fault status a meter with tariffs keeps beside its time-of-use
// parameters (word 14 of the parameters block): after the TOU page shows a
// new parameters block, the first fault set, from bit 0 upward, is reported
// once in a message under "Confirm". Bit 7 and bits 13 to 15 are no fault.
// The VQT and SJ windows report through it.
#include <QObject>
#include <QString>

#include <cstdint>

// The message of the first fault set in FaultWord; empty when none is set.
QString TouFaultMessage(uint16_t FaultWord);
// Shows TouFaultMessage(FaultWord) on Window after the reply has been
// handled; false, showing nothing, when no fault is set.
bool ReportTouFault(QObject *Window, uint16_t FaultWord);
