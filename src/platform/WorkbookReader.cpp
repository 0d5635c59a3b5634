/*
 * Fills a TWorkbook from the XML parts of an .xlsx zip archive. ReadPackage follows the
 * relationships from the package to the workbook part, and from there to the shared strings, the
 * styles and the worksheets. Strings and formats are loaded before the first sheet, because cells
 * refer to them by index. Each parser streams through one part held in memory; a step that fails
 * returns false with a short reason, which ReadWorkbook wraps in a message naming the file. Sheets
 * added before a failure stay in the book, so a caller that must keep its content passes a fresh
 * one, as TWorkbook::Open does.
 */
#include "platform/WorkbookReader.h"

#include "platform/ExcelValues.h"
#include "platform/Workbook.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

using namespace ExcelValues;
using namespace Qt::Literals::StringLiterals;

namespace {

// A part larger than this is not a spreadsheet we wrote or a template: it is
// refused before it is inflated.
constexpr zip_uint64_t kMaxPartSize = zip_uint64_t(1) << 30;
// Cells a file may make the model hold (the sum of its rows' lengths), so a
// small damaged or hostile file cannot exhaust memory.
constexpr qint64 kMaxCellSlots = 20'000'000;

// Column widths are stored with the padding Excel adds to the digit width of
// its default font (7 pixels, 5 of padding) and come in whole pixels; the
// model keeps the width as typed, as the writer takes it.
constexpr double kDigitPixels = 7.0;
constexpr double kPaddingPixels = 5.0;

// Undoes the padding. A stored 9.14 is 63.98, so 64 pixels, and (64 - 5) / 7 gives 8.43. Below 12
// pixels the width is a plain share of one padded digit: a stored 1 is 7 pixels, and 7 / 12 gives
// 0.58. At 12 pixels both formulas give 1, so there is no jump between them.
double TypedWidth(double Stored) {
  const double pixels = std::round(Stored * kDigitPixels);
  const double typed = pixels >= kDigitPixels + kPaddingPixels ? (pixels - kPaddingPixels) / kDigitPixels
                                                               : pixels / (kDigitPixels + kPaddingPixels);
  return std::round(typed * 100.0) / 100.0;
}

// Owns the open archive and closes it without writing anything back. Open must have succeeded
// before Has or Read is called, since both hand zip_ to libzip.
class Package {
public:
  ~Package() {
    if (zip_) zip_discard(zip_);
  }

  // Opens the file once and reads the archive from that descriptor: opened
  // by name, the archive's size would be taken from one stat and its bytes
  // from a later open, and a workbook replaced by rename in between (a log
  // workbook written anew while it is read) would look like no archive.
  bool Open(const QString &FileName, QString *Error) {
    int code = ZIP_ER_OPEN;
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_CLOEXEC);
    // A successful zip_fdopen takes over the descriptor, which zip_discard then closes; after a
    // failed one it is still ours to close. ENOENT is kept apart so that the message can say the
    // file does not exist.
    if (fd < 0) code = errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN;
    else if ((zip_ = zip_fdopen(fd, 0, &code))) return true;
    else ::close(fd);
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    *Error = QString::fromLocal8Bit(zip_error_strerror(&error));
    // Frees the text that zip_error_strerror returned, so it must come after the copy into Error.
    zip_error_fini(&error);
    return false;
  }

  bool Has(const QString &Part) const { return Locate(Part) >= 0; }

