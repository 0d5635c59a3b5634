#include "framework/ListExport.h"

#include "logging/LogText.h"
#include "platform/Dialogs.h"
#include "platform/Workbook.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

const QString SSaveCaption = QStringLiteral("Save As");
const QString SSaveFilter = QStringLiteral("Text file (*.txt);;CSV file (*.csv);;Excel file (*.xlsx)");
// By filter index, from 1.
const QStringList kExtensions = {QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("xlsx")};

bool WriteLines(const TExportRows &Rows, QChar Separator, bool Quote, const QString &FileName, QString *Error) {
  QByteArray text;
  for (QStringList row : Rows) {
    if (Quote)
      for (QString &field : row) field = CsvQuote(field);
    text += row.join(Separator).toUtf8() + "\r\n";
  }
  QSaveFile file(FileName);
  if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) return true;
  if (Error) *Error = QStringLiteral("Cannot write the file '%1': %2").arg(FileName, file.errorString());
  return false;
}

} // namespace

TExportRows ListRows(const QAbstractItemView &ListView) {
  TExportRows rows;
  const QAbstractItemModel *model = ListView.model();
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

bool ExportRowsText(const TExportRows &Rows, const QString &FileName, QString *Error) {
  return WriteLines(Rows, u'\t', false, FileName, Error);
}

bool ExportRowsCsv(const TExportRows &Rows, const QString &FileName, QString *Error) {
  return WriteLines(Rows, u',', true, FileName, Error);
}

bool ExportRowsExcel(const TExportRows &Rows, const QString &FileName, QString *Error) {
  TWorkbook book;
  TWorksheet *sheet = book.AddSheet(QStringLiteral("Sheet1"));
  for (int r = 0; r < Rows.size(); ++r)
    for (int c = 0; c < Rows[r].size(); ++c) sheet->SetCell(r + 1, c + 1, Rows[r][c]);
  return book.SaveAs(FileName, Error);
}

bool ExportRows(const TExportRows &Rows, const QString &FileName, QString *Error) {
  const QString extension = QFileInfo(FileName).suffix().toLower();
  if (extension == kExtensions[0]) return ExportRowsText(Rows, FileName, Error);
  if (extension == kExtensions[1]) return ExportRowsCsv(Rows, FileName, Error);
  if (extension == kExtensions[2]) return ExportRowsExcel(Rows, FileName, Error);
  if (Error) *Error = QStringLiteral("Cannot save the list as '%1': use .txt, .csv or .xlsx").arg(FileName);
  return false;
}

bool ExportListText(const QAbstractItemView &ListView, const QString &FileName, QString *Error) {
  return ExportRowsText(ListRows(ListView), FileName, Error);
}

bool ExportListCsv(const QAbstractItemView &ListView, const QString &FileName, QString *Error) {
  return ExportRowsCsv(ListRows(ListView), FileName, Error);
}

bool ExportListExcel(const QAbstractItemView &ListView, const QString &FileName, QString *Error) {
  return ExportRowsExcel(ListRows(ListView), FileName, Error);
}

bool ExportList(const QAbstractItemView &ListView, const QString &FileName, QString *Error) {
  return ExportRows(ListRows(ListView), FileName, Error);
}

bool SaveListAs(const QAbstractItemView &ListView, const QString &FileName) {
  return SaveRowsAs(ListRows(ListView), FileName);
}

bool SaveRowsAs(const TExportRows &Rows, const QString &FileName) {
  return SaveRowsAs([&Rows](const QString &) { return Rows; }, FileName);
}

bool SaveRowsAs(const std::function<TExportRows(const QString &Extension)> &RowsOf, const QString &FileName) {
  int filter = 1;
  QString name = Dialogs().SaveFileName(SSaveCaption, FileName, SSaveFilter, filter);
  if (name.isEmpty()) return false;
  if (!kExtensions.contains(QFileInfo(name).suffix().toLower()))
    name += u'.' + kExtensions.value(filter - 1, kExtensions[0]);
  QString error;
  if (ExportRows(RowsOf(QFileInfo(name).suffix().toLower()), name, &error)) return true;
  ShowError(error);
  return false;
}
