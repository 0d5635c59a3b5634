#pragma once
// What a device window that holds its family's driver (FamilyDriver.h) does
// from it, written once for both kinds of window: the framework's
// TFamilyLogic (Base TFormDeviceLogic; the window is the mirror the
// declaration's tables are over) and the -X window (Base
// TDeviceWindowBase<W>; its settings record is the mirror). It is the
// driver's host (TFamilyHost) and does from the declaration: the cyclic read
// of the page on show and the clock write asked for, the opening, connect
// and logging reads and the logging cycle's request count, the reply named
// once and handed to the family's DecodeBlock, then to the frame, the
// section writers and the write-all, the password change, the commands, the
// clock and the energy presets (each asking the window's one password gate,
// TDeviceWindowBase::AskWriteGate, before anything else), the log
// retrievals' read plans and the parameter file.
//
// W derives from TDriverWindow<W, Base, TDriver> and answers FamilyModel().
// Where a kind differs it says so by hiding one of these names:
//   Mirror()                  the record the tables are over (the window itself);
//   ClockTakesOwnTurn         the clock write asked for takes a one-shot turn
//                             of its own before the cyclic read (the -X
//                             window's base asks TakeClockTurn), instead of the
//                             cyclic read's place (false here);
// and by overriding the virtual DecodeBlock (the family's decoding of a
// matched block) and LoggingCycleStarted (after a cycle's reads are queued).
// The cyclic and connect reads the base's request turns ask for are the
// driver's, final here: a family window states its reads in its
// declaration and cannot hand out texts of its own in their place. How a
// request text goes on the window's queues is the declaration's
// (RequestAddress).
#include "comm/frmPModbus.h"
#include "framework/DeviceRequestRules.h"
#include "framework/FamilyDriver.h"
#include "framework/LogRetrieval.h"
#include "framework/LogSelection.h"
#include "framework/ReplyMessage.h"
#include "framework/SettingsSections.h"
#include "framework/WriteOrigin.h"
#include "framework/WritePermit.h"
#include "framework/frmDeviceUI.h"
#include "platform/Dialogs.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

template <class W, class Base, class TDriver> class TDriverWindow;

template <class W, class Base, class M, typename TBlock, std::size_t Models, typename TFacts>
class TDriverWindow<W, Base, TFamilyDriver<M, TBlock, Models, TFacts>> : public Base, public TFamilyHost<TFacts> {
public:
  using TDriver = TFamilyDriver<M, TBlock, Models, TFacts>;
  using TFamily = typename TDriver::TFamily;

  // The driver of Family; Args build the base.
  template <class... A>
  explicit TDriverWindow(const TFamily &Family, A &&...Args) : Base(std::forward<A>(Args)...), driver_(Family, *this) {}

  // The driver of the family's declaration.
  const TDriver &Driver() const { return driver_; }

  // The last reply of a block this model reads, as the meter sent it (empty
  // before the first); the pages show their values from these.
  const QVector<uint16_t> &Block(TBlock Which) const { return driver_.Block(Which); }
  // Whether the meter answered Which since polling last started (TFamilyDriver::BlockRead).
  bool BlockRead(TBlock Which) const { return driver_.BlockRead(Which); }
  // The read of Which on this window's model, and its request text ("" when the model lacks it).
  std::optional<TRegisterRead> Read(TBlock Which) const { return driver_.Read(Which); }
  QString ReadText(TBlock Which) const { return driver_.ReadText(Which); }
  // The block a function-03 reply is: the one named when the window decoded
  // it, or for another reply the map's answer.
  std::optional<TBlock> ReplyBlock(uint16_t StartAddr, const QVector<uint16_t> &Values) const {
    return driver_.ReplyBlock(StartAddr, Values);
  }
  std::optional<int> ReplyBlockOf(uint16_t StartAddr, const QVector<uint16_t> &Values) const override {
    const std::optional<TBlock> block = ReplyBlock(StartAddr, Values);
    return block ? std::optional<int>(int(*block)) : std::nullopt;
  }
  // The ranged index of the reply being decoded (TFamilyDriver::ReplyIndex).
  int ReplyIndex() const { return driver_.ReplyIndex(); }

  // The declaration's ReportsOverLimit (TDeviceWindowBase::OnExceptionResponse).
  bool ReportsOverLimit() const override { return driver_.Family().ReportsOverLimit; }

