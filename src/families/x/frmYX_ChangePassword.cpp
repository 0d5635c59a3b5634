/*
 * Ties the shared password dialog to one window through two callbacks that hold it by reference,
 * so the window must outlive the dialog.
 */
#include "families/x/frmYX_ChangePassword.h"

#include "families/x/frmKelVroXForm.h"

TFormYXChangePassword::TFormYXChangePassword(TFormKelVroXForm &Window, QWidget *AOwner)
    : TFormChangePassword({[&Window] { return Window.Settings.DevicePassword; },
                           [&Window](const QString &NewPassword) { Window.ChangePassword(NewPassword); }},
                          AOwner) {}
