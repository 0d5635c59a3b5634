#pragma once
// One category file of a Text or CSV log set. The file is the set's lines,
// CRLF-ended, with "EOF" as its last line while AppendEOFLine is set. A
// record is added by rewriting only the file's tail: the final "EOF" line is
// overwritten by the record and a new "EOF", so the cost of a record does
// not grow with the file and a crash during a write can cost at most the
// "EOF" line, never a record. The object remembers where its file ends, so
// a record neither reads the file nor looks for its "EOF" line, unless the
// file's size shows that something else changed it. A write that fails part
// way (a full disk) is undone: the file is cut back to its length before the
// record and keeps its "EOF" line, so it never holds part of a row. The
// whole file is written (atomically) only when its head changes: a set
// started from its template, or a channel header that differs from the one
// in the file. Between records the file stays open (OpenLogFile.h). While
// the object lives, no other copy of the program writes the file
// (LogFileLock.h).
#include "logging/LogFileLock.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFile;
class TOpenLogFile;

class TTextLogFile {
public:
  // ELogFileInUse when another copy of the program writes FileName.
  explicit TTextLogFile(QString FileName);
  ~TTextLogFile();
  TTextLogFile(TTextLogFile &&) noexcept;
  TTextLogFile &operator=(TTextLogFile &&) noexcept;

  // Continuing: takes the file as it is on disk. ELogFileError when it is
  // missing, unreadable or empty.
  void Load();
  // Starting: the template's lines become the content, written with the
  // first record. ELogFileError when the template cannot be read.
  void LoadTemplate(const QString &TemplateFile);
  // The first line of the content; empty when there is none.
  QString Header() const { return headerLines_.value(0); }
  // The first line becomes Header (added to an empty content).
  void SetHeader(const QString &Header);
  // A continued file ends with "EOF" exactly when AppendEOFLine is set; the
  // file on disk follows with the next record. Answers the line count.
  int KeepEOFLine(bool AppendEOFLine);

  // Adds Line in place of a final "EOF" line, then "EOF" when AppendEOFLine.
  void Append(const QString &Line, bool AppendEOFLine);
  // Brings the file on disk up to the content without adding a line.
  void Flush();

private:
  void Save(const QString *Line);
  void WriteWhole(const QString *Line);
  void PatchTail(const QString *Line);
  // Writes Line and the "EOF" line over the tail of File, Size bytes long.
  void WriteTail(QFile &File, qint64 Size, const QString *Line);
  bool CreateFile(const QByteArray &Data);
  void ReplaceFile(const QByteArray &Data);
  // The file on disk as this object last wrote or read it: its size, where
  // the next record goes and the bytes from there to the end (the "EOF" line).
  void Remember(qint64 Size, qint64 RecordStart, const QByteArray &Tail);
  void Forget();

  TLogFileLock lock_;
  QString fileName_;
  // The lines above the records: the template's, or the continued file's first line.
  QStringList headerLines_;
  // The whole content, while the file on disk does not begin as the set does.
  std::optional<QStringList> pending_;
  // Set when the continued file's first line is to be replaced by headerLines_.
  bool headerChanged_ = false;
  bool diskCurrent_ = true;
  int lineCount_ = 0;
  bool endsWithEof_ = false;
  qint64 knownSize_ = -1;
  qint64 recordStart_ = -1;
  QByteArray knownTail_;
  std::unique_ptr<TOpenLogFile> open_;
};
