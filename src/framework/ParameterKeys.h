#pragma once
// A family's parameter file as a table: one row per key of a section, in
// file order, naming the settings-mirror field of the device window that
// holds the value. Loading and saving walk the same table, so the two never
// disagree on a key. The field's type fixes how the key is written and read:
//
//   QString  text, as it stands (the file reader trims it)       default ""
//   int      decimal; read also as hexadecimal after "0x" or "$" default 0
//   bool     "1" or "0"; any integer other than 0 reads true    default false
//   double   up to 15 significant digits with "." whatever the
//            locale; read with "." or ","                        default 0.0
//   QDate    "yyyy-MM-dd"; read also in the user's short date
//            format                                              default 2000-01-01
//   QTime    "HH:mm:ss"; read also in the user's long time format default 00:00:00
//
// Reals, dates and times take one form in every family's files, so a file
// saved under one locale reads the same under another; files written in
// the user's forms before still read. A settings row's time or date is a
// text of its three words ("24:00:00" where they are no time), read also
// from the forms above (TParameterKey::FileText).
//
// A window's own file loaded at start: a key that is missing gives its
// row's default (the type's, unless the row names one); one that does not
// read as its type gives it too, and is reported to the load the caller
// hands over (TParameterLoad in ParameterImport.h), never replaced without a word. A file the user imports (ParameterImport.h) is checked first:
// each key's Check says whether its text is a value of the key (by default
// whether it reads as its type; keys made from a settings table check what
// the row's writer would take: an integer or number in its range, an item
// of its list, a text that fits its registers), and a key the file does not
// hold keeps the window's value; once every key is in, a window's driver
// refuses the file when its write-all would refuse a value the file gave
// (TFamilyDriver::CheckWriteAll). Records of an array ("AlarmRule1Enabled",
// "AlarmRule1Items", ..., "AlarmRule2Enabled", ...) are rows made by
// RecordKeys. Family-neutral:
//
//   static const TParameterKeys<W> keys = JoinKeys<W>({
//       {{"Password", &W::Password}, {"RatioA", &W::RatioA, 1.0}},
//       RecordKeys<W>("AlarmRule%1", &W::AlarmRules, {{"Enabled", &TAlarmRule::Enabled}, ...})});
//   const bool found = LoadParameterSection(fileName, "KelVro", keys, window);
#include "framework/MeterRatios.h"
#include "framework/ParameterImport.h"
#include "framework/cstFramework.h"
#include "platform/TMemIniFile.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// Where a key's value lives: a field of one of the six types.
using TParameterRef = std::variant<QString *, int *, bool *, double *, QDate *, QTime *>;
// A key's value when it is missing or unreadable.
using TParameterValue = std::variant<QString, int, bool, double, QDate, QTime>;

// The default of Ref's type: "", 0, false, 0.0, 2000-01-01, 00:00:00.
TParameterValue DefaultParameterValue(const TParameterRef &Ref);
// Reads Key of Section into Ref; Default when missing or unreadable. False
// when the file holds a text that does not read as Ref's type.
bool ReadParameterValue(const TMemIniFile &Ini, const QString &Section, const QString &Key,
                        const TParameterRef &Ref, const TParameterValue &Default);
// Ref's value as a file holds it (WriteParameterValue writes it so).
QString ParameterValueText(const TParameterRef &Ref);
void WriteParameterValue(TMemIniFile &Ini, const QString &Section, const QString &Key, const TParameterRef &Ref);
// The check of a key of Kind's type: its text reads as that type.
TParameterCheck ParameterTypeCheck(const TParameterValue &Kind);
// A date (time) key's text as a date (time): in the file's form or the user's; none for another text.
std::optional<QDate> ParameterDate(const QString &Text);
std::optional<QTime> ParameterTime(const QString &Text);
// Puts back the value Ref holds now.
std::function<void()> ParameterRestorer(const TParameterRef &Ref);

// Why the writer refuses a key's value as the mirror W holds it, its
// setpoints converted at Ratios (TParameterKey::Converted); empty when it
// takes it.
template <class W> using TConvertedCheck = std::function<QString(W &, const TMeterRatios &Ratios)>;