  bool Read(const QString &Part, QByteArray &Data, QString *Error) const {
    const zip_int64_t index = Locate(Part);
    zip_stat_t stat;
    // libzip marks in valid which fields of the stat it filled in; without the size flag,
    // stat.size could be neither checked against the limit nor used to size the buffer.
    if (index < 0 || zip_stat_index(zip_, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
      *Error = QStringLiteral("part '%1' is missing").arg(Part);
      return false;
    }
    if (stat.size > kMaxPartSize) {
      *Error = QStringLiteral("part '%1' is too large").arg(Part);
      return false;
    }
    Data.resize(qsizetype(stat.size));
    zip_file_t *file = zip_fopen_index(zip_, zip_uint64_t(index), 0);
    // The one comparison below covers a part that cannot be opened (-1), a failed read (-1) and
    // one that ends short of its stated size.
    const zip_int64_t read = file ? zip_fread(file, Data.data(), stat.size) : -1;
    if (file) zip_fclose(file);
    if (read != zip_int64_t(stat.size)) {
      *Error = QStringLiteral("part '%1' cannot be read").arg(Part);
      return false;
    }
    return true;
  }

private:
  // Part names are compared without regard to case (ECMA-376 part 2, 6.2.2.3).
  zip_int64_t Locate(const QString &Part) const {
    return zip_name_locate(zip_, Part.toUtf8().constData(), ZIP_FL_NOCASE);
  }

  zip_t *zip_ = nullptr;
};

struct Relationship {
  QString Type;
  QString Target; // part name, resolved
};

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; the package's own: "_rels/.rels".
QString RelationshipsPart(const QString &Part) {
  // Without a slash lastIndexOf gives -1, so left(0) is empty and mid(0) is the whole name; that
  // is how an empty Part comes out as the package's own relationships.
  const qsizetype slash = Part.lastIndexOf(u'/');
  return Part.left(slash + 1) + QStringLiteral("_rels/") + Part.mid(slash + 1) + QStringLiteral(".rels");
}

// Gives a name as the archive lists it, from the root and without a leading slash. From
// "xl/workbook.xml", the target "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml",
// "../docProps/app.xml" becomes "docProps/app.xml" and "/xl/styles.xml" becomes "xl/styles.xml".
QString ResolveTarget(const QString &SourcePart, const QString &Target) {
  if (Target.startsWith(u'/')) return QDir::cleanPath(Target.mid(1));
  const qsizetype slash = SourcePart.lastIndexOf(u'/');
  return QDir::cleanPath(SourcePart.left(slash + 1) + Target);
}

// Transitional and strict packages name the same kinds under different roots.
bool TypeIs(const Relationship &Rel, QLatin1StringView Kind) { return Rel.Type.section(u'/', -1) == Kind; }

// The relationships of Part by id; none when it has no relationship part.
bool ReadRelationships(const Package &Zip, const QString &Part, QHash<QString, Relationship> &Rels, QString *Error) {
  const QString relsPart = RelationshipsPart(Part);
  if (!Zip.Has(relsPart)) return true;
  QByteArray data;
  if (!Zip.Read(relsPart, data, Error)) return false;
  QXmlStreamReader xml(data);
  // atEnd also turns true at malformed XML, so the loop ends there and hasError afterwards tells a
  // broken part from a finished one. The other parsers here rely on the same.
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != u"Relationship") continue;
    const QXmlStreamAttributes a = xml.attributes();
    // An external target, such as a web link, lies outside the package, and resolving it against
    // Part would make up a part name.
    if (a.value("TargetMode"_L1) != u"External")
      Rels.insert(a.value("Id"_L1).toString(),
                  {a.value("Type"_L1).toString(), ResolveTarget(Part, a.value("Target"_L1).toString())});
  }
  if (xml.hasError()) *Error = QStringLiteral("%1: %2").arg(relsPart, xml.errorString());
  return !xml.hasError();
}

