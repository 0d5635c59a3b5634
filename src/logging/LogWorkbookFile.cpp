#include "logging/LogWorkbookFile.h"

#include "logging/LogFileIO.h"
#include "platform/ExcelValues.h"
#include "platform/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace ExcelValues;

namespace {

const QString kEof = QStringLiteral("EOF");
const QByteArray kSheetEnd = QByteArrayLiteral("</sheetData></worksheet>");
// How far back a new row may refer: a few rows, where its tags and most of
// its numbers repeat. Deflate allows up to 32 KiB (RFC 1951, 3.2.5), but
// every byte of it is hashed again for each record.
constexpr qsizetype kWindowBytes = 8192;
// Kept pieces are sealed at this size, so a snapshot shares them whole.
constexpr qsizetype kPieceBytes = 256 * 1024;
// Rows of a loaded sheet are deflated in portions of this size.
constexpr qsizetype kLoadPortionBytes = 1024 * 1024;

// Raw deflate (no zlib header) of one portion: the portion continues a
// stream whose output so far ends with Previous, so it may refer back into
// it; it ends on a byte boundary (a sync flush), so the next portion or the
// final block follows directly.
class TDeflater {
public:
  TDeflater() {
    if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("zlib cannot be initialised");
  }
  ~TDeflater() { deflateEnd(&stream_); }
  TDeflater(const TDeflater &) = delete;
  TDeflater &operator=(const TDeflater &) = delete;

  QByteArray Deflate(const QByteArray &Data, const QByteArray &Previous) {
    deflateReset(&stream_);
    const QByteArray window = Previous.right(kWindowBytes);
    if (!window.isEmpty())
      deflateSetDictionary(&stream_, reinterpret_cast<const Bytef *>(window.constData()), uInt(window.size()));
    QByteArray out(qsizetype(deflateBound(&stream_, uLong(Data.size()))) + 16, Qt::Uninitialized);
    stream_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Data.constData()));
    stream_.avail_in = uInt(Data.size());
    qsizetype produced = 0;
    for (;;) {
      stream_.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
      stream_.avail_out = uInt(out.size() - produced);
      const int result = deflate(&stream_, Z_SYNC_FLUSH);
      produced = out.size() - qsizetype(stream_.avail_out);
      if (result != Z_OK && result != Z_BUF_ERROR) throw std::runtime_error("zlib cannot deflate");
      if (stream_.avail_in == 0 && stream_.avail_out > 0) break;
      out.resize(out.size() * 2);
    }
    out.truncate(produced);
    return out;
  }

private:
  z_stream stream_{};
};

TDeflater &Deflater() {
  thread_local TDeflater deflater;
  return deflater;
}

quint32 Crc(quint32 Crc, const QByteArray &Data) {
  return quint32(crc32(uLong(Crc), reinterpret_cast<const Bytef *>(Data.constData()), uInt(Data.size())));
}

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

QByteArray Escaped(const QString &Text) {
  QByteArray xml;
  AppendEscaped(xml, Text.left(kMaxTextLength));
  return xml;
}

QByteArray NumberText(double Value) { return QByteArray::number(Value, 'g', QLocale::FloatingPointShortest); }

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
  if (Sheet.Cell(Row, 1).toString() != kEof || Sheet.Cell(Row, 1).typeId() != QMetaType::QString) return false;
  for (int c = 2; c <= Sheet.UsedColumns(); ++c)
    if (Sheet.Cell(Row, c).isValid()) return false;
  return true;
}

} // namespace


