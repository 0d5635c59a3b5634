#include "families/small/quvex/frmQuvex200Form.h"

#include "families/FamilyRegistry.h"
#include "families/small/quvex/cstQuvex200.h"
#include "framework/frmDeviceUI.h"

TFormQuvex200Form::TFormQuvex200Form(QWidget *AOwner, int ModelIndex, TUIFrameClass UIFrameClass)
    : TFamilyLogic(AOwner, ModelIndex, std::move(UIFrameClass)) {
  if (const TDeviceTypeRow *type = DeviceTypeRow(kQuvex200FirstTypeIndex + ModelIndex)) SetDeviceType(*type);
  TemplateName = SQuvex200Template;
  LogValues[lcRealTime].resize(kQuvex200RealTimeLogValues);
  LogValues[lcEnergy].resize(kQuvex200EnergyLogValues);
  SetCaption(SQuvex200DesignCaption);
}

QString TFormQuvex200Form::IdentityText() const {
  const QVector<uint16_t> &identity = Block(TQuvex200Block::Identity);
  return identity.isEmpty() ? QString() : Quvex200IdentityText(identity);
}
