/*
 * Supplies the default behaviour of a device window for families that do not override it: register
 * blocks go to decoding and then to the UI frame, and parameter and settings operations only move
 * values or pages of that frame. UIFrame can be null, so each use of it is guarded.
 */
#include "framework/frmDeviceLogic.h"

#include "comm/frmPModbus.h"
#include "framework/DeviceType.h"
#include "framework/DeviceWindowBaseImpl.h"
#include "framework/PasswordGate.h"
#include "framework/ReplyMessage.h"
#include "platform/Dialogs.h"
#include "framework/frmDeviceUI.h"

#include <utility>

// Pairs with the extern template declaration in the header, so the shared base is instantiated in
// this one place.
template class TDeviceWindowBase<TFormDeviceLogic>;

TFormDeviceLogic::TFormDeviceLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
    : TFormDeviceLogic(AOwner, ModelIndex, std::move(UIFrameClass), FrameAfterDriver) {
  StartUIFrame();
}

TFormDeviceLogic::TFormDeviceLogic(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass, TFrameAfterDriver)
    : QWidget(AOwner), ModelIndex(ModelIndex), UIFrameClass(std::move(UIFrameClass)) {}

// Derived parts are already destroyed here, so virtual calls made while closing no longer reach a
// family's overrides.
TFormDeviceLogic::~TFormDeviceLogic() { CloseDeviceWindow(); }

bool TFormDeviceLogic::TakesReplyFrom254() const { return DeviceType && DeviceType->TakesReplyFrom254; }

std::optional<TAddressRegister> TFormDeviceLogic::AddressRegister() const {
  return DeviceType ? DeviceType->AddressRegister : std::nullopt;
}

bool TFormDeviceLogic::CheckPassword() {
  return PasswordGate(Port, DevicePassword, PasswordEntered, {SPasswordWrong, SCaptionPrompt});
}

void TFormDeviceLogic::DecodeRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  DecodeThenShow([&] { DecodeReply(StartAddr, Values); },
                 [&] {
                   // Without a frame the block is still decoded; only the display is skipped.
                   if (UIFrame) UIFrame->ShowRegisters(StartAddr, Values);
                 });
}

bool TFormDeviceLogic::LoadParameterFile(const QString &, const TParameterReading &) {
  if (UIFrame) UIFrame->ParametersToPage();
  return true;
}

QStringList TFormDeviceLogic::SaveParameterFile(const QString &, bool AsExport) {
  // Only an export takes over what is typed on the page; a plain save leaves the parameters as
  // they are.
  if (AsExport && UIFrame) UIFrame->PageToParameters();
  return {};
}

TSettingsSend TFormDeviceLogic::SendAllSettings() {
  if (!CurrentSection.isEmpty() && UIFrame) UIFrame->GotoSettingsPage(CurrentSection);
  return {};
}

int TFormDeviceLogic::LoggingRequestCount() const { return 0; }