  // TFamilyHost: the page whose reads the turns follow; the facts of a family that names them.
  int FamilyPageOnShow() const override { return Self().PollPage(); }
  TFacts FamilyFacts() const override {
    if constexpr (std::is_same_v<TFacts, TNoFacts>) return {};
    else return Self().Facts();
  }

  // The PC's clock, read as a clock write asked for goes out (a test pins it).
  std::function<QDateTime()> PcClock = [] { return QDateTime::currentDateTime(); };

  // The hooks' defaults (see the head of this file).
  W &Mirror() { return Self(); }
  static constexpr bool ClockTakesOwnTurn = false;

  // ---- The request turns (TDeviceWindowBase) -------------------------------------
  // The base's page reads, then the opening reads of the page on show.
  bool QueuePageReads() override {
    if (!Base::QueuePageReads()) return false;
    Sink()(driver_.OpenRequests());
    return true;
  }
  // Polling starts: a new connection, whose meter may not be the one read
  // before (meter after meter commissioned from one window), so no block
  // read before counts as held (TFamilyDriver::ConnectionStarted).
  void PollingStateChanged() override {
    if (this->ConnectionPolling()) driver_.ConnectionStarted();
    Base::PollingStateChanged();
  }

  // ---- The logging cycle -------------------------------------------------------
  // The reads of the chosen items' blocks on the logging queue; none (false) without any.
  bool StartLoggingCycle() override {
    if (!this->StartLoggingCycleWith(driver_.LoggingRequests(Self().LogItems))) return false;
    LoggingCycleStarted();
    return true;
  }
  int LoggingRequestCount() const override { return int(driver_.LoggingBlocks(Self().LogItems).size()); }

  // ---- Replies ---------------------------------------------------------------------
  // A function-03 reply's block named once (its words kept) and decoded by
  // the family, then the reply handed to the frame, also when the decoding
  // raised. A reply that sets the facts (the identity's firmware) may open
  // blocks of the page on show that it could not read when it opened: they
  // are read now.
  void DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override {
    const int page = FamilyPageOnShow();
    const QVector<TBlock> opening = page >= 0 ? driver_.OpenBlocks() : QVector<TBlock>();
    DecodeThenShow(
        [&] {
          if (const auto which = driver_.Match(StartAddr, Values)) DecodeBlock(*which, Values);
        },
        [&] {
          if (TFormDeviceUI *frame = this->Frame()) frame->ShowRegisters(StartAddr, Values);
        });
    if (page < 0 || page != FamilyPageOnShow() || !this->ConnectionPolling()) return;
    if (const QStringList added = driver_.OpenRequestsAdded(opening); !added.isEmpty()) Sink()(added);
  }

  // ---- The parameter file --------------------------------------------------------
  // The declaration's sections into the mirror, then the settings pages;
  // false when a section the rows need is missing: the mirror then holds
  // empty texts and zeros, which the caller must not send. An import is
  // refused when the write-all would refuse a value it gave
  // (TFamilyDriver::CheckWriteAll).
  using Base::LoadParameterFile;
  bool LoadParameterFile(const QString &FileName, const TParameterReading &Reading) override {
    const bool found = driver_.LoadParameters(FileName, Self().Mirror(), Reading, SendPassword());
    if (TFormDeviceUI *frame = this->Frame()) frame->ParametersToPage();
    return found;
  }
  // The window's own file, every key; or the user's export (AsExport): the
  // settings pages' values first, then only the sections the window read or
  // loaded (TFamilyDriver::ExportParameters), answering those left out. The
  // file is owner-only (it can hold the meter password in the clear).
  QStringList SaveParameterFile(const QString &FileName, bool AsExport) override {
    if (!AsExport) {
      driver_.SaveParameters(FileName, Self().Mirror());
      return {};
    }
    if (TFormDeviceUI *frame = this->Frame()) frame->PageToParameters();
    return driver_.ExportParameters(FileName, Self().Mirror());
  }

