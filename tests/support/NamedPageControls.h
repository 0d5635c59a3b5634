#pragma once
// A test fixture's reach into the page on show by control name: an edit's
// text (a spin box's or a line edit's), a combo box, a radio button, a check
// box and a button. The fixture says which page (ControlPage); a name the
// page lacks fails the test where it is used rather than passing unseen.
//   class PagesE2E : public TFamilyWindowFixture<...>, public TNamedPageControls {
//     QWidget *ControlPage() const override { return Ui(w)->CurrentPage; }
//   };
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <gtest/gtest.h>

class TNamedPageControls {
public:
  virtual ~TNamedPageControls() = default;

  QString EditText(const QString &Name) const {
    if (auto *spin = Control<QSpinBox>(Name)) return spin->text();
    return Control<QLineEdit>(Name)->text();
  }
  void SetEdit(const QString &Name, const QString &Text) const {
    if (auto *spin = Control<QSpinBox>(Name)) spin->setValue(Text.toInt());
    else Control<QLineEdit>(Name)->setText(Text);
  }
  QComboBox *Combo(const QString &Name) const { return Control<QComboBox>(Name); }
  bool Checked(const QString &Name) const { return Control<QRadioButton>(Name)->isChecked(); }
  void Check(const QString &Name) const { Control<QRadioButton>(Name)->setChecked(true); }
  void Click(const QString &Name) const { Control<QPushButton>(Name)->click(); }
  QCheckBox *Box(const QString &Name) const { return Control<QCheckBox>(Name); }

  // Button clicked after a password change: its write asks for the password
  // first (Password given) and then asks Confirm (answered "No").
  void ExpectWriteAsksForPassword(const QString &Button, const QString &Password, const QString &Confirm) const {
    ScriptedDialogs next;
    next.AnswerText(Password);
    next.Answer(TMsgResult::No);
    Click(Button);
    ASSERT_FALSE(next.Shown.isEmpty());
    EXPECT_EQ(next.Shown.first().Kind, ScriptedDialogs::DialogKind::PasswordQuery);
    EXPECT_TRUE(next.Messages().contains(Confirm));
  }

  // The writes (function 16) among Requests, request texts as "01,10,...".
  static int WriteCount(const QStringList &Requests) {
    int count = 0;
    for (const QString &text : Requests) count += text.mid(3, 2) == "10";
    return count;
  }

protected:
  // The page whose controls these are (none: every control is missing).
  virtual QWidget *ControlPage() const = 0;

  template <class T> T *Control(const QString &Name) const {
    QWidget *page = ControlPage();
    return page ? page->findChild<T *>(Name) : nullptr;
  }
};
