#pragma once
// A family's parameter file as a table: one row per key of its section, in
// file order, naming the settings-mirror field of the device window that
// holds the value. Text fields are written as strings and integer fields
// (combo-box and radio-group indexes) as integers; a missing key reads as ""
// or 0. Loading and saving walk the same table, so the two never disagree
// on a key. Family-neutral:
//
//   static const TParameterKeys<TFormKelvroLForm> keys{{"Password", &W::Password}, ...};
//   ReadParameterKeys(ini, "KelVro-L", keys, window);
#include "platform/TMemIniFile.h"

#include <QString>

#include <variant>
#include <vector>

template <class W> struct TParameterKey {
  const char *Key;
  std::variant<QString W::*, int W::*> Field;
};

template <class W> using TParameterKeys = std::vector<TParameterKey<W>>;

template <class W>
void ReadParameterKeys(const TMemIniFile &Ini, const QString &Section, const TParameterKeys<W> &Keys, W &Window) {
  for (const TParameterKey<W> &key : Keys) {
    const QString ident = QString::fromLatin1(key.Key);
    if (const auto *text = std::get_if<QString W::*>(&key.Field))
      Window.*(*text) = Ini.ReadString(Section, ident, QString());
    else
      Window.*(std::get<int W::*>(key.Field)) = Ini.ReadInteger(Section, ident, 0);
  }
}

template <class W>
void WriteParameterKeys(TMemIniFile &Ini, const QString &Section, const TParameterKeys<W> &Keys, const W &Window) {
  for (const TParameterKey<W> &key : Keys) {
    const QString ident = QString::fromLatin1(key.Key);
    if (const auto *text = std::get_if<QString W::*>(&key.Field))
      Ini.WriteString(Section, ident, Window.*(*text));
    else
      Ini.WriteInteger(Section, ident, Window.*(std::get<int W::*>(key.Field)));
  }
}
