// The UI frame's relay switch of the I/O module pages.
#include "families/vq/frmKelvroVQ.h"

#include "families/vq/cstKelvroVQ.h"
#include "framework/PageControls.h"
#include "framework/PasswordGate.h"
#include "framework/RegisterWords.h"
#include "platform/Dialogs.h"

#include <QLabel>

void TFormKelvroVQ::SwitchRelay(const QLabel *RelayLabel, int Module, int Relay, int Coil) {
  TFormKelvroVQForm &window = Window();
  if (!CheckPassword(&window)) return;
  // A relay not read yet is offered the "on" command.
  const bool on = RelayLabel && RelayLabel->text() == SStateOn;
  const QString relay = QString::number(Module * 10 + Relay);
  if (!ConfirmYesNo((on ? SKelvroVQConfirmRelayOff : SKelvroVQConfirmRelayOn).arg(relay))) return;
  window.RequestQueue << WriteCoilText(uint16_t(Coil), !on) << window.ReadText(TKelvroVQBlock::Relays);
}