  // ---- Section writers (the page's Update Device or the write-all asked the gate) --
  // The write-all over the model's section rows (SettingsSections.h, all or
  // nothing; a refused section opens its page); CheckAllSettings queues nothing.
  // Each section's requests are queued for the section within this
  // write-all (WriteOrigin.h): a write of it the meter refuses ends the
  // write-all there.
  TSettingsSend CheckAllSettings() override { return PlanAllSettings().Planned; }
  TSettingsSend SendAllSettings() override { return PlanAllSettings().Send(); }
  // Every section converted once, then, on Send, the questions of the
  // sections planned asked and the sections queued (QueuePlannedSections):
  // nothing of the write-all is on the line while one of its questions is
  // open. The sequel runs once every write queued is acknowledged (at once,
  // after the caller filled it, when that happened while queuing).
  TSettingsPlan PlanAllSettings() override {
    const auto writeAll = std::make_shared<TWriteAllSections>();
    const auto queuing = std::make_shared<TWriteOriginRef>();
    std::vector<TSettingsSection> sections =
        WriteAllSections([this, queuing](const QStringList &Requests) { Self().QueueRequests(Requests, *queuing); });
    for (TSettingsSection &section : sections)
      section.Convert = [convert = section.Convert, name = section.Name, writeAll, queuing]() -> TAskSection {
        return [ask = convert(), name, writeAll, queuing]() -> TQueueSection {
          const TQueueSection queue = ask();
          if (!queue) return {};
          return [queue, name, writeAll, queuing] {
            if (writeAll->Over) return false;
            *queuing = NewWriteOrigin(TWriteKind::Settings, name, writeAll);
            const bool queued = queue();
            if (queued) writeAll->Names << name;
            return queued;
          };
        };
      };
    const TSettingsPlanned planned = this->PlanSettingsSections(sections);
    return {planned.Send, [this, planned, writeAll] {
              TSettingsSend sent = QueuePlannedSections(planned);
              writeAll->Queued = true;
              if (sent.Sent.isEmpty()) return sent;
              sent.Sequel = writeAll->Sequel;
              CompleteWriteAllIfStored(Self().WindowObject(), *writeAll);
              return sent;
            }};
  }

  // A settings page shows defaults until the meter answered it or a file
  // filled it: the first section of the page that the window does not
  // hold (TFamilyDriver::SectionHeld) says so, before the page asks anything.
  QString SettingsNotHeld(int PageIndex) override {
    const TFamilyPage<TBlock> *row = driver_.PageOf(PageIndex);
    if (!row || row->Tree != TPageTree::Settings) return {};
    for (const TSectionWrite<M, TBlock> *section : driver_.PageSections(*row, Self().Mirror()))
      if (!driver_.SectionHeld(*section, Self().Mirror())) return SSectionNotHeld.arg(section->Caption);
    return {};
  }

  // The writer of Section (the family's section enum) for this window's
  // model (TFamilyDriver::SendSection): the address and the row's checks,
  // every write converted and checked, the costly change asked, then the
  // writes and their read-backs queued; false when nothing was queued. A
  // refused value raises and nothing is queued. The permit is the
  // questions' before a page's settings go (ConfirmSettingsWrite): a
  // section written without them does not compile.
  template <class E> bool WriteSection(const TWritePermit &, E Section) {
    const auto *section = driver_.SectionOf(int(Section));
    return section && driver_.SendSection(*section, Self().Mirror(), SendPassword(),
                                          Sink(NewWriteOrigin(TWriteKind::Settings, section->Caption)));
  }

  // Writes the new meter password alone and reads its block back: the
  // write carries no address, so the window stays where it is. A refused
  // password raises and nothing is queued.
  void ChangePassword(const QString &NewPassword) {
    const auto requests = driver_.PasswordRequests(NewPassword);
    if (!requests) return;
    Sink(NewWriteOrigin(TWriteKind::Password))(*requests);
    // The next write on a network connection asks for the new password.
    Self().PasswordEntered = false;
  }

