/*
 * Ties the shared password dialog to a window through two callbacks, which read DevicePassword
 * when called and pass on the new password; the window must outlive the dialog.
 */
#include "families/small/quvex/frmQX2_ChangePassword.h"

#include "families/small/quvex/cstQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"

TFormQX2_Changepassword::TFormQX2_Changepassword(TFormQuvex200Form &Window, QWidget *AOwner)
    : TFormChangePassword({[&Window] { return Window.DevicePassword; },
                           [&Window](const QString &NewPassword) { Window.ChangePassword(NewPassword); }},
                          AOwner) {
  setWindowTitle(SQuvex200ChangePasswordCaption);
}
