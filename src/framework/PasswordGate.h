#pragma once
// The password gate a page passes before it writes anything to a meter. On a
// network (Modbus TCP) connection the user enters the meter's password once
// per connection, or before every write when the PasswordAlways option is
// set, and it must equal the password read from the meter. On a serial
// connection the gate does not ask: there the password is shown and changed
// on the family's general settings page.
#include "platform/Dialogs.h"

#include <QString>

#include <functional>

class TFormPModbus;

inline const QString SPasswordWrong = QStringLiteral("Password is wrong. Can't send the parameters to the device!");
// The meter's password has not been read yet, so no entry can be checked.
inline const QString SPasswordUnknown =
    QStringLiteral("The device password has not been read yet. Please try again in a moment.");

// What a wrong entry shows; the -X family's gate shows its own text and caption.
struct TPasswordGateTexts {
  QString Wrong;
  QString Caption;
};

// The gate of a window attached to Port (nullptr: not attached).
// DevicePassword is the password read from the meter, empty until it has
// been read; PasswordEntered is the window's flag of a correct entry. True
// when the write may proceed.
bool PasswordGate(const TFormPModbus *Port, const QString &DevicePassword, bool &PasswordEntered,
                  const TPasswordGateTexts &Texts);

// Keeps Password, as a settings block carried it, as the meter's own
// (DevicePassword, which the gate compares with); a network connection
// (Port) never shows the password, so there the mirror's is cleared.
void KeepDevicePassword(const TFormPModbus *Port, QString &Password, QString &DevicePassword);

// Which of a write's two prompts comes first: the password gate or the
// write's own Yes/No question. Every command, preset, clock and section
// write asks the password first; the write-all asks its question first.
enum class TGateOrder { PasswordFirst, QuestionFirst };

// A write's own Yes/No question, asked beside the password gate (an empty
// Text: none).
struct TWriteQuestion {
  QString Text;
  QString Caption = SCaptionConfirm;
  TGateOrder Order = TGateOrder::PasswordFirst;
};

// The prompts of a write a user asked for, in Question's order: Password
// (the window's own gate) and Question; true when both passed. A prompt
// refused ends the write before the other is asked. Every device window
// asks its gate so, in one place (TDeviceWindowBase::AskWriteGate).
bool AskWritePrompts(const std::function<bool()> &Password, const TWriteQuestion &Question);

// The main window's PasswordAlways option, which it registers; until then,
// and after an empty function, every write asks.
void SetPasswordAlwaysOption(std::function<bool()> Option);
bool PasswordAlwaysOption();
