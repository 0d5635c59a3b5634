/*
 * Connects the shared password dialog to one meter window through two callbacks: one supplies the
 * current password, the other applies the new one.
 */
#include "families/small/frmYB_ChangePassword.h"

#include "families/small/frmKelvroForm.h"

// Both callbacks capture Window by reference, so the window must outlive the dialog.
TFormYBChangePassword::TFormYBChangePassword(TFormKelvroForm &Window, QWidget *AOwner)
    : TFormChangePassword({[&Window] { return Window.DevicePassword; },
                           [&Window](const QString &NewPassword) { Window.ChangePassword(NewPassword); }},
                          AOwner) {}
