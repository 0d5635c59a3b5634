#pragma once
// The driver of a family's declaration (FamilyDescriptor.h): the object a
// device window of either kind holds, which does from the declaration what
// each window did by hand: the reads plan (the cyclic read of the page on
// show, the reads when a page opens, when polling starts and of a logging
// cycle), naming a reply's block once and keeping its words, the requests
// of a section write, a command, a preset, a password change and the clock,
// the parameter file's sections, and on the UI frame the trees, the page of
// a node and the routing of a block to the page on show.
//
// It builds request texts and the window queues them: a framework window
// (TFamilyLogic) as they are, the -X window with the address byte its
// declaration names (RequestAddress). What it asks of its window is the
// small host interface below: the model, the run-time facts and the page on
// show.
//   TFamilyDriver<TKelVroXSettingsRecord, TKelVroXBlock, 4> driver(KelVroXFamily(), *this);
//   if (const auto read = driver.PollRequest(PollStep)) Request = *read;
#include "framework/RequestText.h"
#include "framework/FamilyDescriptor.h"
#include "framework/FrameRows.h"
#include "framework/ParameterImport.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "framework/SettingsSections.h"
#include "framework/frmDeviceUI.h"
#include "framework/PageControls.h"
#include "framework/PageFrame.h"
#include "framework/TablePage.h"
#include "platform/SysUtils.h"

#include <QDateTime>
#include <QStringList>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

// What a family driver asks of the window that holds it.
template <typename TFacts = TNoFacts> class TFamilyHost {
public:
  // The model index the declaration's rows are chosen by.
  virtual int FamilyModel() const = 0;
  // The page on show (-1: none); its rows give the cyclic and opening reads.
  virtual int FamilyPageOnShow() const = 0;
  // The run-time facts the map's conditional rows ask (none by default).
  virtual TFacts FamilyFacts() const { return {}; }

protected:
  ~TFamilyHost() = default;
};

// What a block routed to Page does there: the page's ShowRegisters, its
// read-outs or its settings shown anew. False for TRouteAction::Family,
// which the family's frame does itself.
inline bool ShowRoutedBlock(TPageFrame *Page, TRouteAction Action, uint16_t StartAddr,
                            const QVector<uint16_t> &Values) {
  switch (Action) {
  case TRouteAction::ShowRegisters: Page->ShowRegisters(StartAddr, Values); return true;
  case TRouteAction::ShowReadouts:
    if (auto *table = qobject_cast<TTablePage *>(Page)) table->ShowReadouts();
    return true;
  case TRouteAction::LoadFromData: Page->LoadFromData(); return true;
  case TRouteAction::Family: return false;
  }
  return false;
}

// The on/off labels of a page for a coil or input reply: Pattern with 1 to
// Count ("LabelDO%1", 2: LabelDO1, LabelDO2).
inline TBitShow OnOffLabels(const QString &Pattern, int Count) {
  return [Pattern, Count](TPageFrame *Page, const QVector<bool> &Values) {
    ShowOnOffLabels(Page, Pattern, Count, Values);
  };
}
// A page's own member Show for a coil or input reply (a page of class TPage only).
template <class TPage> TBitShow PageBits(void (TPage::*Show)(const QVector<bool> &)) {
  return [Show](TPageFrame *Page, const QVector<bool> &Values) {
    if (auto *page = dynamic_cast<TPage *>(Page)) (page->*Show)(Values);
  };
}

// The frame effect of a wiring block for a window of class W whose wiring is
// a flag of its settings record (the -X window's Settings.LineLineWiring):
// the page on show follows it (TPageFrame::ShowWiring).
template <class W, class R>
std::function<void(TFormDeviceUI &)> ShowWiringOf(R W::*Record, bool R::*LineLine) {
  return [Record, LineLine](TFormDeviceUI &Frame) {
    if (Frame.CurrentPage) Frame.CurrentPage->ShowWiring(static_cast<const W &>(*Frame.FrameOwner()).*Record.*LineLine);
  };
}


// M: the settings mirror the declaration's tables are over (a framework
// window, or the -X window's settings record).
template <class M, typename TBlock, std::size_t Models, typename TFacts = TNoFacts>
class TFamilyDriver : public TFrameRows {
public:
  using TFamily = TFamilyDescriptor<M, TBlock, Models, TFacts>;
  using THost = TFamilyHost<TFacts>;

  TFamilyDriver(const TFamily &Family, const THost &Host) : family_(Family), host_(Host) {}

  const TFamily &Family() const { return family_; }

  // ---- Reads -----------------------------------------------------------------
  // The read of Which on the window's model under its facts.
  std::optional<TRegisterRead> Read(TBlock Which) const {
    const TFactsOf facts(host_);
    return family_.Map.Read(Which, host_.FamilyModel(), facts);
  }
  // Its request text ("" when the model lacks the block).
  QString ReadText(TBlock Which) const {
    const auto read = Read(Which);
    return read ? FamilyRequest(read->RequestText()) : QString();
  }

  // The cyclic read of the page on show at PollStep, PollStep moved on
  // (step 0 and every step past the end restart the turn); none on a page
  // without cyclic reads.
  std::optional<QString> PollRequest(int &PollStep) const {
    const TFactsOf facts(host_);
    const auto read = family_.PollRead(host_.FamilyPageOnShow(), host_.FamilyModel(), PollStep, facts);
    if (!read) return std::nullopt;
    if (read->Restarts) PollStep = 0;
    ++PollStep;
    return ReadText(read->Block);
  }
  // The reads of the page on show when it opens.
  QStringList OpenRequests() const { return Texts(OpenBlocks()); }
  QVector<TBlock> OpenBlocks() const {
    const TFactsOf facts(host_);
    return family_.OpenReads(host_.FamilyPageOnShow(), host_.FamilyModel(), facts);
  }
  // The reads of the page on show's opening blocks that are not among
  // Before (its opening blocks under the facts before a reply set them):
  // those a firmware just identified opens.
  QStringList OpenRequestsAdded(const QVector<TBlock> &Before) const {
    QVector<TBlock> added;
    for (const TBlock block : OpenBlocks())
      if (!Before.contains(block)) added << block;
    return Texts(added);
  }
  // The reads when polling starts.
  QStringList ConnectRequests() const {
    const TFactsOf facts(host_);
    return Texts(family_.ConnectReadsOf(host_.FamilyModel(), facts));
  }
  // The reads of a logging cycle for Items.
  QVector<TBlock> LoggingBlocks(const TLogItems &Items) const {
    const TFactsOf facts(host_);
    return family_.LoggingReads(Items, host_.FamilyModel(), facts);
  }
  QStringList LoggingRequests(const TLogItems &Items) const { return Texts(LoggingBlocks(Items)); }

