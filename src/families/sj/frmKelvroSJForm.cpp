#include "families/sj/frmKelvroSJForm.h"

#include "comm/frmPModbus.h"
#include "framework/AddressAdoption.h"
#include "framework/DeviceType.h"


namespace {
// Every input logs with ratio 1 until a parameter file says otherwise.
QVector<TLogChannel> SJPulseChannels() {
  return QVector<TLogChannel>(kKelvroSJDigitalInputs, TLogChannel{.Ratio = QStringLiteral("1")});
}
} // namespace

TFormKelvroSJForm::TFormKelvroSJForm(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
    : TFamilyLogic(AOwner, ModelIndex, std::move(UIFrameClass)) {
  PulseChannels = SJPulseChannels();
}

TFormKelvroSJForm::TFormKelvroSJForm(QWidget *AOwner, const TDeviceTypeRow &Type, TUIFrameClass UIFrameClass)
    : TFamilyLogic(AOwner, Type, std::move(UIFrameClass)) {
  PulseChannels = SJPulseChannels();
}

void TFormKelvroSJForm::GetPollRequest(QString &Request) {
  if (!ClockSetRequested || !HasDeviceClock()) {
    TFamilyLogic::GetPollRequest(Request);
    return;
  }
  // The PC's time as the write goes out; the turn's read waits for the next poll.
  ClockSetRequested = false;
  Request = KelvroSJClockWrite(PcClock());
}

bool TFormKelvroSJForm::StartLoggingCycle() {
  if (!TFamilyLogic::StartLoggingCycle()) return false;
  EnergyTotalsReceived = false;
  EnergyPhasesReceived = false;
  return true;
}

void TFormKelvroSJForm::OnWriteDone(uint16_t StartAddr, uint16_t Count) {
  const auto module = KelvroSJRead(TKelvroSJBlock::ModuleCommunication, ModelIndex);
  if (module && StartAddr == module->Start && Port) Port->HoldNextExchange(kAddressChangeHoldMs);
  TFamilyLogic::OnWriteDone(StartAddr, Count);
}
