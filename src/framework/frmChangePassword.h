#pragma once
// The "Change Password" dialog of the device windows, offered on network
// connections where a settings page shows no password: the old password must
// equal the one read from the meter (compared as text, leading zeros
// included), the new one must be entered twice alike, then the window's
// writer sends it. While the meter's password has not been read yet nothing
// can be checked, so the dialog refuses: an empty entry would otherwise match
// the empty, unread password. The dialog closes after "OK" in every case.
#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

// What the dialog needs of a device window, whichever kind it is.
struct TPasswordChange {
  // The password read from the meter; empty until it has been read.
  std::function<QString()> DevicePassword;
  // Queues the write of the new password; raises the conversion error of a
  // password that is not a number, with nothing queued.
  std::function<void(const QString &NewPassword)> Write;
};

inline const QString SChangePassword = QStringLiteral("Change Password");
inline const QString SOldPasswordIncorrect = QStringLiteral("Old password is incorrect");
inline const QString SNewPasswordInconsistent = QStringLiteral("The new password entered twice is inconsistent");

class TFormChangePassword : public QDialog {
  Q_OBJECT
public:
  TFormChangePassword(TPasswordChange Change, QWidget *AOwner);

  static constexpr int kPasswordLength = 4;

  QLineEdit *EditOldPassword = nullptr;
  QLineEdit *EditNewPassword = nullptr;
  QLineEdit *EditRepeatPassword = nullptr;
  QPushButton *ButtonOK = nullptr;
  QPushButton *ButtonCancel = nullptr;

  void ButtonOKClick();

private:
  TPasswordChange change_;
};
