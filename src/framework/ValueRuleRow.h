#pragma once
// A settings row converted by a value rule of its own value alone: a pair
// of the family's functions, from the value to the row's words and back,
// that read no other setting (an address of four bytes, a text of one byte
// a character, a packed time). The row is a custom row over Words words; an
// imported text is checked by converting it (CheckedAlone), and placed for a
// record (PlacedRows) its encoder names the record's caption. Family-neutral:
//
//   ValueRuleRow<TNet>(1, "MNet_IPAddr", &TNet::MNet_IPAddr, SCaptionIPAddr, 2, AddressWords, AddressText)
//
// where AddressWords(const QString &Text, int Words, const QString &Caption)
// gives the Words words of a value, raising as a writer does and naming
// Caption, and AddressText(const QVector<uint16_t> &Words) the value of the
// row's words.
#include "framework/SettingsTable.h"

#include <type_traits>
#include <utility>

template <class W, class F, class E, class D>
TSettingRow<W> ValueRuleRow(int Word, QString Key, F Field, QString Caption, int Words, E Encode, D Decode) {
  using T = std::remove_cvref_t<std::invoke_result_t<D, const QVector<uint16_t> &>>;
  return TSettingRow<W>::template CustomWordsNamed<T>(
             Word, std::move(Key), TSettingField<W, T>(std::move(Field)), std::move(Caption), Words,
             [Encode, Words](const W &, const T &Value, const QString &Named) { return Encode(Value, Words, Named); },
             [Decode](const W &, const QVector<uint16_t> &Values) { return T(Decode(Values)); })
      .CheckedAlone();
}
