#include "logging/LogWorkbookPackage.h"

#include "logging/LogFileIO.h"
#include "logging/LogWorkbookCrc.h"
#include "platform/ExcelValues.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <zlib.h>

#include <algorithm>
#include <limits>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ExcelValues;

namespace {

// Room a sheet gets after its end when the file is written whole: half
// what it holds, so rewrites become rarer as the set grows (each row is
// copied about twice over the set's life), and at least kRecordsInRoom of
// the largest records so far, at least kLeastRoom; rows waiting for the
// rewrite come on top. A rewrite starts when half the room is used, so
// records go on in place while it runs.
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

// Adds Image's rows to the sheets of File in place (see the header): each
// sheet in one write, over its end, keeping its CRC. Rows written are taken
// out of Image. False with Error set when a write fails; that sheet then
// gets its earlier end back.
bool AppendRows(QFile &File, std::vector<TLogWorkbookPackage::TSheet> &Sheets, TLogWorkbookImage &Image,
                QString &Error) {
  for (size_t s = 0; s < Sheets.size(); ++s) {
    TLogWorkbookPackage::TSheet &sheet = Sheets[s];
    auto &in = Image.Sheets[s];
    if (in.Rows.isEmpty() && in.Tail == sheet.Tail) continue;
    const quint32 usedCrc = Crc(sheet.UsedCrc, in.Rows);
    const qint64 used = sheet.Used + in.Rows.size();
    const qint64 end = used + in.Tail.size() + kCrcForgeBytes;
    const QByteArray forge =
        end <= sheet.Size ? CrcForgeBytes(Crc(usedCrc, in.Tail), quint64(sheet.Size - end), sheet.Crc) : QByteArray();
    if (forge.isEmpty()) {
      Error = QStringLiteral("no room in sheet %1").arg(s + 1);
      return false;
    }
    // The new rows, the sheet's end and the bytes that keep the CRC, and
    // spaces over whatever of the earlier end they do not cover.
    QByteArray data = in.Rows + in.Tail + forge;
    const qint64 earlierEnd = sheet.Used + sheet.Tail.size() + sheet.Forge.size();
    if (earlierEnd > end) data += QByteArray(earlierEnd - end, ' ');
    const qint64 at = sheet.Data + sheet.Used;
    if (!LogFileIO().WriteAt(File, at, data, Error)) {
      QString ignored;
      QByteArray earlier = sheet.Tail + sheet.Forge;
      earlier += QByteArray(data.size() - earlier.size(), ' ');
      LogFileIO().WriteAt(File, at, earlier, ignored);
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

bool ReadAt(int Fd, qint64 Offset, qint64 Size, QByteArray &Data) {
  Data.resize(Size);
  for (qint64 done = 0; done < Size;) {
    const ssize_t n = ::pread(Fd, Data.data() + done, size_t(Size - done), off_t(Offset + done));
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

QString LastSystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

struct TLogWorkbookPackage::TRewrite {
  ~TRewrite() {
    if (Source >= 0) ::close(Source);
    if (File && !TemporaryName.isEmpty()) ::unlink(TemporaryName.constData());
  }
  // What is written: the old file's rows (read from Source) or Whole.
  int Source = -1;
  std::vector<TSheet> Old;
  TLogWorkbookImage Whole;
  QStringList Names, Formats;
  // Rows per sheet waiting for this rewrite: room for them comes on top.
  std::vector<qint64> Waiting;
  // The new file, unnamed until Finish where the system allows.
  std::unique_ptr<QFile> File;
  QByteArray TemporaryName;
  std::vector<TSheet> New;
  qint64 Size = 0;
};

TLogWorkbookPackage::TLogWorkbookPackage(QString FileName) : fileName_(std::move(FileName)) {}

TLogWorkbookPackage::~TLogWorkbookPackage() = default;

bool TLogWorkbookPackage::Fail(const QString &Why, QString *Error) const {
  if (Error)
    *Error = QStringLiteral("Cannot write the workbook \"%1\": %2").arg(QDir::toNativeSeparators(fileName_), Why);
  return false;
}

bool TLogWorkbookPackage::Save(TLogWorkbookImage &Image, QString *Error) {
  if (AddsInPlace(Image)) return Append(Image, Error);
  const TRewritePtr rewrite = BeginRewrite(Image);
  if (WriteRewrite(*rewrite, Error) && FinishRewrite(*rewrite, Image, Error)) return true;
  Image = TakeUnwritten(*rewrite);
  return false;
}

TLogWorkbookImage TLogWorkbookPackage::TakeUnwritten(TRewrite &Rewrite) {
  TLogWorkbookImage whole = std::move(Rewrite.Whole);
  Rewrite.Whole = {};
  return whole;
}

bool TLogWorkbookPackage::AddsInPlace(const TLogWorkbookImage &Image) {
  if (!file_ || Image.Sheets.size() != sheets_.size() || Image.NumberFormats != formats_) return false;
  for (size_t s = 0; s < sheets_.size(); ++s) {
    const TSheet &sheet = sheets_[s];
    const auto &in = Image.Sheets[s];
    if (sheet.Used + in.Rows.size() + in.Tail.size() + kCrcForgeBytes > sheet.Size) return false;
  }
  return StillOurs();
}

// The name still leads to the file this object wrote, and nothing changed its size.
bool TLogWorkbookPackage::StillOurs() {
  struct stat byName{}, byHandle{};
  return ::stat(QFile::encodeName(fileName_).constData(), &byName) == 0 && ::fstat(file_->handle(), &byHandle) == 0 &&
         byName.st_dev == byHandle.st_dev && byName.st_ino == byHandle.st_ino && byHandle.st_size == fileSize_;
}

bool TLogWorkbookPackage::Append(TLogWorkbookImage &Image, QString *Error) {
  QString why;
  if (AppendRows(*file_, sheets_, Image, why)) return true;
  // The rows already in the file are whole whatever the write left after
  // them: the next save writes the file anew from them.
  fileSize_ = -1;
  return Fail(why, Error);
}

bool TLogWorkbookPackage::WantsRoom() const {
  if (!file_) return false;
  for (const TSheet &sheet : sheets_)
    if (sheet.Size - sheet.Used - sheet.Tail.size() - kCrcForgeBytes < sheet.Room / 2) return true;
  return false;
}

void TLogWorkbookPackage::TRewriteEnd::operator()(TRewrite *Rewrite) const { delete Rewrite; }

TLogWorkbookPackage::TRewritePtr TLogWorkbookPackage::BeginRewrite(TLogWorkbookImage &Image) {
  TRewritePtr rewrite(new TRewrite);
  const bool fromFile = file_ && (Image.Sheets.empty() || Image.Sheets.size() == sheets_.size());
  if (fromFile) rewrite->Source = ::dup(file_->handle());
  if (rewrite->Source >= 0) {
    rewrite->Old = sheets_;
    rewrite->Names = names_;
    rewrite->Formats = Image.Sheets.empty() ? formats_ : Image.NumberFormats;
    for (const auto &sheet : Image.Sheets) rewrite->Waiting.push_back(sheet.Rows.size() + sheet.Tail.size());
  } else {
    rewrite->Whole = std::move(Image);
    Image = {};
    for (const auto &sheet : rewrite->Whole.Sheets) rewrite->Names << sheet.Name;
    rewrite->Formats = rewrite->Whole.NumberFormats;
  }
  return rewrite;
}

bool TLogWorkbookPackage::WriteRewrite(TRewrite &Rewrite, QString *Error) {
  const QString folder = QFileInfo(fileName_).absolutePath();
  if (!QDir().mkpath(folder)) return Fail(QStringLiteral("the folder cannot be created"), Error);
  // An unnamed file, named only once complete, so a crash leaves nothing
  // behind; a named temporary one where the file system has no such files.
  int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (fd < 0) {
    Rewrite.TemporaryName = QFile::encodeName(fileName_) + ".XXXXXX";
    fd = ::mkostemp(Rewrite.TemporaryName.data(), O_CLOEXEC);
    if (fd < 0) {
      Rewrite.TemporaryName.clear();
      return Fail(LastSystemError(), Error);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  Rewrite.File = std::make_unique<QFile>();
  // Unbuffered: a write that fails (a full disk) fails where it happens.
  Rewrite.File->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
  TZipWriter zip(*Rewrite.File);
  const bool fromFile = Rewrite.Source >= 0;
  const int count = int(Rewrite.Names.size());
  TLogWorkbookImage names;
  for (const QString &name : std::as_const(Rewrite.Names)) names.Sheets.push_back({name, {}, {}});
  bool ok = zip.AddStored("[Content_Types].xml", ContentTypes(count)) && zip.AddStored("_rels/.rels", kPackageRels) &&
            zip.AddStored("xl/workbook.xml", WorkbookXml(names)) &&
            zip.AddStored("xl/_rels/workbook.xml.rels", WorkbookRels(count)) &&
            zip.AddStored("xl/styles.xml", StylesXml(Rewrite.Formats));
  for (size_t s = 0; ok && s < size_t(count); ++s) {
    TSheet sheet;
    const QByteArray *rows = fromFile ? nullptr : &Rewrite.Whole.Sheets[s].Rows;
    if (fromFile) sheet = Rewrite.Old[s];
    sheet.Entry = SheetEntry(s);
    if (!fromFile) {
      sheet.Used = rows->size();
      sheet.UsedCrc = Crc(EmptyCrc(), *rows);
      sheet.Tail = Rewrite.Whole.Sheets[s].Tail;
    }
    sheet.Forge.clear();
    sheet.Room = std::max({sheet.Used / 2, kRecordsInRoom * sheet.Record, kLeastRoom}) + kCrcForgeBytes +
                 (s < Rewrite.Waiting.size() ? Rewrite.Waiting[s] : 0);
    sheet.Size = sheet.Used + sheet.Tail.size() + sheet.Room;
    sheet.Crc = CrcAfterSpaces(Crc(sheet.UsedCrc, sheet.Tail), quint64(sheet.Room));
    const qint64 from = fromFile ? Rewrite.Old[s].Data : 0;
    sheet.Data = zip.Begin(sheet.Entry, sheet.Crc, quint64(sheet.Size));
    ok = sheet.Data >= 0;
    for (qint64 done = 0; ok && fromFile && done < sheet.Used; done += kCopyPortion) {
      QByteArray portion;
      if (!ReadAt(Rewrite.Source, from + done, std::min(kCopyPortion, sheet.Used - done), portion)) {
        zip.Error = LastSystemError();
        ok = false;
      }
      ok = ok && zip.Write(portion);
    }
    ok = ok && zip.Write(fromFile ? sheet.Tail : *rows + sheet.Tail);
    for (qint64 left = sheet.Room; ok && left > 0; left -= kCopyPortion)
      ok = zip.Write(QByteArray(std::min(left, kCopyPortion), ' '));
    Rewrite.New.push_back(std::move(sheet));
  }
  ok = ok && zip.Finish();
  // On the disk before it replaces the old file, which holds records logged earlier.
  if (ok && ::fdatasync(fd) != 0 && errno != EINVAL) {
    zip.Error = LastSystemError();
    ok = false;
  }
  Rewrite.Size = zip.Size();
  if (!ok) {
    Rewrite.File.reset();
    if (!Rewrite.TemporaryName.isEmpty()) ::unlink(Rewrite.TemporaryName.constData());
    Rewrite.TemporaryName.clear();
    return Fail(zip.Error, Error);
  }
  return true;
}

bool TLogWorkbookPackage::FinishRewrite(TRewrite &Rewrite, TLogWorkbookImage &Image, QString *Error) {
  QString why;
  if (Rewrite.Source >= 0) {
    // The rows the old file took since the copy, and its sheets' ends as they stand.
    TLogWorkbookImage since;
    for (size_t s = 0; s < Rewrite.Old.size(); ++s) {
      TLogWorkbookImage::Sheet sheet;
      const qint64 from = Rewrite.Old[s].Data + Rewrite.Old[s].Used;
      if (!ReadAt(Rewrite.Source, from, sheets_[s].Used - Rewrite.Old[s].Used, sheet.Rows))
        return Fail(LastSystemError(), Error);
      sheet.Tail = sheets_[s].Tail;
      since.Sheets.push_back(std::move(sheet));
    }
    if (!AppendRows(*Rewrite.File, Rewrite.New, since, why)) return Fail(why, Error);
  }
  // Image goes along when it fits; else it waits for the next rewrite.
  TLogWorkbookImage along = Image;
  bool fits = along.Sheets.size() == Rewrite.New.size() && along.NumberFormats == Rewrite.Formats;
  for (size_t s = 0; fits && s < Rewrite.New.size(); ++s)
    fits = Rewrite.New[s].Used + along.Sheets[s].Rows.size() + along.Sheets[s].Tail.size() + kCrcForgeBytes <=
           Rewrite.New[s].Size;
  if (fits && !AppendRows(*Rewrite.File, Rewrite.New, along, why)) return Fail(why, Error);
  const QByteArray target = QFile::encodeName(fileName_);
  if (Rewrite.TemporaryName.isEmpty()) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(Rewrite.File->handle());
    for (int attempt = 0; attempt < 16 && Rewrite.TemporaryName.isEmpty(); ++attempt) {
      const QByteArray name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
      if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        Rewrite.TemporaryName = name;
      else if (errno != EEXIST)
        return Fail(LastSystemError(), Error);
    }
  }
  if (Rewrite.TemporaryName.isEmpty() || ::rename(Rewrite.TemporaryName.constData(), target.constData()) != 0)
    return Fail(LastSystemError(), Error);
  Rewrite.TemporaryName.clear();
  Rewrite.Whole = {};
  if (fits) Image = std::move(along);
  file_ = std::move(Rewrite.File);
  sheets_ = std::move(Rewrite.New);
  names_ = Rewrite.Names;
  formats_ = Rewrite.Formats;
  fileSize_ = Rewrite.Size;
  return true;
}

bool SaveLogWorkbook(const TLogWorkbookImage &Image, const QString &FileName, QString *Error) {
  TLogWorkbookImage image = Image;
  return TLogWorkbookPackage(FileName).Save(image, Error);
}