// The text of a rich or plain text element (<si>, <is>): its <t> texts
// joined, phonetic hints (<rPh>) left out. Ends on the element's end.
QString ReadText(QXmlStreamReader &Xml) {
  QString text;
  // Copied, because the name the reader returns changes with the next token. Expects the reader on
  // the start of the element; stopping at its end lets the caller's loop go on with the next
  // sibling. Two runs "Ener" and "gy" give "Energy".
  const QString element = Xml.name().toString();
  int phonetic = 0;
  while (!Xml.atEnd()) {
    Xml.readNext();
    if (Xml.isStartElement()) {
      if (Xml.name() == u"rPh")
        ++phonetic;
      else if (Xml.name() == u"t" && !phonetic)
        text += Xml.readElementText();
    } else if (Xml.isEndElement()) {
      if (Xml.name() == u"rPh")
        --phonetic;
      else if (Xml.name() == element)
        break;
    }
  }
  return text;
}

bool ReadSharedStrings(const QByteArray &Data, QStringList &Strings, QString *Error) {
  QXmlStreamReader xml(Data);
  while (!xml.atEnd()) {
    xml.readNext();
    // Empty strings are appended too: a cell names its text by position, and a skipped entry would
    // shift the ones after it.
    if (xml.isStartElement() && xml.name() == u"si") Strings.append(ReadText(xml));
  }
  if (xml.hasError()) *Error = QStringLiteral("shared strings: %1").arg(xml.errorString());
  return !xml.hasError();
}

// The number format code of every cell format (<cellXfs>), by index.
bool ReadCellFormats(const QByteArray &Data, QStringList &Formats, QString *Error) {
  QHash<int, QString> custom;
  QXmlStreamReader xml(Data);
  // The styles part also holds xf elements outside cellXfs, in cellStyleXfs; counting those would
  // shift the index that cells use. Custom codes must be known by the time an xf is met, which
  // holds as the schema puts numFmts ahead of cellXfs.
  bool inCellXfs = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QXmlStreamAttributes a = xml.attributes();
      if (xml.name() == u"numFmt") {
        custom.insert(a.value("numFmtId"_L1).toInt(), a.value("formatCode"_L1).toString());
      } else if (xml.name() == u"cellXfs") {
        inCellXfs = true;
      } else if (xml.name() == u"xf" && inCellXfs) {
        const int id = a.value("numFmtId"_L1).toInt();
        Formats.append(custom.contains(id) ? custom.value(id) : BuiltinNumberFormat(id));
      }
    } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
      inCellXfs = false;
    }
  }
  if (xml.hasError()) *Error = QStringLiteral("styles: %1").arg(xml.errorString());
  return !xml.hasError();
}

// Holds references, so both lists must outlive it; ReadPackage keeps them as locals while it reads
// the sheets.
struct SheetContext {
  const QStringList &Strings;
  const QStringList &Formats;
  bool Date1904 = false;
};

// Writes through Error without a test, as the other helpers do: ReadWorkbook passes the address of
// its own string, even when its caller wants no message.
bool Fail(QString *Error, const QString &Text) {
  *Error = Text;
  return false;
}

