#pragma once
// Saving a page's list (event, alarm and similar logs) as a file: text with
// tab-separated columns, comma-separated values, or an Excel workbook; and
// the pages' save command, which asks for the file and takes the format from
// its extension. Line 1 (row 1) holds the column captions, then one line
// (row) per item in list order. Text files are UTF-8 with CRLF line ends;
// every file is replaced whole, never left half written.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;

// Rows of column texts, the captions first; from a list view (ListRows) or
// built by a caller whose rows do not come from one.
using TExportRows = QList<QStringList>;

// The captions, then one row per item of ListView, as the list shows them.
TExportRows ListRows(const QAbstractItemView &ListView);
// By the extension, without regard to case: ".txt" columns separated by a
// tab, texts as they are; ".csv" columns separated by ",", a text that holds
// ",", a quote or a line break quoted, its quotes doubled, so every row
// keeps its columns; ".xlsx" the first sheet, "Sheet1", row r of Rows in
// row r + 1, a cell whose text is a number as the lists show one (the
// system's decimal separator, no leading zero) that number, shown with its
// decimals, every other cell a text. Any other extension is refused.
bool ExportRows(const TExportRows &Rows, const QString &FileName, QString *Error = nullptr);

// The pages' save command: a save dialog (text, CSV, Excel) proposing
// FileName; a name with the workbook's older extension ".xls" is saved as
// a workbook under ".xlsx" in its place, a name without one of the three
// extensions gets the chosen filter's. A failure is shown under "Error".
// True when a file was written.
bool SaveListAs(const QAbstractItemView &ListView, const QString &FileName = QString());
// The same command for rows that do not come from a list view.
bool SaveRowsAs(const TExportRows &Rows, const QString &FileName = QString());
// The same command where the rows depend on the format chosen: RowsOf gets
// the file's extension in lower case ("txt", "csv" or "xlsx").
bool SaveRowsAs(const std::function<TExportRows(const QString &Extension)> &RowsOf,
                const QString &FileName = QString());
