/*
 * Asks through the program's dialogs; a cancelled query returns false and leaves Password
 * unchanged.
 */
#include "framework/frmPassword.h"

#include "platform/Dialogs.h"

bool TFormPassword::Execute(QString &Password) {
  QString entered;
  if (!Dialogs().PasswordQuery(SCaption, SPrompt, SHint, kMaxLength, entered)) return false;
  Password = entered;
  return true;
}
