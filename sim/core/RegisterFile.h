#pragma once
#include <QString>

class MeterBank;

// Loads a register file into `bank`, adding the slaves it names. One run of
// values per line, '#' starts a comment, numbers are decimal or 0x-hex:
//   <slave> <coil|discrete|holding|input> <start address> <value> [<value>...]
//   1 holding 0x0100 2301 2299 2305
// On error returns false with the file name and line in `error`.
bool LoadRegisterFile(const QString &path, MeterBank &bank, QString *error);
