/*
 * Turns a log's parameter text into the words to write. DataLogListOf splits the text, has
 * AppendDataLogRegister collect address and width bytes as hex text, pads both and packs them into
 * words. If the text still equals the list read from the meter, the words as read can take the
 * place of the rebuilt ones.
 */
#include "families/vq/KelvroVQDataLogListFormat.h"

#include "families/common/TouTexts.h"
#include "families/vq/KelvroVQDataLogCatalog.h"

#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "platform/SysUtils.h"

#include <algorithm>

namespace KelvroVQ {

namespace {

constexpr int kDataLogListBytes = kDataLogListRegisters * 2; // 234

// The words of a text of hex bytes (",11,77,...", an even count).
QVector<uint16_t> HexBytesWords(const QString &Bytes) {
  const QStringList bytes = Bytes.split(QLatin1Char(','), Qt::SkipEmptyParts);
  QVector<uint16_t> words;
  // Two bytes make a word, high byte first; an odd last byte would be dropped.
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    words << uint16_t(bytes[i].toUInt(nullptr, 16) << 8 | bytes[i + 1].toUInt(nullptr, 16));
  return words;
}

} // namespace

TDataLogList DataLogListOf(const TKelvroVQDataLog &Log) {
  const QStringList entries = SemicolonTextToStrings(Log.DataLogSet);
  QString addresses, widths;
  TDataLogList list;
  // An entry without a valid address raises here, before any list is returned.
  for (const QString &entry : entries) AppendDataLogRegister(entry, addresses, widths, list.Registers);
  while (addresses.size() / 3 < kDataLogListBytes) addresses += QStringLiteral(",00");
  // Each entry has one width byte, so an odd count needs a filler: ",02,02,01" becomes the words
  // 0x0202 and 0x0100.
  if (entries.size() % 2 != 0) widths += QStringLiteral(",00");
  list.Words = HexBytesWords(addresses) + HexBytesWords(widths);
  if (!DataLogListAsRead(Log)) return list;
  const bool parameters = std::all_of(entries.begin(), entries.end(), [](const QString &Entry) {
    return !DataLogCatalog().NameOf(DataLogCatalog().EntryRegister(Entry).value_or(0)).isEmpty();
  });
  // An untouched list holding a register the catalogue lacks, or whose addresses rebuild
  // differently, goes back exactly as read, without the width words.
  if (!parameters || list.Words.mid(0, kDataLogListRegisters) != *Log.ListRead) list.Words = *Log.ListRead;
  return list;
}

// False when no list was read or the text was edited since.
bool DataLogListAsRead(const TKelvroVQDataLog &Log) {
  return Log.ListRead && StringsToSemicolonText(DataLogListEntries(*Log.ListRead)) == Log.DataLogSet;
}

// "4002: Volts AN" appends ",40,02,40,03" and ",02" and raises the count by 2.
void AppendDataLogRegister(const QString &Entry, QString &AddressText, QString &WidthText, int &RegisterCount) {
  const QString hex = Entry.section(QLatin1Char(':'), 0, 0).trimmed();
  // Converted before anything is appended, so a bad entry leaves all three outputs as they were.
  const QString bytes = HexAddressToRequestBytes(hex); // raises for anything but four hex digits
  const auto reg = uint16_t(hex.toUInt(nullptr, 16));
  AddressText += bytes;
  if (GetDataLogRegisterWidth(reg) == 2) {
    const auto second = uint16_t(reg + 1);
    AddressText += ByteToHexText(second >> 8) + ByteToHexText(second & 0xFF);
    RegisterCount += 2;
    WidthText += QStringLiteral(",02");
  } else {
    RegisterCount += 1;
    WidthText += QStringLiteral(",01");
  }
}

} // namespace KelvroVQ
