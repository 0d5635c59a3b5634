/*
 * Turns rows of texts into a text, CSV or workbook file and runs the save command around that. The
 * simpler forms of the save command lead to the one that takes a function: it asks for a name,
 * settles the extension, and only then has the rows built, since they may depend on the format.
 * ExportRows picks the writer by that same extension. A failure travels back as false with a
 * message, which the save command shows; a cancelled dialog is also false, but shows nothing.
 */
#include "framework/ListExport.h"

#include "logging/LogText.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "platform/Workbook.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

const QString SSaveCaption = QStringLiteral("Save As");
// Keeps the order of kExtensions, which ExportRows also relies on by position: a format moved in
// one place must move in all three.
const QString SSaveFilter = QStringLiteral("Text file (*.txt);;CSV file (*.csv);;Excel file (*.xlsx)");
// By filter index, from 1.
const QStringList kExtensions = {QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("xlsx")};
// The older name of the workbook's extension, which a user may still type:
// the file is a workbook, saved under the workbook's own extension.
const QString kOldWorkbookExtension = QStringLiteral("xls");
// Digits a double holds exactly; a longer number stays a text.
constexpr int kMostNumberDigits = 15;

// A cell's text as the workbook holds it: a number where the text is one
// as the lists show numbers (an optional minus, whole digits without a
// leading zero, then the system's decimal separator and decimals), with
// the decimals shown; any other text as it is, so codes with leading
// zeros, time stamps and words stay texts.
void SetWorkbookCell(TWorksheet &Sheet, int Row, int Column, const QString &Text) {
  const QString point = SystemLocale().decimalPoint();
  // Counts the digits from a position on; 0 when the position is at or past the end.
  const auto digitsFrom = [&Text](qsizetype From) {
    qsizetype end = From;
    while (end < Text.size() && Text[end] >= u'0' && Text[end] <= u'9') ++end;
    return end - From;
  };
  const qsizetype sign = Text.startsWith(u'-') ? 1 : 0;
  const qsizetype whole = digitsFrom(sign);
  qsizetype decimals = 0;
  // A single zero may stand before the decimals ("0.5"), while "007" has three whole digits
  // starting with a zero and stays a text. A lone "-" has no digits and fails too.
  bool number = whole > 0 && (whole == 1 || Text[sign] != u'0');
  // With "." as separator, "-12.50" gives sign 1, whole 2, after 4 and decimals 2, which reaches
  // the size of 6, so it is a number. "12." has no decimals and "12.5 V" has characters left over;
  // both stay texts.
  if (number && sign + whole < Text.size()) {
    const qsizetype after = sign + whole + point.size();
    decimals = Text.mid(sign + whole, point.size()) == point ? digitsFrom(after) : 0;
    number = decimals > 0 && after + decimals == Text.size();
  }
  if (!number || whole + decimals > kMostNumberDigits) {
    Sheet.SetCell(Row, Column, Text);
    return;
  }
  QString plain = Text;
  Sheet.SetCell(Row, Column, plain.replace(point, QStringLiteral(".")).toDouble());
  // Without a format, "12.50" would lose its last zero; two decimals give "0.00".
  if (decimals > 0) Sheet.SetNumberFormat(Row, Column, QStringLiteral("0.") + QString(decimals, u'0'));
}

bool WriteLines(const TExportRows &Rows, QChar Separator, bool Quote, const QString &FileName, QString *Error) {
  QByteArray text;
  // Each row is a copy, so quoting leaves the caller's rows as they were.
  for (QStringList row : Rows) {
    if (Quote)
      for (QString &field : row) field = CsvQuote(field);
    text += row.join(Separator).toUtf8() + "\r\n";
  }
  QSaveFile file(FileName);
  // QSaveFile replaces the target only on commit; a failed open or short write skips that and
  // leaves an existing file as it was.
  if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) return true;
  if (Error) *Error = QStringLiteral("Cannot write the file '%1': %2").arg(FileName, file.errorString());
  return false;
}

bool ExportRowsText(const TExportRows &Rows, const QString &FileName, QString *Error) {
  return WriteLines(Rows, u'\t', false, FileName, Error);
}

bool ExportRowsCsv(const TExportRows &Rows, const QString &FileName, QString *Error) {
  return WriteLines(Rows, u',', true, FileName, Error);
}

bool ExportRowsExcel(const TExportRows &Rows, const QString &FileName, QString *Error) {
  TWorkbook book;
  TWorksheet *sheet = book.AddSheet(QStringLiteral("Sheet1"));
  // The sheet counts rows and columns from 1, the lists from 0.
  for (int r = 0; r < Rows.size(); ++r)
    for (int c = 0; c < Rows[r].size(); ++c) SetWorkbookCell(*sheet, r + 1, c + 1, Rows[r][c]);
  return book.SaveAs(FileName, Error);
}

} // namespace

TExportRows ListRows(const QAbstractItemView &ListView) {
  TExportRows rows;
  const QAbstractItemModel *model = ListView.model();
  // Without a model there is not even a caption row.
  if (!model) return rows;
  const int columns = model->columnCount();
  QStringList captions;
  for (int c = 0; c < columns; ++c) captions << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  rows << captions;
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < columns; ++c) row << model->index(r, c).data(Qt::DisplayRole).toString();
    rows << row;
  }
  return rows;
}

bool ExportRows(const TExportRows &Rows, const QString &FileName, QString *Error) {
  const QString extension = QFileInfo(FileName).suffix().toLower();
  if (extension == kExtensions[0]) return ExportRowsText(Rows, FileName, Error);
  if (extension == kExtensions[1]) return ExportRowsCsv(Rows, FileName, Error);
  if (extension == kExtensions[2]) return ExportRowsExcel(Rows, FileName, Error);
  if (Error) *Error = QStringLiteral("Cannot save the list as '%1': use .txt, .csv or .xlsx").arg(FileName);
  return false;
}

bool SaveListAs(const QAbstractItemView &ListView, const QString &FileName) {
  return SaveRowsAs(ListRows(ListView), FileName);
}

bool SaveRowsAs(const TExportRows &Rows, const QString &FileName) {
  // Capturing Rows by reference is enough, as the function is used only during this call.
  return SaveRowsAs([&Rows](const QString &) { return Rows; }, FileName);
}

bool SaveRowsAs(const std::function<TExportRows(const QString &Extension)> &RowsOf, const QString &FileName) {
  int filter = 1;
  QString name = Dialogs().SaveFileName(SSaveCaption, FileName, SSaveFilter, filter);
  if (name.isEmpty()) return false;
  // "a.XLS" loses its three letters but keeps the dot, and becomes "a.xlsx". "log" with filter 2
  // becomes "log.csv", and "log.v2" becomes "log.v2.csv", because an unknown suffix counts as part
  // of the name. A filter index out of range falls back to "txt".
  const QString suffix = QFileInfo(name).suffix();
  if (suffix.toLower() == kOldWorkbookExtension)
    name = name.chopped(suffix.size()) + kExtensions[2];
  else if (!kExtensions.contains(suffix.toLower()))
    name += u'.' + kExtensions.value(filter - 1, kExtensions[0]);
  QString error;
  // The extension is taken again from the name, which may just have changed.
  if (ExportRows(RowsOf(QFileInfo(name).suffix().toLower()), name, &error)) return true;
  ShowError(error);
  return false;
}
