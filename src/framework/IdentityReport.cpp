#include "framework/IdentityReport.h"

#include "comm/DeviceWindow.h"
#include "framework/RegisterWords.h"
#include "platform/Dialogs.h"

#include <QMetaObject>

void ApplyIdentityVerdict(TDeviceWindow &Window, bool &ModelMismatch, bool Matches, const QString &TypeCode,
                          bool Report) {
  if (Matches != ModelMismatch) return;
  ModelMismatch = !Matches;
  Window.SetCaptionRefreshPending(true);
  if (Matches || !Report) return;
  // The caption up to and including its first ")"; nothing of a caption
  // without one (a window not yet attached to a connection).
  const QString caption = Window.Caption();
  const qsizetype bracket = caption.indexOf(QLatin1Char(')'));
  const QString shown = bracket >= 0 ? caption.left(bracket + 1) : QString();
  const QString text = SUnknownDeviceType.arg(PrintableText(TypeCode), shown);
  QMetaObject::invokeMethod(
      Window.WindowObject(), [text] { ShowError(text); }, Qt::QueuedConnection);
}
