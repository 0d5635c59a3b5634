#include "logging/LogWorkbookPackage.h"

#include "logging/LogFileIO.h"
#include "logging/LogWorkbookCrc.h"
#include "platform/ExcelValues.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <limits>

#include <sys/stat.h>

using namespace ExcelValues;

namespace {

// Room a sheet gets after its end when the file is written whole: half
// what it holds, so rewrites become rarer as the set grows (each row is
// copied about twice over the set's life), and at least kRecordsInRoom of
// the largest records so far, at least kLeastRoom.
constexpr qint64 kLeastRoom = 4096;
constexpr qint64 kRecordsInRoom = 32;
// Rows already in the file are copied over in portions of this size.
constexpr qint64 kCopyPortion = 1 << 20;
constexpr quint64 kZipLimit = std::numeric_limits<quint32>::max();

quint32 Crc(quint32 Crc, const QByteArray &Data) {
  return quint32(crc32(uLong(Crc), reinterpret_cast<const Bytef *>(Data.constData()), uInt(Data.size())));
}

quint32 EmptyCrc() { return quint32(crc32(0, nullptr, 0)); }

QByteArray SheetEntry(size_t Index) { return "xl/worksheets/sheet" + QByteArray::number(qulonglong(Index + 1)) + ".xml"; }

void Put16(QByteArray &Out, quint16 V) {
  Out += char(V & 0xFF);
  Out += char(V >> 8);
}

void Put32(QByteArray &Out, quint32 V) {
  Put16(Out, quint16(V & 0xFFFF));
  Put16(Out, quint16(V >> 16));
}

// The zip container (PKWARE APPNOTE 6.3: local file headers, central
// directory, end record), every entry stored, without the 64-bit extensions.
class TZipWriter {
public:
  explicit TZipWriter(QFileDevice &File) : file_(File) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    dosTime_ = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    dosDate_ = quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
  }

  // The header of an entry of Size bytes; its data follows with Write.
  // Answers where the data starts, or -1.
  qint64 Begin(const QByteArray &Name, quint32 EntryCrc, quint64 Size) {
    if (Size >= kZipLimit || offset_ + Size >= kZipLimit) return Fail(QStringLiteral("the workbook is too large")), -1;
    const TEntry entry{Name, EntryCrc, quint32(Size), quint32(offset_)};
    QByteArray header;
    Put32(header, 0x04034b50);
    Put16(header, 10);     // version needed: stored entries
    Put16(header, 0x0800); // names are UTF-8
    Put16(header, 0);      // stored
    Put16(header, dosTime_);
    Put16(header, dosDate_);
    Put32(header, entry.Crc);
    Put32(header, entry.Size);
    Put32(header, entry.Size);
    Put16(header, quint16(Name.size()));
    Put16(header, 0);
    header += Name;
    if (!Write(header)) return -1;
    entries_.push_back(entry);
    return qint64(offset_);
  }

  bool AddStored(const QByteArray &Name, const QByteArray &Data) {
    return Begin(Name, Crc(EmptyCrc(), Data), quint64(Data.size())) >= 0 && Write(Data);
  }

  bool Write(const QByteArray &Data) {
    QString error;
    if (!LogFileIO().WriteAt(file_, qint64(offset_), Data, error)) return Fail(error);
    offset_ += quint64(Data.size());
    return true;
  }

