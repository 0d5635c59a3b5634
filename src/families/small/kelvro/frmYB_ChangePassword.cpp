/*
 * Plugs two callbacks on the window into the shared password dialog; they hold the window by
 * reference, so it must outlive the dialog.
 */
#include "families/small/kelvro/frmYB_ChangePassword.h"

#include "families/small/kelvro/frmKelvroForm.h"

TFormYBChangePassword::TFormYBChangePassword(TFormKelvroForm &Window, QWidget *AOwner)
    : TFormChangePassword({[&Window] { return Window.DevicePassword; },
                           [&Window](const QString &NewPassword) { Window.ChangePassword(NewPassword); }},
                          AOwner) {}