  // What a page gives a command row it runs beyond the row: its own Yes/No
  // question (under "Confirm"), asked after the password gate and before
  // the row's, and the words the row takes from the caller (CallerWords),
  // taken once the prompts passed, so a text of the page that is no number
  // raises after them and queues nothing.
  // A failed command's report names it by the register it writes, unless
  // the page names the relay it switches (Relay, "1") or what it does
  // (Action, "the reset of Device Run-Time").
  struct TCommandCall {
    QString Question;
    std::function<QVector<uint16_t>()> Words;
    QString Relay;
    QString Action;
  };
  // The password gate, the command's Yes/No question if it has one, then its
  // request (as written where its row says so) and its read-backs queued;
  // true when queued, which a command the model lacks never is.
  template <class E> bool RunCommand(E Command) { return RunCommand(Command, TCommandCall{}); }
  // The same for a row that takes words from the caller (its CallerWords):
  // Words go after the row's head. Words not as many as the row takes
  // queue nothing, before any question.
  template <class E> bool RunCommand(E Command, const QVector<uint16_t> &Words) {
    const TCommandRow *row = driver_.CommandOf(int(Command));
    return row && Words.size() == row->CallerWords && RunCommand(Command, TCommandCall{{}, [&Words] { return Words; }});
  }
  // The same with the page's question and words (TCommandCall).
  template <class E> bool RunCommand(E Command, const TCommandCall &Call) {
    const TCommandRow *row = driver_.CommandOf(int(Command));
    if (!row || bool(Call.Words) != (row->CallerWords > 0)) return false;
    if (!Self().AskWriteGate({Call.Question})) return false;
    if (!row->Question.isEmpty() && !ConfirmYesNo(row->Question, row->Caption)) return false;
    const QVector<uint16_t> words = Call.Words ? Call.Words() : QVector<uint16_t>();
    if (words.size() != row->CallerWords) return false;
    Self().QueueRequests(driver_.CommandRequests(int(Command), words),
                         Call.Relay.isEmpty() ? NewWriteOrigin(TWriteKind::Command, Call.Action)
                                              : NewWriteOrigin(TWriteKind::Relay, Call.Relay));
    return true;
  }
  // TUIFrameOwner: a page that knows no window class runs a command row so.
  bool RunFamilyCommand(int Command) override { return RunCommand(Command); }

  // ---- Log retrievals (framework/LogRetrieval.h) ------------------------------------
  // The read of Which as a step of a retrieval that counts none.
  TReadPlan ReadPlan(TBlock Which) const { return TReadPlan(QStringList{ReadText(Which)}, 0); }
  // A step of a retrieval's read plan: its reads on the one-shot queue, in
  // order, written as the declaration's requests are (RequestAddress).
  void QueueReadPlan(const TReadPlan &Plan) { Sink()(driver_.FamilyRequests(Plan.Reads())); }
  // A step whose replies the retrieval counts: Awaited, the retrieval's
  // count in the window, takes the plan's count, then the reads are queued.
  void QueueReadPlan(const TReadPlan &Plan, int &Awaited) {
    Awaited = Plan.Counted();
    QueueReadPlan(Plan);
  }
  // A step of the retrieval of Log, a log the meter shows once selected
  // (framework/LogSelection.h): its selection and every read after it
  // queued for Log, so a selection that fails takes them all with it. While
  // Log is held nothing is queued (false), neither the step nor its count.
  bool QueueReadPlan(const TReadPlan &Plan, TLogSelection &Log) {
    if (Log.Held()) return false;
    Sink(NewSelectionOrigin(Log))(driver_.FamilyRequests(Plan.Reads()));
    return true;
  }
  bool QueueReadPlan(const TReadPlan &Plan, int &Awaited, TLogSelection &Log) {
    if (Log.Held()) return false;
    Awaited = Plan.Counted();
    return QueueReadPlan(Plan, Log);
  }
  // Stops a retrieval read in planned windows (TLogWindowRead::Stop): the
  // replies still on the line ask for no further window.
  template <class R> void StopReadPlan(R &Retrieval) { Retrieval.Stop(); }
  // Stops a retrieval whose window keeps a stop flag: its next reply ends it.
  void StopReadPlan(bool &StopAsked) { StopAsked = true; }

