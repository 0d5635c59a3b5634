/*
 * Replaces the program's dialogs for the lifetime of a ScriptedDialogs object, so that code asking
 * a question gets its answer at once. Dialogs that need an answer go through Take, which records
 * them in Shown and removes the first entry of Replies. Replies are therefore queued in the order
 * the questions will come. A question without a reply and a reply without a question both fail the
 * test.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

QString Describe(const ScriptedDialogs::ShownDialog &Dialog) {
  return QStringLiteral("dialog %1 \"%2\": %3").arg(static_cast<int>(Dialog.Kind)).arg(Dialog.Caption, Dialog.Text);
}

} // namespace

// previous_ has to be read before SetDialogs, after which Dialogs() would return this object.
ScriptedDialogs::ScriptedDialogs() : previous_(&Dialogs()) { SetDialogs(this); }

ScriptedDialogs::~ScriptedDialogs() {
  // The Qt dialogs are installed as nullptr; anything else is restored as it was.
  SetDialogs(nullptr);
  if (previous_ != &Dialogs()) SetDialogs(previous_);
  EXPECT_TRUE(Replies.isEmpty()) << Replies.size() << " scripted answer(s) were never asked for";
}

QStringList ScriptedDialogs::Messages() const {
  QStringList messages;
  for (const ShownDialog &dialog : Shown)
    if (dialog.Kind == DialogKind::MessageBox) messages.append(dialog.Caption + QStringLiteral(": ") + dialog.Text);
  return messages;
}

// The dialog is recorded before the reply is looked up, so an unanswered one still appears in
// Shown.
bool ScriptedDialogs::Take(const ShownDialog &Dialog, Reply &Next) {
  Shown.append(Dialog);
  if (Replies.isEmpty()) {
    ADD_FAILURE() << "no scripted answer for " << Describe(Dialog).toStdString();
    return false;
  }
  Next = Replies.takeFirst();
  return true;
}

TMsgResult ScriptedDialogs::MessageBox(const QString &Text, const QString &Caption, TMsgButtons Buttons,
                                       TMsgIcon Icon, TMsgResult DefaultButton) {
  EXPECT_TRUE(OffersButton(Buttons, DefaultButton))
      << "default button not offered by the box \"" << Caption.toStdString() << "\": " << Text.toStdString();
  const ShownDialog dialog{DialogKind::MessageBox, Caption, Text, Buttons, Icon, DefaultButton};
  // A box with only OK uses up no reply: with one Yes queued, a notice followed by a Yes/No
  // question leaves the Yes for the question.
  if (Buttons == TMsgButtons::OK) {
    Shown.append(dialog);
    return TMsgResult::OK;
  }
  Reply reply;
  // Without a reply the caller gets the declining answer, so it can carry on after the recorded
  // failure.
  if (!Take(dialog, reply)) return Buttons == TMsgButtons::YesNo ? TMsgResult::No : TMsgResult::Cancel;
  // Runs while the caller is still waiting for its answer, so a test can change state in the
  // middle of a question.
  if (WhileAsked) WhileAsked();
  EXPECT_TRUE(OffersButton(Buttons, reply.Result)) << "scripted answer not offered by " << Describe(dialog).toStdString();
  return reply.Result;
}

bool ScriptedDialogs::InputQuery(const QString &Caption, const QString &Prompt, QString &Value, const QFont *) {
  Reply reply;
  ShownDialog shown{DialogKind::InputQuery, Caption, Prompt};
  shown.Offered = Value;
  // A reply other than OK is used up as well, but leaves Value as it was.
  if (!Take(shown, reply) || reply.Result != TMsgResult::OK) return false;
  // The real edit takes no more than 255 characters.
  Value = reply.Text.left(255);
  return true;
}

bool ScriptedDialogs::PasswordQuery(const QString &Caption, const QString &Prompt, const QString &, int MaxLength,
                                    QString &Password) {
  Reply reply;
  if (!Take({DialogKind::PasswordQuery, Caption, Prompt}, reply) || reply.Result != TMsgResult::OK) return false;
  // Cut to the caller's limit: with MaxLength 4, "123456" becomes "1234".
  Password = reply.Text.left(MaxLength);
  return true;
}

QString ScriptedDialogs::OpenFileName(const QString &Caption, const QString &Folder, const QString &) {
  Reply reply;
  if (!Take({DialogKind::OpenFile, Caption, Folder}, reply) || reply.Result != TMsgResult::OK) return QString();
  return reply.Text;
}

QString ScriptedDialogs::SaveFileName(const QString &Caption, const QString &FileName, const QString &,
                                      int &FilterIndex) {
  Reply reply;
  if (!Take({DialogKind::SaveFile, Caption, FileName}, reply) || reply.Result != TMsgResult::OK) return QString();
  // Set only on acceptance; a cancelled dialog leaves the caller's filter unchanged.
  FilterIndex = reply.FilterIndex;
  return reply.Text;
}

QString ScriptedDialogs::BrowseFolder(const QString &Caption, const QString &Folder) {
  Reply reply;
  if (!Take({DialogKind::BrowseFolder, Caption, Folder}, reply) || reply.Result != TMsgResult::OK) return QString();
  return reply.Text;
}
