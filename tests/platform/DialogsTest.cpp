// The Qt dialogs behind the dialog seam, driven as a user would: the answer
// each button or key gives, the default button, and the input dialog's edit
// and layout; and what the scripted double records of a message box.
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Runs Act on the modal dialog once the dialog's own event loop runs. A
// dialog that Act did not close fails the test and is closed, so a broken
// answer never leaves the test waiting.
void WhenShown(std::function<void(QWidget *)> Act) {
  // The timer fires only when an event loop runs, so WhenShown comes before the call that shows
  // the dialog: that call blocks in the dialog's own loop, and this loop runs Act.
  QTimer::singleShot(0, qApp, [Act = std::move(Act)] {
    QWidget *shown = QApplication::activeModalWidget();
    ASSERT_NE(shown, nullptr) << "no dialog is shown";
    Act(shown);
    // Looked at in a later pass, so that a close begun by Act can finish. The QPointer turns null
    // if the dialog is destroyed in the meantime.
    QTimer::singleShot(0, qApp, [dialog = QPointer<QDialog>(qobject_cast<QDialog *>(shown))] {
      if (!dialog || !dialog->isVisible()) return;
      ADD_FAILURE() << "the dialog stayed open";
      // Ends the dialog's loop, so the blocked call returns and the test goes on.
      dialog->done(QDialog::Rejected);
    });
  });
}

// The Qt dialogs installed while it lives, in place of the test main's
// stand-in that fails a test showing a dialog it did not script.
class QtDialogsInstalled {
public:
  QtDialogsInstalled() { SetDialogs(nullptr); }
  ~QtDialogsInstalled() { SetDialogs(previous_); }
  // A copy would put the previous dialogs back twice, the first time too early.
  QtDialogsInstalled(const QtDialogsInstalled &) = delete;
  QtDialogsInstalled &operator=(const QtDialogsInstalled &) = delete;

private:
  // The initializer runs before the constructor's body, so this is the set that was in place
  // before the Qt dialogs were installed.
  TDialogs *previous_ = &Dialogs();
};

// Compares the whole text, an & shortcut mark included. The result is null when no button matches,
// so callers check it before use.
QPushButton *ButtonWithText(QWidget *Dialog, const QString &Text) {
  for (QPushButton *button : Dialog->findChildren<QPushButton *>())
    if (button->text() == Text) return button;
  return nullptr;
}

} // namespace

