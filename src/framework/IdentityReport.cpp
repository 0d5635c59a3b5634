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
  QString caption = Window.Caption();
  const qsizetype bracket = caption.indexOf(QLatin1Char(')'));
  if (bracket >= 0) caption.truncate(bracket + 1);
  const QString text = SUnknownDeviceType.arg(PrintableText(TypeCode), caption);
  QMetaObject::invokeMethod(
      Window.WindowObject(), [text] { ShowError(text); }, Qt::QueuedConnection);
}
