#pragma once
// The test family's log templates (tests/support/TMPL) in the program folder
// of the running test: the program folder becomes TestDir() and its "TMPL/"
// receives the templates, the text ones and the workbooks built from them.
// Answers false when a template could not be copied or built.
#include <QString>

bool InstallTestTemplates();

// A file's bytes split at CRLF, for reading logs back; a missing file gives
// an empty list. A final CRLF ends the last line.
QStringList ReadCrlfLines(const QString &FileName);
