#include "framework/frmDeviceLogic.h"

#include "comm/frmPModbus.h"
#include "framework/DeviceType.h"
#include "framework/DeviceWindowBaseImpl.h"
#include "framework/PasswordGate.h"
#include "platform/Dialogs.h"
#include "framework/frmDeviceUI.h"

#include <utility>

template class TDeviceWindowBase<TFormDeviceLogic>;

TFormDeviceLogic::TFormDeviceLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
    : QWidget(AOwner), ModelIndex(ModelIndex), UIFrameClass(std::move(UIFrameClass)) {
  StartUIFrame();
}

TFormDeviceLogic::~TFormDeviceLogic() { CloseDeviceWindow(); }

bool TFormDeviceLogic::TakesReplyFrom254() const { return DeviceType && DeviceType->TakesReplyFrom254; }

std::optional<TAddressRegister> TFormDeviceLogic::AddressRegister() const {
  return DeviceType ? DeviceType->AddressRegister : std::nullopt;
}

void TFormDeviceLogic::EditFocusEnter() { CreateUIFrame(); }

bool TFormDeviceLogic::CheckPassword() {
  return PasswordGate(Port, DevicePassword, PasswordEntered, {SPasswordWrong, SCaptionPrompt});
}

void TFormDeviceLogic::GetPollRequest(QString &Request) { Request.clear(); }

void TFormDeviceLogic::DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  try {
    DecodeReply(StartAddr, Values);
  } catch (...) {
    if (UIFrame) UIFrame->ShowRegisters(StartAddr, Values);
    throw;
  }
  if (UIFrame) UIFrame->ShowRegisters(StartAddr, Values);
}

void TFormDeviceLogic::OnExceptionResponse(uint8_t FuncCode, int ExceptionCode) {
  if (UIFrame) UIFrame->ShowException(FuncCode, ExceptionCode);
}

bool TFormDeviceLogic::LoadParameterFile(const QString &) {
  if (UIFrame) UIFrame->ParametersToPage();
  return true;
}

void TFormDeviceLogic::SaveParameterFile(const QString &, bool FromPage) {
  if (FromPage && UIFrame) UIFrame->PageToParameters();
}

TSettingsSend TFormDeviceLogic::SendAllSettings() {
  if (!CurrentSection.isEmpty() && UIFrame) UIFrame->GotoSettingsPage(CurrentSection);
  return {};
}

TSettingsSend TFormDeviceLogic::CheckSettingsSections(const std::vector<TSettingsSection> &Sections) {
  return ::CheckSettingsSections(Sections, CurrentSection, [this](const QString &) { TFormDeviceLogic::SendAllSettings(); });
}

TSettingsSend TFormDeviceLogic::WriteSettingsSections(const std::vector<TSettingsSection> &Sections) {
  return ::WriteSettingsSections(Sections, CurrentSection, [this](const QString &) { TFormDeviceLogic::SendAllSettings(); });
}

int TFormDeviceLogic::LoggingRequestCount() const { return 0; }
