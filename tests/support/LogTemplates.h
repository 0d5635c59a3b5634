#pragma once
// The test family's log templates (tests/support/TMPL) in the program folder
// of the running test: the program folder becomes TestDir() and its "TMPL/"
// receives the templates, the text ones and the workbooks built from them.
// Answers false when a template could not be copied or built.
#include <QString>
#include <QStringList>

bool InstallTestTemplates();
// The program's own templates (resources/TMPL) of the template names Names
// ("Mon_Kelvro-X", "Mon_Device") in the program folder TestDir()/TMPL, with
// the workbooks the build makes of them. False when one could not be copied or built.
bool InstallProgramTemplates(const QStringList &Names);

// A file's bytes split at CRLF, for reading logs back; a missing file gives
// an empty list. A final CRLF ends the last line.
QStringList ReadCrlfLines(const QString &FileName);
