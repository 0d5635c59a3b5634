// Build step: writes the workbook templates (.xlsx) of the Excel logs from
// the text templates, so the program folder's "TMPL/" holds both.
//   pelora-templates <folder of the .txtt templates> <output folder>
#include "logging/WorkbookTemplates.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    QTextStream(stderr) << "usage: pelora-templates <text template folder> <output folder>\n";
    return 2;
  }
  QString error;
  if (!MakeWorkbookTemplates(args[1], args[2], &error)) {
    QTextStream(stderr) << error << "\n";
    return 1;
  }
  return 0;
}
