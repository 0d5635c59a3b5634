#pragma once
// A log workbook (.xlsx) that only ever grows at the bottom of its sheets.
// Each row is serialised once, when it is written, and handed on to be
// added to the file (LogWorkbookPackage.h) with the next image; nothing of
// it stays here, so the object stays small however large the set grows.
// The open end of a sheet is its "EOF" row: a record takes its place and a
// new "EOF" row follows, so the bytes of every earlier row stay as they
// are. Cells hold texts (inline strings), numbers, booleans and dates
// (serial numbers in a date format); number formats and column widths of
// the workbook the file starts from are kept.
//   TLogWorkbookFile file(book);              // a template or a continued set
//   file.AppendRow(sheet, {time, 230.5}, 2, true);
//   package.Save(image = file.TakeImage(), &error);   // LogWorkbookPackage.h
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

class TWorkbook;

// What the workbook got since the last image was taken: per sheet the rows
// (in the first image the sheet's head and every row it started with) and
// how the sheet ends now. Images are taken on the UI thread and written on
// another.
struct TLogWorkbookImage {
  struct Sheet {
    QString Name;
    QByteArray Rows;
    // The open "EOF" row, when there is one, and the end of the sheet.
    QByteArray Tail;
  };
  std::vector<Sheet> Sheets;
  QStringList NumberFormats; // cell format i + 1 shows NumberFormats[i]

  // Later's rows follow these; its tails and formats replace these.
  void Append(TLogWorkbookImage &&Later);
};

class TLogWorkbookFile {
public:
  // Takes Book's sheets with their cells, number formats and column widths.
  explicit TLogWorkbookFile(const TWorkbook &Book);
  ~TLogWorkbookFile();
  TLogWorkbookFile(TLogWorkbookFile &&) noexcept;
  TLogWorkbookFile &operator=(TLogWorkbookFile &&) noexcept;

  int SheetCount() const { return int(sheets_.size()); }
  // From 0; -1 when no sheet has Name (compared without regard to case).
  int SheetIndex(const QString &Name) const;
  // The last row that holds a value, the "EOF" row included.
  int UsedRows(int Sheet) const;
  bool EndsWithEof(int Sheet) const;

  // Writes Cells from column A into the record row of Sheet: the final "EOF"
  // row when the sheet ends with one, else the row below the used rows, but
  // never above MinRow; then "EOF" into column A of the next row when
  // AppendEof. Empty variants leave their cells empty. Answers the row, or 0
  // when the row or the cells lie beyond the sheet's grid.
  int AppendRow(int Sheet, const QVariantList &Cells, int MinRow, bool AppendEof);

  // Hands over what the sheets got since the last image.
  TLogWorkbookImage TakeImage();

private:
  struct TSheet {
    QString Name;
    QByteArray Rows; // not yet handed over
    int LastRow = 0; // the last row written
    int EofRow = 0;  // the open "EOF" row below it; 0 when none
  };
  int FormatIndex(const QString &Code);
  void AppendRowXml(QByteArray &Xml, int Row, const QVariantList &Cells);

  std::vector<TSheet> sheets_;
  QStringList formats_;
};

// Text as XML character data or attribute value: escaped, with the
// characters XML cannot carry left out.
QByteArray LogXmlEscaped(const QString &Text);
