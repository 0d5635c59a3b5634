#pragma once
// The -L family's "Change Password" dialog: the shared dialog on the -L
// window's password read from the meter and its password writer.
#include "framework/frmChangePassword.h"

class TFormKelvroLForm;

class TFormYLChangePassword : public TFormChangePassword {
  Q_OBJECT
public:
  TFormYLChangePassword(TFormKelvroLForm &Window, QWidget *AOwner);
};
