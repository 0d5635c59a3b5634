#pragma once
// A relay a page switches by hand (a "Control" button beside its state): its
// coil written to the state its label does not show, after the window's
// password gate and a Yes/No question naming the relay, then the coils read
// back so the label follows. A family names its questions and its coil
// block; the page gives the coil, the label's text and the relay's name.
#include "framework/PageControls.h"
#include "framework/PasswordGate.h"
#include "framework/RegisterWords.h"
#include "framework/WriteOrigin.h"
#include "platform/Dialogs.h"

#include <QString>

#include <cstdint>

// The questions before a relay goes on and before it goes off ("%1": the
// relay's name), and the block of the coils, read back after the write.
template <typename TBlock> struct TCoilSwitch {
  TBlock Coils;
  QString OnQuestion;
  QString OffQuestion;
  QString Caption = SCaptionConfirm;
};

// Switches coil Coil of Window off when ShownText (the relay's label) is
// "ON", else on (also a relay not read yet), once the window's password
// gate passed and the question was answered Yes (its AskWriteGate), then
// reads Row.Coils back (the window's ReadText); false, queueing nothing,
// when the gate or the question refused.
template <class W, typename TBlock>
bool SwitchCoil(W &Window, const TCoilSwitch<TBlock> &Row, uint16_t Coil, const QString &ShownText,
                const QString &Name) {
  const bool on = ShownText == SStateOn;
  if (!Window.AskWriteGate({(on ? Row.OffQuestion : Row.OnQuestion).arg(Name), Row.Caption})) return false;
  Window.QueueRequests(QStringList{WriteCoilText(Coil, !on), Window.ReadText(Row.Coils)},
                       NewWriteOrigin(TWriteKind::Relay, Name));
  return true;
}