template <class W> struct TParameterKey {
  QString Key;
  std::function<TParameterRef(W &)> Field;
  TParameterValue Default;
  // Whether an imported file's text is a value of the key.
  TParameterCheck Check;
  // Why the key's row refuses the key's value as the mirror holds it once
  // every key of the file is loaded (a setpoint converts by its item and
  // the ratios, those the write-all gives: Ratios), or empty; unset where
  // Check alone says it (CheckConvertedKeys): a key no section of the
  // model's write-all sends is still a value its row could send.
  TConvertedCheck<W> Converted;
  // The text field holds a number as pages show it: the file holds it with
  // "." (FileNumberText), so a file reads the same under every locale.
  bool NumberText = false;
  // A text field that a file may hold in other forms (a time in the user's
  // long time form): the field's text of the file's text, none for a text
  // that is no value of the key (which takes the key's default).
  std::function<std::optional<QString>(const QString &)> FileText;

  // A field of the window: {"PT1", &W::PT1} or, with its own default, {"Ratio", &W::Ratio, 1.0}.
  template <class T>
  TParameterKey(const char *AKey, T W::*Member)
      : Key(QString::fromLatin1(AKey)), Field([Member](W &Window) { return TParameterRef(&(Window.*Member)); }),
        Default(DefaultParameterValue(TParameterRef(static_cast<T *>(nullptr)))), Check(ParameterTypeCheck(Default)) {}
  template <class T, class D>
  TParameterKey(const char *AKey, T W::*Member, D ADefault) : TParameterKey(AKey, Member) {
    Default = T(ADefault);
  }
  TParameterKey(QString AKey, std::function<TParameterRef(W &)> AField, TParameterValue ADefault,
                TParameterCheck ACheck = {}, bool ANumberText = false)
      : Key(std::move(AKey)), Field(std::move(AField)), Default(std::move(ADefault)),
        Check(ACheck ? std::move(ACheck) : ParameterTypeCheck(Default)), NumberText(ANumberText) {}
};

template <class W> using TParameterKeys = std::vector<TParameterKey<W>>;

// A number as pages show it (the user's decimal separator) as a file holds
// it, with "." whatever the locale; and a file's number, with "." or ",",
// as pages show it. Any other text (empty, a packed time, an address)
// stays as it is; digits are never touched, so "0400.50" stays padded.
QString FileNumberText(const QString &Shown);
QString ShownNumberText(const QString &File);

// A field of a record R, as a row of RecordKeys: {"Enabled", &TAlarmRule::Enabled}.
template <class R> struct TRecordKey {
  const char *Suffix;
  std::function<TParameterRef(R &)> Field;
  TParameterValue Default;
  // Whether an imported text is a value of the key; empty: it reads as the field's type.
  TParameterCheck Check;
  // A text field that holds a number as pages show it (TParameterKey::NumberText).
  bool NumberText = false;

  template <class T>
  TRecordKey(const char *ASuffix, T R::*Member)
      : Suffix(ASuffix), Field([Member](R &Record) { return TParameterRef(&(Record.*Member)); }),
        Default(DefaultParameterValue(TParameterRef(static_cast<T *>(nullptr)))) {}
  template <class T, class D>
  TRecordKey(const char *ASuffix, T R::*Member, D ADefault) : TRecordKey(ASuffix, Member) {
    Default = T(ADefault);
  }
  // With its own check: {"TargetValue", &TRule::TargetValue, QString(), NumberParameterCheck()}.
  template <class T, class D>
  TRecordKey(const char *ASuffix, T R::*Member, D ADefault, TParameterCheck ACheck)
      : TRecordKey(ASuffix, Member, std::move(ADefault)) {
    Check = std::move(ACheck);
  }
  // A number text: {"TargetValue", &TRule::TargetValue, QString(), NumberParameterCheck(), true}.
  template <class T, class D>
  TRecordKey(const char *ASuffix, T R::*Member, D ADefault, TParameterCheck ACheck, bool ANumberText)
      : TRecordKey(ASuffix, Member, std::move(ADefault), std::move(ACheck)) {
    NumberText = ANumberText;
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
                        field.Default, field.Check, field.NumberText);
  }
  return keys;
}