  // ---- Replies ---------------------------------------------------------------
  // Names a function-03 reply's block once, keeps its words and remembers
  // the match for the frame; none for a reply of no block of the map.
  std::optional<TBlock> Match(uint16_t StartAddr, const QVector<uint16_t> &Values) {
    const TFactsOf facts(host_);
    const auto match =
        family_.Map.Match(kReadHoldingRegisters, StartAddr, int(Values.size()), host_.FamilyModel(), facts);
    lastReply_.reset();
    if (!match) return std::nullopt;
    const TBlock which = match->Block;
    lastReply_ = TReply{StartAddr, Values.size(), which, match->Index};
    if (blocks_.size() <= size_t(which)) {
      blocks_.resize(size_t(which) + 1);
      readNow_.resize(size_t(which) + 1, false);
    }
    blocks_[size_t(which)] = Values;
    readNow_[size_t(which)] = true;
    return which;
  }
  // Whether the meter answered Which on the present connection (since
  // polling last started): only such a reply holds the meter's values. The
  // words of an earlier connection stay for the pages (Block), but the
  // meter may have been changed or replaced since.
  bool BlockRead(TBlock Which) const { return size_t(Which) < readNow_.size() && readNow_[size_t(Which)]; }
  // Polling starts on a connection: no block counts as read on it yet.
  void ConnectionStarted() { std::fill(readNow_.begin(), readNow_.end(), false); }
  // The index of the last reply matched within its ranged block (its
  // distance from the block's first start in strides); 0 for another block.
  int ReplyIndex() const { return lastReply_ ? lastReply_->Index : 0; }
  // The start address of the last reply matched (0 before the first).
  uint16_t ReplyStart() const { return lastReply_ ? lastReply_->Start : 0; }
  // The last reply of a block (empty before the first), as the meter sent it.
  const QVector<uint16_t> &Block(TBlock Which) const {
    static const QVector<uint16_t> none;
    return size_t(Which) < blocks_.size() ? blocks_[size_t(Which)] : none;
  }
  // The block a function-03 reply is: the one named when it was matched,
  // or for another reply the map's answer.
  std::optional<TBlock> ReplyBlock(uint16_t StartAddr, const QVector<uint16_t> &Values) const {
    if (lastReply_ && lastReply_->Start == StartAddr && lastReply_->Count == Values.size()) return lastReply_->Block;
    const TFactsOf facts(host_);
    return family_.Map.BlockOf(kReadHoldingRegisters, StartAddr, Values, host_.FamilyModel(), facts);
  }

  // ---- Writes ----------------------------------------------------------------
  // The section rows of the write-all for the window's model, in order.
  std::vector<const TSectionWrite<M, TBlock> *> WriteAllSections() const {
    std::vector<const TSectionWrite<M, TBlock> *> sections;
    const TFactsOf facts(host_);
    for (const TSectionWrite<M, TBlock> &section : family_.Sections)
      if (HasModel(section.Models, host_.FamilyModel()) && section.When.template Holds<TFacts>(facts) &&
          section.InWriteAll.template Holds<TFacts>(facts))
        sections.push_back(&section);
    return sections;
  }
  const TSectionWrite<M, TBlock> *SectionOf(int Section) const {
    const TFactsOf facts(host_);
    return family_.SectionOf(Section, host_.FamilyModel(), facts);
  }
  // The sections of the model whose values the page of Row shows: a block
  // of their writes (or of their HeldBlocks) is among its opening reads.
  std::vector<const TSectionWrite<M, TBlock> *> PageSections(const TFamilyPage<TBlock> &Row, const M &Mirror) const {
    std::vector<const TSectionWrite<M, TBlock> *> sections;
    const TFactsOf facts(host_);
    for (const TSectionWrite<M, TBlock> &section : family_.Sections) {
      if (!HasModel(section.Models, host_.FamilyModel()) || !section.When.template Holds<TFacts>(facts)) continue;
      QVector<TBlock> blocks = section.HeldBlocks;
      for (const TTableWrite<M, TBlock> *write : WritesMade(section, Mirror)) blocks << write->Block;
      if (std::any_of(blocks.begin(), blocks.end(), [&Row](TBlock Block) { return Row.OpenReads.contains(Block); }))
        sections.push_back(&section);
    }
    return sections;
  }
  // Whether Mirror holds values of Section (its page refuses to send it and
  // the write-all leaves it out otherwise): the meter answered every block
  // that holds them on the present connection (SectionRead), or a file that
  // held them was loaded and the meter gave, on the present connection, what
  // no file holds (UnkeyedWordsRead).
  bool SectionHeld(const TSectionWrite<M, TBlock> &Section, const M &Mirror) const {
    return SectionRead(Section, Mirror) || (loaded_.contains(Section.Section) && UnkeyedWordsRead(Section, Mirror));
  }
  // Whether the meter answered, on the present connection (BlockRead), each
  // block of Section's values that the model reads under the window's
  // facts: its HeldBlocks, else the blocks its writes start at. A block
  // never read leaves the mirror's defaults, which are no values of the
  // meter's; one read on an earlier connection, values of a meter that may
  // have changed since.
  bool SectionRead(const TSectionWrite<M, TBlock> &Section, const M &Mirror) const {
    return EveryBlockOf(Section, Mirror, [this](TBlock Which) { return BlockRead(Which); });
  }
  // Whether each write of Section that sends a setting no key of the file
  // holds (bits of a word no page shows, TSettingRow::HeldBits) starts at a
  // block the meter answered on the present connection: a file loaded
  // cannot give those, and a mirror that never read them holds 0 there.
  bool UnkeyedWordsRead(const TSectionWrite<M, TBlock> &Section, const M &Mirror) const {
    for (const TTableWrite<M, TBlock> *write : WritesMade(Section, Mirror))
      if (Read(write->Block) && !BlockRead(write->Block) && write->Words.Texts(Mirror).Unkeyed) return false;
    return true;
  }
  // Whether the write-all leaves Section out only for want of a read on
  // the present connection of what no file holds: a file held some of its
  // values, but the meter has yet to give the rest on this connection (the
  // file held the section in part, or it sends bits no file holds,
  // UnkeyedWordsRead).
  bool SectionWantsRead(const TSectionWrite<M, TBlock> &Section, const M &Mirror) const {
    if (SectionRead(Section, Mirror)) return false;
    return inPart_.contains(Section.Section) ||
           (loaded_.contains(Section.Section) && !UnkeyedWordsRead(Section, Mirror));
  }
  // The requests of Section from Mirror with no address check: every write
  // of the model converted and checked first (a refusal raises, naming the
  // setting), its setpoints at Ratios (WriteRatios), then each write (in
  // its runs or splits) and the read-backs. Password, when given, goes in
  // place of the mirror's password. Kept: the writes' Kept words where they
  // have them (a costly change declined, TSectionChange). With Refusals (a
  // checking run) every write is converted, each refusal noted, and no
  // requests are answered when one was.
  std::optional<QStringList> SectionWrites(const TSectionWrite<M, TBlock> &Section, const M &Mirror,
                                           const QString *Password, const TMeterRatios &Ratios, bool Kept = false,
                                           TSettingRefusals *Refusals = nullptr) const {
    std::vector<std::pair<const TTableWrite<M, TBlock> *, QVector<uint16_t>>> writes;
    bool refused = false;
    for (const TTableWrite<M, TBlock> *made : WritesMade(Section, Mirror)) {
      const TTableWrite<M, TBlock> &write = *made;
      std::optional<QVector<uint16_t>> words = Kept && write.Words.Kept
                                                   ? write.Words.Kept(Mirror, Password, Ratios, Refusals)
                                                   : write.Words(Mirror, Password, Ratios, Refusals);
      const size_t noted = Refusals ? Refusals->Refusals().size() : 0;
      // A write refused still has its Adjust convert, to note its refusals too.
      if (write.Adjust) write.Adjust(Mirror, Ratios, words ? &*words : nullptr, Refusals);
      refused = refused || !words || (Refusals && Refusals->Refusals().size() > noted);
      if (!refused) writes.emplace_back(&write, std::move(*words));
    }
    if (refused) return std::nullopt;
    QStringList requests;
    for (const auto &[write, words] : writes) {
      const uint16_t start = BlockStart(write->Block);
      if (!write->Runs.isEmpty()) {
        for (const TWordRun &run : write->Runs)
          requests << FamilyRequest(
              WriteRegistersText(write->Function, uint16_t(start + run.First), words.mid(run.First, run.Count)));
      } else {
        qsizetype at = 0;
        for (int split = 0; at < words.size(); ++split) {
          const qsizetype n = split < write->Splits.size()
                                  ? write->Splits[split]
                                  : std::min<qsizetype>(words.size() - at, kMaxWriteRegisters);
          requests << FamilyRequest(WriteRegistersText(write->Function, uint16_t(start + at), words.mid(at, n)));
          at += n;
        }
      }
      if (!write->ReadBacks.isEmpty())
        for (const TBlock block : write->ReadBacks) requests << ReadText(block);
      else if (Section.ReadBacks.isEmpty()) requests << ReadText(write->Block);
    }
    for (const TBlock block : Section.ReadBacks) requests << ReadText(block);
    return requests;
  }

