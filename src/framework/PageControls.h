#pragma once
// Small behaviours of page controls every family shares.
#include <QString>

class QLabel;
class QWidget;
class TFormPModbus;

inline const QString SStateOn = QStringLiteral("ON");
inline const QString SStateOff = QStringLiteral("OFF");

// A digital input or output state: "ON" in red or "OFF" in lime; the text is
// written only when it changes.
void ShowOnOff(QLabel *Label, bool On);

// The password controls of a general settings page: a serial connection
// shows the password to edit (PasswordEdit and its Caption); a network
// connection hides it and shows ChangeButton instead, where the password is
// changed through its own dialog. Port nullptr counts as serial.
void ShowPasswordControls(const TFormPModbus *Port, QWidget *PasswordEdit, QWidget *Caption, QWidget *ChangeButton);
