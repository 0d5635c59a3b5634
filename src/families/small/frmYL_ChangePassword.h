#pragma once
// The -L family's "Change Password" dialog, offered on network connections
// where the General page shows no password: the old password must equal the
// one read from the meter and the new one must be entered twice alike, then
// the new password is written. The dialog closes after "OK" in every case.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TFormKelvroLForm;

class TFormYLChangePassword : public QDialog {
  Q_OBJECT
public:
  TFormYLChangePassword(TFormKelvroLForm &Window, QWidget *AOwner);

  QLineEdit *EditOldPassword = nullptr;
  QLineEdit *EditNewPassword = nullptr;
  QLineEdit *EditRepeatPassword = nullptr;
  QPushButton *ButtonOK = nullptr;
  QPushButton *ButtonCancel = nullptr;

  void ButtonOKClick();

private:
  TFormKelvroLForm &window_;
};