  // ---- Sections with checks, a costly change, a notice or a command after ----
  // Appends request texts to the window's queue.
  using TRequestSink = std::function<void(const QStringList &Requests)>;
  // The answers of one write-all's notices by group, shared by its entries.
  using TNoticeAnswers = std::map<int, bool>;

  // Section's writer as its page calls it, on Mirror: a section whose
  // values the window does not hold (SectionHeld) raises, queueing nothing;
  // then the address and each check (a failure shows its message and
  // answers false, queueing nothing), every write converted (a refusal raises, nothing queued), the
  // change's question, then the requests through Queue and what follows
  // them (TSectionWrite::Queued, ThenCommand); true when queued.
  bool SendSection(const TSectionWrite<M, TBlock> &Section, M &Mirror, const QString *Password,
                   const TRequestSink &Queue) const {
    if (!SectionHeld(Section, Mirror)) throw EConvertError(SSectionNotHeld.arg(Section.Caption));
    if (Section.Address && !DeviceAddressAccepted(Section.Address(Mirror))) return false;
    for (const TSectionCheck<M> &check : Section.Checks)
      if (!check.Accepted(Mirror)) return false;
    const TMeterRatios ratios = WriteRatios(Mirror, Section.Section == family_.Scaling.Section);
    QueueSection(Section, *ConvertSection(Section, Mirror, Password, ratios, false), Mirror, Queue);
    return true;
  }

  // The write-all's entry of Section on Mirror (WriteSettingsSections):
  // held while SectionHeld; its conversion tests the checks silently and,
  // when they pass, converts every write (both ways where the section has
  // a costly change; its setpoints at Ratios, the write-all's), then checks
  // the address as a refused value. The step
  // it answers, as the sections are queued, asks the section's notice (No,
  // or a notice of its group never asked, leaves it unsent), shows a failed
  // check's message and queues nothing, or queues as SendSection does.
  TSettingsSection WriteAllEntry(const TSectionWrite<M, TBlock> &Section, M &Mirror, const QString *Password,
                                 const TMeterRatios &Ratios, TRequestSink Queue,
                                 std::shared_ptr<TNoticeAnswers> Notices) const {
    const auto held = [this, &Section, &Mirror] { return SectionHeld(Section, Mirror); };
    const auto convert = [this, &Section, &Mirror, Password, Ratios, Queue, Notices]() -> TQueueSection {
      const TSectionCheck<M> *failed = nullptr;
      for (const TSectionCheck<M> &check : Section.Checks)
        if (!check.Passes(Mirror)) {
          failed = &check;
          break;
        }
      std::optional<TConvertedSection> converted;
      if (!failed) {
        converted = *ConvertSection(Section, Mirror, Password, Ratios, true);
        if (Section.Address) CheckDeviceAddress(Section.Address(Mirror));
      }
      return [this, &Section, &Mirror, failed, converted, Queue, Notices] {
        if (Section.Notice) {
          if (Section.Notice->Ask) (*Notices)[Section.Notice->Group] = Section.Notice->Ask();
          if (!(*Notices)[Section.Notice->Group]) return false;
        }
        if (failed) {
          failed->Accepted(Mirror);
          return false;
        }
        QueueSection(Section, *converted, Mirror, Queue);
        return true;
      };
    };
    return {Section.Caption, held, convert, [this, &Section, &Mirror] { return SectionWantsRead(Section, Mirror); }};
  }
  // The write-all's entries (WriteAllEntry) of the model's sections in
  // order, their notices answered once for them all, their setpoints
  // converted at the ratios the write-all gives the meter (WriteRatios).
  std::vector<TSettingsSection> WriteAllEntries(M &Mirror, const QString *Password, const TRequestSink &Queue) const {
    const auto notices = std::make_shared<TNoticeAnswers>();
    const TMeterRatios ratios = WriteRatios(Mirror, WriteAllSendsScaling(Mirror));
    std::vector<TSettingsSection> sections;
    for (const TSectionWrite<M, TBlock> *section : WriteAllSections())
      sections.push_back(WriteAllEntry(*section, Mirror, Password, ratios, Queue, notices));
    return sections;
  }

