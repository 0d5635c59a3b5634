#pragma once
// The one way the program asks the user anything: message boxes, one-line
// input, the password box, file and folder choosers. Everything goes through
// the installed TDialogs, so tests replace the whole conversation with a
// scripted one; nothing else in the program opens a message box itself.
#include <QFont>
#include <QSize>
#include <QString>

class QFontMetrics;

// The captions every message box uses.
inline const QString SCaptionConfirm = QStringLiteral("Confirm"); // Yes/No before changes
inline const QString SCaptionPrompt = QStringLiteral("Prompt");   // refusals and information
inline const QString SCaptionError = QStringLiteral("Error");     // failures
inline const QString SCaptionWarning = QStringLiteral("Warning");

enum class TMsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class TMsgIcon { None, Information, Question, Warning, Error };
enum class TMsgResult { OK, Cancel, Yes, No };

// The first button of a box: OK or Yes.
TMsgResult FirstButton(TMsgButtons Buttons);
// Whether a box with Buttons has the button that answers Result.
bool OffersButton(TMsgButtons Buttons, TMsgResult Result);

class TDialogs {
public:
  virtual ~TDialogs() = default;

  // A modal message box; closing it without a button answers Cancel, or No
  // when the box has no Cancel button. Return presses DefaultButton, which
  // must be one of Buttons (else the first button is the default).
  virtual TMsgResult MessageBox(const QString &Text, const QString &Caption, TMsgButtons Buttons, TMsgIcon Icon,
                                TMsgResult DefaultButton) = 0;
  // The same box with its first button (OK or Yes) as the default.
  TMsgResult MessageBox(const QString &Text, const QString &Caption, TMsgButtons Buttons, TMsgIcon Icon) {
    return MessageBox(Text, Caption, Buttons, Icon, FirstButton(Buttons));
  }

  // A one-line input of at most 255 characters, preset to Value and all
  // selected. True, with Value replaced by the edited text, only on OK.
  virtual bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value,
                          const QFont *Font) = 0;

  // A masked entry of at most MaxLength characters; Hint is the edit's tool
  // tip. True, with Password set, only on OK.
  virtual bool PasswordQuery(const QString &Caption, const QString &Prompt, const QString &Hint,
                             int MaxLength, QString &Password) = 0;

  // Filters are in Qt's form: "Text file (*.txt);;CSV file (*.csv)".
  // FilterIndex counts from 1; the save dialog starts on it and reports the
  // filter chosen. An empty result means the user cancelled.
  virtual QString OpenFileName(const QString &Caption, const QString &Folder, const QString &Filter) = 0;
  virtual QString SaveFileName(const QString &Caption, const QString &FileName, const QString &Filter,
                               int &FilterIndex) = 0;
  virtual QString BrowseFolder(const QString &Caption, const QString &Folder) = 0;
};

// The installed dialogs: the Qt ones unless a test installed its own.
TDialogs &Dialogs();
// Installs Replacement (not owned); nullptr restores the Qt dialogs.
void SetDialogs(TDialogs *Replacement);

// The usual questions and notices with their captions.
// A Yes/No question, "Confirm" unless Caption says otherwise ("Prompt"):
// true on Yes.
bool ConfirmYesNo(const QString &Text, const QString &Caption = SCaptionConfirm);
// "Prompt", OK only.
void ShowPrompt(const QString &Text, TMsgIcon Icon = TMsgIcon::None);
// "Error", OK only, error icon.
void ShowError(const QString &Text);
// "Warning", OK only, warning icon.
void ShowWarning(const QString &Text);
// A modal one-line input; true, with Value replaced by the edited text, only
// on OK. Font, when given, is the dialog's font.
bool InputQueryEx(const QString &Caption, const QString &Prompt, QString &Value, const QFont *Font = nullptr);

// The input dialog's unit of measure: the average width of the 52 letters A
// to Z and a to z (integer division) and the text height of the font.
QSize AverageCharWidth(const QFontMetrics &Metrics);