bool ReadCell(QXmlStreamReader &Xml, const SheetContext &Context, TWorksheet &Sheet, int Row, int Column,
              QString *Error) {
  // Taken before the loop below moves the reader on to the child elements. The loop consumes the
  // cell up to its end, so ReadSheet never meets what is inside.
  const QXmlStreamAttributes a = Xml.attributes();
  const QString type = a.value("t"_L1).toString();
  // A cell without a style attribute reads as index 0, the first format; an index past the list
  // gives an empty code, and no format is set.
  const QString format = Context.Formats.value(a.value("s"_L1).toInt());
  QString value;
  bool hasValue = false;
  while (Xml.readNextStartElement()) {
    if (Xml.name() == u"v") {
      // A formula not yet calculated has an empty value.
      value = Xml.readElementText();
      hasValue = !value.isEmpty();
    } else if (Xml.name() == u"is") {
      value = ReadText(Xml);
      hasValue = true;
    } else {
      Xml.skipCurrentElement();
    }
  }
  const QString where = QStringLiteral("sheet '%1', row %2, column %3").arg(Sheet.Name()).arg(Row).arg(Column);
  // Set before the return for cells without a value, so an empty but formatted cell, as in a
  // template row, keeps its format.
  if (!format.isEmpty()) Sheet.SetNumberFormat(Row, Column, format);
  if (!hasValue) return true;
  if (type == u"s") {
    bool ok = false;
    const int index = value.toInt(&ok);
    if (!ok || index < 0 || index >= Context.Strings.size())
      return Fail(Error, where + QStringLiteral(": no shared string %1").arg(value));
    Sheet.SetCell(Row, Column, Context.Strings[index]);
  } else if (type == u"inlineStr" || type == u"str" || type == u"e") {
    // The text result of a formula and error values such as "#N/A" are kept as plain text.
    Sheet.SetCell(Row, Column, value);
  } else if (type == u"b") {
    Sheet.SetCell(Row, Column, value.trimmed() == u"1" || value.trimmed() == u"true");
  } else if (type == u"d") {
    const QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!time.isValid()) return Fail(Error, where + QStringLiteral(": '%1' is not a date").arg(value));
    Sheet.SetCell(Row, Column, time);
  } else {
    // Numbers normally carry no type. A date is stored as a serial number too, and only the cell's
    // format tells the two apart; Date1904 selects the day the serials count from.
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return Fail(Error, where + QStringLiteral(": '%1' is not a number").arg(value));
    if (IsDateFormat(format))
      Sheet.SetCell(Row, Column, DateTimeFromSerial(number, Context.Date1904));
    else
      Sheet.SetCell(Row, Column, number);
  }
  return true;
}

bool ReadSheet(const QByteArray &Data, const SheetContext &Context, TWorksheet &Sheet, QString *Error) {
  QXmlStreamReader xml(Data);
  int row = 0;
  int column = 0;
  int rowLength = 0;
  qint64 cellSlots = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == u"row") {
      // A row takes as many slots as its last column: one cell in column 500 counts 500, since the
      // model fills the row up to it. Testing at each row's end stops the reading soon after the
      // limit is passed.
      cellSlots += rowLength;
      if (cellSlots > kMaxCellSlots) return Fail(Error, QStringLiteral("sheet '%1' is too large").arg(Sheet.Name()));
      continue;
    }
    if (!xml.isStartElement()) continue;
    const QXmlStreamAttributes a = xml.attributes();
    if (xml.name() == u"col") {
      const int first = a.value("min"_L1).toInt();
      // The cap keeps the loop short whatever max says. A missing min reads as 0 and fails the
      // test below; a missing max reads as 0 and leaves the loop without a turn.
      const int last = std::min(a.value("max"_L1).toInt(), kMaxColumns);
      const double width = a.value("width"_L1).toDouble();
      if (a.hasAttribute("width"_L1) && first >= 1)
        for (int c = first; c <= last; ++c) Sheet.SetColumnWidth(c, TypedWidth(width));
    } else if (xml.name() == u"row") {
      // Rows and cells without a reference follow the one before them.
      row = a.hasAttribute("r"_L1) ? a.value("r"_L1).toInt() : row + 1;
      if (row < 1 || row > kMaxRows) return Fail(Error, QStringLiteral("sheet '%1': bad row number").arg(Sheet.Name()));
      column = 0;
      rowLength = 0;
    } else if (xml.name() == u"c") {
      // ParseCellReference also sets column, so a cell without a reference after one in column 3
      // lands in column 4. The row it finds is kept apart, to be compared with that of the
      // enclosing row element.
      int cellRow = row;
      if (a.hasAttribute("r"_L1)) {
        if (!ParseCellReference(a.value("r"_L1), cellRow, column))
          return Fail(Error, QStringLiteral("sheet '%1': bad cell reference '%2'").arg(Sheet.Name(), a.value("r"_L1)));
      } else {
        ++column;
      }
      if (cellRow != row || column > kMaxColumns)
        return Fail(Error, QStringLiteral("sheet '%1': cell outside its row").arg(Sheet.Name()));
      // The maximum, because cells with references need not come in column order.
      rowLength = std::max(rowLength, column);
      if (!ReadCell(xml, Context, Sheet, row, column, Error)) return false;
    }
  }
  if (xml.hasError()) return Fail(Error, QStringLiteral("sheet '%1': %2").arg(Sheet.Name(), xml.errorString()));
  return true;
}

