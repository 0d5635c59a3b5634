/*
 * Builds the device window on the shared window base, whose one instantiation stands here, and
 * adds the family's share to its reset, response and password steps. The registry constructor
 * delegates to the other one, which does the whole set-up. The reset and response overrides run
 * the base's version first and their own addition after it.
 */
#include "families/x/frmKelVroXForm.h"

#include "comm/frmPModbus.h"
#include "families/x/KelVroXRegisters.h"
#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroX.h"
#include "framework/DeviceType.h"
#include "framework/DeviceWindowBaseImpl.h"
#include "framework/PasswordGate.h"
#include "platform/Dialogs.h"

#include <utility>

template class TDeviceWindowBase<TFormKelVroXForm>;

TFormKelVroXForm::TFormKelVroXForm(QWidget *AOwner, int ModelVariant, TKelVroXFrameClass FrameClass)
    : QWidget(AOwner), TDriverWindow(KelVroXFamily()), ModelVariant(ModelVariant), UIFrameClass(std::move(FrameClass)) {
  setWindowTitle(SKelVroXDesignCaption);
  resize(764, 459);
  TemplateName = SKelVroXTemplate;
  SizeLogValues();
  StartUIFrame();
}

TFormKelVroXForm::TFormKelVroXForm(QWidget *AOwner, const TDeviceTypeRow &Type, TKelVroXFrameClass FrameClass)
    : TFormKelVroXForm(AOwner, Type.ModelIndex, std::move(FrameClass)) {
  // The delegated constructor has run to its end by now, start of the UI frame included, so
  // nothing it runs can count on the registry row.
  SetDeviceType(Type);
}

TFormKelVroXForm::~TFormKelVroXForm() { CloseDeviceWindow(); }

std::optional<TAddressRegister> TFormKelVroXForm::AddressRegister() const {
  return DeviceType && DeviceType->AddressRegister ? DeviceType->AddressRegister : KelVroXAddressRegister();
}

void TFormKelVroXForm::ResetRequests() {
  TDeviceWindowBase::ResetRequests();
  WaveReadsPending = 0;
  TrendReadsPending = 0;
}

void TFormKelVroXForm::AfterResponse() {
  TDeviceWindowBase::AfterResponse();
  // The cast gives null for a window without a frame and for a frame of another class, and the
  // check is then left out.
  if (auto *frame = dynamic_cast<TFormKelVroX *>(UIFrame)) frame->CheckLogRetrieval();
}

bool TFormKelVroXForm::CheckPassword() {
  return PasswordGate(Port, Settings.DevicePassword, PasswordEntered, {SXPasswordWrong, SCaptionConfirm});
}
