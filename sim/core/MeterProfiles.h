#pragma once
#include "core/MeterBank.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A register profile a simulated meter can be given by name ("demo",
// "kelvro-pj", ...). A family's profile joins the list with one row.
struct MeterProfile {
  QString name;
  QString description; // one line for pelora-sim --help
  std::function<void(RegisterStore &, int slave)> load;
  // The holding register that keeps the meter's own address, if any.
  std::optional<quint16> addressRegister;
  // Runs after every stored write (MeterBank::setWriteHook), for command registers.
  MeterBank::WriteHook onWrite;
  // Over TCP the meter also answers unit 254 (MeterBank::setAnswersUnit254).
  bool answersUnit254 = false;
};

QStringList MeterProfileNames();
bool IsMeterProfile(const QString &name);
// One line per profile: its name and description, for --help.
QString MeterProfileHelp();
// Adds a profile under its name at run time (a test's own meter); replaces one
// of the same name.
void AddMeterProfile(const MeterProfile &profile);

// Loads profile `name` into `slave` of `bank` and gives the bank the profile's
// address register, write hook and unit 254 rule. False for an unknown name
// or slave.
bool ApplyMeterProfile(MeterBank &bank, int slave, const QString &name);
