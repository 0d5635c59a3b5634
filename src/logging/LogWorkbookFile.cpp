#include "logging/LogWorkbookFile.h"

#include "platform/ExcelValues.h"
#include "platform/Workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

using namespace ExcelValues;

namespace {

const QString kWorkbookEof = QStringLiteral("EOF");
const QByteArray kSheetEnd = QByteArrayLiteral("</sheetData></worksheet>");

void AppendEscaped(QByteArray &Xml, const QString &Text) {
  for (const QChar c : Text) {
    const char16_t u = c.unicode();
    // Characters XML 1.0 cannot carry are left out.
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') continue;
    if (u == 0xFFFE || u == 0xFFFF) continue;
    switch (u) {
    case '&': Xml += "&amp;"; break;
    case '<': Xml += "&lt;"; break;
    case '>': Xml += "&gt;"; break;
    case '"': Xml += "&quot;"; break;
    default: Xml += QString(c).toUtf8();
    }
  }
}

QByteArray NumberText(double Value) { return QByteArray::number(Value, 'g', QLocale::FloatingPointShortest); }

// The shortest text that reads back as Value (finite).
void AppendXmlNumber(std::string &Xml, double Value) {
  char text[32];
  Xml.append(text, std::to_chars(text, text + sizeof text, Value).ptr);
}

void AppendInteger(std::string &Xml, int Value) {
  char text[16];
  Xml.append(text, std::to_chars(text, text + sizeof text, Value).ptr);
}

QByteArray CellRef(int Row, int Column) {
  QByteArray letters;
  for (int n = Column; n > 0; n = (n - 1) / 26) letters.prepend(char('A' + (n - 1) % 26));
  return letters + QByteArray::number(Row);
}

// A width in characters as the file stores it: with the padding of 5
// pixels to the 7-pixel digits of the default font, in whole pixels.
double StoredWidth(double Typed) {
  const double pixels = Typed >= 1 ? std::round(Typed * 7) + 5 : std::round(Typed * 12);
  return pixels / 7;
}

bool IsEofRow(const TWorksheet &Sheet, int Row) {
  if (Sheet.Cell(Row, 1).toString() != kWorkbookEof || Sheet.Cell(Row, 1).typeId() != QMetaType::QString) return false;
  for (int c = 2; c <= Sheet.UsedColumns(); ++c)
    if (Sheet.Cell(Row, c).isValid()) return false;
  return true;
}

} // namespace

QByteArray LogXmlEscaped(const QString &Text) {
  QByteArray xml;
  AppendEscaped(xml, Text.left(kMaxTextLength));
  return xml;
}

void TLogWorkbookImage::Append(TLogWorkbookImage &&Later) {
  if (Sheets.size() != Later.Sheets.size()) {
    *this = std::move(Later);
    return;
  }
  for (size_t s = 0; s < Sheets.size(); ++s) {
    Sheets[s].Rows += Later.Sheets[s].Rows;
    Sheets[s].Tail = std::move(Later.Sheets[s].Tail);
  }
  NumberFormats = std::move(Later.NumberFormats);
}

TLogWorkbookFile::TLogWorkbookFile(const TWorkbook &Book) {
  for (int s = 1; s <= Book.SheetCount(); ++s) {
    const TWorksheet &source = *Book.Sheet(s);
    TSheet sheet;
    sheet.Name = source.Name();
    QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    if (!source.ColumnWidths().isEmpty()) {
      head += "<cols>";
      for (auto it = source.ColumnWidths().cbegin(); it != source.ColumnWidths().cend(); ++it)
        head += "<col min=\"" + QByteArray::number(it.key()) + "\" max=\"" + QByteArray::number(it.key()) +
                "\" width=\"" + NumberText(StoredWidth(it.value())) + "\" customWidth=\"1\"/>";
      head += "</cols>";
    }
    head += "<sheetData>";
    const int used = source.UsedRows();
    const int columns = source.UsedColumns();
    const bool eof = used > 0 && IsEofRow(source, used);
    const int kept = eof ? used - 1 : used;
    sheet.Rows = head;
    for (int r = 1; r <= kept; ++r) {
      QVariantList cells;
      bool any = false;
      for (int c = 1; c <= columns; ++c) {
        QVariant value = source.Cell(r, c);
        const QString code = source.NumberFormat(r, c);
        if (value.isValid() && code != kGeneralFormat)
          value = QVariantList{value, code}; // a value with a format of its own
        any = any || value.isValid();
        cells << value;
      }
      if (any) AppendRowXml(sheet.Rows, r, cells);
    }
    sheet.LastRow = kept;
    sheet.EofRow = eof ? used : 0;
    sheets_.push_back(std::move(sheet));
  }
  // Every record's time takes the date format: known from the start, the
  // file's styles do not change with the first record.
  FormatIndex(kDefaultDateTimeFormat);
}

TLogWorkbookFile::~TLogWorkbookFile() = default;
TLogWorkbookFile::TLogWorkbookFile(TLogWorkbookFile &&) noexcept = default;
TLogWorkbookFile &TLogWorkbookFile::operator=(TLogWorkbookFile &&) noexcept = default;

