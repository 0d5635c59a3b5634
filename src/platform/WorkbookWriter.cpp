/*
 * Turns an in-memory workbook into an .xlsx file through libxlsxwriter. WriteWorkbookFile makes a
 * temporary Writer, whose constructor opens the library's workbook and whose Write goes sheet by
 * sheet and cell by cell, then closes it, which is when the library assembles the file. The first
 * error stops the run and travels up as a text, to which the file's name is added at the end. The
 * sheets share one cache of formats, which belong to the open workbook.
 */
#include "platform/WorkbookWriter.h"

#include "platform/ExcelValues.h"
#include "platform/Workbook.h"

#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

#include <cmath>

using namespace ExcelValues;

namespace {

class Writer {
public:
  explicit Writer(const QString &FileName) : book_(workbook_new(QFile::encodeName(FileName).constData())) {}
  // book_ is still set here when Write stopped before its own close; closing then frees the
  // library's workbook.
  ~Writer() {
    if (book_) workbook_close(book_);
  }

  bool Write(const TWorkbook &Book, QString *Error) {
    if (!book_) return Fail(Error, QStringLiteral("the file cannot be created"));
    for (int s = 1; s <= Book.SheetCount(); ++s)
      if (!WriteSheet(*Book.Sheet(s), Error)) return false;
    // workbook_close frees the workbook whether or not it succeeds, so book_ is cleared at once to
    // keep the destructor from closing it a second time.
    const lxw_error closed = workbook_close(book_);
    book_ = nullptr;
    return closed == LXW_NO_ERROR || Fail(Error, QString::fromUtf8(lxw_strerror(closed)));
  }

private:
  static bool Fail(QString *Error, const QString &Text) {
    if (Error) *Error = Text;
    return false;
  }

  // One libxlsxwriter format per number format code; nullptr for General.
  lxw_format *Format(const QString &Code) {
    if (Code.isEmpty() || Code == kGeneralFormat) return nullptr;
    if (lxw_format *known = formats_.value(Code)) return known;
    lxw_format *format = workbook_add_format(book_);
    // A code with a built-in number goes out as that index, any other as its text; a result of 0
    // or less takes the text path.
    const int builtin = BuiltinNumberFormatId(Code);
    if (builtin > 0)
      format_set_num_format_index(format, uint8_t(builtin));
    else
      format_set_num_format(format, Code.toUtf8().constData());
    formats_.insert(Code, format);
    return format;
  }

  bool WriteSheet(const TWorksheet &Sheet, QString *Error) {
    lxw_worksheet *sheet = workbook_add_worksheet(book_, Sheet.Name().toUtf8().constData());
    if (!sheet) return Fail(Error, QStringLiteral("bad sheet name '%1'").arg(Sheet.Name()));
    // Keys count columns from 1, the library from 0: key 3 sets the library's column 2, which is
    // C.
    for (auto it = Sheet.ColumnWidths().cbegin(); it != Sheet.ColumnWidths().cend(); ++it)
      worksheet_set_column(sheet, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr);
    const int rows = Sheet.UsedRows();
    const int columns = Sheet.UsedColumns();
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= columns; ++c) {
        const lxw_error error = WriteCell(sheet, Sheet, r, c);
        if (error != LXW_NO_ERROR)
          return Fail(Error, QStringLiteral("sheet '%1', row %2, column %3: %4")
                                 .arg(Sheet.Name())
                                 .arg(r)
                                 .arg(c)
                                 .arg(QString::fromUtf8(lxw_strerror(error))));
      }
    return true;
  }

  lxw_error WriteCell(lxw_worksheet *Sheet, const TWorksheet &Source, int Row, int Column) {
    const lxw_row_t row = lxw_row_t(Row - 1);
    const lxw_col_t col = lxw_col_t(Column - 1);
    const QVariant value = Source.Cell(Row, Column);
    const QString code = Source.NumberFormat(Row, Column);
    switch (value.typeId()) {
    case QMetaType::QString:
      return worksheet_write_string(Sheet, row, col, value.toString().toUtf8().constData(), Format(code));
    case QMetaType::Bool: return worksheet_write_boolean(Sheet, row, col, value.toBool(), Format(code));
    // A date is stored as a plain number, so a code that is not a date format gives way to the
    // default one; otherwise the cell would show the bare serial number.
    case QMetaType::QDateTime:
      return worksheet_write_number(Sheet, row, col, SerialFromDateTime(value.toDateTime()),
                                    Format(IsDateFormat(code) ? code : kDefaultDateTimeFormat));
    case QMetaType::Double: {
      const double number = value.toDouble();
      // The file format has no infinity or NaN; its text keeps the file valid and the value visible.
      if (!std::isfinite(number))
        return worksheet_write_string(Sheet, row, col, QString::number(number).toUtf8().constData(), Format(code));
      return worksheet_write_number(Sheet, row, col, number, Format(code));
    }
    default:
      // An empty cell is written only to carry its format; without one nothing is stored.
      if (lxw_format *format = Format(code)) return worksheet_write_blank(Sheet, row, col, format);
      return LXW_NO_ERROR;
    }
  }

  lxw_workbook *book_;
  QHash<QString, lxw_format *> formats_;
};

} // namespace

bool WriteWorkbookFile(const TWorkbook &Book, const QString &FileName, QString *Error) {
  QString why;
  if (Writer(FileName).Write(Book, &why)) return true;
  if (Error) *Error = QStringLiteral("Cannot write the workbook '%1': %2").arg(FileName, why);
  return false;
}
