#pragma once
// What a device window does with its family's verdict on the identity a
// meter sent (its type code names the window's model, or not). Both kinds
// of device window, the framework's and one built on TDeviceWindow alone,
// call it with their own verdict.
#include <QString>

class TDeviceWindow;

// The identity names another model: the type code the meter sent, then the
// window's caption up to its connection.
inline const QString SUnknownDeviceType = QStringLiteral("Unknown device type '%1' - %2");

// Sets ModelMismatch, Window's own mark (the "?" of its caption), while its
// meter's identity does not match and clears it when it matches again. The
// first mismatch of an episode reports "Unknown device type '<code>' - <caption
// up to its
// ')'>" as an error, queued to show once the reply has been handled, so no
// modal loop runs inside the port object's reply event. Report false (a
// window minimised without its frame) marks the window without the message;
// the episode then passes without one.
void ApplyIdentityVerdict(TDeviceWindow &Window, bool &ModelMismatch, bool Matches, const QString &TypeCode,
                          bool Report);
