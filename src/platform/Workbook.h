#pragma once
// A spreadsheet workbook held in memory: what the program reads from and
// writes to .xlsx files (list exports, Excel data logs from templates). It
// keeps the sheets in order, each cell's value and number format, and the
// column widths; formulas, fonts, borders and the like of a file it reads are
// not kept. Rows and columns count from 1, as in A1 references.
//   TWorkbook book;
//   if (!book.Open(FileName, &error)) ...
//   TWorksheet *sheet = book.Sheet(QStringLiteral("Energy"));
//   sheet->SetRow(sheet->UsedRows() + 1, 1, {QDateTime::currentDateTime(), 12.5});
//   book.Save(&error);
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

class TWorksheet {
public:
  explicit TWorksheet(const QString &Name) : name_(Name) {}

  QString Name() const { return name_; }

  // Empty (an invalid QVariant), a QString, a double, a bool or a QDateTime
  // (a number shown in a date format).
  QVariant Cell(int Row, int Column) const;
  // Stores Value as one of the types above: integers become doubles, a QDate
  // a QDateTime at midnight, other types their text; an empty QVariant, an
  // empty text or an invalid date clears the cell. False, with nothing
  // changed, outside the grid.
  bool SetCell(int Row, int Column, const QVariant &Value);
  // Values into consecutive cells of Row from Column on.
  bool SetRow(int Row, int Column, const QVariantList &Values);

  // The cell's number format code; "General" when it has none.
  QString NumberFormat(int Row, int Column) const;
  bool SetNumberFormat(int Row, int Column, const QString &Code);

  // The last row that holds a value: the row count of the used range as
  // counted from row 1; 0 for an empty sheet.
  int UsedRows() const;
  // The last column that holds a value in any row; 0 for an empty sheet.
  int UsedColumns() const;

  // Width in characters of the default font's digits; 0 for the default width.
  void SetColumnWidth(int Column, double Width);
  const QMap<int, double> &ColumnWidths() const { return widths_; }

private:
  struct TCell {
    QVariant Value;
    QString Format;
  };
  const TCell *Find(int Row, int Column) const;
  TCell *Place(int Row, int Column);

  QString name_;
  // rows_[r - 1][c - 1]; rows are as long as their last touched cell.
  std::vector<std::vector<TCell>> rows_;
  QMap<int, double> widths_;
};

class TWorkbook {
public:
  TWorkbook();
  ~TWorkbook();
  TWorkbook(const TWorkbook &) = delete;
  TWorkbook &operator=(const TWorkbook &) = delete;

  // Replaces the content by the workbook in FileName (.xlsx). False, with
  // Error set and the content left as it was, when the file cannot be read.
  bool Open(const QString &FileName, QString *Error = nullptr);
  // Replaces the content by a copy of Other's: its sheets and its file name.
  void CopyFrom(const TWorkbook &Other);
  // The file the workbook was opened from or last saved to.
  QString FileName() const { return fileName_; }

  int SheetCount() const { return int(sheets_.size()); }
  // Position counts from 1 in the workbook's order; nullptr outside.
  TWorksheet *Sheet(int Position);
  const TWorksheet *Sheet(int Position) const;
  // By name, without regard to case as Excel compares them; nullptr when none.
  TWorksheet *Sheet(const QString &Name);
  const TWorksheet *Sheet(const QString &Name) const;
  // Appends an empty sheet; nullptr when Name is not a valid sheet name or
  // another sheet has it.
  TWorksheet *AddSheet(const QString &Name);

  // Writes the workbook to FileName, which it then belongs to. The file is
  // replaced whole: a complete new file or, on failure (false, Error set),
  // the old file as it was.
  bool SaveAs(const QString &FileName, QString *Error = nullptr);
  bool Save(QString *Error = nullptr) { return SaveAs(fileName_, Error); }

private:
  std::vector<std::unique_ptr<TWorksheet>> sheets_;
  QString fileName_;
};
