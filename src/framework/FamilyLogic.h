#pragma once
// The device window of a family declared as a TFamilyDescriptor: it does
// from the declaration what every family's window did by hand: the cyclic
// read of the page on show (or the clock write in its place), the reads
// when a page opens and when polling starts, the reads of a logging cycle
// and their count, naming a reply's block once and keeping its words, the
// section writers and the write-all (all or nothing), the commands and the
// parameter file's sections. What stays in the family is DecodeBlock (its
// value rules, identity check and the blocks no settings table decodes) and
// the writers no row can say.
//   class TFormKelvroForm : public TFamilyLogic<TFormKelvroForm, TKelvroBlock, 2> {
//     static const TFamily &Family();  // the family's declaration
//     void DecodeBlock(TKelvroBlock Which, const QVector<uint16_t> &Values) override;
//   };
// A family whose map has conditional rows names its facts type as TFacts
// and answers them from its fields: `TFacts Facts() const;` (a firmware
// version read at run time); every lookup here then asks them.
#include "comm/frmPModbus.h"
#include "framework/DeviceType.h"
#include "framework/FamilyDescriptor.h"
#include "framework/IdentityReport.h"
#include "framework/SettingValues.h"
#include "framework/frmDeviceLogic.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QDateTime>

#include <algorithm>
#include <type_traits>
#include <utility>

#include <vector>

template <class W, typename TBlock, std::size_t Models, typename TFacts = TNoFacts>
class TFamilyLogic : public TFormDeviceLogic {
public:
  using TFamily = TFamilyDescriptor<W, TBlock, Models, TFacts>;
  using TBlockType = TBlock;

  // The window of a registry row, as the window factory builds it.
  TFamilyLogic(QWidget *AOwner, const TDeviceTypeRow &Type, TUIFrameClass UIFrameClass)
      : TFamilyLogic(AOwner, Type.ModelIndex, std::move(UIFrameClass)) {
    SetDeviceType(Type);
  }
  // A window of ModelIndex without a registry row (no address register, log
  // facts or type name: a test of the family's logic gives them with SetDeviceType).
  TFamilyLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
      : TFormDeviceLogic(AOwner, ModelIndex, std::move(UIFrameClass)) {
    const TFamily &family = W::Family();
    TemplateName = family.TemplateName;
    for (const auto &[category, count] : family.LogValues) LogValues[size_t(category)].resize(count);
    SetCaption(family.DesignCaption);
  }

  // The last reply of a block this model reads, as the meter sent it (empty
  // before the first); the pages show their values from these.
  const QVector<uint16_t> &Block(TBlock Which) const {
    static const QVector<uint16_t> none;
    return size_t(Which) < blocks_.size() ? blocks_[size_t(Which)] : none;
  }

  // The read of Which on this window's model, and its request text ("" when the model lacks it).
  std::optional<TRegisterRead> Read(TBlock Which) const {
    const TFactsOf facts(*this);
    return W::Family().Map.Read(Which, ModelIndex, facts);
  }
  QString ReadText(TBlock Which) const {
    const auto read = Read(Which);
    return read ? read->RequestText() : QString();
  }

  // The block a function-03 reply is: the one named when the window decoded
  // it, or for another reply the map's answer.
  std::optional<TBlock> ReplyBlock(uint16_t StartAddr, const QVector<uint16_t> &Values) const {
    if (lastReply_ && lastReply_->Start == StartAddr && lastReply_->Count == Values.size()) return lastReply_->Block;
    const TFactsOf facts(*this);
    return W::Family().Map.BlockOf(kReadHoldingRegisters, StartAddr, Values, ModelIndex, facts);
  }

  void GetPollRequest(QString &Request) override {
    if (ClockSetRequested) {
      // The clock write takes this turn's place, with the PC's time as it goes
      // out; a meter without a clock reads its page instead.
      ClockSetRequested = false;
      if (const auto clock = ClockRead()) {
        Request = ClockWriteText(*clock, QDateTime::currentDateTime());
        return;
      }
    }
    const TFactsOf facts(*this);
    const auto read = W::Family().PollRead(PageOnShow(), ModelIndex, PollStep, facts);
    if (!read) {
      // Settings pages read once, when they open.
      Request.clear();
      return;
    }
    if (read->Restarts) PollStep = 0;
    Request = ReadText(read->Block);
    ++PollStep;
  }

