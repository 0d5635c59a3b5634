// The set-up writers of the three on-board data logs (VQD, VQT, VQF). Each
// log's block lies 0xC0 registers after the one before: header (registers
// and sectors, interval), 117 registers of logged addresses, the width table
// at +0x77 (a byte per parameter, two per register), the timer block at
// +0xB2. The header and timer come from the mirror through their tables;
// the list is built here from the log's DataLogSet text. Everything is
// converted and checked before the first request is queued.
#include "families/common/TouTexts.h"
#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"

#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

namespace {

constexpr uint16_t kDataLogFirstBase = 0x1100;
constexpr uint16_t kDataLogBaseStep = 0xC0;
constexpr uint16_t kDataLogListOffset = 0x02, kDataLogWidthOffset = 0x77, kDataLogTimerOffset = 0xB2;
constexpr int kDataLogListRegisters = 0x75;                    // 117
constexpr int kDataLogListBytes = kDataLogListRegisters * 2;   // 234
constexpr int kDataLogTimerWrittenWords = 7;                   // the timer, start and end; the eighth is not used
constexpr int kDataLogFirstYear = 2000, kDataLogLastYear = 2099;

uint16_t DataLogBase(int Log) { return uint16_t(kDataLogFirstBase + kDataLogBaseStep * Log); }

TKelvroVQBlock DataLogBlock(TKelvroVQBlock First, int Log) {
  constexpr int blocksPerLog = int(TKelvroVQBlock::DataLog2Header) - int(TKelvroVQBlock::DataLog1Header);
  return TKelvroVQBlock(int(First) + blocksPerLog * Log);
}

} // namespace

namespace KelvroVQ {

void AppendDataLogRegister(const QString &Entry, QString &AddressText, QString &WidthText, int &RegisterCount) {
  const QString hex = Entry.section(QLatin1Char(':'), 0, 0).trimmed();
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

QString DateToHexBytes(const QDate &Date) {
  if (!Date.isValid() || Date == kKelvroVQNoDate) return QStringLiteral(",00,01,01");
  // The year byte holds the year of the century.
  CheckSettingRange(Date.toString(Qt::ISODate), Date.year(), kDataLogFirstYear, kDataLogLastYear);
  return ByteToHexText(Date.year() - kDataLogFirstYear) + ByteToHexText(Date.month()) + ByteToHexText(Date.day());
}

QString TimeToHexBytes(const QTime &Time) {
  if (!Time.isValid()) return QStringLiteral(",00,00,00");
  return ByteToHexText(Time.hour()) + ByteToHexText(Time.minute()) + ByteToHexText(Time.second());
}

} // namespace KelvroVQ

std::optional<QStringList> TFormKelvroVQForm::DataLogSectionRequests(int Log) const {
  using B = TKelvroVQBlock;
  const TKelvroVQDataLog &log = DataLogs.at(size_t(Log));
  const QStringList entries = KelvroVQ::SemicolonTextToStrings(log.DataLogSet);
  QString addresses, widths;
  int registers = 0;
  for (const QString &entry : entries) KelvroVQ::AppendDataLogRegister(entry, addresses, widths, registers);

  const QString caption = SKelvroVQCaptionLogRegisters.arg(Log + 1);
  if (registers != NamedConversion(caption, [&] { return TextToInt(log.Registers); })) return std::nullopt;
  // The record keeps 228 bytes: a longer list would be cut by the meter.
  CheckSettingRange(caption, registers, 0, KelvroVQ::kDataLogMaxRegisters);
  const QVector<uint16_t> header = SettingsToWords(KelvroVQDataLogHeaderSettings(Log), DataLogs);
  const QVector<uint16_t> timer =
      SettingsToWords(KelvroVQDataLogTimerSettings(Log), DataLogs).mid(0, kDataLogTimerWrittenWords);

  const uint16_t base = DataLogBase(Log);
  while (addresses.size() / 3 < kDataLogListBytes) addresses += QStringLiteral(",00");
  QStringList requests;
  requests << WriteRegistersText(base, header);
  requests << WriteRegistersHead(uint16_t(base + kDataLogListOffset), kDataLogListRegisters) + addresses;
  if (!entries.isEmpty()) {
    const auto widthRegisters = uint16_t((entries.size() + 1) / 2);
    if (entries.size() % 2 != 0) widths += QStringLiteral(",00");
    requests << WriteRegistersHead(uint16_t(base + kDataLogWidthOffset), widthRegisters) + widths;
  }
  requests << WriteRegistersText(uint16_t(base + kDataLogTimerOffset), timer);
  requests << ReadText(DataLogBlock(B::DataLog1Header, Log)) << ReadText(DataLogBlock(B::DataLog1Registers, Log))
           << ReadText(DataLogBlock(B::DataLog1Timer, Log));
  return requests;
}

bool TFormKelvroVQForm::WriteDataLogSection(int Log) {
  const std::optional<QStringList> requests = DataLogSectionRequests(Log);
  if (!requests) {
    Dialogs().MessageBox(SKelvroVQDataLogRegistersWrong, SCaptionPrompt, TMsgButtons::OK, TMsgIcon::Information);
    return false;
  }
  RequestQueue << *requests;
  return true;
}
