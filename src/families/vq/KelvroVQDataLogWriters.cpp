// The set-up writers of the three on-board data logs (VQD, VQT, VQF). Each
// log's block lies 0xC0 registers after the one before: header (registers
// and sectors, interval), 117 registers of logged addresses, the width table
// at +0x77 (a byte per parameter, two per register), the timer block at
// +0xB2. Each log's writer is a section row, declared once for the first
// log and placed at each log's section and blocks (PlacedRecordSection);
// only the first log's row asks the notice. The header and timer come from
// the mirror through their tables, the list (and the width table after it)
// from the log's DataLogSet text (KelvroVQDataLogListFormat.h), checked
// against the log's Registers first unless both go back as the meter
// answered them. The driver converts and checks everything before the
// first request is queued.
#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/KelvroVQDataLogListFormat.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"

#include "framework/SectionRowKinds.h"

#include <functional>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;

constexpr int kDataLogTimerWrittenWords = 7; // the timer, start and end; the eighth is not used
constexpr int kDataLogNoticeGroup = 1;
constexpr int kDataLogBlockStride = int(B::DataLog2Header) - int(B::DataLog1Header); // the blocks of one log

// Whether log Log's count and list both go back as the meter answered them
// on this connection (its header and list blocks read, the count's text as
// the header's byte gave it, the list as DataLogListAsRead): that set-up is
// the meter's, whatever its count says. A count or a list from elsewhere
// (a page, a file) must agree with the other.
bool DataLogAsRead(const W &Window, int Log) {
  const auto placed = [Log](B Block) { return B(int(Block) + kDataLogBlockStride * Log); };
  const B header = placed(B::DataLog1Header);
  const QVector<uint16_t> &words = Window.Block(header);
  const TKelvroVQDataLog &log = Window.DataLogs.at(size_t(Log));
  return Window.BlockRead(header) && Window.BlockRead(placed(B::DataLog1Registers)) && !words.isEmpty() &&
         log.Registers == QString::number(words[0] >> 8) && KelvroVQ::DataLogListAsRead(log);
}

// Check, passed by a log whose set-up goes back as read (DataLogAsRead).
TSectionCheck<W> UnlessAsRead(TSectionCheck<W> Check, int Log) {
  const auto asRead = [Log](const W &Window) { return DataLogAsRead(Window, Log); };
  return {[asRead, Passes = Check.Passes](const W &Window) { return asRead(Window) || Passes(Window); },
          [asRead, Accepted = Check.Accepted](const W &Window) { return asRead(Window) || Accepted(Window); },
          std::move(Check.Refusal)};
}

} // namespace

TSectionWrite<W, B> TFormKelvroVQForm::DataLogSection(int Log) {
  const auto log = [Log](const W &Window) -> const TKelvroVQDataLog & { return Window.DataLogs.at(size_t(Log)); };
  const QString listKey = KelvroVQDataLogKey(Log, kKelvroVQDataLogListName);
  const QString countKey = KelvroVQDataLogKey(Log, kKelvroVQDataLogRegistersName);
  return PlacedRecordSection<W, B>(
      {.Section = int(TKelvroVQSection::DataLog1),
       .Caption = SKelvroVQNodePowerMeter + QStringLiteral(" > ") + SKelvroVQSectionDataLog,
       .Models = OnlyModel(vqVQD) | OnlyModel(vqVQT) | OnlyModel(vqVQF),
       .Writes = {{.Block = B::DataLog1Header,
                   .Words = SectionTableWords(&W::DataLogs, std::bind_front(KelvroVQDataLogHeaderSettings, Log))},
                  // The 117 words of the address list, then the width table (none for an empty list).
                  {.Block = B::DataLog1Registers,
                   .Words = RuleWords<W>([log, listKey](const W &Window, TSettingRefusals *Refusals) {
                     return KeyedConversion(Refusals, listKey,
                                            [&] { return KelvroVQ::DataLogListOf(log(Window)).Words; });
                   }),
                   .Splits = {KelvroVQ::kDataLogListRegisters}},
                  {.Block = B::DataLog1Timer,
                   .Words = SectionTableWords(&W::DataLogs, std::bind_front(KelvroVQDataLogTimerSettings, Log)),
                   .Runs = {{0, kDataLogTimerWrittenWords}}}},
       .ReadBacks = {B::DataLog1Header, B::DataLog1Registers, B::DataLog1Timer},
       // The list's registers must be those its Registers field counts, and
       // no more than the record keeps (228 bytes: a longer list would be cut
       // by the meter), unless count and list both go back as read; an entry
       // that is no hex register raises.
       .Checks = {UnlessAsRead(
           CountAgreesCheck<W>([log](const W &Window) { return log(Window).Registers; },
                               [log, listKey](const W &Window) {
                                 return KeyedRaise(listKey,
                                                   [&] { return KelvroVQ::DataLogListOf(log(Window)).Registers; });
                               },
                               SKelvroVQCaptionLogRegisters.arg(Log + 1), {0, KelvroVQ::kDataLogMaxRegisters},
                               SKelvroVQDataLogRegistersWrong, SKelvroVQDataLogCountDisagrees.arg(listKey),
                               countKey),
           Log)},
       // The first log's section asks it: a new set-up erases all three logs.
       .Notice = WarningNotice(kDataLogNoticeGroup, SKelvroVQDataLogsErased),
       // The header, and what follows from the log's blocks outside the
       // tables: the list, the bytes and the track bar.
       .HeldBy =
           [Log, log](const W &Window) {
             const TKelvroVQDataLog &record = log(Window);
             TSettingTexts texts = SettingTexts(KelvroVQDataLogHeaderSettings(Log), Window.DataLogs);
             return texts +=
                    FieldTexts({&record.DataLogSet, &record.BytesUsed, &record.BytesRemaining}, {&record.TrackBar});
           }},
      Log, kDataLogBlockStride);
}

bool TFormKelvroVQForm::WriteDataLogSection(const TWritePermit &Permit, int Log) {
  return WriteSection(Permit, TKelvroVQSection(int(TKelvroVQSection::DataLog1) + Log));
}