  bool QueuePageReads() override {
    if (!TFormDeviceLogic::QueuePageReads()) return false;
    const TFactsOf facts(*this);
    for (const TBlock block : W::Family().OpenReads(PageOnShow(), ModelIndex, facts)) RequestQueue << ReadText(block);
    return true;
  }

  QStringList ConnectReads() const override {
    QStringList reads;
    const TFactsOf facts(*this);
    for (const TBlock block : W::Family().ConnectReadsOf(ModelIndex, facts)) reads << ReadText(block);
    return reads;
  }

  bool StartLoggingCycle() override {
    const QVector<TBlock> reads = LoggingReads();
    if (reads.isEmpty()) return false;
    for (const TBlock block : reads) LoggingQueue << ReadText(block);
    return TFormDeviceLogic::StartLoggingCycle();
  }
  int LoggingRequestCount() const override { return int(LoggingReads().size()); }

  bool HasDeviceClock() const override { return ClockRead().has_value(); }

  bool LoadParameterFile(const QString &FileName) override {
    // Without a section the mirror now holds empty texts and zeros: the
    // caller must not send them.
    bool found = true;
    for (const TParameterSection<W> &section : W::Family().Parameters)
      if (HasModel(section.Models, ModelIndex))
        found = LoadParameterSection(FileName, section.Name, section.Keys(), Self()) && found;
    return TFormDeviceLogic::LoadParameterFile(FileName) && found;
  }

  void SaveParameterFile(const QString &FileName, bool FromPage) override {
    TFormDeviceLogic::SaveParameterFile(FileName, FromPage);
    // Owner-only: the file can hold the meter password in the clear.
    for (const TParameterSection<W> &section : W::Family().Parameters)
      if (HasModel(section.Models, ModelIndex)) SaveParameterSection(FileName, section.Name, section.Keys(), Self());
  }

  TSettingsSend CheckAllSettings() override { return CheckSettingsSections(WriteAllSections()); }
  TSettingsSend SendAllSettings() override { return WriteSettingsSections(WriteAllSections()); }

  // The writer of Section (the family's section enum) for this window's
  // model: every write converted and checked, then the writes and their
  // read-backs queued; false, after "Invalid device address", when the
  // section's address is not 1 to 247. A refused value raises and nothing
  // is queued. The caller has asked the password gate and confirmed.
  template <class E> bool WriteSection(E Section) {
    const auto *section = W::Family().SectionOf(int(Section), ModelIndex);
    return section && WriteSection(*section);
  }

  // The request of Command (the family's command enum) on this model; ""
  // when the model does not have it.
  template <class E> QString CommandRequest(E Command) const {
    const TCommandRow *row = W::Family().CommandOf(int(Command), ModelIndex);
    return row ? row->Request : QString();
  }
  // Asks the command's Yes/No question, if it has one, and queues its
  // request; true when queued. The caller has asked the password gate.
  template <class E> bool RunCommand(E Command) {
    const TCommandRow *row = W::Family().CommandOf(int(Command), ModelIndex);
    if (!row || (!row->Question.isEmpty() && !ConfirmYesNo(row->Question, row->Caption))) return false;
    RequestQueue << row->Request;
    return true;
  }