  // ---- The clock and the energy presets (one writer each for both kinds) ----------
  // The password gate with the clock row's question, then the PC's time
  // written with the next poll (UsePcTime: taken as the request goes out,
  // not when asked) or Custom's now (and read back where the row asks);
  // false when refused or without a clock.
  bool SetDeviceClock(bool UsePcTime, const QDateTime &Custom) {
    const auto *row = driver_.ClockRow();
    if (!row || !Self().AskWriteGate({row->Question, row->Caption})) return false;
    if (UsePcTime) Self().ClockSetRequested = true;
    else Sink(NewWriteOrigin(TWriteKind::Clock))(driver_.ClockRequests(Custom));
    return true;
  }
  // The password gate, then the new value of energy counter Counter of
  // Page's preset row (TEnergyPreset::Page) asked with the row's question,
  // proposing ShownText (its text on the page) without its unit; true when
  // queued, which a counter the row lacks never is. A text that is not a
  // number raises EConvertError, a value outside the register ERangeError,
  // queueing nothing.
  bool AskPresetEnergy(int Counter, const QString &ShownText, int Page = -1) {
    const auto *row = driver_.PresetRow(Page);
    if (!row) return false;
    const QFont windowFont = Self().font();
    return AskPagePreset(Page, Counter, [&] { return AskScaledValue(row->Question, ShownText, &windowFont); });
  }
  // The password gate, then AskValue (a page's own dialog: the new value of
  // counter Counter of Page's preset row in the register's units, none when
  // cancelled), then its preset write; false when nothing was queued or the
  // row lacks the counter.
  bool AskPagePreset(int Page, int Counter, const std::function<std::optional<qint64>()> &AskValue) override {
    if (!driver_.PresetRow(Page) || !Self().AskWriteGate({})) return false;
    const std::optional<qint64> raw = AskValue();
    const auto *row = raw ? driver_.PresetOf(Counter, Page) : nullptr;
    if (row) Sink(NewWriteOrigin(TWriteKind::Preset))(driver_.PresetRequests(*row, Counter, *raw));
    return row != nullptr;
  }

protected:
  // The family's decoding of a block of its map; the words are kept already.
  virtual void DecodeBlock([[maybe_unused]] TBlock Which, [[maybe_unused]] const QVector<uint16_t> &Values) {}
  // A logging cycle's reads are queued (the -X window empties the values no flag vouches for).
  virtual void LoggingCycleStarted() {}

private:
  W &Self() { return static_cast<W &>(*this); }
  const W &Self() const { return static_cast<const W &>(*this); }

  // The base's request turns (TDeviceWindowBase), final. The clock write
  // asked for, as a one-shot turn of its own (ClockTakesOwnTurn).
  bool TakeClockTurn(QString &Request) final {
    if (!W::ClockTakesOwnTurn || !TakeClockRequest(Request)) return false;
    Self().RequestKind = rkOneShot;
    return true;
  }
  // A request as it goes out: where the declaration names the address its
  // requests are queued at (RequestAddress), the device's address put into
  // every one (PutDeviceAddress) but one a command row sends as written;
  // else the base's rule.
  QString ToDevice(const QString &Text) const final {
    return driver_.Family().RequestAddress ? PutDeviceAddress(Text, this->DevAddr) : Base::ToDevice(Text);
  }
  QString ToDevice(const TFamilyRequestText &Request) const final {
    if (!driver_.Family().RequestAddress) return Base::ToDevice(Request);
    return Request.SendAsWritten ? Request.Text : ToDevice(Request.Text);
  }
  // The cyclic read of
  // the page on show at PollStep ("" on a page without one, a settings
  // page), with PollStep moved on; else the clock write asked for in its
  // place, with the PC's time as it goes out (a meter without a clock reads
  // its page instead).
  void GetPollRequest(QString &Request) final {
    if (!W::ClockTakesOwnTurn && TakeClockRequest(Request) && !Request.isEmpty()) return;
    Request = driver_.PollRequest(Self().PollStep).value_or(QString());
  }
  // The declaration's connect reads.
  QStringList ConnectReads() const final { return driver_.ConnectRequests(); }

  // Where the driver's writers hand their requests: the window's one-shot
  // queue, for Origin, the write a user asked for (none: reads).
  std::function<void(const QStringList &)> Sink(TWriteOriginRef Origin = {}) {
    return [this, Origin](const QStringList &Requests) { Self().QueueRequests(Requests, Origin); };
  }

  // The clock write asked for (RequestClockSet, a page's clock command) with
  // the PC's time as it goes out: true when one was asked, Request "" for a
  // meter without a clock.
  bool TakeClockRequest(QString &Request) {
    if (!std::exchange(Self().ClockSetRequested, false)) return false;
    Request = driver_.ClockRequest(PcClock()).value_or(QString());
    if (!Request.isEmpty()) Self().LastOrigin = NewWriteOrigin(TWriteKind::Clock);
    return true;
  }

  // On a network connection the pages show no password: the meter's own goes back.
  const QString *SendPassword() {
    const W &w = Self();
    return w.Port && w.Port->IsNetwork ? &Self().Mirror().DevicePassword : nullptr;
  }

  // The write-all's sections of this model, in order (TFamilyDriver::WriteAllEntries),
  // each held while the window holds some of its values; a section row's
  // address is checked without a message of its own (a bad address refuses
  // the whole write-all), a check refused (AddressCheck) skips its section.
  std::vector<TSettingsSection> WriteAllSections(const typename TDriver::TRequestSink &Queue) {
    return driver_.WriteAllEntries(Self().Mirror(), SendPassword(), Queue);
  }

  TDriver driver_;
};
