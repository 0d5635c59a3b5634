#pragma once
// Records of an array in a settings mirror (alarm rules, time-of-use
// seasons and their sectors, a section's modules) as settings-table rows
// and parameter keys:
//
//   const auto rule = RecordOf(&W::AlarmRules, n);
//   S::List(w, key + "Items", rule(&TAlarmRule::Items), caption, items);
//   const auto sector = RecordOf(&W::Seasons, s).Record(&TSeason::Sectors, k);
//   S::Time(w + 1, key + "FromTime", sector(&TSector::FromTime), caption);
//   BitRows<W>(16, 1, [](int n) { return S::Flag(2, key(n), RecordOf(&W::AlarmRules, n)(&TAlarmRule::Enabled), key(n)); });
//
// A field reached so has no place a page can name (TSettingField::Is);
// pages find such rows by key or by word. Family-neutral.
#include "framework/ParameterKeys.h"
#include "framework/SettingsTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

// One record R of the mirror W, reached through a function: its fields as
// settings fields, and the records of an array inside it.
template <class W, class R> class TRecordReach {
public:
  explicit TRecordReach(std::function<R &(W &)> Reach) : reach_(std::move(Reach)) {}

  R &operator()(W &Mirror) const { return reach_(Mirror); }
  // The record's field Member.
  template <class T> TSettingField<W, T> operator()(T R::*Member) const {
    return TSettingField<W, T>([Reach = reach_, Member](W &Mirror) -> T & { return Reach(Mirror).*Member; });
  }
  // Record Index of the record's array Array (a season's sectors).
  template <class S, std::size_t N> TRecordReach<W, S> Record(std::array<S, N> R::*Array, int Index) const {
    return TRecordReach<W, S>(
        [Reach = reach_, Array, Index](W &Mirror) -> S & { return (Reach(Mirror).*Array).at(std::size_t(Index)); });
  }
  // Element Index of the record's array Array (a flag, an item index) as a field.
  template <class T, std::size_t N> TSettingField<W, T> Element(std::array<T, N> R::*Array, int Index) const {
    return TSettingField<W, T>(
        [Reach = reach_, Array, Index](W &Mirror) -> T & { return (Reach(Mirror).*Array).at(std::size_t(Index)); });
  }

private:
  std::function<R &(W &)> reach_;
};

// Record Index of the mirror's array Array (0 the first).
template <class W, class R, std::size_t N> TRecordReach<W, R> RecordOf(std::array<R, N> W::*Array, int Index) {
  return TRecordReach<W, R>([Array, Index](W &Mirror) -> R & { return (Mirror.*Array).at(std::size_t(Index)); });
}

// Count rows that share one word, Width bits each: RowOf(n) gives record
// n's row, which holds bits n x Width to n x Width + Width - 1 (the enable
// flags of sixteen rules, the two-bit triggers of four inputs).
template <class W>
std::vector<TSettingRow<W>> BitRows(int Count, int Width, const std::function<TSettingRow<W>(int)> &RowOf) {
  std::vector<TSettingRow<W>> rows;
  rows.reserve(std::size_t(Count));
  for (int n = 0; n < Count; ++n) rows.push_back(RowOf(n).Bits(n * Width, Width));
  return rows;
}

// The keys of Count records whose keys the file lists record by record
// while the tables hold them apart (a rule's flags in the control block,
// its item and setpoint in the rule block): Pattern with %1 replaced by the
// record's number (1 for the first), followed by each of Suffixes in turn,
// each taken from Keys ("AlarmRule%1" and "Enabled" give "AlarmRule1Enabled").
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
