// The UI frame's I/O module services: relay and input states to the page on
// show, the relay switch, and the module groups following presence.
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmYQ_IOModules.h"
#include "framework/PageControls.h"
#include "framework/PasswordGate.h"
#include "framework/RegisterWords.h"
#include "platform/Dialogs.h"

#include <QLabel>

void TFormKelvroVQ::SwitchRelay1(const QLabel *RelayLabel, int Module, int Coil) {
  SwitchRelay(RelayLabel, Module, 1, Coil);
}

void TFormKelvroVQ::SwitchRelay2(const QLabel *RelayLabel, int Module, int Coil) {
  SwitchRelay(RelayLabel, Module, 2, Coil);
}

void TFormKelvroVQ::SwitchRelay(const QLabel *RelayLabel, int Module, int Relay, int Coil) {
  TFormKelvroVQForm &window = Window();
  if (!CheckPassword(&window)) return;
  // A relay not read yet is offered the "on" command.
  const bool on = RelayLabel && RelayLabel->text() == SStateOn;
  const QString relay = QString::number(Module * 10 + Relay);
  if (!ConfirmYesNo((on ? SKelvroVQConfirmRelayOff : SKelvroVQConfirmRelayOn).arg(relay))) return;
  window.RequestQueue << WriteCoilText(uint16_t(Coil), !on) << window.ReadText(TKelvroVQBlock::Relays);
}

void TFormKelvroVQ::EnableModuleGroups() {
  if (auto *page = qobject_cast<TFrameYQ_IOModules *>(CurrentPage)) page->EnableModuleGroups();
}
