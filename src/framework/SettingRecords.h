#pragma once
// The parameter keys of an array's records whose keys a file lists record
// by record while the settings tables hold them apart (a rule's flags in
// the control block, its item and setpoint in the rule block). The rows of
// such records are placed by the settings table's record builders
// (ArrayRows, NestedArrayRows, RecordTables in framework/SettingsTable.h).
// Family-neutral.
#include "framework/ParameterKeys.h"

#include <QString>

#include <cstddef>
#include <initializer_list>
#include <map>

// The keys of Count records: Pattern with %1 replaced by the record's
// number (1 for the first), followed by each of Suffixes in turn, each
// taken from Keys ("AlarmRule%1" and "Enabled" give "AlarmRule1Enabled").
template <class W>
TParameterKeys<W> RecordKeysInOrder(const TParameterKeys<W> &Keys, const char *Pattern, int Count,
                                    std::initializer_list<const char *> Suffixes) {
  std::map<QString, const TParameterKey<W> *> named;
  for (const TParameterKey<W> &key : Keys) named.emplace(key.Key, &key);
  TParameterKeys<W> keys;
  keys.reserve(std::size_t(Count) * Suffixes.size());
  for (int n = 1; n <= Count; ++n)
    for (const char *suffix : Suffixes) keys.push_back(*named.at(QString::fromLatin1(Pattern).arg(n) + QLatin1String(suffix)));
  return keys;
}
