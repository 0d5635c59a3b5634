#include "families/small/quvex/frmQuvex200Form.h"

#include "families/small/quvex/cstQuvex200.h"
#include "framework/frmDeviceUI.h"

QString TFormQuvex200Form::IdentityText() const {
  const QVector<uint16_t> &identity = Block(TQuvex200Block::Identity);
  return identity.isEmpty() ? QString() : Quvex200IdentityText(identity);
}
