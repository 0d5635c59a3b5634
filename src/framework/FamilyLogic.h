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
// version read at run time); every lookup here then asks them. The
// declaration is read by the window's driver (FamilyDriver.h), the object
// the -X window holds too; this base is the framework windows' host of it.
#include "comm/frmPModbus.h"
#include "framework/DeviceType.h"
#include "framework/FamilyDescriptor.h"
#include "framework/FamilyDriver.h"
#include "framework/IdentityReport.h"
#include "framework/PasswordGate.h"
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
class TFamilyLogic : public TFormDeviceLogic, public TFamilyHost<TFacts> {
public:
  using TFamily = TFamilyDescriptor<W, TBlock, Models, TFacts>;
  using TDriver = TFamilyDriver<W, TBlock, Models, TFacts>;
  using TBlockType = TBlock;

  // The window of a registry row, as the window factory builds it.
  TFamilyLogic(QWidget *AOwner, const TDeviceTypeRow &Type, TUIFrameClass UIFrameClass)
      : TFamilyLogic(AOwner, Type.ModelIndex, std::move(UIFrameClass)) {
    SetDeviceType(Type);
  }
  // A window of ModelIndex without a registry row (no address register, log
  // facts or type name: a test of the family's logic gives them with SetDeviceType).
  TFamilyLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
      : TFormDeviceLogic(AOwner, ModelIndex, std::move(UIFrameClass)), driver_(W::Family(), *this) {
    const TFamily &family = W::Family();
    TemplateName = family.TemplateName;
    for (const auto &[category, count] : family.LogValues) LogValues[size_t(category)].resize(count);
    PulseChannels = family.PulseChannels;
    AnalogChannels = family.AnalogChannels;
    SetCaption(family.DesignCaption);
  }

  // The driver of the family's declaration.
  const TDriver &Driver() const { return driver_; }

  // TFamilyHost.
  int FamilyModel() const override { return ModelIndex; }
  int FamilyPageOnShow() const override { return UIFrame ? UIFrame->PageIndex() : -1; }
  TFacts FamilyFacts() const override {
    if constexpr (std::is_same_v<TFacts, TNoFacts>) return {};
    else return static_cast<const W &>(*this).Facts();
  }

  // The last reply of a block this model reads, as the meter sent it (empty
  // before the first); the pages show their values from these.
  const QVector<uint16_t> &Block(TBlock Which) const { return driver_.Block(Which); }

  // The read of Which on this window's model, and its request text ("" when the model lacks it).
  std::optional<TRegisterRead> Read(TBlock Which) const { return driver_.Read(Which); }
  QString ReadText(TBlock Which) const { return driver_.ReadText(Which); }

  // The block a function-03 reply is: the one named when the window decoded
  // it, or for another reply the map's answer.
  std::optional<TBlock> ReplyBlock(uint16_t StartAddr, const QVector<uint16_t> &Values) const {
    return driver_.ReplyBlock(StartAddr, Values);
  }
  // The ranged index of the reply being decoded (TFamilyDriver::ReplyIndex).
  int ReplyIndex() const { return driver_.ReplyIndex(); }

  void GetPollRequest(QString &Request) override {
    if (ClockSetRequested) {
      // The clock write takes this turn's place, with the PC's time as it goes
      // out; a meter without a clock reads its page instead.
      ClockSetRequested = false;
      if (const auto clock = driver_.ClockRequest(QDateTime::currentDateTime())) {
        Request = *clock;
        return;
      }
    }
    // Settings pages read once, when they open.
    const auto read = driver_.PollRequest(PollStep);
    if (read) Request = *read;
    else Request.clear();
  }

  bool QueuePageReads() override {
    if (!TFormDeviceLogic::QueuePageReads()) return false;
    RequestQueue << driver_.OpenRequests();
    return true;
  }

  QStringList ConnectReads() const override { return driver_.ConnectRequests(); }

  bool StartLoggingCycle() override {
    const QStringList reads = driver_.LoggingRequests(LogItems);
    if (reads.isEmpty()) return false;
    LoggingQueue << reads;
    return TFormDeviceLogic::StartLoggingCycle();
  }
  int LoggingRequestCount() const override { return int(driver_.LoggingBlocks(LogItems).size()); }

  bool HasDeviceClock() const override { return driver_.ClockRead().has_value(); }

  // The declaration's address register whose facts hold, else the registry row's.
  std::optional<TAddressRegister> AddressRegister() const override {
    const TFacts facts = FamilyFacts();
    for (const TFamilyAddressRegister &row : W::Family().AddressRegisters)
      if (row.When.template Holds<TFacts>(&facts)) return row.Register;
    return TFormDeviceLogic::AddressRegister();
  }

  // A write that clears a log's records forgets their count and the reads still queued.
  void OnWriteDone(uint16_t StartAddr, uint16_t Count) override {
    for (const TRecordsClear<W> &clear : W::Family().RecordsClears)
      if (clear.Register == StartAddr) {
        Self().*clear.Count = -1;
        RequestQueue.clear();
      }
    TFormDeviceLogic::OnWriteDone(StartAddr, Count);
  }

  bool LoadParameterFile(const QString &FileName) override {
    // Without a section the mirror now holds empty texts and zeros: the
    // caller must not send them.
    const bool found = driver_.LoadParameters(FileName, Self());
    return TFormDeviceLogic::LoadParameterFile(FileName) && found;
  }

