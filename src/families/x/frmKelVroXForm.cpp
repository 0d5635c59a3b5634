#include "families/x/frmKelVroXForm.h"

#include "comm/frmPModbus.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroX.h"
#include "framework/DeviceType.h"
#include "framework/DeviceWindowBaseImpl.h"

#include <QDateTime>

#include <utility>

template class TDeviceWindowBase<TFormKelVroXForm>;

TFormKelVroXForm::TFormKelVroXForm(QWidget *AOwner, int ModelVariant, TKelVroXFrameClass FrameClass)
    : QWidget(AOwner), ModelVariant(ModelVariant), UIFrameClass(std::move(FrameClass)) {
  setWindowTitle(SKelVroXDesignCaption);
  resize(764, 459);
  TemplateName = SKelVroXTemplate;
  SizeLogValues();
  StartUIFrame();
}

TFormKelVroXForm::TFormKelVroXForm(QWidget *AOwner, const TDeviceTypeRow &Type, TKelVroXFrameClass FrameClass)
    : TFormKelVroXForm(AOwner, Type.ModelIndex, std::move(FrameClass)) {
  SetDeviceType(Type);
}

TFormKelVroXForm::~TFormKelVroXForm() { CloseDeviceWindow(); }

QString TFormKelVroXForm::FamilyRequest(const QString &Text) const { return QStringLiteral("00") + Text.mid(2); }

QString TFormKelVroXForm::ToDevice(const QString &Text) const { return PutDeviceAddress(Text, DevAddr); }

QString TFormKelVroXForm::ToDevice(const TKelVroXRequest &Request) const {
  return Request.SendAsWritten ? Request.Text : ToDevice(Request.Text);
}

bool TFormKelVroXForm::TakeClockTurn(QString &Request) {
  if (!std::exchange(ClockSetRequested, false)) return false;
  RequestKind = rkOneShot;
  Request = driver_.ClockRequest(QDateTime::currentDateTime()).value_or(QString());
  return true;
}

void TFormKelVroXForm::GetPollRequest(QString &Request) { Request = driver_.PollRequest(PollStep).value_or(QString()); }

std::optional<TAddressRegister> TFormKelVroXForm::AddressRegister() const {
  return DeviceType && DeviceType->AddressRegister ? DeviceType->AddressRegister : KelVroXAddressRegister();
}

QStringList TFormKelVroXForm::PageOpenReads() const { return driver_.OpenRequests(); }

QStringList TFormKelVroXForm::ConnectReads() const { return driver_.ConnectRequests(); }

bool TFormKelVroXForm::QueueConnectReads() {
  LoggingQueue << ConnectReads();
  return QueuePageReads();
}

void TFormKelVroXForm::QueueDemandSync() { RequestQueue << driver_.CommandRequests(int(TKelVroXCommand::DemandSync)); }

void TFormKelVroXForm::ResetRequests() {
  TDeviceWindowBase::ResetRequests();
  WaveReadsPending = 0;
  TrendReadsPending = 0;
}

void TFormKelVroXForm::AfterResponse() {
  TDeviceWindowBase::AfterResponse();
  if (auto *frame = dynamic_cast<TFormKelVroX *>(UIFrame)) frame->CheckLogRetrieval();
}

bool TFormKelVroXForm::StartLoggingCycle() {
  if (!StartLoggingCycleWith(driver_.LoggingRequests(LogItems))) return false;
  ForgetUnflaggedLogValues();
  return true;
}

int TFormKelVroXForm::LoggingRequestCount() const { return int(driver_.LoggingBlocks(LogItems).size()); }
