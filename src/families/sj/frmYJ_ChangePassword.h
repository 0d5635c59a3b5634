#pragma once
// The SJ General pages' "Change Password" dialog (network connections): the
// shared dialog on the password read from the meter and the family's
// password row (one word at 0x0100, then the model's General block read back).
#include "framework/frmChangePassword.h"

class TFormKelvroSJForm;

class TFormYJ_ChangePassword : public TFormChangePassword {
  Q_OBJECT
public:
  TFormYJ_ChangePassword(TFormKelvroSJForm &Window, QWidget *AOwner);
};