int TLogWorkbookFile::SheetIndex(const QString &Name) const {
  for (size_t s = 0; s < sheets_.size(); ++s)
    if (sheets_[s].Name.compare(Name, Qt::CaseInsensitive) == 0) return int(s);
  return -1;
}

int TLogWorkbookFile::UsedRows(int Sheet) const {
  const TSheet &sheet = sheets_.at(size_t(Sheet));
  return sheet.EofRow ? sheet.EofRow : sheet.LastRow;
}

bool TLogWorkbookFile::EndsWithEof(int Sheet) const { return sheets_.at(size_t(Sheet)).EofRow != 0; }

int TLogWorkbookFile::FormatIndex(const QString &Code) {
  if (Code.isEmpty() || Code == kGeneralFormat) return 0;
  const qsizetype known = formats_.indexOf(Code);
  if (known >= 0) return int(known) + 1;
  formats_ << Code;
  return int(formats_.size());
}

// A cell is an empty variant, a text, a number, a boolean, a date, or a
// pair of such a value and its number format code. A cell that follows the
// one before it in its row goes without its reference (the reference is
// optional, ECMA-376 part 1, 18.3.1.4): a record's row is mostly numbers,
// and it costs about what its values' texts cost.
void TLogWorkbookFile::AppendRowXml(QByteArray &Xml, int Row, const QVariantList &Cells) {
  // Built in a plain buffer and added to Xml at once: most of a record is
  // small pieces of text.
  std::string row = "<row r=\"";
  row.reserve(size_t(Cells.size()) * 24 + 32);
  AppendInteger(row, Row);
  row += "\">";
  int previous = 0;
  for (qsizetype i = 0; i < Cells.size(); ++i) {
    const QVariant *value = &Cells[i];
    QVariantList pair;
    QString code;
    if (value->typeId() == QMetaType::QVariantList) {
      pair = value->toList();
      if (pair.isEmpty()) continue;
      value = &pair[0];
      code = pair.value(1).toString();
    }
    if (!value->isValid()) continue;
    const int column = int(i) + 1;
    const int type = value->typeId();
    const double number = type == QMetaType::Double     ? *static_cast<const double *>(value->constData())
                          : type == QMetaType::QDateTime ? SerialFromDateTime(value->toDateTime())
                          : type == QMetaType::QString || type == QMetaType::Bool ? 0
                                                                                  : value->toDouble();
    const int style = FormatIndex(type == QMetaType::QDateTime && !IsDateFormat(code) ? kDefaultDateTimeFormat : code);
    row += "<c";
    if (column != previous + 1) (row += " r=\"") += CellRef(Row, column).toStdString() += '"';
    previous = column;
    if (style) {
      row += " s=\"";
      AppendInteger(row, style);
      row += '"';
    }
    if (type == QMetaType::QString) {
      QByteArray text;
      AppendEscaped(text, value->toString().left(kMaxTextLength));
      ((row += " t=\"inlineStr\"><is><t xml:space=\"preserve\">") += text.toStdString()) += "</t></is></c>";
    } else if (type == QMetaType::Bool) {
      row += value->toBool() ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
    } else if (!std::isfinite(number)) {
      // The file format has no infinity or NaN; their text keeps the file valid and the value visible.
      ((row += " t=\"inlineStr\"><is><t>") += QByteArray::number(number).toStdString()) += "</t></is></c>";
    } else {
      row += "><v>";
      AppendXmlNumber(row, number);
      row += "</v></c>";
    }
  }
  row += "</row>";
  Xml.append(row.data(), qsizetype(row.size()));
}

int TLogWorkbookFile::AppendRow(int Sheet, const QVariantList &Cells, int MinRow, bool AppendEof) {
  TSheet &sheet = sheets_.at(size_t(Sheet));
  const int row = std::max(sheet.EofRow ? sheet.EofRow : sheet.LastRow + 1, std::max(MinRow, 1));
  if (row + (AppendEof ? 1 : 0) > kMaxRows || Cells.size() > kMaxColumns) return 0;
  AppendRowXml(sheet.Rows, row, Cells);
  sheet.LastRow = row;
  sheet.EofRow = AppendEof ? row + 1 : 0;
  return row;
}

TLogWorkbookImage TLogWorkbookFile::TakeImage() {
  TLogWorkbookImage image;
  image.NumberFormats = formats_;
  for (TSheet &sheet : sheets_) {
    TLogWorkbookImage::Sheet out;
    out.Name = sheet.Name;
    out.Rows.swap(sheet.Rows);
    if (sheet.EofRow) {
      const QByteArray row = QByteArray::number(sheet.EofRow);
      out.Tail = "<row r=\"" + row + "\"><c r=\"A" + row + "\" t=\"inlineStr\"><is><t>EOF</t></is></c></row>";
    }
    out.Tail += kSheetEnd;
    image.Sheets.push_back(std::move(out));
  }
  return image;
}