struct SheetEntry {
  QString Name;
  QString RelationshipId;
};

bool ReadWorkbookPart(const QByteArray &Data, QList<SheetEntry> &Sheets, bool &Date1904, QString *Error) {
  QXmlStreamReader xml(Data);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const QXmlStreamAttributes a = xml.attributes();
    if (xml.name() == u"workbookPr") {
      Date1904 = a.value("date1904"_L1) == u"1" || a.value("date1904"_L1) == u"true";
    } else if (xml.name() == u"sheet") {
      QString id;
      // The relationship id is the id attribute that has a namespace. Its URI differs between
      // transitional and strict files, so any namespace is accepted.
      for (const QXmlStreamAttribute &attribute : a)
        if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty()) id = attribute.value().toString();
      Sheets.append({a.value("name"_L1).toString(), id});
    }
  }
  if (xml.hasError()) *Error = QStringLiteral("workbook: %1").arg(xml.errorString());
  return !xml.hasError();
}

bool ReadPackage(const QString &FileName, TWorkbook &Book, QString *Error) {
  Package zip;
  if (!zip.Open(FileName, Error)) return false;
  QHash<QString, Relationship> packageRels;
  if (!ReadRelationships(zip, QString(), packageRels, Error)) return false;
  // Used when the package's relationships name no main document.
  QString workbookPart = QStringLiteral("xl/workbook.xml");
  for (const Relationship &rel : std::as_const(packageRels))
    if (TypeIs(rel, "officeDocument"_L1)) workbookPart = rel.Target;
  QHash<QString, Relationship> rels;
  if (!ReadRelationships(zip, workbookPart, rels, Error)) return false;

  QByteArray data;
  QList<SheetEntry> entries;
  bool date1904 = false;
  if (!zip.Read(workbookPart, data, Error) || !ReadWorkbookPart(data, entries, date1904, Error)) return false;
  QStringList strings;
  QStringList formats;
  // The hash has no fixed order, which does no harm as strings and styles do not depend on each
  // other. Without a shared strings part the list stays empty, and a cell that refers to it fails
  // in ReadCell.
  for (const Relationship &rel : rels) {
    if (TypeIs(rel, "sharedStrings"_L1)) {
      if (!zip.Read(rel.Target, data, Error) || !ReadSharedStrings(data, strings, Error)) return false;
    } else if (TypeIs(rel, "styles"_L1)) {
      if (!zip.Read(rel.Target, data, Error) || !ReadCellFormats(data, formats, Error)) return false;
    }
  }
  const SheetContext context{strings, formats, date1904};
  for (const SheetEntry &entry : entries) {
    const Relationship rel = rels.value(entry.RelationshipId);
    // Skips entries of another kind, such as chart sheets. An id that is not in rels gives an
    // empty relationship, which matches no kind and is skipped as well.
    if (!TypeIs(rel, "worksheet"_L1)) continue;
    TWorksheet *sheet = Book.AddSheet(entry.Name);
    if (!sheet) return Fail(Error, QStringLiteral("bad or repeated sheet name '%1'").arg(entry.Name));
    if (!zip.Read(rel.Target, data, Error) || !ReadSheet(data, context, *sheet, Error)) return false;
  }
  return true;
}

} // namespace

bool ReadWorkbook(const QString &FileName, TWorkbook &Book, QString *Error) {
  QString why;
  if (ReadPackage(FileName, Book, &why)) return true;
  if (Error) *Error = QStringLiteral("Cannot read the workbook '%1': %2").arg(FileName, why);
  return false;
}