TLogWorkbookFile::TLogWorkbookFile(const TWorkbook &Book) {
  for (int s = 1; s <= Book.SheetCount(); ++s) {
    const TWorksheet &source = *Book.Sheet(s);
    TSheet sheet;
    sheet.Name = source.Name();
    sheet.Crc = quint32(crc32(0, nullptr, 0));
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
    QByteArray portion = head;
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
      if (any) portion += RowXml(r, cells);
      if (portion.size() >= kLoadPortionBytes) {
        AddRows(sheet, portion);
        portion.clear();
      }
    }
    if (!portion.isEmpty()) AddRows(sheet, portion);
    sheet.LastRow = kept;
    sheet.EofRow = eof ? used : 0;
    sheets_.push_back(std::move(sheet));
  }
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
// pair of such a value and its number format code.
QByteArray TLogWorkbookFile::RowXml(int Row, const QVariantList &Cells) {
  QByteArray xml = "<row r=\"" + QByteArray::number(Row) + "\">";
  for (qsizetype i = 0; i < Cells.size(); ++i) {
    QVariant value = Cells[i];
    QString code;
    if (value.typeId() == QMetaType::QVariantList) {
      const QVariantList pair = value.toList();
      value = pair.value(0);
      code = pair.value(1).toString();
    }
    if (!value.isValid()) continue;
    const QByteArray ref = CellRef(Row, int(i) + 1);
    switch (value.typeId()) {
    case QMetaType::QString: {
      const int style = FormatIndex(code);
      xml += "<c r=\"" + ref + (style ? "\" s=\"" + QByteArray::number(style) : QByteArray()) +
             "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + Escaped(value.toString()) + "</t></is></c>";
      break;
    }
    case QMetaType::Bool: {
      const int style = FormatIndex(code);
      xml += "<c r=\"" + ref + (style ? "\" s=\"" + QByteArray::number(style) : QByteArray()) + "\" t=\"b\"><v>" +
             (value.toBool() ? "1" : "0") + "</v></c>";
      break;
    }
    case QMetaType::QDateTime: {
      const int style = FormatIndex(IsDateFormat(code) ? code : kDefaultDateTimeFormat);
      xml += "<c r=\"" + ref + "\" s=\"" + QByteArray::number(style) + "\"><v>" +
             NumberText(SerialFromDateTime(value.toDateTime())) + "</v></c>";
      break;
    }
    default: {
      const double number = value.toDouble();
      const int style = FormatIndex(code);
      const QByteArray s = style ? "\" s=\"" + QByteArray::number(style) : QByteArray();
      // The file format has no infinity or NaN; their text keeps the file valid and the value visible.
      if (!std::isfinite(number))
        xml += "<c r=\"" + ref + s + "\" t=\"inlineStr\"><is><t>" + QByteArray::number(number) + "</t></is></c>";
      else
        xml += "<c r=\"" + ref + s + "\"><v>" + NumberText(number) + "</v></c>";
    }
    }
  }
  return xml + "</row>";
}

void TLogWorkbookFile::AddRows(TSheet &Sheet, const QByteArray &Xml) {
  Sheet.Open += Deflater().Deflate(Xml, Sheet.Recent);
  Sheet.Crc = Crc(Sheet.Crc, Xml);
  Sheet.Size += quint64(Xml.size());
  Sheet.Recent = (Sheet.Recent + Xml).right(kWindowBytes);
  if (Sheet.Open.size() >= kPieceBytes) {
    Sheet.Sealed.push_back(Sheet.Open);
    Sheet.Open.clear();
  }
}

int TLogWorkbookFile::AppendRow(int Sheet, const QVariantList &Cells, int MinRow, bool AppendEof) {
  TSheet &sheet = sheets_.at(size_t(Sheet));
  const int row = std::max(sheet.EofRow ? sheet.EofRow : sheet.LastRow + 1, std::max(MinRow, 1));
  if (row + (AppendEof ? 1 : 0) > kMaxRows || Cells.size() > kMaxColumns) return 0;
  AddRows(sheet, RowXml(row, Cells));
  sheet.LastRow = row;
  sheet.EofRow = AppendEof ? row + 1 : 0;
  return row;
}

TLogWorkbookImage TLogWorkbookFile::Image() const {
  TLogWorkbookImage image;
  image.NumberFormats = formats_;
  for (const TSheet &sheet : sheets_) {
    TLogWorkbookImage::Sheet out;
    out.Name = sheet.Name;
    out.Deflated = sheet.Sealed;
    if (!sheet.Open.isEmpty()) out.Deflated.push_back(sheet.Open);
    if (sheet.EofRow) {
      const QByteArray row = QByteArray::number(sheet.EofRow);
      out.Tail = "<row r=\"" + row + "\"><c r=\"A" + row + "\" t=\"inlineStr\"><is><t>EOF</t></is></c></row>";
    }
    out.Tail += kSheetEnd;
    out.Crc = sheet.Crc;
    out.Size = sheet.Size;
    image.Sheets.push_back(std::move(out));
  }
  return image;
}

// ---- The package -------------------------------------------------------------