  bool Finish() {
    const quint64 start = offset_;
    QByteArray directory;
    for (const TEntry &e : entries_) {
      Put32(directory, 0x02014b50);
      Put16(directory, 20);
      Put16(directory, 10);
      Put16(directory, 0x0800);
      Put16(directory, 0);
      Put16(directory, dosTime_);
      Put16(directory, dosDate_);
      Put32(directory, e.Crc);
      Put32(directory, e.Size);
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
    if (start + quint64(directory.size()) >= kZipLimit) return Fail(QStringLiteral("the workbook is too large"));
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

  qint64 Size() const { return qint64(offset_); }
  QString Error;

private:
  struct TEntry {
    QByteArray Name;
    quint32 Crc, Size, Offset;
  };
  bool Fail(const QString &Text) {
    Error = Text;
    return false;
  }

  QFileDevice &file_;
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
    xml += "<sheet name=\"" + LogXmlEscaped(Image.Sheets[s].Name) + "\" sheetId=\"" + QByteArray::number(s + 1) +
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
      numFmts += "<numFmt numFmtId=\"" + QByteArray::number(id) + "\" formatCode=\"" + LogXmlEscaped(code) + "\"/>";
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

TLogWorkbookPackage::TLogWorkbookPackage(QString FileName) : fileName_(std::move(FileName)) {}

TLogWorkbookPackage::~TLogWorkbookPackage() = default;

bool TLogWorkbookPackage::Save(TLogWorkbookImage &Image, QString *Error) {
  QString error;
  if (AddsInPlace(Image) ? AppendInPlace(Image, error) : WriteWhole(Image, error)) return true;
  if (Error)
    *Error = QStringLiteral("Cannot write the workbook \"%1\": %2").arg(QDir::toNativeSeparators(fileName_), error);
  return false;
}

bool TLogWorkbookPackage::AddsInPlace(const TLogWorkbookImage &Image) {
  return file_ && Image.NumberFormats == formats_ && Image.Sheets.size() == sheets_.size() && Fits(Image) &&
         StillOurs();
}

bool TLogWorkbookPackage::Fits(const TLogWorkbookImage &Image) const {
  for (size_t s = 0; s < sheets_.size(); ++s) {
    const TSheet &sheet = sheets_[s];
    const auto &in = Image.Sheets[s];
    if (sheet.Used + in.Rows.size() + in.Tail.size() + kCrcForgeBytes > sheet.Size) return false;
  }
  return true;
}

// The name still leads to the file this object wrote, and nothing changed its size.
bool TLogWorkbookPackage::StillOurs() {
  struct stat byName{}, byHandle{};
  return ::stat(QFile::encodeName(fileName_).constData(), &byName) == 0 && ::fstat(file_->handle(), &byHandle) == 0 &&
         byName.st_dev == byHandle.st_dev && byName.st_ino == byHandle.st_ino && byHandle.st_size == fileSize_;
}

bool TLogWorkbookPackage::AppendInPlace(TLogWorkbookImage &Image, QString &Error) {
  for (size_t s = 0; s < sheets_.size(); ++s) {
    TSheet &sheet = sheets_[s];
    auto &in = Image.Sheets[s];
    if (in.Rows.isEmpty() && in.Tail == sheet.Tail) continue;
    const quint32 usedCrc = Crc(sheet.UsedCrc, in.Rows);
    const qint64 used = sheet.Used + in.Rows.size();
    const qint64 end = used + in.Tail.size() + kCrcForgeBytes;
    const QByteArray forge = CrcForgeBytes(Crc(usedCrc, in.Tail), quint64(sheet.Size - end), sheet.Crc);
    if (forge.isEmpty()) return WriteWhole(Image, Error);
    // The new rows, the sheet's end and the bytes that keep the CRC, and
    // spaces over whatever of the earlier end they do not cover.
    QByteArray data = in.Rows + in.Tail + forge;
    const qint64 earlierEnd = sheet.Used + sheet.Tail.size() + sheet.Forge.size();
    if (earlierEnd > end) data += QByteArray(earlierEnd - end, ' ');
    const qint64 at = sheet.Data + sheet.Used;
    if (!LogFileIO().WriteAt(*file_, at, data, Error)) {
      // The sheet gets its earlier end back, so it holds whole rows only.
      QString ignored;
      QByteArray earlier = sheet.Tail + sheet.Forge;
      earlier += QByteArray(data.size() - earlier.size(), ' ');
      if (!LogFileIO().WriteAt(*file_, at, earlier, ignored)) file_.reset();
      return false;
    }
    sheet.Used = used;
    sheet.UsedCrc = usedCrc;
    sheet.Tail = in.Tail;
    sheet.Forge = forge;
    sheet.Record = std::max(sheet.Record, qint64(in.Rows.size()));
    in.Rows.clear();
  }
  return true;
}

bool TLogWorkbookPackage::WriteWhole(TLogWorkbookImage &Image, QString &Error) {
  if (!QDir().mkpath(QFileInfo(fileName_).absolutePath())) {
    Error = QStringLiteral("the folder cannot be created");
    return false;
  }
  // The rows already in the file are taken from it when it is in this
  // layout with these sheets; else the image holds the whole workbook.
  const bool copy = file_ && Image.Sheets.size() == sheets_.size();
  QSaveFile out(fileName_);
  // Unbuffered: a write that fails (a full disk) fails where it happens. A
  // buffered QSaveFile flushes its last bytes only inside commit(), which
  // does not notice when that flush fails and renames a cut-off file (even
  // an empty one) over the workbook.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    Error = out.errorString();
    return false;
  }
  TZipWriter zip(out);
  const int count = int(Image.Sheets.size());
  bool ok = zip.AddStored("[Content_Types].xml", ContentTypes(count)) && zip.AddStored("_rels/.rels", kPackageRels) &&
            zip.AddStored("xl/workbook.xml", WorkbookXml(Image)) &&
            zip.AddStored("xl/_rels/workbook.xml.rels", WorkbookRels(count)) &&
            zip.AddStored("xl/styles.xml", StylesXml(Image.NumberFormats));
  std::vector<TSheet> written;
  for (size_t s = 0; ok && s < Image.Sheets.size(); ++s) {
    const auto &in = Image.Sheets[s];
    const TSheet *earlier = copy ? &sheets_[s] : nullptr;
    TSheet sheet;
    sheet.Entry = SheetEntry(s);
    sheet.Used = (earlier ? earlier->Used : 0) + in.Rows.size();
    sheet.UsedCrc = Crc(earlier ? earlier->UsedCrc : EmptyCrc(), in.Rows);
    sheet.Tail = in.Tail;
    sheet.Record = earlier ? earlier->Record : 0;
    const qint64 room = std::max({sheet.Used / 2, kRecordsInRoom * sheet.Record, kLeastRoom}) + kCrcForgeBytes;
    sheet.Size = sheet.Used + sheet.Tail.size() + room;
    sheet.Crc = CrcAfterSpaces(Crc(sheet.UsedCrc, sheet.Tail), quint64(room));
    sheet.Data = zip.Begin(sheet.Entry, sheet.Crc, quint64(sheet.Size));
    ok = sheet.Data >= 0;
    for (qint64 done = 0; ok && earlier && done < earlier->Used; done += kCopyPortion) {
      const qint64 n = std::min(kCopyPortion, earlier->Used - done);
      if (!file_->seek(earlier->Data + done)) ok = false;
      const QByteArray portion = ok ? file_->read(n) : QByteArray();
      if (portion.size() != n) {
        zip.Error = file_->errorString();
        ok = false;
      }
      ok = ok && zip.Write(portion);
    }
    ok = ok && zip.Write(in.Rows + in.Tail);
    for (qint64 left = room; ok && left > 0; left -= kCopyPortion)
      ok = zip.Write(QByteArray(std::min(left, kCopyPortion), ' '));
    written.push_back(std::move(sheet));
  }
  ok = ok && zip.Finish();
  if (!ok) {
    out.cancelWriting();
    Error = zip.Error;
    return false;
  }
  if (out.error() != QFileDevice::NoError || !out.commit()) {
    Error = out.errorString();
    return false;
  }
  // From now on records go into the new file in place.
  for (auto &in : Image.Sheets) in.Rows.clear();
  sheets_ = std::move(written);
  formats_ = Image.NumberFormats;
  fileSize_ = zip.Size();
  file_ = std::make_unique<QFile>(fileName_);
  if (!file_->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) file_.reset();
  return true;
}

bool SaveLogWorkbook(const TLogWorkbookImage &Image, const QString &FileName, QString *Error) {
  TLogWorkbookImage image = Image;
  return TLogWorkbookPackage(FileName).Save(image, Error);
}
