#pragma once
// The -X family's "Change Password" dialog: the shared dialog on the
// window's password read from the meter and its password writer.
#include "framework/frmChangePassword.h"

class TFormKelVroXForm;

class TFormYXChangePassword : public TFormChangePassword {
  Q_OBJECT
public:
  TFormYXChangePassword(TFormKelVroXForm &Window, QWidget *AOwner);
};
