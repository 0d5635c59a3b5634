#pragma once
// The UI frame of the VQ family (Kelvro VQ, VQD, VQT, VQF): the Readings and
// Settings trees of the window's model from the family's page rows, with
// "Net Module 2" only from firmware "2.01" (its row's MinFirmware); the
// routing of each block the window decoded to the page on show (the page
// rows), and the effects of the declaration's frame-effect rows: the
// identity reshapes the tree and the page, the time-of-use parameters
// report the meter's fault status, the status block the fitted I/O
// modules. A function-10 write refused as over limit is reported once (the
// declaration's ReportsOverLimit). Relay and input states go to the I/O
// module page on show by its row's bit routes; the page switches its relays
// (framework/CoilSwitch.h).
#include "families/vq/frmKelvroVQForm.h"
#include "framework/FamilyUI.h"

class TFormKelvroVQ : public TFamilyUI<TFormKelvroVQForm> {
  Q_OBJECT
public:
  using TFamilyUI::TFamilyUI;
};
