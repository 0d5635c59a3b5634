// The set-up writers of the three on-board data logs (VQD, VQT, VQF). Each
// log's block lies 0xC0 registers after the one before: header (registers
// and sectors, interval), 117 registers of logged addresses, the width table
// at +0x77 (a byte per parameter, two per register), the timer block at
// +0xB2. Each log's writer is a section row, the same for the three logs at
// their blocks: the header and timer come from the mirror through their
// tables, the list (and the width table after it) from the log's DataLogSet
// text (KelvroVQDataLogListFormat.h), checked against the log's Registers
// first. The driver converts and checks everything before the first
// request is queued.
#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/KelvroVQDataLogListFormat.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"

#include "framework/SettingValues.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <functional>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;

constexpr int kDataLogTimerWrittenWords = 7; // the timer, start and end; the eighth is not used
constexpr int kDataLogNoticeGroup = 1;

B DataLogBlock(B First, int Log) {
  constexpr int blocksPerLog = int(B::DataLog2Header) - int(B::DataLog1Header);
  return B(int(First) + blocksPerLog * Log);
}

// The list's registers must be those its Registers field counts, and no
// more than the record keeps (228 bytes: a longer list would be cut by the
// meter); an entry that is no hex register raises.
bool DataLogListFits(const W &Window, int Log) {
  const TKelvroVQDataLog &log = Window.DataLogs.at(size_t(Log));
  const int registers = KelvroVQ::DataLogListOf(log).Registers;
  const QString caption = SKelvroVQCaptionLogRegisters.arg(Log + 1);
  if (registers != NamedConversion(caption, [&] { return TextToInt(log.Registers); })) return false;
  CheckSettingRange(caption, registers, 0, KelvroVQ::kDataLogMaxRegisters);
  return true;
}

// The notice the first log's section asks: a new set-up erases all three logs.
bool DataLogsMayBeErased() {
  return Dialogs().MessageBox(SKelvroVQDataLogsErased, SCaptionConfirm, TMsgButtons::YesNo, TMsgIcon::Warning,
                              TMsgResult::No) == TMsgResult::Yes;
}

} // namespace

TSectionWrite<W, B> TFormKelvroVQForm::DataLogSection(int Log) {
  // The 117 words of the address list, then the width table (none for an empty list).
  const TTableWords<W> list{[Log](const W &Window, const QString *) {
                              return KelvroVQ::DataLogListOf(Window.DataLogs.at(size_t(Log))).Words;
                            },
                            [](const W &) { return TSettingTexts{}; }};
  return {
      .Section = int(TKelvroVQSection::DataLog1) + Log,
      .Caption = SKelvroVQNodePowerMeter + QStringLiteral(" > ") + SKelvroVQSectionDataLog.arg(Log + 1),
      .Models = OnlyModel(vqVQD) | OnlyModel(vqVQT) | OnlyModel(vqVQF),
      .Writes = {{.Block = DataLogBlock(B::DataLog1Header, Log),
                  .Words = SectionTableWords(&W::DataLogs, std::bind_front(KelvroVQDataLogHeaderSettings, Log))},
                 {.Block = DataLogBlock(B::DataLog1Registers, Log),
                  .Words = list,
                  .Splits = {KelvroVQ::kDataLogListRegisters}},
                 {.Block = DataLogBlock(B::DataLog1Timer, Log),
                  .Words = SectionTableWords(&W::DataLogs, std::bind_front(KelvroVQDataLogTimerSettings, Log)),
                  .Runs = {{0, kDataLogTimerWrittenWords}}}},
      .ReadBacks = {DataLogBlock(B::DataLog1Header, Log), DataLogBlock(B::DataLog1Registers, Log),
                    DataLogBlock(B::DataLog1Timer, Log)},
      .Checks = {MessageCheck<W>([Log](const W &Window) { return DataLogListFits(Window, Log); },
                                 SKelvroVQDataLogRegistersWrong)},
      .Notice = TSectionNotice{kDataLogNoticeGroup, Log == 0 ? std::function<bool()>(DataLogsMayBeErased) : nullptr},
      .HeldBy = [Log](const W &Window) { return SettingTexts(KelvroVQDataLogHeaderSettings(Log), Window.DataLogs); }};
}

bool TFormKelvroVQForm::WriteDataLogSection(int Log) {
  return WriteSection(TKelvroVQSection(int(TKelvroVQSection::DataLog1) + Log));
}
