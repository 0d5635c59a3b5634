#pragma once
// A family's parameter file as a table: one row per key of a section, in
// file order, naming the settings-mirror field of the device window that
// holds the value. Loading and saving walk the same table, so the two never
// disagree on a key. The field's type fixes how the key is written and read:
//
//   QString  text, as it stands (the file reader trims it)       default ""
//   int      decimal; read also as hexadecimal after "0x" or "$" default 0
//   bool     "1" or "0"; any integer other than 0 reads true    default false
//   double   up to 15 significant digits, the locale's decimal
//            separator                                          default 0.0
//   QDate    the user's short date format                       default 2000-01-01
//   QTime    the user's long time format                        default 00:00:00
//
// A key that is missing or does not read as its type gives its row's
// default (the type's, unless the row names one). Records of an array
// ("AlarmRule1Enabled", "AlarmRule1Items", ..., "AlarmRule2Enabled", ...)
// are rows made by RecordKeys. Family-neutral:
//
//   static const TParameterKeys<W> keys = JoinKeys<W>({
//       {{"Password", &W::Password}, {"RatioA", &W::RatioA, 1.0}},
//       RecordKeys<W>("AlarmRule%1", &W::AlarmRules, {{"Enabled", &TAlarmRule::Enabled}, ...})});
//   const bool found = LoadParameterSection(fileName, "KelVro", keys, window);
#include "platform/TMemIniFile.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <functional>
#include <initializer_list>
#include <variant>
#include <vector>

// Where a key's value lives: a field of one of the six types.
using TParameterRef = std::variant<QString *, int *, bool *, double *, QDate *, QTime *>;
// A key's value when it is missing or unreadable.
using TParameterValue = std::variant<QString, int, bool, double, QDate, QTime>;

// The default of Ref's type: "", 0, false, 0.0, 2000-01-01, 00:00:00.
TParameterValue DefaultParameterValue(const TParameterRef &Ref);
// Reads Key of Section into Ref; Default when missing or unreadable.
void ReadParameterValue(const TMemIniFile &Ini, const QString &Section, const QString &Key,
                        const TParameterRef &Ref, const TParameterValue &Default);
void WriteParameterValue(TMemIniFile &Ini, const QString &Section, const QString &Key, const TParameterRef &Ref);

template <class W> struct TParameterKey {
  QString Key;
  std::function<TParameterRef(W &)> Field;
  TParameterValue Default;

  // A field of the window: {"PT1", &W::PT1} or, with its own default, {"Ratio", &W::Ratio, 1.0}.
  template <class T>
  TParameterKey(const char *AKey, T W::*Member)
      : Key(QString::fromLatin1(AKey)), Field([Member](W &Window) { return TParameterRef(&(Window.*Member)); }),
        Default(DefaultParameterValue(TParameterRef(static_cast<T *>(nullptr)))) {}
  template <class T, class D>
  TParameterKey(const char *AKey, T W::*Member, D ADefault) : TParameterKey(AKey, Member) {
    Default = T(ADefault);
  }
  TParameterKey(QString AKey, std::function<TParameterRef(W &)> AField, TParameterValue ADefault)
      : Key(std::move(AKey)), Field(std::move(AField)), Default(std::move(ADefault)) {}
};

template <class W> using TParameterKeys = std::vector<TParameterKey<W>>;

// A field of a record R, as a row of RecordKeys: {"Enabled", &TAlarmRule::Enabled}.
template <class R> struct TRecordKey {
  const char *Suffix;
  std::function<TParameterRef(R &)> Field;
  TParameterValue Default;

  template <class T>
  TRecordKey(const char *ASuffix, T R::*Member)
      : Suffix(ASuffix), Field([Member](R &Record) { return TParameterRef(&(Record.*Member)); }),
        Default(DefaultParameterValue(TParameterRef(static_cast<T *>(nullptr)))) {}
  template <class T, class D>
  TRecordKey(const char *ASuffix, T R::*Member, D ADefault) : TRecordKey(ASuffix, Member) {
    Default = T(ADefault);
  }
};

// The keys of every record of the array Records, record by record, each
// record's keys in the order of Fields. A key is Pattern with %1 replaced by
// the record's number (First for the first record), followed by the field's
// suffix: "AlarmRule%1" gives "AlarmRule1Enabled".
template <class W, class R, size_t N>
TParameterKeys<W> RecordKeys(const char *Pattern, std::array<R, N> W::*Records,
                             std::initializer_list<TRecordKey<R>> Fields, int First = 1) {
  TParameterKeys<W> keys;
  keys.reserve(N * Fields.size());
  for (size_t i = 0; i < N; ++i) {
    const QString prefix = QString::fromLatin1(Pattern).arg(First + int(i));
    for (const TRecordKey<R> &field : Fields)
      keys.emplace_back(prefix + QString::fromLatin1(field.Suffix),
                        [Records, i, Field = field.Field](W &Window) { return Field((Window.*Records)[i]); },
                        field.Default);
  }
  return keys;
}

// Pieces of a section in file order, as one table.
template <class W> TParameterKeys<W> JoinKeys(std::initializer_list<TParameterKeys<W>> Pieces) {
  TParameterKeys<W> keys;
  for (const TParameterKeys<W> &piece : Pieces) keys.insert(keys.end(), piece.begin(), piece.end());
  return keys;
}

// Reads every key of Keys from Section into Window; true when the file has
// the section (without it every field now holds its default, which a caller
// must not send to a meter).
template <class W>
bool ReadParameterKeys(const TMemIniFile &Ini, const QString &Section, const TParameterKeys<W> &Keys, W &Window) {
  for (const TParameterKey<W> &key : Keys) ReadParameterValue(Ini, Section, key.Key, key.Field(Window), key.Default);
  return Ini.SectionExists(Section);
}

template <class W>
void WriteParameterKeys(TMemIniFile &Ini, const QString &Section, const TParameterKeys<W> &Keys, const W &Window) {
  // The accessors hand out references for reading and writing alike; the
  // values are only read here.
  W &fields = const_cast<W &>(Window);
  for (const TParameterKey<W> &key : Keys) WriteParameterValue(Ini, Section, key.Key, key.Field(fields));
}

// Opens FileName, reads Section into Window and answers whether the file had the section.
template <class W>
bool LoadParameterSection(const QString &FileName, const QString &Section, const TParameterKeys<W> &Keys, W &Window) {
  const TMemIniFile ini(FileName);
  return ReadParameterKeys(ini, Section, Keys, Window);
}

// Writes Section of Window into FileName, keeping what else the file holds.
// The file is readable and writable by its owner only: parameter files hold
// meter, module and mail passwords.
template <class W>
void SaveParameterSection(const QString &FileName, const QString &Section, const TParameterKeys<W> &Keys,
                          const W &Window) {
  TMemIniFile ini(FileName);
  ini.SetOwnerOnly(true);
  WriteParameterKeys(ini, Section, Keys, Window);
  ini.UpdateFile();
}
