/*
 * Binds the shared password dialog to one window through two callbacks that hold it by reference,
 * so it must outlive them.
 */
#include "families/small/kelvrol/frmYL_ChangePassword.h"

#include "families/small/kelvrol/frmKelvroLForm.h"

TFormYLChangePassword::TFormYLChangePassword(TFormKelvroLForm &Window, QWidget *AOwner)
    : TFormChangePassword({[&Window] { return Window.DevicePassword; },
                           [&Window](const QString &NewPassword) { Window.ChangePassword(NewPassword); }},
                          AOwner) {}
