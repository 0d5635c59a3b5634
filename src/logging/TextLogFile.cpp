#include "logging/TextLogFile.h"

#include "logging/LogFileError.h"
#include "logging/LogFileIO.h"
#include "logging/OpenLogFile.h"
#include "logging/cstLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kEof = QStringLiteral("EOF");
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
// The longest tail that tells whether the file ends with an "EOF" line: "\nEOF\r\n".
constexpr qint64 kTailBytes = 6;
// Continued files are counted in pieces of this size, not read whole.
constexpr qint64 kCountChunkBytes = 1 << 20;


QByteArray ReadAll(const QString &FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) throw ELogFileError(SCannotReadFile.arg(QDir::toNativeSeparators(FileName), file.errorString()));
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw ELogFileError(SCannotReadFile.arg(QDir::toNativeSeparators(FileName), file.errorString()));
  return data;
}

// Lines end in LF or CRLF; a final line end does not start another line.
QStringList SplitLines(const QByteArray &Data) {
  QStringList lines;
  qsizetype start = 0;
  while (start < Data.size()) {
    qsizetype end = Data.indexOf('\n', start);
    const qsizetype next = end < 0 ? Data.size() : end + 1;
    if (end < 0) end = Data.size();
    if (end > start && Data[end - 1] == '\r') --end;
    lines << QString::fromUtf8(Data.constData() + start, end - start);
    start = next;
  }
  return lines;
}

// A template's lines. Every set of every device starts from the templates,
// so each is read once and its lines kept while the file on disk stays the
// one that was read: same file, size and time of change.
QStringList TemplateLines(const QString &TemplateFile) {
  struct TCached {
    struct stat status;
    QStringList lines;
  };
  static QHash<QString, TCached> cache;
  struct stat status{};
  if (::stat(QFile::encodeName(TemplateFile).constData(), &status) != 0) return SplitLines(ReadAll(TemplateFile));
  const auto same = [&status](const struct stat &Other) {
    return Other.st_dev == status.st_dev && Other.st_ino == status.st_ino && Other.st_size == status.st_size &&
           Other.st_mtim.tv_sec == status.st_mtim.tv_sec && Other.st_mtim.tv_nsec == status.st_mtim.tv_nsec;
  };
  const auto cached = cache.constFind(TemplateFile);
  if (cached != cache.cend() && same(cached->status)) return cached->lines;
  const QStringList lines = SplitLines(ReadAll(TemplateFile));
  cache.insert(TemplateFile, {status, lines});
  return lines;
}

// How an open file ends: with a line end, and with an "EOF" line (where it starts).
struct TTail {
  bool EndsWithNewline = false;
  bool EofLine = false;
  qint64 EofStart = 0;
  // The file's bytes from EofStart to its end: the "EOF" line as it stands, or nothing.
  QByteArray Bytes;
};

TTail ReadTail(QFile &File, qint64 Size, const QString &FileName) {
  TTail result;
  result.EofStart = Size;
  const qint64 tailStart = Size - std::min(Size, kTailBytes);
  QByteArray tail;
  if (Size > 0 && (!File.seek(tailStart) || (tail = File.read(Size - tailStart)).size() != Size - tailStart))
    throw ELogFileError(SCannotReadFile.arg(QDir::toNativeSeparators(FileName), File.errorString()));
  qsizetype end = tail.size();
  result.EndsWithNewline = end > 0 && tail[end - 1] == '\n';
  if (result.EndsWithNewline && --end > 0 && tail[end - 1] == '\r') --end;
  if (end >= 3 && tail.mid(end - 3, 3) == "EOF") {
    const qsizetype lineStart = end - 3;
    if (lineStart == 0 ? tailStart == 0 : tail[lineStart - 1] == '\n') {
      result.EofLine = true;
      result.EofStart = tailStart + lineStart;
      result.Bytes = tail.mid(lineStart);
    }
  }
  return result;
}

// The record's place in a whole content: in place of a final "EOF" line,
// followed by "EOF" when the set ends with it.
void PlaceRecord(QStringList &Lines, const QString *Line, bool EndsWithEof) {
  if (!Lines.isEmpty() && Lines.last() == kEof) Lines.removeLast();
  if (Line) Lines << *Line;
  if (EndsWithEof) Lines << kEof;
}

} // namespace

TTextLogFile::TTextLogFile(QString FileName)
    : lock_(FileName), fileName_(std::move(FileName)), open_(std::make_unique<TOpenLogFile>(fileName_)) {}

TTextLogFile::~TTextLogFile() = default;
TTextLogFile::TTextLogFile(TTextLogFile &&) noexcept = default;
TTextLogFile &TTextLogFile::operator=(TTextLogFile &&) noexcept = default;

