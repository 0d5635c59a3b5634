/*
 * Queues a message box that holds its own copies of the texts, so they outlive the caller's
 * references.
 */
#include "framework/ReplyMessage.h"

void ShowAfterReply(QObject *Window, const QString &Text, const QString &Caption, TMsgIcon Icon) {
  if (!Window) return;
  QMetaObject::invokeMethod(
      Window, [Text, Caption, Icon] { Dialogs().MessageBox(Text, Caption, TMsgButtons::OK, Icon); },
      Qt::QueuedConnection);
}