namespace {

// The zip container (PKWARE APPNOTE 6.3: local file headers, central
// directory, end record), written without the 64-bit extensions.
class TZipWriter {
public:
  explicit TZipWriter(QSaveFile &File) : file_(File) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    dosTime_ = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    dosDate_ = quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
  }

  // An entry whose data is Pieces, deflated (Method 8) or stored (0).
  bool Add(const QByteArray &Name, int Method, const std::vector<QByteArray> &Pieces, quint32 Crc, quint64 Size) {
    quint64 compressed = 0;
    for (const QByteArray &piece : Pieces) compressed += quint64(piece.size());
    constexpr quint64 limit = std::numeric_limits<quint32>::max();
    if (compressed >= limit || Size >= limit || offset_ >= limit) return Fail(QStringLiteral("the workbook is too large"));
    TEntry entry{Name, quint16(Method), Crc, quint32(compressed), quint32(Size), quint32(offset_)};
    QByteArray header;
    Put32(header, 0x04034b50);
    Put16(header, 20);
    Put16(header, 0x0800); // names are UTF-8
    Put16(header, entry.Method);
    Put16(header, dosTime_);
    Put16(header, dosDate_);
    Put32(header, entry.Crc);
    Put32(header, entry.Compressed);
    Put32(header, entry.Size);
    Put16(header, quint16(Name.size()));
    Put16(header, 0);
    header += Name;
    if (!Write(header)) return false;
    for (const QByteArray &piece : Pieces)
      if (!Write(piece)) return false;
    entries_.push_back(entry);
    return true;
  }

  bool AddStored(const QByteArray &Name, const QByteArray &Data) {
    return Add(Name, 0, {Data}, Crc(quint32(crc32(0, nullptr, 0)), Data), quint64(Data.size()));
  }

  bool Finish() {
    const quint64 start = offset_;
    QByteArray directory;
    for (const TEntry &e : entries_) {
      Put32(directory, 0x02014b50);
      Put16(directory, 20);
      Put16(directory, 20);
      Put16(directory, 0x0800);
      Put16(directory, e.Method);
      Put16(directory, dosTime_);
      Put16(directory, dosDate_);
      Put32(directory, e.Crc);
      Put32(directory, e.Compressed);
      Put32(directory, e.Size);
      Put16(directory, quint16(e.Name.size()));
      Put16(directory, 0);
      Put16(directory, 0);
      Put16(directory, 0);
      Put16(directory, 0);
      Put32(directory, 0);
      Put32(directory, e.Offset);
      directory += e.Name;
    }
    if (start + quint64(directory.size()) >= std::numeric_limits<quint32>::max())
      return Fail(QStringLiteral("the workbook is too large"));
    const quint32 directorySize = quint32(directory.size());
    Put32(directory, 0x06054b50);
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, quint16(entries_.size()));
    Put16(directory, quint16(entries_.size()));
    Put32(directory, directorySize);
    Put32(directory, quint32(start));
    Put16(directory, 0);
    return Write(directory);
  }

  QString Error;

private:
  struct TEntry {
    QByteArray Name;
    quint16 Method;
    quint32 Crc, Compressed, Size, Offset;
  };
  static void Put16(QByteArray &Out, quint16 V) {
    Out += char(V & 0xFF);
    Out += char(V >> 8);
  }
  static void Put32(QByteArray &Out, quint32 V) {
    Put16(Out, quint16(V & 0xFFFF));
    Put16(Out, quint16(V >> 16));
  }
  bool Write(const QByteArray &Data) {
    QString error;
    if (!LogFileIO().WriteAt(file_, qint64(offset_), Data, error)) return Fail(error);
    offset_ += quint64(Data.size());
    return true;
  }
  bool Fail(const QString &Text) {
    Error = Text;
    return false;
  }

  QSaveFile &file_;
  quint64 offset_ = 0;
  quint16 dosTime_ = 0, dosDate_ = 0;
  std::vector<TEntry> entries_;
};

QByteArray ContentTypes(int Sheets) {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                   "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                   "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                   "<Override PartName=\"/xl/workbook.xml\" "
                   "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                   "<Override PartName=\"/xl/styles.xml\" "
                   "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
  for (int s = 1; s <= Sheets; ++s)
    xml += "<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(s) +
           ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  return xml + "</Types>";
}

const QByteArray kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