void TTextLogFile::Load() {
  QFile file(fileName_);
  if (!file.open(QIODevice::ReadOnly)) throw ELogFileError(SCannotReadFile.arg(QDir::toNativeSeparators(fileName_), file.errorString()));
  const qint64 size = file.size();
  if (size == 0) throw ELogFileError(SEmptyLogFile.arg(QDir::toNativeSeparators(fileName_)));
  QByteArray first = file.readLine();
  while (first.endsWith('\n') || first.endsWith('\r')) first.chop(1);
  qint64 lineEnds = 0;
  if (!file.seek(0)) throw ELogFileError(SCannotReadFile.arg(QDir::toNativeSeparators(fileName_), file.errorString()));
  while (!file.atEnd()) {
    const QByteArray chunk = file.read(kCountChunkBytes);
    if (chunk.isEmpty()) throw ELogFileError(SCannotReadFile.arg(QDir::toNativeSeparators(fileName_), file.errorString()));
    lineEnds += chunk.count('\n');
  }
  const TTail tail = ReadTail(file, size, fileName_);
  headerLines_ = {QString::fromUtf8(first)};
  lineCount_ = int(lineEnds + (tail.EndsWithNewline ? 0 : 1));
  endsWithEof_ = tail.EofLine;
  if (tail.EofLine || tail.EndsWithNewline) Remember(size, tail.EofStart, tail.Bytes);
  else Forget();
  pending_.reset();
  headerChanged_ = false;
  diskCurrent_ = true;
}

void TTextLogFile::LoadTemplate(const QString &TemplateFile) {
  headerLines_ = TemplateLines(TemplateFile);
  pending_ = headerLines_;
  headerChanged_ = false;
  lineCount_ = int(headerLines_.size());
  endsWithEof_ = !headerLines_.isEmpty() && headerLines_.last() == kEof;
  diskCurrent_ = false;
  Forget();
}

void TTextLogFile::SetHeader(const QString &Header) {
  if (headerLines_.isEmpty()) {
    headerLines_ << Header;
    ++lineCount_;
  } else if (headerLines_.first() != Header) {
    headerLines_.first() = Header;
    if (!pending_) headerChanged_ = true;
  } else {
    return;
  }
  if (pending_) {
    if (pending_->isEmpty()) *pending_ << Header;
    else pending_->first() = Header;
  }
  diskCurrent_ = false;
}

int TTextLogFile::KeepEOFLine(bool AppendEOFLine) {
  if (AppendEOFLine != endsWithEof_) {
    lineCount_ += AppendEOFLine ? 1 : -1;
    endsWithEof_ = AppendEOFLine;
    diskCurrent_ = false;
  }
  return lineCount_;
}

void TTextLogFile::Append(const QString &Line, bool AppendEOFLine) {
  if (pending_) {
    // Kept until written, so a record that could not be saved goes out with the next one.
    PlaceRecord(*pending_, &Line, AppendEOFLine);
  }
  lineCount_ += (endsWithEof_ ? 0 : 1) + (AppendEOFLine ? 1 : 0);
  endsWithEof_ = AppendEOFLine;
  diskCurrent_ = false;
  Save(&Line);
}

void TTextLogFile::Flush() {
  if (!diskCurrent_) Save(nullptr);
}

void TTextLogFile::Save(const QString *Line) {
  if (pending_ || headerChanged_) WriteWhole(pending_ ? nullptr : Line);
  else PatchTail(Line);
  diskCurrent_ = true;
}

void TTextLogFile::WriteWhole(const QString *Line) {
  QStringList lines;
  if (pending_) {
    lines = *pending_;
  } else {
    lines = QFile::exists(fileName_) ? SplitLines(ReadAll(fileName_)) : headerLines_;
    if (!lines.isEmpty() && !headerLines_.isEmpty()) lines.first() = headerLines_.first();
    PlaceRecord(lines, Line, endsWithEof_);
  }
  QByteArray data;
  for (const QString &line : std::as_const(lines)) data += line.toUtf8() + kLineEnd;
  if (!CreateFile(data)) ReplaceFile(data);
  pending_.reset();
  headerChanged_ = false;
  const bool eof = !lines.isEmpty() && lines.last() == kEof;
  const qint64 eofBytes = eof ? qint64(kEof.size() + kLineEnd.size()) : 0;
  Remember(data.size(), data.size() - eofBytes, data.right(eofBytes));
  open_->Done();
}

