#pragma once
// A message that the handling of a meter's reply gives is shown once that
// handling is done: it is queued on the window, so no modal loop runs inside
// the port object's reply event, and it is dropped when the window is gone
// by then.
#include "platform/Dialogs.h"

#include <QObject>
#include <QString>

// Shows Text under Caption with an OK button after the reply; nothing when
// Window is null.
void ShowAfterReply(QObject *Window, const QString &Text, const QString &Caption, TMsgIcon Icon);

// A reply's decoding (Decode), then the block handed on to the UI frame
// (Show), also when the decoding raised, which is raised again after.
template <class D, class S> void DecodeThenShow(D &&Decode, S &&Show) {
  try {
    Decode();
  } catch (...) {
    Show();
    throw;
  }
  Show();
}
