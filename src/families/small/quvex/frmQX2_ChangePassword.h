#pragma once
// The Quvex family's "Change password" dialog: the shared dialog on the
// Quvex window's password read from the meter and its password writer.
#include "framework/frmChangePassword.h"

class TFormQuvex200Form;

class TFormQX2_Changepassword : public TFormChangePassword {
  Q_OBJECT
public:
  TFormQX2_Changepassword(TFormQuvex200Form &Window, QWidget *AOwner);
};
