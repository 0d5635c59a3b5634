/*
 * Decides whether a write to a meter may go ahead. KeepDevicePassword stores the password that
 * PasswordGate compares entries with, so on a network connection it must run before an entry can
 * succeed. Callers own that password and the entered flag; the only state kept here is the
 * registered option source.
 */
#include "framework/PasswordGate.h"

#include "comm/frmPModbus.h"
#include "framework/frmPassword.h"
#include "platform/Dialogs.h"

namespace {
// Built on first call, so registering does not depend on static initialization order.
std::function<bool()> &PasswordAlwaysSource() {
  static std::function<bool()> source;
  return source;
}
} // namespace

void SetPasswordAlwaysOption(std::function<bool()> Option) { PasswordAlwaysSource() = std::move(Option); }

bool PasswordAlwaysOption() { return !PasswordAlwaysSource() || PasswordAlwaysSource()(); }

bool PasswordGate(const TFormPModbus *Port, const QString &DevicePassword, bool &PasswordEntered,
                  const TPasswordGateTexts &Texts) {
  if (!Port || !Port->IsNetwork) return true;
  bool allowed = true;
  if (!PasswordEntered) {
    // An empty password is what the window holds before the meter's has been
    // read; accepting an empty entry then would open the gate to anyone.
    if (DevicePassword.isEmpty()) {
      ShowPrompt(SPasswordUnknown);
      return false;
    }
    QString entered;
    if (!TFormPassword::Execute(entered)) {
      allowed = false;
    } else if (entered != DevicePassword) {
      Dialogs().MessageBox(Texts.Wrong, Texts.Caption, TMsgButtons::OK, TMsgIcon::None);
      allowed = false;
    } else {
      PasswordEntered = true;
    }
  }
  // Cleared after allowed is settled, so this write keeps its result and the next one asks again.
  if (PasswordAlwaysOption()) PasswordEntered = false;
  return allowed;
}

bool AskWritePrompts(const std::function<bool()> &Password, const TWriteQuestion &Question) {
  const auto asked = [&Question] { return Question.Text.isEmpty() || ConfirmYesNo(Question.Text, Question.Caption); };
  return Question.Order == TGateOrder::QuestionFirst ? asked() && Password() : Password() && asked();
}

void KeepDevicePassword(const TFormPModbus *Port, QString &Password, QString &DevicePassword) {
  // Copy before clearing, or a network connection would leave DevicePassword empty.
  DevicePassword = Password;
  if (Port && Port->IsNetwork) Password.clear();
}
