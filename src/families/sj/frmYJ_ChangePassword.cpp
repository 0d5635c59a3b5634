/*
 * Connects the shared dialog to the window through two callbacks; they hold the window by
 * reference, so it must outlive the dialog.
 */
#include "families/sj/frmYJ_ChangePassword.h"

#include "families/sj/frmKelvroSJForm.h"

TFormYJ_ChangePassword::TFormYJ_ChangePassword(TFormKelvroSJForm &Window, QWidget *AOwner)
    : TFormChangePassword({[&Window] { return Window.DevicePassword; },
                           [&Window](const QString &NewPassword) { Window.ChangePassword(NewPassword); }},
                          AOwner) {}
