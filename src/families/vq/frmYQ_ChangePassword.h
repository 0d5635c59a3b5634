#pragma once
// The VQ General page's "Change password" dialog (network connections): the
// shared dialog on the password read from the meter and the family's
// change-password writer.
#include "framework/frmChangePassword.h"

class TFormKelvroVQForm;

class TFormYQChangepassword : public TFormChangePassword {
  Q_OBJECT
public:
  TFormYQChangepassword(TFormKelvroVQForm &Window, QWidget *AOwner);
};
