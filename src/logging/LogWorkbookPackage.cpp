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

// Rows are read, copied and compressed in portions of this size, so a
// rewrite takes about the same memory however large the workbook is.
constexpr qint64 kCopyPortion = 256 << 10;
constexpr quint64 kZipLimit = std::numeric_limits<quint32>::max();
// A stored deflate block carries at most this many bytes (RFC 1951, 3.2.4)
// behind its header: one byte of block type (already on a byte boundary),
// LEN and its complement NLEN.
constexpr qint64 kStoredBlock = 65535;
constexpr qint64 kStoredHeader = 5;
// The level a spreadsheet program's "save" uses, and Python's zipfile.
constexpr int kDeflateLevel = 6;
// A new segment goes on from the text before it (deflate's window of 32 KiB,
// RFC 1951, 2.3), which is read back from the segments since the last one
// that starts afresh; one starts afresh every so much text, so reading back
// stays short.
constexpr qint64 kWindow = 32 << 10;
constexpr qint64 kSyncSpan = 1 << 20;
// What a sheet's end can grow by while the rows that follow a rewrite's
// start are copied over (its "EOF" row's number takes more digits).
constexpr qint64 kTailGrowth = 64;

quint32 Crc(quint32 Crc, const char *Data, qint64 Size) {
  return quint32(crc32(uLong(Crc), reinterpret_cast<const Bytef *>(Data), uInt(Size)));
}
quint32 Crc(quint32 Crc, const QByteArray &Data) { return ::Crc(Crc, Data.constData(), Data.size()); }

quint32 EmptyCrc() { return quint32(crc32(0, nullptr, 0)); }

QByteArray SheetEntry(size_t Index) { return "xl/worksheets/sheet" + QByteArray::number(qulonglong(Index + 1)) + ".xml"; }

// The room's bytes in the file: its data and a header per stored block.
qint64 StoredSize(qint64 Room) { return Room + kStoredHeader * ((Room + kStoredBlock - 1) / kStoredBlock); }
// Where the room's byte At lies, from the room's start.
qint64 StoredAt(qint64 At) { return At + kStoredHeader * (At / kStoredBlock + 1); }

QByteArray StoredHeader(qint64 Room, qint64 Block) {
  const qint64 blocks = (Room + kStoredBlock - 1) / kStoredBlock;
  const quint16 length = quint16(std::min(kStoredBlock, Room - Block * kStoredBlock));
  QByteArray header;
  header += char(Block == blocks - 1 ? 1 : 0); // BFINAL on the last, BTYPE 00 (stored)
  header += char(length & 0xFF);
  header += char(length >> 8);
  header += char(~length & 0xFF);
  header += char((~length >> 8) & 0xFF);
  return header;
}

// Data as the file holds it from the room's byte At on: with the headers
// of the blocks it reaches into, and with the header of the block At
// begins when Leading.
QByteArray Stored(qint64 Room, qint64 At, const char *Data, qint64 Size, bool Leading = false) {
  QByteArray out;
  out.reserve(Size + kStoredHeader * (Size / kStoredBlock + 2));
  for (qint64 done = 0; done < Size;) {
    const qint64 at = At + done;
    if (at % kStoredBlock == 0 && (done > 0 || Leading)) out += StoredHeader(Room, at / kStoredBlock);
    const qint64 n = std::min(Size - done, kStoredBlock - at % kStoredBlock);
    out.append(Data + done, n);
    done += n;
  }
  return out;
}

void Put16(QByteArray &Out, quint16 V) {
  Out += char(V & 0xFF);
  Out += char(V >> 8);
}

void Put32(QByteArray &Out, quint32 V) {
  Put16(Out, quint16(V & 0xFFFF));
  Put16(Out, quint16(V >> 16));
}

