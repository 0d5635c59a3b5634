#pragma once
#include <QString>
#include <QStringList>

class MeterBank;

// The register profiles a simulated meter can be given by name ("demo",
// "kelvro-pj", ...). A family's profile joins the list with one row.
QStringList MeterProfileNames();
bool IsMeterProfile(const QString &name);

// Loads profile `name` into `slave` of `bank` (and, for meters that keep
// their address in a register, tells the bank where). False for an unknown
// name or slave.
bool ApplyMeterProfile(MeterBank &bank, int slave, const QString &name);
