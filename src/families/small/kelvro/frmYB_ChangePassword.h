#pragma once
// The classic family's "Change Password" dialog: the shared dialog on the
// window's password read from the meter and its password writer.
#include "framework/frmChangePassword.h"

class TFormKelvroForm;

class TFormYBChangePassword : public TFormChangePassword {
  Q_OBJECT
public:
  TFormYBChangePassword(TFormKelvroForm &Window, QWidget *AOwner);
};
