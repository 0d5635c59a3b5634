#pragma once
// The UI frame of the VQ family (Kelvro VQ, VQD, VQT, VQF): the Readings and
// Settings trees of the window's model from the family's page rows, with
// "Net Module 2" only from firmware "2.01"; the routing of each block the
// window decoded to the page on show (the page rows), and the effects of
// the declaration's frame-effect rows: the identity reshapes the tree and
// the page, and the time-of-use parameters report the meter's fault
// status, the status block the fitted I/O modules. A function-10 write refused as over limit is
// reported once. Relay and input states go to the I/O module page on show,
// and its relays are switched here.
#include "families/vq/frmKelvroVQForm.h"
#include "framework/FamilyUI.h"

class QLabel;

class TFormKelvroVQ : public TFamilyUI<TFormKelvroVQForm> {
  Q_OBJECT
public:
  explicit TFormKelvroVQ(TFormDeviceLogic *AOwner);

  // The model's trees; "Net Module 2" goes when the identity read so far
  // says the firmware is below "2.01".
  void BuildTrees() override;
  // A function-10 write refused with exception 04 shows "Parameters are over
  // limit. Writing failed." once the reply has been handled; every other
  // exception reply is ignored.
  void ShowException(uint8_t FuncCode, int ExceptionCode) override;

  // "Net Module 2" below firmware "2.01" is deleted; from "2.01" it is put
  // back right after "Net Module" when missing. Nothing before the identity.
  void FollowNetModule2Firmware();

  // ---- I/O modules (frmKelvroVQModules.cpp) ----
  // After the password gate and a question naming the relay ("Relay 311"),
  // switches relay 1 or 2 of Module (coil Coil) to the state its label does
  // not show, then reads the eight coils again.
  void SwitchRelay1(const QLabel *RelayLabel, int Module, int Coil);
  void SwitchRelay2(const QLabel *RelayLabel, int Module, int Coil);

  // ---- The frame effects (KelvroVQFamily.cpp) ----
  // The tree follows the firmware, the real-time page its current-demand
  // row, and the page on show is activated again.
  void IdentityShown();
  // While the TOU page shows, the first fault of the status word is reported.
  void TouParametersShown();
  // The controls of each module of the I/O module page on show follow the module's presence.
  void EnableModuleGroups();

private:
  void SwitchRelay(const QLabel *RelayLabel, int Module, int Relay, int Coil);
};