// As RecordKeys, where the mirror is the array of records itself (the data
// logs of a meter).
template <class R, size_t N>
TParameterKeys<std::array<R, N>> RecordKeys(const char *Pattern, std::initializer_list<TRecordKey<R>> Fields,
                                            int First = 1) {
  TParameterKeys<std::array<R, N>> keys;
  keys.reserve(N * Fields.size());
  for (size_t i = 0; i < N; ++i) {
    const QString prefix = QString::fromLatin1(Pattern).arg(First + int(i));
    for (const TRecordKey<R> &field : Fields)
      keys.emplace_back(prefix + QString::fromLatin1(field.Suffix),
                        [i, Field = field.Field](std::array<R, N> &Records) { return Field(Records[i]); },
                        field.Default, field.Check, field.NumberText);
  }
  return keys;
}

// The keys of every record of the array Records field by field: the keys of
// the first of Fields for every record in turn, then of the next field. A
// key is the record's name (Names, in record order: "DI111") followed by
// the field's suffix ("_Name").
template <class W, class R, size_t N>
TParameterKeys<W> FieldKeys(const QStringList &Names, std::array<R, N> W::*Records,
                            std::initializer_list<TRecordKey<R>> Fields) {
  Q_ASSERT(Names.size() == qsizetype(N));
  TParameterKeys<W> keys;
  keys.reserve(N * Fields.size());
  for (const TRecordKey<R> &field : Fields)
    for (size_t i = 0; i < N; ++i)
      keys.emplace_back(Names[qsizetype(i)] + QString::fromLatin1(field.Suffix),
                        [Records, i, Field = field.Field](W &Window) { return Field((Window.*Records)[i]); },
                        field.Default, field.Check, field.NumberText);
  return keys;
}

// Keys in the order of the fields they hold in S, a section struct whose
// fields follow its file's keys (records of an array record by record):
// the keys of a settings table with those no row says (a setpoint the
// writer converts by its item, a byte count the decoder derives) each put
// in at its field's place.
template <class S> TParameterKeys<S> KeysInFieldOrder(TParameterKeys<S> Keys) {
  S fields{};
  const auto place = [&fields](const TParameterKey<S> &Key) {
    return std::visit([](const auto *Field) { return reinterpret_cast<std::uintptr_t>(Field); }, Key.Field(fields));
  };
  std::stable_sort(Keys.begin(), Keys.end(),
                   [&place](const TParameterKey<S> &A, const TParameterKey<S> &B) { return place(A) < place(B); });
  return Keys;
}

// The keys of the elements of the array Elements, a key each: Pattern with
// %1 replaced by the element's number (First for the first element),
// "TimeZone%1" gives "TimeZone1" ... "TimeZone12".
template <class W, class T, size_t N>
TParameterKeys<W> ElementKeys(const char *Pattern, std::array<T, N> W::*Elements, int First = 1) {
  TParameterKeys<W> keys;
  keys.reserve(N);
  for (size_t i = 0; i < N; ++i)
    keys.emplace_back(
        QString::fromLatin1(Pattern).arg(First + int(i)),
        [Elements, i](W &Window) { return TParameterRef(&(Window.*Elements)[i]); },
        DefaultParameterValue(TParameterRef(static_cast<T *>(nullptr))));
  return keys;
}

// The keys of Keys from the key First to the key Last: a part of a table
// whose file lists other keys between its parts (JoinKeys puts them together).
template <class W>
TParameterKeys<W> KeyRun(const TParameterKeys<W> &Keys, const QString &First, const QString &Last) {
  const auto named = [&](const QString &Key) {
    return std::find_if(Keys.begin(), Keys.end(), [&](const TParameterKey<W> &k) { return k.Key == Key; });
  };
  const auto first = named(First);
  const auto last = named(Last);
  Q_ASSERT(first != Keys.end() && last != Keys.end() && first <= last);
  return TParameterKeys<W>(first, last + 1);
}

// Pieces of a section in file order, as one table.
template <class W> TParameterKeys<W> JoinKeys(std::initializer_list<TParameterKeys<W>> Pieces) {
  TParameterKeys<W> keys;
  for (const TParameterKeys<W> &piece : Pieces) keys.insert(keys.end(), piece.begin(), piece.end());
  return keys;
}