// Escape gives Cancel where the box offers it, No in a plain Yes/No box, and OK when OK is the
// only button.
TEST(DialogsTest, MessageBoxAnswersByButtonAndEscape) {
  const QtDialogsInstalled qtDialogs;
  struct Case {
    TMsgButtons buttons;
    std::optional<QMessageBox::StandardButton> click; // empty: Escape
    TMsgResult expected;
  };
  const Case cases[] = {
      {TMsgButtons::YesNo, QMessageBox::Yes, TMsgResult::Yes},
      {TMsgButtons::YesNo, QMessageBox::No, TMsgResult::No},
      {TMsgButtons::YesNo, std::nullopt, TMsgResult::No},
      {TMsgButtons::YesNoCancel, std::nullopt, TMsgResult::Cancel},
      {TMsgButtons::OKCancel, QMessageBox::Ok, TMsgResult::OK},
      {TMsgButtons::OKCancel, std::nullopt, TMsgResult::Cancel},
      {TMsgButtons::OK, std::nullopt, TMsgResult::OK},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    // Filled in by the lambda while the box is open and compared afterwards. Capturing them by
    // reference works because MessageBox returns only once the box has closed.
    QString caption, text;
    WhenShown([&](QWidget *dialog) {
      auto *box = qobject_cast<QMessageBox *>(dialog);
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle();
      text = box->text();
      if (c.click)
        box->button(*c.click)->click();
      else
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(Dialogs().MessageBox(QStringLiteral("Are you sure?"), SCaptionConfirm, c.buttons, TMsgIcon::Question),
              c.expected);
    EXPECT_EQ(caption, QStringLiteral("Confirm"));
    EXPECT_EQ(text, QStringLiteral("Are you sure?"));
  }
}

// Return presses the default button: the first one unless the caller names
// another, as a warning before something is erased names No.
TEST(DialogsTest, ReturnPressesTheDefaultButton) {
  const QtDialogsInstalled qtDialogs;
  struct Case {
    TMsgButtons buttons;
    std::optional<TMsgResult> defaultButton; // empty: the box's first button
    QMessageBox::StandardButton expectedDefault;
    TMsgResult expected;
  };
  const Case cases[] = {
      {TMsgButtons::YesNo, TMsgResult::No, QMessageBox::No, TMsgResult::No},
      {TMsgButtons::YesNo, std::nullopt, QMessageBox::Yes, TMsgResult::Yes},
      {TMsgButtons::YesNo, TMsgResult::Yes, QMessageBox::Yes, TMsgResult::Yes},
      {TMsgButtons::YesNoCancel, TMsgResult::Cancel, QMessageBox::Cancel, TMsgResult::Cancel},
      {TMsgButtons::OKCancel, TMsgResult::Cancel, QMessageBox::Cancel, TMsgResult::Cancel},
      {TMsgButtons::OKCancel, std::nullopt, QMessageBox::Ok, TMsgResult::OK},
      // A default the box does not offer falls back to its first button.
      {TMsgButtons::YesNo, TMsgResult::OK, QMessageBox::Yes, TMsgResult::Yes},
  };
  const QString text = QStringLiteral("Notice: Data Log 1, 2 and 3 will be erased!");
  for (const Case &c : cases) {
    // One number for both settings: the buttons times ten plus the default, with OK counted when
    // none is named.
    SCOPED_TRACE(static_cast<int>(c.buttons) * 10 + static_cast<int>(c.defaultButton.value_or(TMsgResult::OK)));
    QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
    WhenShown([&](QWidget *dialog) {
      auto *box = qobject_cast<QMessageBox *>(dialog);
      ASSERT_NE(box, nullptr);
      // Read before the key press closes the box. Checking the button as well as the answer shows
      // that the marked default and the result of Return agree.
      shownDefault = box->standardButton(box->defaultButton());
      QTest::keyClick(box, Qt::Key_Return);
    });
    // Without a named default the argument is left out, so the call's own default is tested rather
    // than a value given here.
    const TMsgResult answer =
        c.defaultButton ? Dialogs().MessageBox(text, SCaptionConfirm, c.buttons, TMsgIcon::Warning, *c.defaultButton)
                        : Dialogs().MessageBox(text, SCaptionConfirm, c.buttons, TMsgIcon::Warning);
    EXPECT_EQ(shownDefault, c.expectedDefault);
    EXPECT_EQ(answer, c.expected);
  }
}

// Three answers are queued and used up in order by the three questions; ShowPrompt needs none.
TEST(DialogsTest, ScriptedDoubleRecordsDefaultButtonsAndCaptions) {
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  dialogs.Answer(TMsgResult::No);
  dialogs.Answer(TMsgResult::Yes);
  // The double returns the scripted Yes even though No is the default, which it only records.
  EXPECT_EQ(Dialogs().MessageBox(QStringLiteral("Notice: Data Log 1, 2 and 3 will be erased!"), SCaptionConfirm,
                                 TMsgButtons::YesNo, TMsgIcon::Warning, TMsgResult::No),
            TMsgResult::Yes);
  EXPECT_FALSE(ConfirmYesNo(QStringLiteral("Are you sure you want to switch Relay 1 on?"), SCaptionPrompt));
  // Without a caption ConfirmYesNo uses "Confirm", as the recorded messages below show.
  EXPECT_TRUE(ConfirmYesNo(QStringLiteral("Are you sure you want to reset energy?")));
  ShowPrompt(QStringLiteral("Invalid device address"));
  // Fatal, since the checks below index Shown up to 3.
  ASSERT_EQ(dialogs.Shown.size(), 4);
  EXPECT_EQ(dialogs.Messages(), (QStringList{"Confirm: Notice: Data Log 1, 2 and 3 will be erased!",
                                             "Prompt: Are you sure you want to switch Relay 1 on?",
                                             "Confirm: Are you sure you want to reset energy?",
                                             "Prompt: Invalid device address"}));
  const ScriptedDialogs::ShownDialog &warning = dialogs.Shown[0];
  EXPECT_EQ(warning.Buttons, TMsgButtons::YesNo);
  EXPECT_EQ(warning.Icon, TMsgIcon::Warning);
  EXPECT_EQ(warning.DefaultButton, TMsgResult::No) << "the warning asked for No as its default";
  for (int i : {1, 2}) {
    EXPECT_EQ(dialogs.Shown[i].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(dialogs.Shown[i].DefaultButton, TMsgResult::Yes) << "a question without a default keeps Yes";
  }
  EXPECT_EQ(dialogs.Shown[3].DefaultButton, TMsgResult::OK);
}

TEST(DialogsTest, InputQueryReturnsTheEditedTextOnlyOnOK) {
  const QtDialogsInstalled qtDialogs;
  // Long enough, with the 16-point font, to make the label wrap, so the layout checks cover a
  // prompt of several lines.
  const QString longPrompt = QStringLiteral("Please input new value: (kWh/kvarh/kVAh) ").repeated(4);
  QFont font = QApplication::font();
  font.setPointSize(16);
  for (const bool pressOK : {true, false}) {
    SCOPED_TRACE(pressOK);
    WhenShown([&](QWidget *dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Initializing energy (Are you sure?)"));
      EXPECT_EQ(dialog->font().pointSize(), 16);
      auto *edit = dialog->findChild<QLineEdit *>();
      auto *label = dialog->findChild<QLabel *>();
      QPushButton *ok = ButtonWithText(dialog, QStringLiteral("OK"));
      QPushButton *cancel = ButtonWithText(dialog, QStringLiteral("Cancel"));
      // A missing control ends the lambda here, before it is used; the later check in WhenShown
      // then closes the dialog.
      ASSERT_TRUE(edit && label && ok && cancel);
      // The starting text is wholly selected, so typing replaces it.
      EXPECT_EQ(edit->selectedText(), QStringLiteral("12.0"));
      EXPECT_EQ(edit->maxLength(), 255);
      // The prompt wraps inside the form; the controls stack without overlap.
      EXPECT_TRUE(dialog->rect().contains(label->geometry()));
      // QRect::bottom() is the last row inside the rectangle, so a strictly greater y means that
      // no row is shared.
      EXPECT_GT(edit->y(), label->geometry().bottom());
      EXPECT_GT(ok->y(), edit->geometry().bottom());
      EXPECT_TRUE(dialog->rect().contains(ok->geometry()));
      EXPECT_TRUE(dialog->rect().contains(cancel->geometry()));
      EXPECT_LT(ok->geometry().right(), cancel->x());
      // Edited in both passes, so that the Cancel pass shows the edit being thrown away.
      edit->setText(QStringLiteral("345.6"));
      (pressOK ? ok : cancel)->click();
    });
    // The value goes in as the starting text and comes out as 345.6 after OK; after Cancel it is
    // still 12.0.
    QString value = QStringLiteral("12.0");
    EXPECT_EQ(Dialogs().InputQuery(QStringLiteral("Initializing energy (Are you sure?)"), longPrompt, value, &font),
              pressOK);
    EXPECT_EQ(value, pressOK ? QStringLiteral("345.6") : QStringLiteral("12.0"));
  }
}

TEST(DialogsTest, PasswordIsMaskedAndLimited) {
  const QtDialogsInstalled qtDialogs;
  WhenShown([](QWidget *dialog) {
    auto *edit = dialog->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Range: 0000~9999"));
    // Six digits are typed against a limit of 4, so 5 and 6 are dropped and "1234" remains.
    QTest::keyClicks(edit, QStringLiteral("123456"));
    // Return in the edit accepts the dialog as OK does.
    QTest::keyClick(edit, Qt::Key_Return);
  });
  QString password;
  EXPECT_TRUE(Dialogs().PasswordQuery(QStringLiteral("Password"), QStringLiteral("Input device password:"),
                                      QStringLiteral("Range: 0000~9999"), 4, password));
  EXPECT_EQ(password, QStringLiteral("1234"));
}
