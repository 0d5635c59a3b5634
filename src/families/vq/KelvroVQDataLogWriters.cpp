// The set-up writers of the three on-board data logs (VQD, VQT, VQF). Each
// log's block lies 0xC0 registers after the one before: header (registers
// and sectors, interval), 117 registers of logged addresses, the width table
// at +0x77 (a byte per parameter, two per register), the timer block at
// +0xB2. Each log's writer is a section row: the header and timer come
// from the mirror through their tables, the list (and the width table
// after it) is built here from the log's DataLogSet text, checked against
// the log's Registers first. The driver converts and checks everything
// before the first request is queued.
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

constexpr int kDataLogListRegisters = 0x75;                    // 117
constexpr int kDataLogListBytes = kDataLogListRegisters * 2;   // 234
constexpr int kDataLogTimerWrittenWords = 7;                   // the timer, start and end; the eighth is not used
constexpr int kDataLogFirstYear = 2000, kDataLogLastYear = 2099;

constexpr int kDataLogNoticeGroup = 1;

// A log's list as written: the words of its registers (a two-word register
// and the one after it), padded to the list's registers, then the width
// table (a byte per parameter, two per word); the registers listed.
struct TDataLogList {
  QVector<uint16_t> Words;
  int Registers = 0;
};
// The words of a text of hex bytes (",11,77,...", an even count).
QVector<uint16_t> HexBytesWords(const QString &Bytes) {
  const QStringList bytes = Bytes.split(QLatin1Char(','), Qt::SkipEmptyParts);
  QVector<uint16_t> words;
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    words << uint16_t(bytes[i].toUInt(nullptr, 16) << 8 | bytes[i + 1].toUInt(nullptr, 16));
  return words;
}
TDataLogList DataLogListOf(const TKelvroVQDataLog &Log) {
  const QStringList entries = KelvroVQ::SemicolonTextToStrings(Log.DataLogSet);
  QString addresses, widths;
  TDataLogList list;
  for (const QString &entry : entries) KelvroVQ::AppendDataLogRegister(entry, addresses, widths, list.Registers);
  while (addresses.size() / 3 < kDataLogListBytes) addresses += QStringLiteral(",00");
  if (entries.size() % 2 != 0) widths += QStringLiteral(",00");
  list.Words = HexBytesWords(addresses) + HexBytesWords(widths);
  return list;
}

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

TSectionWrite<TFormKelvroVQForm, TKelvroVQBlock> TFormKelvroVQForm::DataLogSection(int Log) {
  using B = TKelvroVQBlock;
  using W = TFormKelvroVQForm;
  // The list's registers must be those its Registers field counts, and no
  // more than the record keeps (228 bytes: a longer list would be cut by
  // the meter); an entry that is no hex register raises.
  const auto listFits = [Log](const W &Window) {
    const TKelvroVQDataLog &log = Window.DataLogs.at(size_t(Log));
    const int registers = DataLogListOf(log).Registers;
    const QString caption = SKelvroVQCaptionLogRegisters.arg(Log + 1);
    if (registers != NamedConversion(caption, [&] { return TextToInt(log.Registers); })) return false;
    CheckSettingRange(caption, registers, 0, KelvroVQ::kDataLogMaxRegisters);
    return true;
  };
  // The 117 words of the address list, then the width table (none for an empty list).
  const TTableWords<W> list{
      [Log](const W &Window, const QString *) { return DataLogListOf(Window.DataLogs.at(size_t(Log))).Words; },
      [](const W &) { return TSettingTexts{}; }};
  const auto table = [Log](const TSettingsTable<TKelvroVQDataLogs> &(*Table)(int)) {
    return SectionTableWords(&W::DataLogs,
                             [Log, Table]() -> const TSettingsTable<TKelvroVQDataLogs> & { return Table(Log); });
  };
  // The first data log's section asks the notice: a new set-up erases all three logs.
  std::function<bool()> notice;
  if (Log == 0)
    notice = [] {
      return Dialogs().MessageBox(SKelvroVQDataLogsErased, SCaptionConfirm, TMsgButtons::YesNo, TMsgIcon::Warning,
                                  TMsgResult::No) == TMsgResult::Yes;
    };
  return {
      .Section = int(TKelvroVQSection::DataLog1) + Log,
      .Caption = SKelvroVQNodePowerMeter + QStringLiteral(" > ") + SKelvroVQSectionDataLog.arg(Log + 1),
      .Models = OnlyModel(vqVQD) | OnlyModel(vqVQT) | OnlyModel(vqVQF),
      .Writes = {{.Block = DataLogBlock(B::DataLog1Header, Log), .Words = table(KelvroVQDataLogHeaderSettings)},
                 {.Block = DataLogBlock(B::DataLog1Registers, Log), .Words = list, .Splits = {kDataLogListRegisters}},
                 {.Block = DataLogBlock(B::DataLog1Timer, Log),
                  .Words = table(KelvroVQDataLogTimerSettings),
                  .Runs = {{0, kDataLogTimerWrittenWords}}}},
      .ReadBacks = {DataLogBlock(B::DataLog1Header, Log), DataLogBlock(B::DataLog1Registers, Log),
                    DataLogBlock(B::DataLog1Timer, Log)},
      .Checks = {MessageCheck<W>(listFits, SKelvroVQDataLogRegistersWrong)},
      .Notice = TSectionNotice{kDataLogNoticeGroup, notice},
      .HeldBy = [Log](const W &Window) { return SettingTexts(KelvroVQDataLogHeaderSettings(Log), Window.DataLogs); }};
}

bool TFormKelvroVQForm::WriteDataLogSection(int Log) {
  return SendSection(TKelvroVQSection(int(TKelvroVQSection::DataLog1) + Log));
}