// The keys of a settings section the window holds as the struct Section
// (W::General of TGeneral), as keys of the window: Keys name the struct's
// fields ({"PT1", &TGeneral::PT1}).
template <class W, class S> TParameterKeys<W> SectionKeys(S W::*Section, const TParameterKeys<S> &Keys) {
  TParameterKeys<W> keys;
  keys.reserve(Keys.size());
  for (const TParameterKey<S> &key : Keys) {
    keys.emplace_back(
        key.Key, [Section, Field = key.Field](W &Window) { return Field(Window.*Section); }, key.Default, key.Check,
        key.NumberText);
    keys.back().FileText = key.FileText;
    if (key.Converted)
      keys.back().Converted = [Section, Converted = key.Converted](W &Window, const TMeterRatios &Ratios) {
        return Converted(Window.*Section, Ratios);
      };
  }
  return keys;
}

// The names of the records of Records, each Prefix followed by the
// record's field Name: "DI" and the channel's code "111" give "DI111"
// (FieldKeys' names).
template <class R, size_t N>
QStringList RecordNames(const QString &Prefix, const std::array<R, N> &Records, QString R::*Name) {
  QStringList names;
  for (const R &record : Records) names << Prefix + record.*Name;
  return names;
}

// Keys whose texts a window keeps at a fixed width, right-justified
// ("192.168.  0.  1"), which the file reader trims of their leading spaces.
struct TFixedWidthKeys {
  QStringList Keys;
  int Width = 0;
};

// Puts the texts of Keys that Fixed names back to their width; an empty
// text stays empty. While a file is imported (Import), each text changed is
// put back on undo.
template <class W>
void RestoreFixedWidth(const TFixedWidthKeys &Fixed, const TParameterKeys<W> &Keys, W &Window,
                       TParameterImport *Import) {
  if (Fixed.Keys.isEmpty()) return;
  for (const TParameterKey<W> &key : Keys) {
    if (!Fixed.Keys.contains(key.Key)) continue;
    const TParameterRef field = key.Field(Window);
    QString *const *text = std::get_if<QString *>(&field);
    Q_ASSERT(text);
    if (!text || (*text)->isEmpty()) continue;
    if (Import) Import->OnUndo(ParameterRestorer(*text));
    **text = (*text)->rightJustified(Fixed.Width, QLatin1Char(' '));
  }
}

// A number text read from a file as pages show it (TParameterKey::NumberText).
inline void ShowNumberAsPages(const TParameterRef &Field) {
  if (QString *const *text = std::get_if<QString *>(&Field)) **text = ShownNumberText(**text);
}

// A text read from a file in the form its field holds (TParameterKey::FileText):
// false, and the key's default, for a text in no form the key reads.
template <class W> bool TakeFileText(const TParameterKey<W> &Key, const TParameterRef &Field) {
  QString *const *text = std::get_if<QString *>(&Field);
  if (!Key.FileText || !text) return true;
  const std::optional<QString> taken = Key.FileText(**text);
  **text = taken.value_or(std::get<QString>(Key.Default));
  return taken.has_value();
}

