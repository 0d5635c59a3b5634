/*
 * Asks for the old password once and the new one twice, and passes the new one to a writer
 * supplied by the opener. The dialog knows no device: it reaches the meter's password and the
 * write only through the two functions in change_. ButtonOKClick runs the checks in order and
 * returns at the first that fails, so Write is reached only after all of them.
 */
#include "framework/frmChangePassword.h"

#include "framework/PageFrame.h"
#include "framework/PasswordGate.h"
#include "framework/SettingValues.h"
#include "platform/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString SPasswordHint = QStringLiteral("Range: 0000~9999");
const QString SNewPasswordCaption = QStringLiteral("Password");
constexpr int kLowestPassword = 0, kHighestPassword = 9999;

// An OK-only box under "Confirm", as the dialog's refusals are shown.
void Refuse(const QString &Text) { Dialogs().MessageBox(Text, SCaptionConfirm, TMsgButtons::OK, TMsgIcon::None); }
} // namespace

TFormChangePassword::TFormChangePassword(TPasswordChange Change, QWidget *AOwner)
    : QDialog(AOwner), change_(std::move(Change)) {
  setWindowTitle(SChangePassword);
  auto *grid = new QGridLayout(this);
  // Builds one captioned row and returns its edit. The length limit of four characters fits the
  // highest password, 9999.
  const auto addRow = [&](int Row, const QString &Caption, const QString &Name) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(Name);
    edit->setMaxLength(kPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setToolTip(SPasswordHint);
    auto *label = new QLabel(Caption, this);
    label->setBuddy(edit);
    grid->addWidget(label, Row, 0);
    grid->addWidget(edit, Row, 1);
    return edit;
  };
  EditOldPassword = addRow(0, QStringLiteral("Old password: "), QStringLiteral("EditOldPassword"));
  EditNewPassword = addRow(1, QStringLiteral("New password: "), QStringLiteral("EditNewPassword"));
  EditRepeatPassword = addRow(2, QStringLiteral("Confirm new password:"), QStringLiteral("EditRepeatPassword"));
  auto *buttons = new QHBoxLayout;
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
  buttons->addStretch(1);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  grid->addLayout(buttons, 3, 0, 1, 2);
  // ButtonOKClick does not close the dialog itself; accept follows here, so after a refusal the
  // user has to open the dialog again.
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    RunGuarded([this] { ButtonOKClick(); });
    accept();
  });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormChangePassword::ButtonOKClick() {
  // Asked for at the click, not when the dialog opens, so a password read from the meter in the
  // meantime counts.
  const QString devicePassword = change_.DevicePassword();
  if (devicePassword.isEmpty()) {
    ShowPrompt(SPasswordUnknown);
    return;
  }
  // Compared as text: "123" is not the meter's "0123".
  if (EditOldPassword->text() != devicePassword) {
    Refuse(SOldPasswordIncorrect);
    return;
  }
  if (EditNewPassword->text() != EditRepeatPassword->text()) {
    Refuse(SNewPasswordInconsistent);
    return;
  }
  // A new password is four digits; the settings writers send back whatever the meter held.
  SettingInteger(SNewPasswordCaption, EditNewPassword->text(), kLowestPassword, kHighestPassword);
  // The result of the range check above is not used: Write gets the text as typed, so "0042" keeps
  // its leading zeros.
  change_.Write(EditNewPassword->text());
}