  // Whether the write-all would send the scaling section (TScalingSection)
  // now: the model's write-all has it, the window holds its values and its
  // checks pass.
  bool WriteAllSendsScaling(const M &Mirror) const {
    if (!family_.Scaling.Sent) return false;
    for (const TSectionWrite<M, TBlock> *section : WriteAllSections()) {
      if (section->Section != family_.Scaling.Section) continue;
      try {
        return SectionHeld(*section, Mirror) &&
               std::all_of(section->Checks.begin(), section->Checks.end(),
                           [&Mirror](const TSectionCheck<M> &Check) { return Check.Passes(Mirror); });
      } catch (const EConvertError &) {
        return false; // a check that cannot judge refuses the section's own conversion
      }
    }
    return false;
  }
  // The ratios a write converts its setpoints with, those the meter will
  // hold when it applies them: while the write sends the scaling section
  // (Sent), what its writes give the meter (TScalingSection; a ratio
  // setting its writer refuses leaves the meter's, the writer names it),
  // else what the meter holds.
  TMeterRatios WriteRatios(const M &Mirror, bool Sent) const {
    if (!Sent || !family_.Scaling.Sent) return HeldRatios(Mirror);
    try {
      return family_.Scaling.Sent(Mirror);
    } catch (const EConvertError &) {
    } catch (const ERangeError &) {
    }
    return HeldRatios(Mirror);
  }

  // The request of Command on the model ("" when the model lacks it).
  const TCommandRow *CommandOf(int Command) const {
    const TFactsOf facts(host_);
    return family_.CommandOf(Command, host_.FamilyModel(), facts);
  }

  // The clock write of Time in the layout of the clock row that holds; none without a clock.
  std::optional<QString> ClockRequest(const QDateTime &Time) const {
    const TClockWrite<TBlock> *row = ClockRow();
    if (!row) return std::nullopt;
    const TRegisterRead clock = *Read(row->Block);
    const QDate date = Time.date();
    const QTime time = Time.time();
    if (row->Layout == TClockLayout::Packed || row->Layout == TClockLayout::PackedWeekdayLast) {
      const QString weekday =
          row->Layout == TClockLayout::PackedWeekdayLast ? WordToHexText(date.dayOfWeek() % 7) : QString();
      return FamilyRequest(WriteRegistersHead(clock.Start, clock.Count) + DateToHexText(date) +
                                 TimeToHexText(time) + weekday);
    }
    QVector<uint16_t> words{uint16_t(date.year()), uint16_t(date.month()), uint16_t(date.day()),
                            uint16_t(time.hour()), uint16_t(time.minute()), uint16_t(time.second())};
    if (row->Layout == TClockLayout::WeekdayWords) words.prepend(uint16_t(date.dayOfWeek() % 7));
    return FamilyRequest(WriteRegistersText(clock.Start, words));
  }
  // The write of a time the user chose, and the read-back where the row asks it.
  QStringList ClockRequests(const QDateTime &Time) const {
    const TClockWrite<TBlock> *row = ClockRow();
    if (!row) return {};
    QStringList requests{*ClockRequest(Time)};
    if (row->ReadBack) requests << ReadText(row->Block);
    return requests;
  }
  std::optional<TRegisterRead> ClockRead() const {
    const TClockWrite<TBlock> *row = ClockRow();
    return row ? Read(row->Block) : std::nullopt;
  }
  // The clock row that holds under the window's facts and whose block the model reads.
  const TClockWrite<TBlock> *ClockRow() const {
    const TFactsOf facts(host_);
    for (const TClockWrite<TBlock> &row : family_.Clock)
      if (row.When.template Holds<TFacts>(facts) && Read(row.Block)) return &row;
    return nullptr;
  }

  // The preset row of the model for Page (TEnergyPreset::Page; -1: the
  // family's counters) when it has Counter; its write of Raw.
  const TEnergyPreset<TBlock> *PresetOf(int Counter, int Page = -1) const {
    const TEnergyPreset<TBlock> *row = PresetRow(Page);
    return row && Counter >= 0 && Counter < row->Counters ? row : nullptr;
  }
  const TEnergyPreset<TBlock> *PresetRow(int Page = -1) const { return family_.PresetOf(Page, host_.FamilyModel()); }
  QString PresetRequest(const TEnergyPreset<TBlock> &Row, int Counter, qint64 Raw) const {
    return FamilyRequest(WriteRegistersHead(PresetRegister(Row, Counter), 2) + LongToHexText(Raw));
  }
  // The first register of Counter of the preset row (BlockStart: on the
  // first model that reads the block when the window's model does not).
  uint16_t PresetRegister(const TEnergyPreset<TBlock> &Row, int Counter) const {
    return uint16_t(BlockStart(Row.Block) + 2 * Counter);
  }
  // The preset write and the read of the first of the row's ReadBacks that holds the counter.
  QStringList PresetRequests(const TEnergyPreset<TBlock> &Row, int Counter, qint64 Raw) const {
    QStringList requests{PresetRequest(Row, Counter, Raw)};
    const int at = PresetRegister(Row, Counter);
    for (const TBlock block : Row.ReadBacks)
      if (const auto read = Read(block); read && at >= read->Start && at + 2 <= read->Start + read->Count) {
        requests << ReadText(block);
        break;
      }
    return requests;
  }

  // The password write of NewPassword and the read-back of its block; none
  // when the model has no password row. A refused password raises.
  std::optional<QStringList> PasswordRequests(const QString &NewPassword) const {
    const TPasswordWrite<TBlock> *row = TFamily::RowOf(family_.Password, host_.FamilyModel());
    if (!row) return std::nullopt;
    return QStringList{FamilyRequest(WriteRegistersText(BlockStart(row->Block), row->Words(NewPassword))),
                       ReadText(row->Block)};
  }

