#pragma once
// The requests of a family's section writes and its write-all, from the
// declaration's section rows over the window's mirror: each section
// converted and checked, its setpoints at the ratios the meter will hold
// when it applies them, its change's question and notice, the command
// after it; and the write-all's check of an import (what Import and Update
// would refuse of the values a file leaves the window with). The second
// layer of the family driver (FamilyDriver.h), over its reads and held
// sections (FamilyReads.h); it keeps no state of its own.
#include "framework/FamilyReads.h"
#include "platform/SysUtils.h"

#include <memory>
#include <utility>

template <class M, typename TBlock, std::size_t Models, typename TFacts = TNoFacts>
class TFamilyWriteAll : public TFamilyReads<M, TBlock, Models, TFacts> {
  using TReads = TFamilyReads<M, TBlock, Models, TFacts>;

public:
  using TReads::ReadText, TReads::Block, TReads::SectionHeld, TReads::SectionRead, TReads::SectionWantsRead;
  using TReads::TReads;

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
    return AskSection(Section, *ConvertSection(Section, Mirror, Password, ratios, false), Mirror, Queue)();
  }

  // The write-all's entry of Section on Mirror (PlanSettingsSections):
  // held while SectionHeld, unless it holds a text it cannot send as read
  // (NotSentAsRead: then left out as one to be read first); its conversion tests the checks silently and,
  // when they pass, converts every write (both ways where the section has
  // a costly change; its setpoints at Ratios, the write-all's), then checks
  // the address as a refused value. The step it answers, before any
  // section is queued, asks the section's notice (No, or a notice of its
  // group never asked, leaves it unsent), shows a failed check's message
  // and leaves it unsent, or asks the questions SendSection asks and
  // answers the queuing.
  TSettingsSection WriteAllEntry(const TSectionWrite<M, TBlock> &Section, M &Mirror, const QString *Password,
                                 const TMeterRatios &Ratios, TRequestSink Queue,
                                 std::shared_ptr<TNoticeAnswers> Notices) const {
    const auto held = [this, &Section, &Mirror, Ratios] {
      return SectionHeld(Section, Mirror) && !NotSentAsRead(Section, Mirror, Ratios);
    };
    const auto wantsRead = [this, &Section, &Mirror, Ratios] {
      return SectionWantsRead(Section, Mirror) ||
             (SectionHeld(Section, Mirror) && NotSentAsRead(Section, Mirror, Ratios));
    };
    const auto convert = [this, &Section, &Mirror, Password, Ratios, Queue, Notices]() -> TAskSection {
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
      return [this, &Section, &Mirror, failed, converted, Queue, Notices]() -> TQueueSection {
        if (Section.Notice) {
          if (Section.Notice->Ask) (*Notices)[Section.Notice->Group] = Section.Notice->Ask();
          if (!(*Notices)[Section.Notice->Group]) return {};
        }
        if (failed) {
          failed->Accepted(Mirror);
          return {};
        }
        return AskSection(Section, *converted, Mirror, Queue);
      };
    };
    return {Section.Caption, held, convert, wantsRead};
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

private:
  template <class, typename, std::size_t, typename> friend class TFamilyParameterFile;
  template <class, typename, std::size_t, typename> friend class TFamilyDriver;
  template <class W, class Base, class TDriver> friend class TDriverWindow;
  using typename TReads::TFactsOf;
  using TReads::FamilyRequest, TReads::WritesMade, TReads::BlockStart, TReads::SentTexts,
      TReads::ParameterField, TReads::family_, TReads::host_;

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
  // Asks the change's question while it differs and the question of the
  // command that follows the section, then answers the queuing of the
  // section and that command together: every question is answered before
  // the first write goes out, so a write that fails while a question is
  // open cannot be followed by what depends on it, and the command shares
  // the section's origin (a failed write of it drops the command).
  TQueueSection AskSection(const TSectionWrite<M, TBlock> &Section, const TConvertedSection &Converted, M &Mirror,
                           const TRequestSink &Queue) const {
    QStringList requests = Converted.Kept;
    if (Converted.Changed && Section.Change->Differs(Mirror) &&
        ConfirmYesNo(Section.Change->Question, Section.Change->Caption)) {
      if (Section.Change->Agreed) Section.Change->Agreed(Mirror);
      requests = *Converted.Changed;
    }
    const TCommandRow *then = Section.ThenCommand ? CommandOf(*Section.ThenCommand) : nullptr;
    if (then && (then->Question.isEmpty() || ConfirmYesNo(then->Question, then->Caption)))
      requests << (then->SendAsWritten ? then->Request : FamilyRequest(then->Request));
    return [&Section, &Mirror, requests, Queue] {
      if (Section.Queued) Section.Queued(Mirror);
      Queue(requests);
      return true;
    };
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
  // write-all's to report; so is one of a value an export writes for words
  // the window did not read (TParameterSection::WrittenAsRead) at Ratios,
  // those the write-all converts at.
  void CheckWriteAll(TParameterImport &Import, const M &Mirror, const QString *Password,
                     const TWriteAllRefusals &Before, const TMeterRatios &Ratios) const {
    for (const TWriteAllRefusal &refusal : WriteAllRefusals(Mirror, Password, true)) {
      const TParameterSection<M> *section = refusal.Key.isEmpty() ? nullptr : SectionHolding(Import, refusal.Key);
      if (section && WrittenAsRead(Import, *section, refusal.Key, Ratios)) continue;
      if (section)
        Import.RefuseValues(SParameterValueRefused.arg(
            section->Name, refusal.Key,
            EscapedValueText(Import.Ini().ReadString(section->Name, refusal.Key, QString())), refusal.Reason));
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
  // Whether the import's file holds Key in Section with a value an export
  // writes for words a window sends only as read (TParameterSection::WrittenAsRead).
  static bool WrittenAsRead(const TParameterImport &Import, const TParameterSection<M> &Section, const QString &Key,
                            const TMeterRatios &Ratios) {
    return Section.WrittenAsRead && Import.Ini().ValueExists(Section.Name, Key) &&
           Section.WrittenAsRead(Key, Import.Ini().ReadString(Section.Name, Key, QString()), Ratios);
  }
  // Whether Mirror holds, among the settings Section sends, a text an
  // export writes for words a window sends only as it read them
  // (TParameterSection::WrittenAsRead, at Ratios) that this window cannot
  // send so: the meter did not answer the section on the present
  // connection (the words the window holds are none, or an earlier
  // connection's), or the section's conversion refuses such a setting. A
  // section whose check fails is its check's to tell.
  bool NotSentAsRead(const TSectionWrite<M, TBlock> &Section, const M &Mirror, const TMeterRatios &Ratios) const {
    const QStringList keys = AsReadKeys(Section, Mirror, Ratios);
    if (keys.isEmpty()) return false;
    if (!SectionRead(Section, Mirror)) return true;
    TSettingRefusals refusals;
    try {
      for (const TSectionCheck<M> &check : Section.Checks)
        if (!check.Passes(Mirror)) return false;
      ConvertSection(Section, Mirror, nullptr, Ratios, true, &refusals);
    } catch (const ERefusedSettingKey &e) {
      refusals.Note(e.Key(), e.Reason());
    } catch (const EConvertError &) {
    } catch (const ERangeError &) {
    }
    const auto &noted = refusals.Refusals();
    return std::any_of(noted.begin(), noted.end(), [&keys](const TSettingRefusals::TRefusal &Refusal) {
      return keys.contains(Refusal.Key, Qt::CaseInsensitive);
    });
  }
  // The keys of the settings Section sends (SentTexts) whose texts in
  // Mirror are ones an export writes for words sent only as read, at Ratios.
  QStringList AsReadKeys(const TSectionWrite<M, TBlock> &Section, const M &Mirror, const TMeterRatios &Ratios) const {
    std::set<const void *> sent;
    for (const TSettingPlace &place : SentTexts(Section, Mirror).Places) sent.insert(place.Field);
    // The accessors hand out references for reading and writing alike; the values are only read here.
    M &fields = const_cast<M &>(Mirror);
    const TFactsOf facts(host_);
    QStringList keys;
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!section.WrittenAsRead || !HasModel(section.Models, host_.FamilyModel()) ||
          !section.When.template Holds<TFacts>(facts))
        continue;
      for (const TParameterKey<M> &key : section.KeyTable())
        if (sent.contains(ParameterField(key, fields)) &&
            section.WrittenAsRead(key.Key, ParameterKeyText(key, fields), Ratios))
          keys << key.Key;
    }
    return keys;
  }
  // The row of the model's parameter file whose section the import's file
  // holds Key in; none when it holds it nowhere.
  const TParameterSection<M> *SectionHolding(const TParameterImport &Import, const QString &Key) const {
    const TFactsOf facts(host_);
    for (const TParameterSection<M> &section : family_.Parameters) {
      if (!HasModel(section.Models, host_.FamilyModel()) || !section.When.template Holds<TFacts>(facts)) continue;
      const TParameterKeys<M> &keys = section.KeyTable();
      const bool listed = std::any_of(keys.begin(), keys.end(), [&Key](const TParameterKey<M> &K) {
        return K.Key.compare(Key, Qt::CaseInsensitive) == 0;
      });
      if (listed && Import.Ini().ValueExists(section.Name, Key)) return &section;
    }
    return nullptr;
  }
};