  // ---- The writers of the declaration's rows (the caller has asked the password gate) ----
  // Asks the clock's question, then writes the PC's time with the next poll
  // (UsePcTime) or Custom's now; false when answered No or without a clock.
  bool SetDeviceClock(bool UsePcTime, const QDateTime &Custom) {
    const auto clock = ClockRead();
    if (!clock) return false;
    const TClockWrite<TBlock> &row = *W::Family().Clock;
    if (!ConfirmYesNo(row.Question, row.Caption)) return false;
    // The PC's time is taken when the request goes out, not when it was asked for.
    if (UsePcTime) ClockSetRequested = true;
    else RequestQueue << ClockWriteText(*clock, Custom);
    return true;
  }
  // Asks for the new value of energy counter Counter, proposing ShownText
  // (its text on the page) without its unit; true when queued, which a
  // counter the model lacks never is. A text that is not a number raises
  // EConvertError, a value outside the register ERangeError, queueing nothing.
  bool AskPresetEnergy(int Counter, const QString &ShownText) {
    const TEnergyPreset<TBlock> *row = TFamily::RowOf(W::Family().Presets, ModelIndex);
    if (!row) return false;
    const QFont windowFont = font();
    const auto value = AskScaledValue(row->Question, ShownText, &windowFont);
    if (!value || !PresetOf(Counter)) return false;
    QueuePresetWrite(*row, Counter, *value);
    return true;
  }
  // The preset write of Counter to Raw (the register's units), when the model has the counter.
  void QueueEnergyPreset(int Counter, qint64 Raw) {
    if (const TEnergyPreset<TBlock> *row = PresetOf(Counter)) QueuePresetWrite(*row, Counter, Raw);
  }
  // Writes the new meter password alone and reads its block back: the
  // write carries no address, so the window stays where it is. A refused
  // password raises and nothing is queued.
  void ChangePassword(const QString &NewPassword) {
    const TPasswordWrite<TBlock> *row = TFamily::RowOf(W::Family().Password, ModelIndex);
    if (!row) return;
    RequestQueue << WriteRegistersText(BlockStart(row->Block), row->Words(NewPassword)) << ReadText(row->Block);
    // The next write on a network connection asks for the new password.
    PasswordEntered = false;
  }

protected:
  // The family's decoding of a block of its map; the words are kept already.
  virtual void DecodeBlock([[maybe_unused]] TBlock Which, [[maybe_unused]] const QVector<uint16_t> &Values) {}

  void DecodeReply(uint16_t StartAddr, const QVector<uint16_t> &Values) final {
    const TFactsOf facts(*this);
    const auto which = W::Family().Map.BlockOf(kReadHoldingRegisters, StartAddr, Values, ModelIndex, facts);
    lastReply_.reset();
    if (!which) return;
    lastReply_ = TReply{StartAddr, Values.size(), *which};
    if (blocks_.size() <= size_t(*which)) blocks_.resize(size_t(*which) + 1);
    blocks_[size_t(*which)] = Values;
    DecodeBlock(*which, Values);
  }

  W &Self() { return static_cast<W &>(*this); }

  // Helpers of the family's DecodeBlock.
  // A logging cycle is pending and logging item Item is chosen: its arrays take the block.
  bool Logs(int Item) const { return LoggingCyclePending && LogItems[size_t(Item)]; }
  // While Logs(Item): Count values of logging array Category, the i-th
  // Value(i), and the category marked received.
  template <class F> void LogCategory(int Item, int Category, int Count, F &&Value) {
    if (!Logs(Item)) return;
    for (int i = 0; i < Count; ++i) LogValues[size_t(Category)][i] = Value(i);
    CategoryReceived[size_t(Category)] = true;
  }
  // Keeps the password a settings block carried as the meter's own; a
  // network connection asks for it instead of showing or saving it.
  void KeepDevicePassword(QString &Password) {
    DevicePassword = Password;
    if (Port && Port->IsNetwork) Password.clear();
  }
  // The identity check's verdict on TypeCode; a window minimised without
  // its frame is marked without the message.
  void IdentityVerdict(bool Matches, const QString &TypeCode) {
    ApplyIdentityVerdict(*this, ModelMismatch, Matches, TypeCode, UIFrame != nullptr);
  }

private:
  struct TReply {
    uint16_t Start;
    qsizetype Count;
    TBlock Block;
  };

  bool WriteSection(const TSectionWrite<W, TBlock> &Section) {
    if (Section.Address && !DeviceAddressAccepted(Section.Address(Self()))) return false;
    RequestQueue << SectionRequests(Section);
    return true;
  }