  // ---- The parameter file ----------------------------------------------------
  // The model's sections into Mirror as Reading says, the file read once
  // (an import has read it already); false when a section the rows need is
  // missing (TParameterNeed). An import is refused when a custom row would
  // refuse a value it gave (CheckConvertedKeys) or the write-all would
  // refuse what it leaves the window (CheckWriteAll; Password as the send
  // takes it).
  bool LoadParameters(const QString &FileName, M &Mirror, const TParameterReading &Reading = {},
                      const QString *Password = nullptr) {
    TParameterImport *import = Reading.Import();
    std::optional<TMemIniFile> own;
    if (!import) own.emplace(FileName);
    const TMemIniFile &ini = import ? import->Ini() : *own;
    const TFactsOf facts(host_);
    // What the write-all refuses of the window's values before the file changes any.
    std::optional<TWriteAllRefusals> before;
    if (import) before = WriteAllRefusals(Mirror, Password, false);
    // Should the import be undone, what follows from the values follows them again, undone last.
    if (import)
      for (const TParameterSection<M> &section : family_.Parameters)
        if (section.Follow && HasModel(section.Models, host_.FamilyModel()))
          import->OnUndo([&Mirror, follow = section.Follow] { follow(Mirror); });
    bool found = true, keyNeeded = false, keyHeld = false;
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!HasModel(section.Models, host_.FamilyModel())) continue;
      const TParameterKeys<M> &keys = section.KeyTable();
      if (section.Need == TParameterNeed::AnyKey) {
        keyNeeded = true;
        keyHeld = keyHeld || std::any_of(keys.begin(), keys.end(), [&](const TParameterKey<M> &Key) {
                    return ini.ValueExists(section.Name, Key.Key);
                  });
      }
      // Keys the meter does not have are not loaded: their fields keep what was read.
      const bool meterHasKeys = section.When.template Holds<TFacts>(facts);
      if (meterHasKeys && section.Need == TParameterNeed::Section)
        found = ReadParameterKeys(ini, section.Name, keys, Mirror, Reading) && found;
      else if (meterHasKeys)
        ReadOptionalParameterKeys(ini, section.Name, keys, Mirror, Reading);
      RestoreFixedWidth(section.FixedWidth, keys, Mirror, import);
    }
    for (const TParameterSection<M> &section : family_.Parameters)
      if (section.Follow && HasModel(section.Models, host_.FamilyModel())) section.Follow(Mirror);
    // The window's own file loaded at start (TParameterLoad) holds every
    // key, with defaults for the sections it never read: it holds no
    // section for a write.
    if (!Reading.Load()) {
      const std::set<const void *> fromFile = ModelFields(Mirror, &ini);
      NoteLoaded(Mirror, [&fromFile](const void *Field) { return fromFile.contains(Field); }, import);
    }
    if (import) {
      UncountOtherModels(*import, Mirror);
      // A custom row's key is converted whichever sections the write-all
      // sends, its setpoints at the ratios the write-all gives the meter.
      const TMeterRatios ratios = WriteRatios(Mirror, WriteAllSendsScaling(Mirror));
      for (const TParameterSection<M> &section : family_.Parameters)
        if (HasModel(section.Models, host_.FamilyModel()) && section.When.template Holds<TFacts>(facts))
          CheckConvertedKeys(*import, section.Name, section.KeyTable(), Mirror, ratios);
      CheckWriteAll(*import, Mirror, Password, *before);
    }
    return found && (!keyNeeded || keyHeld);
  }
  // The model's sections from Mirror, written once; keys the meter lacks
  // (a row whose facts do not hold) keep what the file holds.
  void SaveParameters(const QString &FileName, M &Mirror) const {
    TMemIniFile ini(FileName);
    ini.SetOwnerOnly(true);
    const TFactsOf facts(host_);
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!HasModel(section.Models, host_.FamilyModel()) || !section.When.template Holds<TFacts>(facts)) continue;
      WriteParameterKeys(ini, section.Name, section.KeyTable(), Mirror);
    }
    ini.UpdateFile();
  }

  // The model's sections from Mirror as the user's export: only what the
  // window read from the meter or loaded from a file. The keys of a section
  // it never read (on this connection or an earlier one) nor loaded are
  // left out, and taken out of a file written over, so the file holds no
  // defaults as the meter's values; so are those of a section the meter
  // lacks (another model's). Answers the captions of the model's sections
  // left out.
  QStringList ExportParameters(const QString &FileName, M &Mirror) const {
    std::set<const void *> known, unknown;
    QStringList leftOut;
    for (const TSectionWrite<M, TBlock> &section : family_.Sections) {
      const bool ofWindow = RowOfWindow(section, Mirror);
      const bool isKnown =
          ofWindow && (loaded_.contains(section.Section) ||
                       EveryBlockOf(section, Mirror, [this](TBlock Which) { return !Block(Which).isEmpty(); }));
      for (const TSettingPlace &place : SectionPlaces(section, Mirror)) (isKnown ? known : unknown).insert(place.Field);
      if (ofWindow && !isKnown && !leftOut.contains(section.Caption)) leftOut << section.Caption;
    }
    TMemIniFile ini(FileName);
    ini.SetOwnerOnly(true);
    const TFactsOf facts(host_);
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!HasModel(section.Models, host_.FamilyModel()) || !section.When.template Holds<TFacts>(facts)) continue;
      TParameterKeys<M> kept;
      for (const TParameterKey<M> &key : section.KeyTable()) {
        const void *field = ParameterField(key, Mirror);
        if (unknown.contains(field) && !known.contains(field)) ini.DeleteKey(section.Name, key.Key);
        else kept.push_back(key);
      }
      WriteParameterKeys(ini, section.Name, kept, Mirror);
    }
    ini.UpdateFile();
    return leftOut;
  }

  // ---- The UI frame ----------------------------------------------------------
  // Both trees of the model from the page rows: a parent without a page of
  // its own is made when first named.
  void BuildTrees(TFormDeviceUI &Frame) const {
    for (const TFamilyPage<TBlock> &row : family_.Pages) {
      if (!HasModel(row.Models, host_.FamilyModel())) continue;
      QTreeWidget *tree = row.Tree == TPageTree::Readings ? Frame.TreeViewData : Frame.TreeViewSettings;
      const QStringList path = row.Path.split(QStringLiteral(" > "));
      QTreeWidgetItem *parent = nullptr;
      for (qsizetype i = 0; i + 1 < path.size(); ++i) parent = ParentNode(tree, parent, path[i]);
      TFormDeviceUI::AddNode(tree, parent, path.last(), row.Page);
    }
  }
  // The page of Index; a row without a class is a page not built yet.
  TPageFrame *CreatePage(TFormDeviceUI &Frame, int Index) const {
    const TFamilyPage<TBlock> *row = family_.PageOf(Index, host_.FamilyModel());
    return row && row->Class ? row->Class(&Frame) : nullptr;
  }
  // The page row of Index for the model; nullptr when the family has none.
  const TFamilyPage<TBlock> *PageOf(int Index) const { return family_.PageOf(Index, host_.FamilyModel()); }
  // A function-03 reply to the page on show (Page, of index PageIndex),
  // when its row routes the reply's block there; Family does the rows that
  // say TRouteAction::Family. The reply's block, for what the frame does
  // whatever page shows; none for a reply of no block.
  template <class F>
  std::optional<TBlock> Route(TPageFrame *Page, int PageIndex, uint16_t StartAddr, const QVector<uint16_t> &Values,
                              F &&FamilyRoute) const {
    const auto block = ReplyBlock(StartAddr, Values);
    if (!block) return std::nullopt;
    const TFamilyPage<TBlock> *row = Page ? PageOf(PageIndex) : nullptr;
    if (row)
      for (const TBlockRoute<TBlock> &route : row->Routes)
        if (route.Block == *block) {
          if (!ShowRoutedBlock(Page, route.Action, StartAddr, Values)) FamilyRoute(*block);
          break;
        }
    return block;
  }

  // ---- The frame's rows (TFrameRows) for a frame that answers FrameRows() -----
  // (BuildTrees, CreatePage, RouteBits and EnableControls are its others.)
  bool IsSettingsPage(int Index) const override {
    const TFamilyPage<TBlock> *row = PageOf(Index);
    return row && row->Tree == TPageTree::Settings;
  }
  // A route that says TRouteAction::Family goes to the frame's
  // RouteFamilyReply; the frame hears of every block routed (ReplyBlockShown)
  // before the block's frame effects run.
  void ShowReply(TFormDeviceUI &Frame, uint16_t StartAddr, const QVector<uint16_t> &Values) const override {
    const auto block = Route(Frame.CurrentPage, Frame.PageIndex(), StartAddr, Values,
                             [&](TBlock Which) { Frame.RouteFamilyReply(int(Which), Values); });
    if (!block) return;
    Frame.ReplyBlockShown(int(*block));
    RunFrameEffects(family_.FrameEffects, Frame, host_.FamilyModel(), block);
  }
  void PageOpened(TFormDeviceUI &Frame) const override {
    RunFrameEffects(family_.FrameEffects, Frame, host_.FamilyModel(), std::optional<TBlock>());
  }

  // ---- Rows sent as written, coil and input routes -------------------------
  // The request of Command on the model, Words after its row's head where
  // the row takes them from the caller: as written when its row says so,
  // else as the window writes its requests; none when the model lacks it
  // or Words are not as many as the row takes.
  std::optional<TFamilyRequestText> CommandText(int Command, const QVector<uint16_t> &Words = {}) const {
    const TCommandRow *row = CommandOf(Command);
    if (!row || Words.size() != row->CallerWords) return std::nullopt;
    QString text = row->Request;
    for (const uint16_t word : Words) text += WordToHexText(word);
    return TFamilyRequestText{row->SendAsWritten ? text : FamilyRequest(text), row->SendAsWritten};
  }
  // The request of Command (CommandText), then the reads of its row's
  // read-back blocks; none when the model lacks it.
  QList<TFamilyRequestText> CommandRequests(int Command, const QVector<uint16_t> &Words = {}) const {
    const auto request = CommandText(Command, Words);
    if (!request) return {};
    QList<TFamilyRequestText> requests{*request};
    for (const int block : CommandOf(Command)->ReadBacks) requests << TFamilyRequestText{ReadText(TBlock(block))};
    return requests;
  }
  // A coil or discrete-input reply (Function 01 or 02 from StartAddr) to
  // Page, of index PageIndex, when its row routes the block of that read
  // there; false when it does not.
  bool RouteBits(TPageFrame *Page, int PageIndex, TReadFunction Function, uint16_t StartAddr,
                 const QVector<bool> &Values) const {
    const TFamilyPage<TBlock> *row = Page ? PageOf(PageIndex) : nullptr;
    if (!row) return false;
    for (const TBlockRoute<TBlock> &route : row->Routes) {
      const auto read = route.Bits ? Read(route.Block) : std::nullopt;
      if (!read || read->Function != Function || read->Start != StartAddr) continue;
      route.Bits(Page, Values);
      return true;
    }
    return false;
  }
  // The command controls of the page on show (Page, of index PageIndex) by
  // its row: enabled while Polling and their Busy does not hold for Window.
  void EnableControls(TPageFrame *Page, int PageIndex, bool Polling, const TUIFrameOwner &Window) const {
    const TFamilyPage<TBlock> *row = Page ? PageOf(PageIndex) : nullptr;
    if (!row) return;
    for (const TPageControls &controls : row->Controls) {
      const bool enabled = Polling && !(controls.Busy && controls.Busy(Window));
      for (const QString &name : controls.Names)
        if (auto *control = Page->findChild<QWidget *>(name)) control->setEnabled(enabled);
    }
  }

  // Notes which sections Mirror holds from a file just loaded, not the
  // window's own file at start (an import undone forgets them again), by the fields whose keys the
  // file held (FromFile): those of whose settings the file held every key
  // the model's file has, its texts not all empty (TSettingTexts::HeldIn,
  // HeldWholeIn; TSectionWrite::HeldBy where a row says), as no file says
  // more of a section its window never read. A section the file holds only
  // in part is held by the meter's reads on the present connection alone,
  // the file's keys over them: its other values are an earlier
  // connection's or defaults (SectionWantsRead). A section the file lacks
  // keeps the window's values, which are no file's. The sections the meter
  // answered stay held by their reads.
  void NoteLoaded(const M &Mirror, const std::function<bool(const void *Field)> &FromFile,
                  TParameterImport *Import = nullptr) {
    if (Import) Import->OnUndo([this, before = loaded_, part = inPart_] {
      loaded_ = before;
      inPart_ = part;
    });
    const std::set<const void *> keyed = ModelFields(const_cast<M &>(Mirror), {});
    const auto isKeyed = [&keyed](const void *Field) { return keyed.contains(Field); };
    // A section's rows of the model judge it (Quvex's General has a row
    // per model), any of them holding it; a section without such a row, its
    // other rows (a page's writer sends them whatever the model).
    std::map<int, TFileHolds> held;
    for (const bool ofModel : {true, false}) {
      const std::map<int, TFileHolds> judged = held;
      for (const TSectionWrite<M, TBlock> &section : family_.Sections) {
        if (HasModel(section.Models, host_.FamilyModel()) != ofModel || judged.contains(section.Section)) continue;
        const TSettingTexts texts = SectionTexts(section, Mirror);
        if (!texts.HeldIn(FromFile)) continue;
        TFileHolds &holds = held[section.Section];
        holds = std::max(holds, texts.HeldWholeIn(FromFile, isKeyed) ? TFileHolds::Whole : TFileHolds::Part);
      }
    }
    for (const TSectionWrite<M, TBlock> &section : family_.Sections) {
      const TFileHolds holds = held.contains(section.Section) ? held[section.Section] : TFileHolds::None;
      if (holds == TFileHolds::Whole) loaded_.insert(section.Section);
      else loaded_.erase(section.Section);
      if (holds == TFileHolds::Part) inPart_.insert(section.Section);
      else inPart_.erase(section.Section);
    }
  }