// Reads every key of Keys from Section into Window; true when the file has
// the section (without it every field now holds its default, which a caller
// must not send to a meter). When Reading is an import (whose file Ini
// is), the section and every value are checked before a field changes (a
// refusal raises EParameterFileError), and only the keys the file holds
// are read; when it is a load at start, a value that does not read is
// reported to it.
template <class W>
bool ReadParameterKeys(const TMemIniFile &Ini, const QString &Section, const TParameterKeys<W> &Keys, W &Window,
                       const TParameterReading &Reading = {}) {
  TParameterImport *import = Reading.Import();
  if (!import) {
    TParameterLoad *load = Reading.Load();
    for (const TParameterKey<W> &key : Keys) {
      const TParameterRef field = key.Field(Window);
      const bool read = ReadParameterValue(Ini, Section, key.Key, field, key.Default);
      if (!TakeFileText(key, field) || !read) {
        const QString text = Ini.ReadString(Section, key.Key, QString());
        const QString reason = key.FileText ? key.Check(text) : ParameterTypeCheck(key.Default)(text);
        if (load) load->Unreadable(Section, key.Key, text, reason);
      }
      if (key.NumberText) ShowNumberAsPages(field);
    }
    return Ini.SectionExists(Section);
  }
  import->CheckSection(Section);
  std::vector<const TParameterKey<W> *> held;
  for (const TParameterKey<W> &key : Keys) {
    // A number is judged as pages show it, whichever separator the file has.
    const TParameterCheck check =
        key.NumberText && key.Check ? TParameterCheck([Check = key.Check](const QString &Text) {
          return Check(ShownNumberText(Text));
        })
                                    : key.Check;
    if (import->CheckValue(Section, key.Key, check)) held.push_back(&key);
  }
  for (const TParameterKey<W> *key : held) {
    const TParameterRef field = key->Field(Window);
    import->OnUndo(ParameterRestorer(field));
    ReadParameterValue(import->Ini(), Section, key->Key, field, key->Default);
    TakeFileText(*key, field);
    if (key->NumberText) ShowNumberAsPages(field);
  }
  if (!held.empty()) import->TookFrom(Section);
  return true;
}

// Once an import has loaded every key: the file is refused (and undone by
// its import) when the row of a key of Section that the file holds would
// refuse its value as Window now holds it with the other keys
// (TParameterKey::Converted, its setpoints at the write-all's Ratios).
template <class W>
void CheckConvertedKeys(TParameterImport &Import, const QString &Section, const TParameterKeys<W> &Keys, W &Window,
                        const TMeterRatios &Ratios) {
  for (const TParameterKey<W> &key : Keys) {
    if (!key.Converted || !Import.Ini().ValueExists(Section, key.Key)) continue;
    const QString reason = key.Converted(Window, Ratios);
    if (!reason.isEmpty())
      Import.RefuseValues(SParameterValueRefused.arg(
          Section, key.Key, EscapedValueText(Import.Ini().ReadString(Section, key.Key, QString())), reason));
  }
}

// As ReadParameterKeys, for a section that a file of the family may lack
// (a file that holds only some of the family's sections): when Reading is
// an import, a missing section refuses nothing and its keys keep the
// window's values (counted as missing); any other reading gives them their
// defaults. Answers whether the file has the section.
template <class W>
bool ReadOptionalParameterKeys(const TMemIniFile &Ini, const QString &Section, const TParameterKeys<W> &Keys,
                               W &Window, const TParameterReading &Reading = {}) {
  TParameterImport *import = Reading.Import();
  if (!import || Ini.SectionExists(Section)) return ReadParameterKeys(Ini, Section, Keys, Window, Reading);
  for (const TParameterKey<W> &key : Keys) import->CheckValue(Section, key.Key, key.Check);
  return false;
}

// Key's text as a file of Window holds it.
template <class W> QString ParameterKeyText(const TParameterKey<W> &Key, W &Window) {
  const TParameterRef field = Key.Field(Window);
  QString *const *text = std::get_if<QString *>(&field);
  return Key.NumberText && text ? FileNumberText(**text) : ParameterValueText(field);
}

template <class W>
void WriteParameterKeys(TMemIniFile &Ini, const QString &Section, const TParameterKeys<W> &Keys, const W &Window) {
  // The accessors hand out references for reading and writing alike; the
  // values are only read here.
  W &fields = const_cast<W &>(Window);
  for (const TParameterKey<W> &key : Keys) Ini.WriteString(Section, key.Key, ParameterKeyText(key, fields));
}

// Opens FileName (an import has read it already), reads Section into
// Window as Reading says and answers whether the file had the section.
template <class W>
bool LoadParameterSection(const QString &FileName, const QString &Section, const TParameterKeys<W> &Keys, W &Window,
                          const TParameterReading &Reading = {}) {
  if (const TParameterImport *import = Reading.Import())
    return ReadParameterKeys(import->Ini(), Section, Keys, Window, Reading);
  const TMemIniFile ini(FileName);
  return ReadParameterKeys(ini, Section, Keys, Window, Reading);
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