QString LastSystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool ReadAt(int Fd, qint64 Offset, qint64 Size, char *Data) {
  for (qint64 done = 0; done < Size;) {
    const ssize_t n = ::pread(Fd, Data + done, size_t(Size - done), off_t(Offset + done));
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// Reads Size bytes of the room of Sheet (in the file Fd) from its byte At.
bool ReadRoom(int Fd, const TLogWorkbookPackage::TSheet &Sheet, qint64 At, qint64 Size, QByteArray &Data) {
  Data.resize(Size);
  const qint64 room = Sheet.Data + Sheet.Packed;
  for (qint64 done = 0; done < Size;) {
    const qint64 at = At + done;
    const qint64 n = std::min(Size - done, kStoredBlock - at % kStoredBlock);
    if (!ReadAt(Fd, room + StoredAt(at), n, Data.data() + done)) return false;
    done += n;
  }
  return true;
}

// Per thread: the zlib streams and the portion buffer a rewrite uses, made
// once, so a burst of rewrites takes no fresh memory each time.
struct TZlib {
  TZlib() {
    deflateInit2(&Deflate, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    inflateInit2(&Inflate, -MAX_WBITS);
    Portion.resize(kCopyPortion);
    Out.resize(kCopyPortion);
    Text.resize(kCopyPortion);
    Window.resize(kWindow);
  }
  ~TZlib() {
    deflateEnd(&Deflate);
    inflateEnd(&Inflate);
  }
  TZlib(const TZlib &) = delete;
  TZlib &operator=(const TZlib &) = delete;
  z_stream Deflate{};
  z_stream Inflate{};
  // Read from a file, given out by a zlib stream, a sheet's text.
  QByteArray Portion, Out, Text;
  // The text before a new segment, its last WindowSize bytes.
  std::vector<char> Window;
  qint64 WindowSize = 0;
};

TZlib &Zlib() {
  thread_local TZlib zlib;
  return zlib;
}

// Gives the deflater the text that ends the segments of Sheet (in the file
// Fd) as its dictionary: the segments since the last fresh one inflated.
bool SetWindow(int Fd, const TLogWorkbookPackage::TSheet &Sheet, TZlib &Zlib) {
  z_stream &inflater = Zlib.Inflate;
  inflateReset(&inflater);
  inflater.avail_in = 0;
  std::vector<char> &window = Zlib.Window;
  qint64 &size = Zlib.WindowSize;
  size = 0;
  for (qint64 read = Sheet.SyncPacked; read < Sheet.Packed || inflater.avail_in > 0;) {
    if (inflater.avail_in == 0) {
      const qint64 n = std::min(kCopyPortion, Sheet.Packed - read);
      if (!ReadAt(Fd, Sheet.Data + read, n, Zlib.Portion.data())) return false;
      read += n;
      inflater.next_in = reinterpret_cast<Bytef *>(Zlib.Portion.data());
      inflater.avail_in = uInt(n);
    }
    inflater.next_out = reinterpret_cast<Bytef *>(Zlib.Out.data());
    inflater.avail_out = uInt(Zlib.Out.size());
    const int result = inflate(&inflater, Z_SYNC_FLUSH);
    if (result != Z_OK && result != Z_BUF_ERROR) return false;
    const qint64 made = Zlib.Out.size() - qint64(inflater.avail_out);
    const qint64 taken = std::min(made, kWindow);
    const qint64 kept = std::min(size, kWindow - taken);
    std::memmove(window.data(), window.data() + size - kept, size_t(kept));
    std::memcpy(window.data() + kept, Zlib.Out.constData() + made - taken, size_t(taken));
    size = kept + taken;
    if (made == 0 && inflater.avail_in == 0) break;
  }
  inflater.avail_in = 0;
  return deflateSetDictionary(&Zlib.Deflate, reinterpret_cast<const Bytef *>(window.data()), uInt(size)) == Z_OK;
}

// The zip container (PKWARE APPNOTE 6.3: local file headers, central
// directory, end record), without the 64-bit extensions. An entry's sizes
// and CRC go into its local header once its data is written.
class TZipWriter {
public:
  explicit TZipWriter(QFileDevice &File) : file_(File) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    dosTime_ = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    dosDate_ = quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
  }

  // The header of a deflated entry; its data follows with Write, then End.
  // Answers where the data starts, or -1.
  qint64 Begin(const QByteArray &Name) {
    entries_.push_back({Name, 0, 0, 0, offset_});
    QByteArray header;
    Put32(header, 0x04034b50);
    Put16(header, 20);     // version needed: deflate
    Put16(header, 0x0800); // names are UTF-8
    Put16(header, 8);      // deflated
    Put16(header, dosTime_);
    Put16(header, dosDate_);
    Put32(header, 0);
    Put32(header, 0);
    Put32(header, 0);
    Put16(header, quint16(Name.size()));
    Put16(header, 0);
    header += Name;
    return Write(header) ? qint64(offset_) : -1;
  }

  bool End(quint32 EntryCrc, quint64 Packed, quint64 Size) {
    if (Packed >= kZipLimit || Size >= kZipLimit || offset_ >= kZipLimit) return Fail(QStringLiteral("the workbook is too large"));
    TEntry &e = entries_.back();
    e.Crc = EntryCrc;
    e.Packed = quint32(Packed);
    e.Size = quint32(Size);
    QByteArray sizes;
    Put32(sizes, e.Crc);
    Put32(sizes, e.Packed);
    Put32(sizes, e.Size);
    QString error;
    if (!LogFileIO().WriteAt(file_, qint64(e.Offset) + 14, sizes, error)) return Fail(error);
    return true;
  }

  // A whole entry, deflated.
  bool AddDeflated(const QByteArray &Name, const QByteArray &Data) {
    if (Begin(Name) < 0) return false;
    const quint64 start = offset_;
    TZlib &zlib = Zlib();
    deflateReset(&zlib.Deflate);
    return Deflate(zlib.Deflate, Data.constData(), Data.size(), Z_FINISH) &&
           End(Crc(EmptyCrc(), Data), offset_ - start, quint64(Data.size()));
  }

  // Feeds Size bytes to Stream and writes what it gives out.
  bool Deflate(z_stream &Stream, const char *Data, qint64 Size, int Flush) {
    QByteArray &out = Zlib().Out;
    Stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Data));
    Stream.avail_in = uInt(Size);
    for (;;) {
      Stream.next_out = reinterpret_cast<Bytef *>(out.data());
      Stream.avail_out = uInt(out.size());
      const int result = deflate(&Stream, Flush);
      if (result == Z_STREAM_ERROR) return Fail(QStringLiteral("compression failed"));
      const qint64 made = out.size() - qint64(Stream.avail_out);
      if (made > 0 && !Write(out.constData(), made)) return false;
      if (Stream.avail_out > 0 && Stream.avail_in == 0) return true;
    }
  }

  bool Write(const QByteArray &Data) { return Write(Data.constData(), Data.size()); }
  bool Write(const char *Data, qint64 Size) {
    if (offset_ + quint64(Size) >= kZipLimit) return Fail(QStringLiteral("the workbook is too large"));
    QString error;
    if (!LogFileIO().WriteAt(file_, qint64(offset_), QByteArray::fromRawData(Data, Size), error)) return Fail(error);
    offset_ += quint64(Size);
    return true;
  }

  bool Finish() {
    const quint64 start = offset_;
    QByteArray directory;
    for (const TEntry &e : entries_) {
      Put32(directory, 0x02014b50);
      Put16(directory, 20);
      Put16(directory, 20);
      Put16(directory, 0x0800);
      Put16(directory, 8);
      Put16(directory, dosTime_);
      Put16(directory, dosDate_);
      Put32(directory, e.Crc);
      Put32(directory, e.Packed);
      Put32(directory, e.Size);
      Put16(directory, quint16(e.Name.size()));
      Put16(directory, 0);
      Put16(directory, 0);
      Put16(directory, 0);
      Put16(directory, 0);
      Put32(directory, 0);
      Put32(directory, quint32(e.Offset));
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
  bool Fail(const QString &Text) {
    Error = Text;
    return false;
  }
  QString Error;

private:
  struct TEntry {
    QByteArray Name;
    quint32 Crc, Packed, Size;
    quint64 Offset;
  };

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

QByteArray WorkbookXml(const QStringList &Names) {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                   "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
  for (qsizetype s = 0; s < Names.size(); ++s)
    xml += "<sheet name=\"" + LogXmlEscaped(Names[s]) + "\" sheetId=\"" + QByteArray::number(s + 1) +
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

// The parts beside the sheets, each deflated.
bool AddWorkbookParts(TZipWriter &Zip, const QStringList &Names, const QStringList &Formats) {
  const int count = int(Names.size());
  return Zip.AddDeflated("[Content_Types].xml", ContentTypes(count)) && Zip.AddDeflated("_rels/.rels", kPackageRels) &&
         Zip.AddDeflated("xl/workbook.xml", WorkbookXml(Names)) &&
         Zip.AddDeflated("xl/_rels/workbook.xml.rels", WorkbookRels(count)) &&
         Zip.AddDeflated("xl/styles.xml", StylesXml(Formats));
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
    if (in.Rows.isEmpty() && in.Tail == sheet.Tail && sheet.Dirty <= sheet.Used + sheet.Tail.size() + sheet.Forge.size())
      continue;
    const quint32 usedCrc = Crc(sheet.UsedCrc, in.Rows);
    const qint64 used = sheet.Used + in.Rows.size();
    const qint64 end = used + in.Tail.size() + kCrcForgeBytes;
    const QByteArray forge =
        end <= sheet.Room ? CrcForgeBytes(Crc(usedCrc, in.Tail), quint64(sheet.Room - end), sheet.Crc) : QByteArray();
    if (forge.isEmpty()) {
      Error = QStringLiteral("no room in sheet %1").arg(s + 1);
      return false;
    }
    // The new rows, the sheet's end and the bytes that keep the CRC, and
    // spaces over whatever of the earlier end they do not cover.
    QByteArray data = in.Rows + in.Tail + forge;
    if (sheet.Dirty > end) data += QByteArray(sheet.Dirty - end, ' ');
    const qint64 at = sheet.Data + sheet.Packed + StoredAt(sheet.Used);
    if (!LogFileIO().WriteAt(File, at, Stored(sheet.Room, sheet.Used, data.constData(), data.size()), Error)) {
      QString ignored;
      QByteArray earlier = sheet.Tail + sheet.Forge;
      earlier += QByteArray(data.size() - earlier.size(), ' ');
      LogFileIO().WriteAt(File, at, Stored(sheet.Room, sheet.Used, earlier.constData(), earlier.size()), ignored);
      return false;
    }
    sheet.Used = used;
    sheet.UsedCrc = usedCrc;
    sheet.Tail = in.Tail;
    sheet.Forge = forge;
    sheet.Dirty = end;
    in.Rows.clear();
  }
  return true;
}

// Gives the complete file in File the name Target, replacing what is
// there. An unnamed file gets a temporary name first.
bool PlaceFile(QFile &File, QByteArray &TemporaryName, const QByteArray &Target, QString &Why) {
  if (TemporaryName.isEmpty()) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(File.handle());
    for (int attempt = 0; attempt < 16 && TemporaryName.isEmpty(); ++attempt) {
      const QByteArray name = Target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
      if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        TemporaryName = name;
      else if (errno != EEXIST)
        return Why = LastSystemError(), false;
    }
  }
  if (TemporaryName.isEmpty() || ::rename(TemporaryName.constData(), Target.constData()) != 0)
    return Why = LastSystemError(), false;
  TemporaryName.clear();
  return true;
}

// A new file beside FileName: unnamed, named only once complete, so a crash
// leaves nothing behind; a named temporary one where the file system has
// no such files. Answers the descriptor or -1 (Why set).
int NewFileBeside(const QString &FileName, bool MakeFolder, QByteArray &TemporaryName, QString &Why) {
  const QString folder = QFileInfo(FileName).absolutePath();
  if (MakeFolder && !QDir().mkpath(folder)) return Why = QStringLiteral("the folder cannot be created"), -1;
  int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (fd >= 0) return fd;
  TemporaryName = QFile::encodeName(FileName) + ".XXXXXX";
  fd = ::mkostemp(TemporaryName.data(), O_CLOEXEC);
  if (fd < 0) {
    TemporaryName.clear();
    return Why = LastSystemError(), -1;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return fd;
}

// A new file being written, removed again unless it was put in place.
struct TNewFile {
  ~TNewFile() { Drop(); }
  void Drop() {
    File.reset();
    if (!TemporaryName.isEmpty()) ::unlink(TemporaryName.constData());
    TemporaryName.clear();
  }
  bool Create(const QString &FileName, bool MakeFolder, QString &Why) {
    const int fd = NewFileBeside(FileName, MakeFolder, TemporaryName, Why);
    if (fd < 0) return false;
    File = std::make_unique<QFile>();
    // Unbuffered: a write that fails (a full disk) fails where it happens.
    File->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    return true;
  }
  // On the disk before it replaces the old file, which holds records logged earlier.
  bool Sync(QString &Why) {
    if (::fdatasync(File->handle()) == 0 || errno == EINVAL) return true;
    return Why = LastSystemError(), false;
  }
  std::unique_ptr<QFile> File;
  QByteArray TemporaryName;
};

// Writes a room of Room bytes that holds Start and spaces, as the file
// holds it, at the writer's end.
bool WriteStoredRoom(TZipWriter &Zip, qint64 Room, const QByteArray &Start) {
  QByteArray &portion = Zlib().Portion;
  for (qint64 at = 0; at < Room;) {
    const qint64 n = std::min(kCopyPortion, Room - at);
    portion.fill(' ', n);
    if (at < Start.size()) std::memcpy(portion.data(), Start.constData() + at, size_t(std::min(n, Start.size() - at)));
    if (!Zip.Write(Stored(Room, at, portion.constData(), n, true))) return false;
    at += n;
  }
  return true;
}

} // namespace

struct TLogWorkbookPackage::TRewrite {
  ~TRewrite() {
    if (Source >= 0) ::close(Source);
  }
  // What is written: the old file's segments and rows (read from Source),
  // then the images Begin took.
  int Source = -1;
  std::vector<TSheet> Old;
  // Per sheet: the old file's rows up to here are in the new file, and
  // those up to the catch-up mark are to be copied without a lock.
  std::vector<qint64> Copied, CatchUpTo;
  TLogWorkbookImage Images;
  QStringList Names, Formats;
  TNewFile New;
  std::vector<TSheet> Sheets;
  qint64 Size = 0;
};

struct TLogWorkbookPackage::TCompressed {
  ~TCompressed() {
    if (Source >= 0) ::close(Source);
  }
  int Source = -1;
  TNewFile New;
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
  if (WriteRewrite(*rewrite, Error)) {
    NoteCatchUp(*rewrite);
    TLogWorkbookImage none;
    if (CatchUp(*rewrite, Error) && FinishRewrite(*rewrite, none, Error)) return true;
  }
  Image = TakeUnwritten(*rewrite);
  return false;
}

TLogWorkbookImage TLogWorkbookPackage::TakeUnwritten(TRewrite &Rewrite) {
  TLogWorkbookImage images = std::move(Rewrite.Images);
  Rewrite.Images = {};
  return images;
}

bool TLogWorkbookPackage::AddsInPlace(const TLogWorkbookImage &Image) {
  if (!file_ || Image.Sheets.size() != sheets_.size() || Image.NumberFormats != formats_) return false;
  for (size_t s = 0; s < sheets_.size(); ++s) {
    const TSheet &sheet = sheets_[s];
    const auto &in = Image.Sheets[s];
    if (sheet.Used + in.Rows.size() + in.Tail.size() + kCrcForgeBytes > sheet.Room) return false;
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
    if (sheet.Used > sheet.Fresh && sheet.Room - sheet.Used - sheet.Tail.size() - kCrcForgeBytes < sheet.Free / 2)
      return true;
  return false;
}

void TLogWorkbookPackage::TRewriteEnd::operator()(TRewrite *Rewrite) const { delete Rewrite; }
void TLogWorkbookPackage::TCompressedEnd::operator()(TCompressed *Compressed) const { delete Compressed; }

TLogWorkbookPackage::TRewritePtr TLogWorkbookPackage::BeginRewrite(TLogWorkbookImage &Image) {
  TRewritePtr rewrite(new TRewrite);
  const bool fromFile = file_ && (Image.Sheets.empty() || Image.Sheets.size() == sheets_.size());
  if (fromFile) rewrite->Source = ::dup(file_->handle());
  if (rewrite->Source >= 0) {
    rewrite->Old = sheets_;
    rewrite->Names = names_;
    rewrite->Formats = Image.Sheets.empty() ? formats_ : Image.NumberFormats;
    for (const TSheet &sheet : sheets_) rewrite->Copied.push_back(sheet.Used);
    rewrite->CatchUpTo = rewrite->Copied;
  } else {
    for (const auto &sheet : Image.Sheets) rewrite->Names << sheet.Name;
    rewrite->Formats = Image.NumberFormats;
  }
  rewrite->Images = std::move(Image);
  Image = {};
  return rewrite;
}

bool TLogWorkbookPackage::WriteRewrite(TRewrite &Rewrite, QString *Error) {
  QString why;
  if (!Rewrite.New.Create(fileName_, true, why)) return Fail(why, Error);
  TZipWriter zip(*Rewrite.New.File);
  const bool fromFile = Rewrite.Source >= 0;
  const size_t count = size_t(Rewrite.Names.size());
  TZlib &zlib = Zlib();
  bool ok = AddWorkbookParts(zip, Rewrite.Names, Rewrite.Formats);
  for (size_t s = 0; ok && s < count; ++s) {
    TSheet sheet;
    const TSheet *old = fromFile ? &Rewrite.Old[s] : nullptr;
    const auto *image = s < Rewrite.Images.Sheets.size() ? &Rewrite.Images.Sheets[s] : nullptr;
    if (old) sheet = *old;
    else sheet.ContentCrc = EmptyCrc();
    sheet.Entry = SheetEntry(s);
    sheet.Header = zip.Size();
    sheet.Data = zip.Begin(sheet.Entry);
    ok = sheet.Data >= 0;
    // The old segments as they are.
    for (qint64 done = 0; ok && old && done < old->Packed; done += kCopyPortion) {
      const qint64 n = std::min(kCopyPortion, old->Packed - done);
      if (!ReadAt(Rewrite.Source, old->Data + done, n, zlib.Portion.data())) ok = zip.Fail(LastSystemError());
      ok = ok && zip.Write(zlib.Portion.constData(), n);
    }
    // A new segment: the old room's rows, then the rows that waited.
    const qint64 roomRows = old ? old->Used : 0;
    const qint64 waiting = image ? image->Rows.size() : 0;
    if (ok && roomRows + waiting > 0) {
      const qint64 before = zip.Size();
      deflateReset(&zlib.Deflate);
      if (!old || old->Content - old->SyncContent >= kSyncSpan) {
        sheet.SyncPacked = sheet.Packed;
        sheet.SyncContent = sheet.Content;
      } else if (!SetWindow(Rewrite.Source, *old, zlib)) {
        ok = zip.Fail(QStringLiteral("the workbook cannot be read"));
      }
      QByteArray &portion = zlib.Text;
      for (qint64 done = 0; ok && done < roomRows; done += kCopyPortion) {
        const qint64 n = std::min(kCopyPortion, roomRows - done);
        if (!ReadRoom(Rewrite.Source, *old, done, n, portion)) ok = zip.Fail(LastSystemError());
        sheet.ContentCrc = Crc(sheet.ContentCrc, portion);
        ok = ok && zip.Deflate(zlib.Deflate, portion.constData(), n, Z_NO_FLUSH);
      }
      if (image) sheet.ContentCrc = Crc(sheet.ContentCrc, image->Rows);
      // A flush ends the segment on a byte boundary, where stored blocks or the next segment can follow.
      ok = ok && zip.Deflate(zlib.Deflate, image ? image->Rows.constData() : nullptr, waiting, Z_SYNC_FLUSH);
      sheet.Packed += zip.Size() - before;
      sheet.Content += roomRows + waiting;
    }
    if (image && (!old || !image->Tail.isEmpty())) sheet.Tail = image->Tail;
    sheet.Used = 0;
    sheet.UsedCrc = sheet.ContentCrc;
    sheet.Forge.clear();
    // Room for RoomShare of what the sheet takes compressed; at least what
    // the old room can still take while this file is written (none when
    // the rewrite took waiting images: records then wait behind them).
    const bool catchUp = old && Rewrite.Images.Sheets.empty();
    const qint64 oldFree = catchUp ? old->Room - old->Used - old->Tail.size() - kCrcForgeBytes + kTailGrowth : 0;
    const qint64 free = std::max(qint64(TLogWorkbookPackage::RoomShare * double(sheet.Packed)), oldFree);
    sheet.Room = sheet.Tail.size() + kCrcForgeBytes + free;
    sheet.Crc = CrcAfterSpaces(Crc(sheet.UsedCrc, sheet.Tail), quint64(sheet.Room - sheet.Tail.size()));
    sheet.Dirty = sheet.Tail.size();
    ok = ok && WriteStoredRoom(zip, sheet.Room, sheet.Tail) &&
         zip.End(sheet.Crc, quint64(sheet.Packed + StoredSize(sheet.Room)), quint64(sheet.Content + sheet.Room));
    Rewrite.Sheets.push_back(std::move(sheet));
  }
  ok = ok && zip.Finish() && Rewrite.New.Sync(zip.Error);
  Rewrite.Size = zip.Size();
  if (!ok) {
    Rewrite.New.Drop();
    return Fail(zip.Error, Error);
  }
  return true;
}

void TLogWorkbookPackage::NoteCatchUp(TRewrite &Rewrite) const {
  if (Rewrite.Source < 0) return;
  for (size_t s = 0; s < sheets_.size() && s < Rewrite.CatchUpTo.size(); ++s) Rewrite.CatchUpTo[s] = sheets_[s].Used;
}

bool TLogWorkbookPackage::CatchUp(TRewrite &Rewrite, QString *Error) {
  if (Rewrite.Source < 0) return true;
  QByteArray &portion = Zlib().Text;
  for (size_t s = 0; s < Rewrite.Sheets.size(); ++s) {
    TSheet &sheet = Rewrite.Sheets[s];
    while (Rewrite.Copied[s] < Rewrite.CatchUpTo[s]) {
      const qint64 n = std::min(kCopyPortion, Rewrite.CatchUpTo[s] - Rewrite.Copied[s]);
      if (sheet.Used + n + sheet.Tail.size() + kCrcForgeBytes > sheet.Room)
        return Fail(QStringLiteral("no room in sheet %1").arg(s + 1), Error);
      QString why;
      if (!ReadRoom(Rewrite.Source, Rewrite.Old[s], Rewrite.Copied[s], n, portion)) return Fail(LastSystemError(), Error);
      if (!LogFileIO().WriteAt(*Rewrite.New.File, sheet.Data + sheet.Packed + StoredAt(sheet.Used),
                               Stored(sheet.Room, sheet.Used, portion.constData(), n), why))
        return Fail(why, Error);
      sheet.Used += n;
      sheet.UsedCrc = Crc(sheet.UsedCrc, portion);
      sheet.Dirty = std::max(sheet.Dirty, sheet.Used);
      Rewrite.Copied[s] += n;
    }
  }
  return true;
}

bool TLogWorkbookPackage::FinishRewrite(TRewrite &Rewrite, TLogWorkbookImage &Image, QString *Error) {
  QString why;
  if (Rewrite.Source >= 0) {
    // The rows the old file took since the catch-up, and its sheets' ends as they stand.
    TLogWorkbookImage since;
    for (size_t s = 0; s < Rewrite.Old.size(); ++s) {
      TLogWorkbookImage::Sheet sheet;
      if (!ReadRoom(Rewrite.Source, Rewrite.Old[s], Rewrite.Copied[s], sheets_[s].Used - Rewrite.Copied[s], sheet.Rows))
        return Fail(LastSystemError(), Error);
      sheet.Tail = Rewrite.Images.Sheets.empty() ? sheets_[s].Tail : Rewrite.Sheets[s].Tail;
      since.Sheets.push_back(std::move(sheet));
    }
    if (!AppendRows(*Rewrite.New.File, Rewrite.Sheets, since, why)) return Fail(why, Error);
  }
  // Image goes along when it fits; else it waits for the next rewrite.
  TLogWorkbookImage along = Image;
  bool fits = along.Sheets.size() == Rewrite.Sheets.size() && along.NumberFormats == Rewrite.Formats;
  for (size_t s = 0; fits && s < Rewrite.Sheets.size(); ++s)
    fits = Rewrite.Sheets[s].Used + along.Sheets[s].Rows.size() + along.Sheets[s].Tail.size() + kCrcForgeBytes <=
           Rewrite.Sheets[s].Room;
  if (fits && !AppendRows(*Rewrite.New.File, Rewrite.Sheets, along, why)) return Fail(why, Error);
  if (!PlaceFile(*Rewrite.New.File, Rewrite.New.TemporaryName, QFile::encodeName(fileName_), why))
    return Fail(why, Error);
  Rewrite.Images = {};
  if (fits) Image = std::move(along);
  for (TSheet &sheet : Rewrite.Sheets) {
    sheet.Fresh = sheet.Used;
    sheet.Free = sheet.Room - sheet.Used - sheet.Tail.size() - kCrcForgeBytes;
  }
  file_ = std::move(Rewrite.New.File);
  sheets_ = std::move(Rewrite.Sheets);
  names_ = Rewrite.Names;
  formats_ = Rewrite.Formats;
  fileSize_ = Rewrite.Size;
  return true;
}

TLogWorkbookPackage::TCompressedPtr TLogWorkbookPackage::WriteCompressed(const std::atomic<bool> &Cancel,
                                                                         QString *Error) {
  TCompressedPtr compressed(new TCompressed);
  QString why;
  if (!file_ || !StillOurs()) return Fail(QStringLiteral("the file changed"), Error), nullptr;
  compressed->Source = ::dup(file_->handle());
  if (compressed->Source < 0 || !compressed->New.Create(fileName_, false, why)) return Fail(why, Error), nullptr;
  TZipWriter zip(*compressed->New.File);
  TZlib &zlib = Zlib();
  bool ok = AddWorkbookParts(zip, names_, formats_);
  QByteArray &input = zlib.Portion;
  QByteArray &content = zlib.Text;
  content.resize(kCopyPortion);
  for (size_t s = 0; ok && s < sheets_.size(); ++s) {
    const TSheet &sheet = sheets_[s];
    if (zip.Begin(sheet.Entry) < 0) ok = false;
    const qint64 start = zip.Size();
    // The sheet's text: its segments and its room inflated, up to its end
    // (what follows is padding).
    const qint64 keep = sheet.Content + sheet.Used + sheet.Tail.size();
    const qint64 stream = sheet.Packed + StoredSize(sheet.Room);
    qint64 read = 0, kept = 0;
    quint32 crc = EmptyCrc();
    inflateReset(&zlib.Inflate);
    zlib.Inflate.avail_in = 0;
    deflateReset(&zlib.Deflate);
    while (ok && kept < keep) {
      if (Cancel) ok = zip.Fail(QStringLiteral("cancelled"));
      if (ok && zlib.Inflate.avail_in == 0) {
        const qint64 n = std::min(kCopyPortion, stream - read);
        if (n <= 0 || !ReadAt(compressed->Source, sheet.Data + read, n, input.data())) {
          ok = zip.Fail(QStringLiteral("the workbook cannot be read"));
          break;
        }
        read += n;
        zlib.Inflate.next_in = reinterpret_cast<Bytef *>(input.data());
        zlib.Inflate.avail_in = uInt(n);
      }
      zlib.Inflate.next_out = reinterpret_cast<Bytef *>(content.data());
      zlib.Inflate.avail_out = uInt(std::min<qint64>(content.size(), keep - kept));
      const int result = inflate(&zlib.Inflate, Z_NO_FLUSH);
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
        ok = zip.Fail(QStringLiteral("the workbook cannot be read"));
        break;
      }
      const qint64 made = std::min<qint64>(content.size(), keep - kept) - qint64(zlib.Inflate.avail_out);
      crc = Crc(crc, content.constData(), made);
      kept += made;
      ok = ok && zip.Deflate(zlib.Deflate, content.constData(), made, kept == keep ? Z_FINISH : Z_NO_FLUSH);
      if (result == Z_STREAM_END && kept < keep) ok = zip.Fail(QStringLiteral("the workbook cannot be read"));
    }
    if (ok && keep == 0) ok = zip.Deflate(zlib.Deflate, nullptr, 0, Z_FINISH);
    ok = ok && zip.End(crc, quint64(zip.Size() - start), quint64(keep));
  }
  ok = ok && zip.Finish() && compressed->New.Sync(zip.Error);
  if (!ok) return Fail(zip.Error, Error), nullptr;
  return compressed;
}

bool TLogWorkbookPackage::PlaceCompressed(TCompressed &Compressed, QString *Error) {
  QString why;
  if (!file_ || !StillOurs()) return Fail(QStringLiteral("the file changed"), Error);
  if (!PlaceFile(*Compressed.New.File, Compressed.New.TemporaryName, QFile::encodeName(fileName_), why))
    return Fail(why, Error);
  file_.reset();
  sheets_.clear();
  return true;
}
