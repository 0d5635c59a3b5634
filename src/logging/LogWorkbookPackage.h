#pragma once
// A log workbook on disk, laid out so that a record is added in place: every
// sheet is a stored (uncompressed) entry of the zip archive with room after
// its end, filled with spaces (XML allows white space after the document).
// A record writes its rows over the sheet's end, followed by the sheet's new
// end and a few spaces and tabs that keep the entry's CRC as it was (see
// LogWorkbookCrc.h); the entry's size and CRC, and so the central directory,
// never change, and each sheet takes its rows in one write. A record costs
// what it adds, however large the workbook is, and the file is at every
// moment a complete workbook: a sheet holds its new rows or it does not.
// Only when a sheet's room is used up, the number formats change or the
// file is not as this object left it, the workbook is written anew whole
// (temporary file and rename), with more room; the rows already in the file
// are copied from it, not kept in memory. A workbook that another program
// or an earlier version wrote is written anew in this layout with the
// first save.
#include "logging/LogWorkbookFile.h"

#include <QFile>
#include <QString>

#include <memory>
#include <vector>

class TLogWorkbookPackage {
public:
  explicit TLogWorkbookPackage(QString FileName);
  ~TLogWorkbookPackage();
  TLogWorkbookPackage(const TLogWorkbookPackage &) = delete;
  TLogWorkbookPackage &operator=(const TLogWorkbookPackage &) = delete;

  // Brings the file up to Image: in place when it fits, else by writing it
  // anew, on the calling thread. Rows that reach the file are taken out of
  // Image, so on failure (false, Error set) Image holds what is still to be
  // written; the file holds whole rows only.
  bool Save(TLogWorkbookImage &Image, QString *Error);

  // Whether Image goes into the file in place: the file is in this layout,
  // Image's rows fit in its sheets' room and the number formats are the same.
  bool AddsInPlace(const TLogWorkbookImage &Image);
  // Adds Image in place (AddsInPlace). On failure the file is as it was.
  bool Append(TLogWorkbookImage &Image, QString *Error);
  // Half a sheet's room is used: time to write the file anew with more
  // room, while records still go into the old one.
  bool WantsRoom() const;

  // Writing the file anew, in three steps, so that records go on in place
  // while the long middle one runs on another thread. Begin notes what the
  // file holds; without a file in this layout it takes Image whole (then
  // empty). Write writes the new file under a temporary name (it reads only
  // rows no record changes). Finish adds what the old file got meanwhile
  // and what it can of Image (taken out of it), then puts the new file in
  // place of the old. Begin and Finish run where no record is added.
  struct TRewrite;
  struct TRewriteEnd {
    void operator()(TRewrite *Rewrite) const;
  };
  using TRewritePtr = std::unique_ptr<TRewrite, TRewriteEnd>;
  TRewritePtr BeginRewrite(TLogWorkbookImage &Image);
  bool WriteRewrite(TRewrite &Rewrite, QString *Error);
  bool FinishRewrite(TRewrite &Rewrite, TLogWorkbookImage &Image, QString *Error);
  // After a rewrite that failed: the images Begin took whole (or nothing).
  static TLogWorkbookImage TakeUnwritten(TRewrite &Rewrite);

  struct TSheet {
    QByteArray Entry;   // the entry's name
    qint64 Data = 0;    // where its data starts in the file
    qint64 Size = 0;    // its size: head, rows, end and room
    qint64 Used = 0;    // bytes of the head and rows
    quint32 UsedCrc = 0;
    quint32 Crc = 0;    // the entry's CRC
    QByteArray Tail;    // the sheet's end as it stands after the rows
    QByteArray Forge;   // the bytes after it that keep the CRC
    qint64 Room = 0;    // the room it got when the file was written
    qint64 Record = 0;  // the most one save added to it
  };

private:
  bool Fail(const QString &Why, QString *Error) const;
  bool StillOurs();

  QString fileName_;
  std::unique_ptr<QFile> file_; // open while the file is in this layout
  qint64 fileSize_ = 0;
  std::vector<TSheet> sheets_;
  QStringList names_;
  QStringList formats_;
};

// Writes Image, a whole workbook (its first image), as FileName, replacing
// the file whole: the new file is complete or the old one stays. False,
// with Error set, on failure.
bool SaveLogWorkbook(const TLogWorkbookImage &Image, const QString &FileName, QString *Error);