  void SaveParameterFile(const QString &FileName, bool FromPage) override {
    TFormDeviceLogic::SaveParameterFile(FileName, FromPage);
    // Owner-only: the file can hold the meter password in the clear.
    driver_.SaveParameters(FileName, Self());
  }

  TSettingsSend CheckAllSettings() override { return CheckSettingsSections(WriteAllSections()); }
  TSettingsSend SendAllSettings() override { return WriteSettingsSections(WriteAllSections()); }

  // The writer of Section (the family's section enum) for this window's
  // model: every write converted and checked, then the writes and their
  // read-backs queued; false, after "Invalid device address", when the
  // section's address is not 1 to 247. A refused value raises and nothing
  // is queued. The caller has asked the password gate and confirmed.
  template <class E> bool WriteSection(E Section) {
    const auto *section = driver_.SectionOf(int(Section));
    return section && WriteSection(*section);
  }

  // The request of Command (the family's command enum) on this model; ""
  // when the model does not have it.
  template <class E> QString CommandRequest(E Command) const {
    const TCommandRow *row = driver_.CommandOf(int(Command));
    return row ? row->Request : QString();
  }
  // Asks the command's Yes/No question, if it has one, and queues its
  // request; true when queued. The caller has asked the password gate.
  template <class E> bool RunCommand(E Command) {
    const TCommandRow *row = driver_.CommandOf(int(Command));
    if (!row || (!row->Question.isEmpty() && !ConfirmYesNo(row->Question, row->Caption))) return false;
    RequestQueue << row->Request;
    for (const int block : row->ReadBacks) RequestQueue << ReadText(TBlock(block));
    return true;
  }

  // ---- The writers of the declaration's rows (the caller has asked the password gate) ----
  // Asks the clock's question, then writes the PC's time with the next poll
  // (UsePcTime) or Custom's now (and reads it back where the row asks);
  // false when answered No or without a clock.
  bool SetDeviceClock(bool UsePcTime, const QDateTime &Custom) {
    const TClockWrite<TBlock> *row = driver_.ClockRow();
    if (!row || !ConfirmYesNo(row->Question, row->Caption)) return false;
    // The PC's time is taken when the request goes out, not when it was asked for.
    if (UsePcTime) ClockSetRequested = true;
    else RequestQueue << driver_.ClockRequests(Custom);
    return true;
  }
  // Asks for the new value of energy counter Counter, proposing ShownText
  // (its text on the page) without its unit; true when queued, which a
  // counter the model lacks never is. A text that is not a number raises
  // EConvertError, a value outside the register ERangeError, queueing nothing.
  bool AskPresetEnergy(int Counter, const QString &ShownText) {
    const TEnergyPreset<TBlock> *row = driver_.PresetRow();
    if (!row) return false;
    const QFont windowFont = font();
    const auto value = AskScaledValue(row->Question, ShownText, &windowFont);
    if (!value || !driver_.PresetOf(Counter)) return false;
    RequestQueue << driver_.PresetRequest(*row, Counter, *value);
    return true;
  }
  // The preset write of Counter to Raw (the register's units), when the model has the counter.
  void QueueEnergyPreset(int Counter, qint64 Raw) {
    if (const TEnergyPreset<TBlock> *row = driver_.PresetOf(Counter))
      RequestQueue << driver_.PresetRequest(*row, Counter, Raw);
  }
  // Writes the new meter password alone and reads its block back: the
  // write carries no address, so the window stays where it is. A refused
  // password raises and nothing is queued.
  void ChangePassword(const QString &NewPassword) {
    const auto requests = driver_.PasswordRequests(NewPassword);
    if (!requests) return;
    RequestQueue << *requests;
    // The next write on a network connection asks for the new password.
    PasswordEntered = false;
  }

protected:
  // The family's decoding of a block of its map; the words are kept already.
  virtual void DecodeBlock([[maybe_unused]] TBlock Which, [[maybe_unused]] const QVector<uint16_t> &Values) {}

  void DecodeReply(uint16_t StartAddr, const QVector<uint16_t> &Values) final {
    if (const auto which = driver_.Match(StartAddr, Values)) DecodeBlock(*which, Values);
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
  void KeepDevicePassword(QString &Password) { ::KeepDevicePassword(Port, Password, DevicePassword); }
  // The identity check's verdict on TypeCode; a window minimised without
  // its frame is marked without the message.
  void IdentityVerdict(bool Matches, const QString &TypeCode) {
    ApplyIdentityVerdict(*this, ModelMismatch, Matches, TypeCode, UIFrame != nullptr);
  }

private:
  // A section as its page sends it (TFamilyDriver::SendSection): its
  // address and checks, its costly change, then its requests and what
  // follows them.
  bool WriteSection(const TSectionWrite<W, TBlock> &Section) {
    return driver_.SendSection(Section, Self(), SendPassword(),
                               [this](const QStringList &Requests) { RequestQueue << Requests; });
  }

  // On a network connection the pages show no password: the meter's own goes back.
  const QString *SendPassword() const { return Port && Port->IsNetwork ? &DevicePassword : nullptr; }

  // The write-all's sections of this model, in order (TFamilyDriver::WriteAllEntries),
  // each held while the window holds some of its values; a section row's
  // address is checked without a message of its own (a bad address refuses
  // the whole write-all), a check refused (AddressCheck) skips its section.
  std::vector<TSettingsSection> WriteAllSections() {
    return driver_.WriteAllEntries(Self(), SendPassword(), RequestSink(RequestQueue));
  }

  TDriver driver_;
};
