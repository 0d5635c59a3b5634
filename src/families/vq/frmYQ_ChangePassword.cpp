/*
 * Hands the shared dialog two callbacks, one reading the window's password and one writing the new
 * one; the window must outlive the dialog.
 */
#include "families/vq/frmYQ_ChangePassword.h"

#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"

TFormYQChangepassword::TFormYQChangepassword(TFormKelvroVQForm &Window, QWidget *AOwner)
    : TFormChangePassword({[&Window] { return Window.DevicePassword; },
                           [&Window](const QString &NewPassword) { Window.WriteNewPassword(NewPassword); }},
                          AOwner) {
  setWindowTitle(SKelvroVQChangePasswordCaption);
}
