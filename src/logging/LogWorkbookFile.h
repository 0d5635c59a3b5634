#pragma once
// A log workbook (.xlsx) that only ever grows at the bottom of its sheets.
// Each sheet's rows are serialised and deflated once, when they are written,
// and kept as deflated bytes; a save writes the package from those bytes and
// a few small parts, so neither the sheets nor the cells are rebuilt for a
// record. The open end of a sheet is its "EOF" row: a record takes its place
// and a new "EOF" row follows, so the bytes of every earlier row stay as they
// are. Cells hold texts (inline strings), numbers, booleans and dates (serial
// numbers in a date format); number formats and column widths of the
// workbook the file starts from are kept.
//   TLogWorkbookFile file(book);              // a template or a continued set
//   file.AppendRow(sheet, {time, 230.5}, 2, true);
//   SaveLogWorkbook(file.Image(), fileName, &error);
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

class TWorkbook;

// What a save writes: the kept bytes of every sheet (shared, not copied) and
// the texts of the small parts. It can be written on another thread while
// the file goes on taking rows.
struct TLogWorkbookImage {
  struct Sheet {
    QString Name;
    // The deflated head and rows, in pieces; each piece ends on a byte boundary.
    std::vector<QByteArray> Deflated;
    // Not deflated: the open "EOF" row and the end of the sheet.
    QByteArray Tail;
    quint32 Crc = 0; // of the head and rows
    quint64 Size = 0;
  };
  std::vector<Sheet> Sheets;
  QStringList NumberFormats; // cell format i + 1 shows NumberFormats[i]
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

  TLogWorkbookImage Image() const;

private:
  struct TSheet {
    QString Name;
    std::vector<QByteArray> Sealed;
    QByteArray Open;
    // The last bytes of the head and rows, for the next rows to refer back into.
    QByteArray Recent;
    quint32 Crc = 0;
    quint64 Size = 0;
    int LastRow = 0; // the last row kept in the deflated bytes
    int EofRow = 0;  // the open "EOF" row below it; 0 when none
  };
  int FormatIndex(const QString &Code);
  QByteArray RowXml(int Row, const QVariantList &Cells);
  void AddRows(TSheet &Sheet, const QByteArray &Xml);

  std::vector<TSheet> sheets_;
  QStringList formats_;
};

// Writes Image as FileName, replacing the file whole: the new file is
// complete or the old one stays. False, with Error set, on failure.
bool SaveLogWorkbook(const TLogWorkbookImage &Image, const QString &FileName, QString *Error);
