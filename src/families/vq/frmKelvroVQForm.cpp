#include "families/vq/frmKelvroVQForm.h"

#include "comm/frmPModbus.h"
#include "families/FamilyRegistry.h"
#include "families/vq/KelvroVQWaveform.h"
#include "families/vq/cstKelvroVQ.h"
#include "framework/frmDeviceUI.h"

#include <QDateTime>

namespace {
// The lengths of the logging arrays, in the order of the categories.
constexpr std::array<int, kLogCategoryCount> kLogValueCounts{32, 6, 9, 25, 28, 28, 4, 29, 90, 90, 96, 96, 11};
} // namespace

TFormKelvroVQForm::TFormKelvroVQForm(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
    : TFamilyLogic(AOwner, ModelIndex, std::move(UIFrameClass)) {
  if (const TDeviceTypeRow *type = DeviceTypeRow(kKelvroVQFirstTypeIndex + ModelIndex)) SetDeviceType(*type);
  TemplateName = SKelvroVQTemplate;
  for (int category = 0; category < kLogCategoryCount; ++category)
    LogValues[category].resize(kLogValueCounts[size_t(category)]);
  // Every input logs with ratio 1 (and offset 0) until a parameter file says otherwise.
  PulseChannels = QVector<TLogChannel>(kKelvroVQPulseInputs, TLogChannel{.Ratio = QStringLiteral("1")});
  AnalogChannels = QVector<TLogChannel>(kKelvroVQAnalogInputs,
                                        TLogChannel{.Ratio = QStringLiteral("1"), .Offset = QStringLiteral("0")});
  SetCaption(SKelvroVQDesignCaption);
}

TFormKelvroVQForm::TFormKelvroVQForm(QWidget *AOwner, const TDeviceTypeRow &Type, TUIFrameClass UIFrameClass)
    : TFormKelvroVQForm(AOwner, Type.ModelIndex, std::move(UIFrameClass)) {
  SetDeviceType(Type);
}

TKelvroVQFacts TFormKelvroVQForm::Facts() const {
  return {ModelIndex, FirmwareVersion, OldFirmware, Port && Port->IsNetwork};
}

TKelvroVQContext TFormKelvroVQForm::Context() const {
  return {{PtRatio, CtRatio}, FirmwareVersion, MeterEnergyReadingType};
}

void TFormKelvroVQForm::GetPollRequest(QString &Request) {
  if (!ClockSetRequested) {
    TFamilyLogic::GetPollRequest(Request);
    return;
  }
  // The PC's time as the write goes out; the turn's read waits for the next poll.
  ClockSetRequested = false;
  Request = ClockWrite(QDateTime::currentDateTime()).first();
}

QStringList TFormKelvroVQForm::ClockWrite(const QDateTime &Time) const {
  const QDate date = Time.date();
  const QTime time = Time.time();
  QVector<uint16_t> words{uint16_t(date.year()), uint16_t(date.month()), uint16_t(date.day()),
                          uint16_t(time.hour()), uint16_t(time.minute()), uint16_t(time.second())};
  std::optional<TRegisterRead> clock = Read(TKelvroVQBlock::ClockWithWeekday);
  if (clock) words.prepend(uint16_t(date.dayOfWeek() % 7));
  else clock = Read(TKelvroVQBlock::Clock);
  return {WriteRegistersText(clock->Start, words), clock->RequestText()};
}

bool TFormKelvroVQForm::QueuePageReads() {
  if (!TFamilyLogic::QueuePageReads()) return false;
  const int page = UIFrame ? UIFrame->PageIndex() : -1;
  if (page == KelvroVQPage::NetModuleSettings && Read(TKelvroVQBlock::MacAddress)) RequestQueue << SKelvroVQMacRead;
  return true;
}

void TFormKelvroVQForm::ResetRequests() {
  DataLogReadFinished.fill(true);
  EventLogStop = false;
  EventReadProgress = 0;
  EventReadTarget = 0;
  TFamilyLogic::ResetRequests();
}

void TFormKelvroVQForm::OnWriteDone(uint16_t StartAddr, uint16_t Count) {
  if (StartAddr == kKelvroVQClearWaveforms || StartAddr == kKelvroVQClearEvents) {
    (StartAddr == kKelvroVQClearWaveforms ? WaveformRecordCount : EventRecordCount) = -1;
    RequestQueue.clear();
  }
  TFamilyLogic::OnWriteDone(StartAddr, Count);
}

std::optional<TAddressRegister> TFormKelvroVQForm::AddressRegister() const {
  if (KelvroVQGeneralFrom0FFF(ModelIndex, FirmwareVersion))
    return TAddressRegister{kKelvroVQParity1Register, uint16_t(KelvroVQGeneralWord::Address + 1)};
  return TFamilyLogic::AddressRegister();
}

bool TFormKelvroVQForm::StartLoggingCycle() {
  if (!TFamilyLogic::StartLoggingCycle()) return false;
  RealTimeBlockReceived = false;
  DemandCurrentBlockReceived = false;
  return true;
}

int TFormKelvroVQForm::LoggingRequestCount() const {
  const int reads = TFamilyLogic::LoggingRequestCount();
  const bool demand = LogItems[liRealTime] || LogItems[liDemand];
  return demand && !Read(TKelvroVQBlock::DemandCurrents) ? reads + 1 : reads;
}

void TFormKelvroVQForm::TakeWaveSamples(const QVector<uint16_t> &Values) {
  if (WaveBlocksLeft <= 0) return;
  WaveSampleText += KelvroVQWavePageText(KelvroVQWaveSamplePosition(ReplyIndex()), Values, PtRatio, CtRatio);
  if (--WaveBlocksLeft > 0) return;
  if (WaveSampleText.startsWith(u',')) WaveSampleText.remove(0, 1);
  if (!UIFrame || UIFrame->PageIndex() != KelvroVQPage::Waveform) WaveSampleText.clear();
}