// A new file is written under a temporary name and renamed when complete,
// so it never shows with part of its first record. Nothing earlier is at
// stake, so it is not synced to the disk: the first records of many files
// cost no wait for the disk each. The file stays open for the next record.
// The folder is made only when the file cannot be created without it, and
// the rename refuses to replace a file: false, with nothing changed, when
// the file exists already.
bool TTextLogFile::CreateFile(const QByteArray &Data) {
  const QString temporary = fileName_ + QStringLiteral(".new");
  QString error;
  std::unique_ptr<QFile> file = open_->Create(temporary, error);
  if (!file) {
    const QString folder = QFileInfo(fileName_).absolutePath();
    if (QFileInfo(folder).isDir()) throw ELogFileError(SCannotWriteFile.arg(QDir::toNativeSeparators(fileName_), error));
    if (!QDir().mkpath(folder)) throw ELogFileError(SCannotCreateFolder.arg(QDir::toNativeSeparators(folder)));
    file = open_->Create(temporary, error);
    if (!file) throw ELogFileError(SCannotWriteFile.arg(QDir::toNativeSeparators(fileName_), error));
  }
  const QByteArray nativeTemporary = QFile::encodeName(temporary);
  if (!LogFileIO().WriteAt(*file, 0, Data, error)) {
    file.reset();
    ::unlink(nativeTemporary.constData());
    throw ELogFileError(SCannotWriteFile.arg(QDir::toNativeSeparators(fileName_), error));
  }
  if (::renameat2(AT_FDCWD, nativeTemporary.constData(), AT_FDCWD, QFile::encodeName(fileName_).constData(),
                  RENAME_NOREPLACE) != 0) {
    const bool exists = errno == EEXIST;
    // A file system that cannot rename without replacing is left to Qt's own rename.
    QFile name(temporary);
    if (exists || !name.rename(fileName_)) {
      error = name.errorString();
      file.reset();
      name.remove();
      if (exists) return false;
      throw ELogFileError(SCannotWriteFile.arg(QDir::toNativeSeparators(fileName_), error));
    }
  }
  open_->Keep(std::move(file));
  return true;
}

// A file that exists is replaced whole only when its head changes; the
// replacement is atomic and synced, since it holds records logged earlier.
void TTextLogFile::ReplaceFile(const QByteArray &Data) {
  open_->Close();
  QSaveFile file(fileName_);
  QString error;
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw ELogFileError(SCannotWriteFile.arg(QDir::toNativeSeparators(fileName_), file.errorString()));
  if (!LogFileIO().WriteAt(file, 0, Data, error)) throw ELogFileError(SCannotWriteFile.arg(QDir::toNativeSeparators(fileName_), error));
  if (!file.commit()) throw ELogFileError(SCannotWriteFile.arg(QDir::toNativeSeparators(fileName_), file.errorString()));
}

void TTextLogFile::Remember(qint64 Size, qint64 RecordStart, const QByteArray &Tail) {
  knownSize_ = Size;
  recordStart_ = RecordStart;
  knownTail_ = Tail;
}

void TTextLogFile::Forget() { knownSize_ = recordStart_ = -1; }

void TTextLogFile::PatchTail(const QString *Line) {
  qint64 size = 0;
  QFile *file = open_->Kept(size);
  if (!file) {
    QString error;
    file = open_->Open(size, error);
    if (!file) {
      // A file removed meanwhile is written anew, header first.
      if (!QFile::exists(fileName_)) return WriteWhole(Line);
      throw ELogFileError(SCannotWriteFile.arg(QDir::toNativeSeparators(fileName_), error));
    }
  }
  try {
    WriteTail(*file, size, Line);
  } catch (const ELogFileError &) {
    open_->Close();
    throw;
  }
  open_->Done();
}

void TTextLogFile::WriteTail(QFile &File, qint64 Size, const QString *Line) {
  // The file as this object left it needs no reading; one changed by
  // something else is looked at again.
  TTail tail;
  if (recordStart_ >= 0 && Size == knownSize_) {
    tail.EndsWithNewline = true;
    tail.EofLine = !knownTail_.isEmpty();
    tail.EofStart = recordStart_;
    tail.Bytes = knownTail_;
  } else {
    tail = ReadTail(File, Size, fileName_);
  }
  if (!Line && tail.EofLine == endsWithEof_) return;
  const qint64 position = tail.EofStart;
  QByteArray data;
  if (!tail.EofLine && Size > 0 && !tail.EndsWithNewline) data += kLineEnd;
  if (Line) data += Line->toUtf8() + kLineEnd;
  const qint64 eofBytes = endsWithEof_ ? qint64(kEof.size() + kLineEnd.size()) : 0;
  if (endsWithEof_) data += kEof.toUtf8() + kLineEnd;
  const qint64 newSize = position + data.size();
  QString error;
  if (!LogFileIO().WriteAt(File, position, data, error)) {
    // A record is written whole or not at all: the file is cut back to where
    // the record began and gets its "EOF" line back.
    Forget();
    QString ignored;
    if (File.resize(position) && !tail.Bytes.isEmpty()) LogFileIO().WriteAt(File, position, tail.Bytes, ignored);
    throw ELogFileError(SCannotWriteFile.arg(QDir::toNativeSeparators(fileName_), error));
  }
  if (newSize < Size && !File.resize(newSize)) {
    Forget();
    throw ELogFileError(SCannotWriteFile.arg(QDir::toNativeSeparators(fileName_), File.errorString()));
  }
  Remember(newSize, newSize - eofBytes, data.right(eofBytes));
}
