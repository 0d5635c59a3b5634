/*
 * Builds Excel templates by copying tab-separated text templates into workbook sheets.
 * MakeWorkbookTemplates collects the names found in a folder and hands each one to
 * MakeWorkbookTemplate, which reads one text file per sheet and saves the workbook. The first
 * failure ends the run; workbooks saved before it stay.
 */
#include "logging/WorkbookTemplates.h"

#include "logging/LogCategories.h"
#include "logging/SumValues.h"
#include "platform/Workbook.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

const QString kSummaryTemplate = QStringLiteral("Mon_Device");
// Wide enough for a date and time in column A.
constexpr double kTimeColumnWidth = 20;

// The order of this list becomes the order of the sheets in the workbook.
QStringList SheetNames(const QString &Name) {
  QStringList names;
  if (Name == kSummaryTemplate)
    for (int q = 0; q < kSumQuantityCount; ++q) names << SumQuantity(q);
  else
    for (int c = 0; c < kLogCategoryCount; ++c) names << LogCategory(c);
  return names;
}

} // namespace

bool MakeWorkbookTemplate(const QString &From, const QString &To, const QString &Name, QString *Error) {
  TWorkbook book;
  for (const QString &sheetName : SheetNames(Name)) {
    QFile text(QDir(From).filePath(Name + QLatin1Char('.') + sheetName + QStringLiteral(".txtt")));
    // A sheet without a readable text file is left out; only when none is found does the
    // SheetCount check below fail.
    if (!text.open(QIODevice::ReadOnly)) continue;
    TWorksheet *sheet = book.AddSheet(sheetName);
    QStringList lines = QString::fromUtf8(text.readAll()).split(QLatin1Char('\n'));
    // A final line end starts no further line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
      QString line = lines[i];
      // Files with CRLF line ends leave a CR after the split at LF, which would otherwise end up
      // in the last cell of the row.
      if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
      const QStringList cells = line.split(QLatin1Char('\t'));
      sheet->SetRow(int(i) + 1, 1, QVariantList(cells.cbegin(), cells.cend()));
    }
    sheet->SetColumnWidth(1, kTimeColumnWidth);
  }
  if (book.SheetCount() == 0) {
    if (Error) *Error = QStringLiteral("No text template of '%1' in '%2'").arg(Name, From);
    return false;
  }
  if (!QDir().mkpath(To)) {
    if (Error) *Error = QStringLiteral("Cannot create the folder '%1'").arg(To);
    return false;
  }
  return book.SaveAs(QDir(To).filePath(Name + QStringLiteral(".xlsx")), Error);
}

bool MakeWorkbookTemplates(const QString &From, const QString &To, QString *Error) {
  QStringList names;
  for (const QString &file : QDir(From).entryList({QStringLiteral("*.txtt")}, QDir::Files, QDir::Name)) {
    // "Mon_Device.EP_IMP.txtt" gives "Mon_Device", so the several sheets of one workbook yield its
    // name once.
    const QString name = file.section(QLatin1Char('.'), 0, 0);
    if (!names.contains(name)) names << name;
  }
  for (const QString &name : names)
    if (!MakeWorkbookTemplate(From, To, name, Error)) return false;
  return true;
}