QByteArray WorkbookXml(const TLogWorkbookImage &Image) {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                   "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
  for (size_t s = 0; s < Image.Sheets.size(); ++s)
    xml += "<sheet name=\"" + Escaped(Image.Sheets[s].Name) + "\" sheetId=\"" + QByteArray::number(s + 1) +
           "\" r:id=\"rId" + QByteArray::number(s + 1) + "\"/>";
  return xml + "</sheets></workbook>";
}

QByteArray WorkbookRels(int Sheets) {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  const QByteArray kind = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  for (int s = 1; s <= Sheets; ++s)
    xml += "<Relationship Id=\"rId" + QByteArray::number(s) + "\" Type=\"" + kind + "worksheet\" Target=\"worksheets/sheet" +
           QByteArray::number(s) + ".xml\"/>";
  return xml + "<Relationship Id=\"rId" + QByteArray::number(Sheets + 1) + "\" Type=\"" + kind +
         "styles\" Target=\"styles.xml\"/></Relationships>";
}

QByteArray StylesXml(const QStringList &Formats) {
  QByteArray numFmts;
  QByteArray xfs = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
  int custom = 0;
  for (const QString &code : Formats) {
    int id = BuiltinNumberFormatId(code);
    if (id < 0) {
      // Custom number formats are numbered from 164 (ECMA-376 part 1, 18.8.30).
      id = 164 + custom++;
      numFmts += "<numFmt numFmtId=\"" + QByteArray::number(id) + "\" formatCode=\"" + Escaped(code) + "\"/>";
    }
    xfs += "<xf numFmtId=\"" + QByteArray::number(id) +
           "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
  }
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                   "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  if (custom) xml += "<numFmts count=\"" + QByteArray::number(custom) + "\">" + numFmts + "</numFmts>";
  xml += "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
  xml += "<cellXfs count=\"" + QByteArray::number(Formats.size() + 1) + "\">" + xfs + "</cellXfs>";
  return xml + "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
               "</styleSheet>";
}

} // namespace

bool SaveLogWorkbook(const TLogWorkbookImage &Image, const QString &FileName, QString *Error) {
  const auto fail = [&](const QString &Why) {
    if (Error) *Error = QStringLiteral("Cannot write the workbook \"%1\": %2").arg(QDir::toNativeSeparators(FileName), Why);
    return false;
  };
  if (!QDir().mkpath(QFileInfo(FileName).absolutePath())) return fail(QStringLiteral("the folder cannot be created"));
  QSaveFile file(FileName);
  // Unbuffered: a write that fails (a full disk) fails where it happens. A
  // buffered QSaveFile flushes its last bytes only inside commit(), which
  // does not notice when that flush fails and renames a cut-off file (even
  // an empty one) over the workbook.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file.errorString());
  TZipWriter zip(file);
  const int sheets = int(Image.Sheets.size());
  bool ok = zip.AddStored("[Content_Types].xml", ContentTypes(sheets)) && zip.AddStored("_rels/.rels", kPackageRels) &&
            zip.AddStored("xl/workbook.xml", WorkbookXml(Image)) &&
            zip.AddStored("xl/_rels/workbook.xml.rels", WorkbookRels(sheets)) &&
            zip.AddStored("xl/styles.xml", StylesXml(Image.NumberFormats));
  for (int s = 0; ok && s < sheets; ++s) {
    const TLogWorkbookImage::Sheet &sheet = Image.Sheets[size_t(s)];
    // The kept pieces end on a byte boundary: the tail follows as the
    // stream's final stored block (RFC 1951, 3.2.4).
    std::vector<QByteArray> pieces = sheet.Deflated;
    QByteArray last;
    const quint16 length = quint16(sheet.Tail.size());
    last += char(0x01);
    last += char(length & 0xFF);
    last += char(length >> 8);
    last += char(~length & 0xFF);
    last += char((~length >> 8) & 0xFF);
    last += sheet.Tail;
    pieces.push_back(last);
    ok = zip.Add("xl/worksheets/sheet" + QByteArray::number(s + 1) + ".xml", 8, pieces, Crc(sheet.Crc, sheet.Tail),
                 sheet.Size + quint64(sheet.Tail.size()));
  }
  ok = ok && zip.Finish();
  if (!ok) {
    file.cancelWriting();
    return fail(zip.Error);
  }
  if (file.error() != QFileDevice::NoError) {
    file.cancelWriting();
    return fail(file.errorString());
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}
