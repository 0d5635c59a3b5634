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

  // Brings the file up to Image: the first image of a workbook writes it
  // whole, later ones add their rows. Rows that reach the file are taken
  // out of Image, so on failure (false, Error set) Image holds what is still
  // to be written; the file holds whole rows only.
  bool Save(TLogWorkbookImage &Image, QString *Error);
  // Whether Save adds Image in place (short), or writes the file whole.
  bool AddsInPlace(const TLogWorkbookImage &Image);

private:
  struct TSheet {
    QByteArray Entry;   // the entry's name
    qint64 Data = 0;    // where its data starts in the file
    qint64 Size = 0;    // its size: head, rows, end and room
    qint64 Used = 0;    // bytes of the head and rows
    quint32 UsedCrc = 0;
    quint32 Crc = 0;    // the entry's CRC
    QByteArray Tail;    // the sheet's end as it stands after the rows
    QByteArray Forge;   // the bytes after it that keep the CRC
    qint64 Record = 0;  // the most one save added to it
  };

  bool Fits(const TLogWorkbookImage &Image) const;
  bool AppendInPlace(TLogWorkbookImage &Image, QString &Error);
  bool WriteWhole(TLogWorkbookImage &Image, QString &Error);
  bool StillOurs();

  QString fileName_;
  std::unique_ptr<QFile> file_; // open while the file is in this layout
  qint64 fileSize_ = 0;
  std::vector<TSheet> sheets_;
  QStringList formats_;
};

// Writes Image, a whole workbook (its first image), as FileName, replacing
// the file whole: the new file is complete or the old one stays. False,
// with Error set, on failure.
bool SaveLogWorkbook(const TLogWorkbookImage &Image, const QString &FileName, QString *Error);
