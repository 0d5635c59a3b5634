#pragma once
// A scripted stand-in for the program's dialogs: installed for its lifetime,
// it records every dialog shown and answers from a queue. A message box with
// only an OK button is answered OK without using the queue; every other
// dialog takes the next answer, and one shown with no answer left fails the
// test and is cancelled.
//   ScriptedDialogs dialogs;
//   dialogs.Answer(TMsgResult::Yes);
//   ... code under test asks "Confirm" ...
//   EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure ...?"});
#include "platform/Dialogs.h"

#include <QList>
#include <QString>

#include <functional>

class ScriptedDialogs final : public TDialogs {
public:
  enum class DialogKind { MessageBox, InputQuery, PasswordQuery, OpenFile, SaveFile, BrowseFolder };

  struct ShownDialog {
    DialogKind Kind;
    QString Caption;
    QString Text; // message, prompt, or the proposed file or folder
    TMsgButtons Buttons = TMsgButtons::OK;
    TMsgIcon Icon = TMsgIcon::None;
    TMsgResult DefaultButton = TMsgResult::OK; // the button Return presses
    QString Offered;                            // an input dialog's text as it opened
  };

  struct Reply {
    TMsgResult Result = TMsgResult::OK; // OK or Cancel for the other dialogs
    QString Text;                        // entered text, file or folder
    int FilterIndex = 1;
  };

  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs &) = delete;
  ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

  QList<ShownDialog> Shown;
  QList<Reply> Replies;
  // What goes on while a question is open, before it is answered (a user
  // who takes their time: the meter answers what was queued meanwhile).
  std::function<void()> WhileAsked;

  void Answer(TMsgResult Result) { Replies.append({Result, QString(), 1}); }
  // An input or password dialog confirmed with Text.
  void AnswerText(const QString &Text) { Replies.append({TMsgResult::OK, Text, 1}); }
  // A file or folder dialog confirmed with Path (and, for a save, the filter).
  void AnswerPath(const QString &Path, int FilterIndex = 1) { Replies.append({TMsgResult::OK, Path, FilterIndex}); }
  // The captions and texts of the message boxes shown, "Caption: Text".
  QStringList Messages() const;

  using TDialogs::MessageBox;
  TMsgResult MessageBox(const QString &Text, const QString &Caption, TMsgButtons Buttons, TMsgIcon Icon,
                        TMsgResult DefaultButton) override;
  bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value, const QFont *Font) override;
  bool PasswordQuery(const QString &Caption, const QString &Prompt, const QString &Hint, int MaxLength,
                     QString &Password) override;
  QString OpenFileName(const QString &Caption, const QString &Folder, const QString &Filter) override;
  QString SaveFileName(const QString &Caption, const QString &FileName, const QString &Filter,
                       int &FilterIndex) override;
  QString BrowseFolder(const QString &Caption, const QString &Folder) override;

private:
  // Records Dialog and takes the next answer; false, failing the test, when
  // none is queued.
  bool Take(const ShownDialog &Dialog, Reply &Next);

  TDialogs *previous_;
};