  // The write-all's sections of this model, in order: a section holds
  // values while some setting it holds as text is not empty; its
  // conversion checks the address without a message of its own.
  std::vector<TSettingsSection> WriteAllSections() {
    std::vector<TSettingsSection> sections;
    for (const TSectionWrite<W, TBlock> &section : W::Family().Sections) {
      if (!HasModel(section.Models, ModelIndex)) continue;
      const auto held = [this, &section] {
        TSettingTexts texts;
        for (const TTableWrite<W, TBlock> &write : section.Writes)
          if (HasModel(write.Models, ModelIndex)) texts += write.Words.Texts(Self());
        return texts.Held();
      };
      const auto convert = [this, &section]() -> TQueueSection {
        const QStringList requests = SectionRequests(section);
        if (section.Address) CheckDeviceAddress(section.Address(Self()));
        return [this, requests] { RequestQueue << requests; };
      };
      sections.push_back({section.Caption, held, convert});
    }
    return sections;
  }

  // Section's writes and read-backs, every write converted and checked
  // first (a refusal raises).
  QStringList SectionRequests(const TSectionWrite<W, TBlock> &Section) {
    // On a network connection the pages show no password: the meter's own goes back.
    const QString *password = Port && Port->IsNetwork ? &DevicePassword : nullptr;
    std::vector<std::pair<const TTableWrite<W, TBlock> *, QVector<uint16_t>>> writes;
    for (const TTableWrite<W, TBlock> &write : Section.Writes) {
      if (!HasModel(write.Models, ModelIndex)) continue;
      QVector<uint16_t> words = write.Words(Self(), password);
      if (write.Adjust) write.Adjust(Self(), words);
      writes.emplace_back(&write, std::move(words));
    }
    QStringList requests;
    for (const auto &[write, words] : writes) {
      const uint16_t start = BlockStart(write->Block);
      qsizetype at = 0;
      for (int split = 0; at < words.size(); ++split) {
        const qsizetype n = split < write->Splits.size() ? write->Splits[split]
                                                         : std::min<qsizetype>(words.size() - at, kMaxWriteRegisters);
        requests << WriteRegistersText(write->Function, uint16_t(start + at), words.mid(at, n));
        at += n;
      }
      requests << ReadText(write->Block);
    }
    return requests;
  }

  // The start of Block on this model, else on the first model that has it.
  uint16_t BlockStart(TBlock Which) const {
    for (int model = -1; model < int(Models); ++model)
      if (const auto read = W::Family().Map.Read(Which, model < 0 ? ModelIndex : model)) return read->Start;
    return 0;
  }

  int PageOnShow() const { return UIFrame ? UIFrame->PageIndex() : -1; }
  std::optional<TRegisterRead> ClockRead() const {
    const auto &clock = W::Family().Clock;
    return clock ? Read(clock->Block) : std::nullopt;
  }
  static QString ClockWriteText(const TRegisterRead &Clock, const QDateTime &Time) {
    return WriteRegistersHead(Clock.Start, Clock.Count) + DateToHexText(Time.date()) + TimeToHexText(Time.time());
  }
  // The preset row of this model when it has Counter.
  const TEnergyPreset<TBlock> *PresetOf(int Counter) const {
    const TEnergyPreset<TBlock> *row = TFamily::RowOf(W::Family().Presets, ModelIndex);
    return row && Counter >= 0 && Counter < row->Counters ? row : nullptr;
  }
  void QueuePresetWrite(const TEnergyPreset<TBlock> &Row, int Counter, qint64 Raw) {
    RequestQueue << WriteRegistersHead(uint16_t(BlockStart(Row.Block) + 2 * Counter), 2) + LongToHexText(Raw);
  }
  QVector<TBlock> LoggingReads() const {
    const TFactsOf facts(*this);
    return W::Family().LoggingReads(LogItems, ModelIndex, facts);
  }

  // The window's facts as the lookups take them: none for a family without.
  class TFactsOf {
  public:
    explicit TFactsOf(const TFamilyLogic &Window) {
      if constexpr (!std::is_same_v<TFacts, TNoFacts>) facts_ = static_cast<const W &>(Window).Facts();
    }
    operator const TFacts *() const { return std::is_same_v<TFacts, TNoFacts> ? nullptr : &facts_; }

  private:
    TFacts facts_{};
  };

  std::vector<QVector<uint16_t>> blocks_;
  std::optional<TReply> lastReply_;
};