private:
  // The window's driver writes the texts of its read plans as its own.
  template <class W, class Base, class TDriver> friend class TDriverWindow;

  // A request text as the window queues it: as built, or with the address
  // byte the declaration names (RequestAddress).
  QString FamilyRequest(const QString &Text) const {
    return family_.RequestAddress ? HexByteText(*family_.RequestAddress).mid(1) + Text.mid(2) : Text;
  }
  QStringList FamilyRequests(const QStringList &Texts) const {
    QStringList requests;
    for (const QString &text : Texts) requests << FamilyRequest(text);
    return requests;
  }

  struct TReply {
    uint16_t Start;
    qsizetype Count;
    TBlock Block;
    int Index;
  };

  // The window's facts as the lookups take them: none for a family without.
  class TFactsOf {
  public:
    explicit TFactsOf(const THost &Host) {
      if constexpr (!std::is_same_v<TFacts, TNoFacts>) facts_ = Host.FamilyFacts();
    }
    operator const TFacts *() const { return std::is_same_v<TFacts, TNoFacts> ? nullptr : &facts_; }

  private:
    TFacts facts_{};
  };

  QStringList Texts(const QVector<TBlock> &Blocks) const {
    QStringList texts;
    texts.reserve(Blocks.size());
    for (const TBlock block : Blocks) texts << ReadText(block);
    return texts;
  }

  // A section's requests as converted: Kept, and Changed where its costly
  // change was converted too.
  struct TConvertedSection {
    QStringList Kept;
    std::optional<QStringList> Changed;
  };
  // Kept first, then (Both, or while the change differs) the mirror's
  // words; none when a checking run's Refusals noted a refusal of either.
  std::optional<TConvertedSection> ConvertSection(const TSectionWrite<M, TBlock> &Section, const M &Mirror,
                                                  const QString *Password, const TMeterRatios &Ratios, bool Both,
                                                  TSettingRefusals *Refusals = nullptr) const {
    const std::optional<QStringList> kept =
        SectionWrites(Section, Mirror, Password, Ratios, Section.Change.has_value(), Refusals);
    std::optional<QStringList> changed;
    if (Section.Change && (Both || Section.Change->Differs(Mirror))) {
      changed = SectionWrites(Section, Mirror, Password, Ratios, false, Refusals);
      if (!changed) return std::nullopt;
    }
    if (!kept) return std::nullopt;
    return TConvertedSection{*kept, changed};
  }
  // Asks the change's question while it differs, then queues the section
  // and runs what follows it.
  void QueueSection(const TSectionWrite<M, TBlock> &Section, const TConvertedSection &Converted, M &Mirror,
                    const TRequestSink &Queue) const {
    const QStringList *requests = &Converted.Kept;
    if (Converted.Changed && Section.Change->Differs(Mirror) &&
        ConfirmYesNo(Section.Change->Question, Section.Change->Caption)) {
      if (Section.Change->Agreed) Section.Change->Agreed(Mirror);
      requests = &*Converted.Changed;
    }
    if (Section.Queued) Section.Queued(Mirror);
    Queue(*requests);
    const TCommandRow *then = Section.ThenCommand ? CommandOf(*Section.ThenCommand) : nullptr;
    if (then && (then->Question.isEmpty() || ConfirmYesNo(then->Question, then->Caption)))
      Queue({then->SendAsWritten ? then->Request : FamilyRequest(then->Request)});
  }

  // What the write-all's check refuses of Mirror's values: each refusal
  // with the caption of its section and the parameter key it names (none
  // where no key names it), in the order the sections convert. The
  // write-all's sections that Mirror holds (SectionHeld), their checks, and
  // their conversions with their setpoints at the ratios the write-all
  // gives the meter (WriteRatios), as CheckAllSettings makes them
  // (WriteAllEntries); every refusal noted (a checking run's
  // TSettingRefusals), not the first alone. With HeldOnly false, every
  // section of the write-all.
  struct TWriteAllRefusal {
    QString Section;
    QString Key;
    QString Reason;
    bool operator==(const TWriteAllRefusal &) const = default;
  };
  using TWriteAllRefusals = std::vector<TWriteAllRefusal>;
  TWriteAllRefusals WriteAllRefusals(const M &Mirror, const QString *Password, bool HeldOnly) const {
    const TMeterRatios ratios = WriteRatios(Mirror, WriteAllSendsScaling(Mirror));
    TWriteAllRefusals found;
    TSettingRefusals refusals;
    for (const TSectionWrite<M, TBlock> *section : WriteAllSections()) {
      if (HeldOnly && !SectionHeld(*section, Mirror)) continue;
      const size_t noted = refusals.Refusals().size();
      QString unnamed;
      try {
        if (ChecksPass(*section, Mirror, refusals)) {
          ConvertSection(*section, Mirror, Password, ratios, true, &refusals);
          if (section->Address) CheckDeviceAddress(section->Address(Mirror));
        }
      } catch (const EConvertError &e) {
        unnamed = e.Message();
      } catch (const ERangeError &e) {
        unnamed = e.Message();
      }
      for (size_t n = noted; n < refusals.Refusals().size(); ++n)
        found.push_back({section->Caption, refusals.Refusals()[n].Key, refusals.Refusals()[n].Reason});
      if (!unnamed.isEmpty()) found.push_back({section->Caption, QString(), unnamed});
    }
    return found;
  }
  // Once an import has loaded every key, what Import and Update would send
  // of the values the window holds now (WriteAllRefusals): a value the file
  // holds that a writer refuses, or that fails a check of its section
  // (TSectionCheck::Refusal, which would leave the section unsent), refuses
  // the file, naming its key; so does a refusal of a value the file does
  // not hold that the window's values gave none of Before the file was
  // loaded (a ratio of the file that a setpoint the window read does not
  // fit), naming the setting. A refusal the window's values gave before (a
  // file of an older meter lacks keys its window never read) is the
  // write-all's to report.
  void CheckWriteAll(TParameterImport &Import, const M &Mirror, const QString *Password,
                     const TWriteAllRefusals &Before) const {
    for (const TWriteAllRefusal &refusal : WriteAllRefusals(Mirror, Password, true)) {
      const QString section = refusal.Key.isEmpty() ? QString() : SectionHolding(Import, refusal.Key);
      if (!section.isEmpty())
        Import.RefuseValues(SParameterValueRefused.arg(
            section, refusal.Key, EscapedValueText(Import.Ini().ReadString(section, refusal.Key, QString())),
            refusal.Reason));
      if (std::find(Before.begin(), Before.end(), refusal) == Before.end())
        Import.RefuseValues(SSettingsSectionRefused.arg(refusal.Section, refusal.Reason));
    }
  }
  // Whether Section's checks pass on Mirror, as the write-all asks them; a
  // check of settings that fails notes its refusal (TSectionCheck::Refusal)
  // in Refusals, after the refusal of a setting it could not judge, which
  // names its key (KeyedRaise).
  static bool ChecksPass(const TSectionWrite<M, TBlock> &Section, const M &Mirror, TSettingRefusals &Refusals) {
    for (const TSectionCheck<M> &check : Section.Checks) {
      try {
        if (check.Passes(Mirror)) continue;
      } catch (const ERefusedSettingKey &e) {
        Refusals.Note(e.Key(), e.Reason());
      }
      if (check.Refusal) {
        const TSettingRefusals::TRefusal refusal = check.Refusal(Mirror);
        if (!refusal.Key.isEmpty()) Refusals.Note(refusal.Key, refusal.Reason);
      }
      return false;
    }
    return true;
  }
  // The section of the model's parameter file in which the import's file
  // holds Key; "" when it holds it nowhere.
  QString SectionHolding(const TParameterImport &Import, const QString &Key) const {
    const TFactsOf facts(host_);
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!HasModel(section.Models, host_.FamilyModel()) || !section.When.template Holds<TFacts>(facts)) continue;
      const TParameterKeys<M> &keys = section.KeyTable();
      const bool listed = std::any_of(keys.begin(), keys.end(), [&Key](const TParameterKey<M> &K) {
        return K.Key.compare(Key, Qt::CaseInsensitive) == 0;
      });
      if (listed && Import.Ini().ValueExists(section.Name, Key)) return section.Name;
    }
    return {};
  }

  // Takes the keys of settings the model lacks (another model's sections,
  // which the family's file rows carry for every model) out of the import's
  // counts: the file of the model never holds them.
  void UncountOtherModels(TParameterImport &Import, M &Mirror) const {
    std::set<const void *> ours, others;
    for (const TSectionWrite<M, TBlock> &section : family_.Sections)
      for (const TSettingPlace &place : SectionPlaces(section, Mirror))
        (RowOfWindow(section, Mirror) ? ours : others).insert(place.Field);
    const TFactsOf facts(host_);
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!HasModel(section.Models, host_.FamilyModel()) || !section.When.template Holds<TFacts>(facts)) continue;
      for (const TParameterKey<M> &key : section.KeyTable()) {
        const void *field = ParameterField(key, Mirror);
        if (others.contains(field) && !ours.contains(field))
          Import.Uncount(!Import.Ini().ValueExists(section.Name, key.Key));
      }
    }
  }
  // The fields (by address) of the keys a load of the model reads (its
  // rows whose facts hold): those Ini holds, or every one without Ini.
  std::set<const void *> ModelFields(M &Mirror, const TMemIniFile *Ini) const {
    const TFactsOf facts(host_);
    std::set<const void *> fields;
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!HasModel(section.Models, host_.FamilyModel()) || !section.When.template Holds<TFacts>(facts)) continue;
      for (const TParameterKey<M> &key : section.KeyTable())
        if (!Ini || Ini->ValueExists(section.Name, key.Key)) fields.insert(ParameterField(key, Mirror));
    }
    return fields;
  }
  static const void *ParameterField(const TParameterKey<M> &Key, M &Mirror) {
    return std::visit([](auto *Field) -> const void * { return Field; }, Key.Field(Mirror));
  }

  // Whether Answered holds for each block of Section's values that the
  // model reads under the window's facts (its HeldBlocks, else the blocks
  // its writes start at), of which there is one.
  template <class F> bool EveryBlockOf(const TSectionWrite<M, TBlock> &Section, const M &Mirror, F &&Answered) const {
    QVector<TBlock> blocks = Section.HeldBlocks;
    if (blocks.isEmpty())
      for (const TTableWrite<M, TBlock> *write : WritesMade(Section, Mirror)) blocks << write->Block;
    bool any = false;
    for (const TBlock block : blocks) {
      if (!Read(block)) continue;
      if (!Answered(block)) return false;
      any = true;
    }
    return any;
  }

  // Whether Section is a row the window sends under its facts: one of the
  // model, or, where the model has no row of its section, one whose blocks
  // a settings page of the model reads (its page's writer sends it,
  // SectionOf), not another model's section the meter lacks.
  bool RowOfWindow(const TSectionWrite<M, TBlock> &Section, const M &Mirror) const {
    const TFactsOf facts(host_);
    const int model = host_.FamilyModel();
    if (!Section.When.template Holds<TFacts>(facts)) return false;
    if (HasModel(Section.Models, model)) return true;
    for (const TSectionWrite<M, TBlock> &row : family_.Sections)
      if (row.Section == Section.Section && HasModel(row.Models, model) && row.When.template Holds<TFacts>(facts))
        return false;
    QVector<TBlock> blocks = Section.HeldBlocks;
    for (const TTableWrite<M, TBlock> *write : WritesMade(Section, Mirror)) blocks << write->Block;
    const auto readsOne = [&blocks](const TFamilyPage<TBlock> &Page) {
      return std::any_of(blocks.begin(), blocks.end(), [&Page](TBlock Which) { return Page.OpenReads.contains(Which); });
    };
    return std::any_of(family_.Pages.begin(), family_.Pages.end(), [&](const TFamilyPage<TBlock> &Page) {
      return Page.Tree == TPageTree::Settings && HasModel(Page.Models, model) && readsOne(Page);
    });
  }

  // The settings of every write Section has, whatever the model and facts,
  // and of its HeldBy: the fields whose keys its values are.
  std::vector<TSettingPlace> SectionPlaces(const TSectionWrite<M, TBlock> &Section, const M &Mirror) const {
    TSettingTexts texts = Section.HeldBy ? Section.HeldBy(Mirror) : TSettingTexts();
    for (const TTableWrite<M, TBlock> &write : Section.Writes) texts += write.Words.Texts(Mirror);
    return texts.Places;
  }

  // The settings of Section held as texts: its HeldBy, else those of its writes.
  TSettingTexts SectionTexts(const TSectionWrite<M, TBlock> &Section, const M &Mirror) const {
    if (Section.HeldBy) return Section.HeldBy(Mirror);
    TSettingTexts texts;
    for (const TTableWrite<M, TBlock> *write : WritesMade(Section, Mirror)) texts += write->Words.Texts(Mirror);
    return texts;
  }

  // The writes of Section the model, the facts and the mirror make, in order.
  std::vector<const TTableWrite<M, TBlock> *> WritesMade(const TSectionWrite<M, TBlock> &Section,
                                                         const M &Mirror) const {
    const TFactsOf facts(host_);
    std::vector<const TTableWrite<M, TBlock> *> writes;
    for (const TTableWrite<M, TBlock> &write : Section.Writes)
      if (HasModel(write.Models, host_.FamilyModel()) && write.When.template Holds<TFacts>(facts) &&
          (!write.If || write.If(Mirror)))
        writes.push_back(&write);
    return writes;
  }

  // The start of Block on the model under the window's facts, else on the
  // model, else on the first model that has it.
  uint16_t BlockStart(TBlock Which) const {
    if (const auto read = Read(Which)) return read->Start;
    for (int model = -1; model < int(Models); ++model)
      if (const auto read = family_.Map.Read(Which, model < 0 ? host_.FamilyModel() : model)) return read->Start;
    return 0;
  }

  // The child of Parent (or root) with Text, made without a page when missing.
  static QTreeWidgetItem *ParentNode(QTreeWidget *Tree, QTreeWidgetItem *Parent, const QString &Text) {
    const int count = Parent ? Parent->childCount() : Tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
      QTreeWidgetItem *node = Parent ? Parent->child(i) : Tree->topLevelItem(i);
      if (node->text(0) == Text) return node;
    }
    return TFormDeviceUI::AddNode(Tree, Parent, Text);
  }

  const TFamily &family_;
  const THost &host_;
  std::vector<QVector<uint16_t>> blocks_;
  // Per block: answered on the present connection (BlockRead).
  std::vector<bool> readNow_;
  std::optional<TReply> lastReply_;
  // How much of a section an imported file held.
  enum class TFileHolds { None, Part, Whole };
  // The sections an imported file held whole, and those it held in part
  // (TSectionWrite::Section).
  std::set<int> loaded_;
  std::set<int> inPart_;
};
