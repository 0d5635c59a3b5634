/*
 * Connects the shared password dialog to a Quvex window through two callbacks, one reading the
 * current password and one writing the new one.
 */
#include "families/small/frmQX2_ChangePassword.h"

#include "families/small/cstQuvex200.h"
#include "families/small/frmQuvex200Form.h"

// Window is captured by reference and must outlive the dialog. NewAddress is assigned after
// ChangePassword so that this value stands.
TFormQX2_Changepassword::TFormQX2_Changepassword(TFormQuvex200Form &Window, QWidget *AOwner)
    : TFormChangePassword({[&Window] { return Window.DevicePassword; },
                           [&Window](const QString &NewPassword) {
                             Window.ChangePassword(NewPassword);
                             // The acknowledgement of the write keeps the window where it is.
                             Window.NewAddress = Window.DevAddr;
                           }},
                          AOwner) {
  setWindowTitle(SQuvex200ChangePasswordCaption);
}
