#pragma once
// The "Password" form of the device windows: the meter's four-digit password,
// entered masked ("Range: 0000~9999"). Shown through the program's dialogs,
// so tests answer it like any other question.
#include <QString>

class TFormPassword {
public:
  static inline const QString SCaption = QStringLiteral("Password");
  static inline const QString SPrompt = QStringLiteral("Input device password:");
  static inline const QString SHint = QStringLiteral("Range: 0000~9999");
  static constexpr int kMaxLength = 4;

  // Shows the form modally; true, with Password the text entered, on OK.
  static bool Execute(QString &Password);
};
