#pragma once
// The reads a family's declaration plans for a window (the cyclic read of
// the page on show, the reads when a page opens, when polling starts and of
// a logging cycle), the meter's replies named once by block and kept, and
// the sections whose values the window holds: read on the present
// connection, or loaded whole from a file. The first layer of the family
// driver (FamilyDriver.h), and the only one with state: the write-all
// (FamilyWriteAll.h) and the parameter file (FamilyParameterFile.h) work
// from it.
#include "framework/FamilyDescriptor.h"
#include "framework/ParameterImport.h"
#include "framework/RegisterWords.h"
#include "framework/RequestText.h"
#include "framework/SettingValues.h"
#include "framework/SettingsSections.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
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

// M: the settings mirror the declaration's tables are over (a framework
// window, or the -X window's settings record).
template <class M, typename TBlock, std::size_t Models, typename TFacts = TNoFacts>
class TFamilyReads {
public:
  using TFamily = TFamilyDescriptor<M, TBlock, Models, TFacts>;
  using THost = TFamilyHost<TFacts>;

  TFamilyReads(const TFamily &Family, const THost &Host) : family_(Family), host_(Host) {}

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

  // ---- Held sections ---------------------------------------------------------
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

  // Notes which sections Mirror holds from a file just loaded, not the
  // window's own file at start (an import undone forgets them again), by the fields whose keys the
  // file held (FromFile): those of whose settings the file held every key
  // the model's file has of each setting the section sends (SentTexts), its
  // texts not all empty (TSettingTexts::HeldIn, HeldWholeIn;
  // TSectionWrite::HeldBy where a row says), as no file says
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
        if (!SectionTexts(section, Mirror).HeldIn(FromFile)) continue;
        TFileHolds &holds = held[section.Section];
        holds = std::max(holds, SentTexts(section, Mirror).HeldWholeIn(FromFile, isKeyed) ? TFileHolds::Whole
                                                                                        : TFileHolds::Part);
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
  // The driver's layers build on these, and the window's driver writes the
  // texts of its read plans as its own; a family reaches none of them.
  template <class, typename, std::size_t, typename> friend class TFamilyWriteAll;
  template <class, typename, std::size_t, typename> friend class TFamilyParameterFile;
  template <class, typename, std::size_t, typename> friend class TFamilyDriver;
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
    return Section.HeldBy ? Section.HeldBy(Mirror) : SentTexts(Section, Mirror);
  }
  // The settings Section sends on the model under the window's facts (those
  // of its writes), with its HeldBy: a file holds the section whole only
  // when it holds each of them that has a key (a key written far from its
  // section's other keys, the VQ's second baud rate, is no less needed).
  TSettingTexts SentTexts(const TSectionWrite<M, TBlock> &Section, const M &Mirror) const {
    TSettingTexts texts = Section.HeldBy ? Section.HeldBy(Mirror) : TSettingTexts();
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
