#pragma once
// A log workbook on disk, laid out so that a record is added in place and
// the file stays close to its compressed size. Every sheet is a deflated
// entry of the zip archive whose stream holds, in this order, the sheet's
// head and earlier rows compressed (one or more segments, each ended by a
// flush so the next starts on a byte), then a run of stored (uncompressed)
// deflate blocks: the room, which holds the latest rows, the sheet's end
// and spaces (XML allows white space after the document). A record writes
// its rows over the sheet's end in the room, followed by the sheet's new end
// and a few spaces and tabs that keep the entry's CRC as it was (see
// LogWorkbookCrc.h); the entry's sizes and CRC, and so the central
// directory, never change, and each sheet takes its rows in one write. A
// record costs what it adds, however large the workbook is, and the file is
// at every moment a complete workbook: a sheet holds its new rows or not.
// When a sheet's room runs short, the number formats change or the file is
// not as this object left it, the workbook is written anew (temporary file
// and rename): the compressed segments are copied as they are, the rows of
// the room (and those waiting for room) are compressed into a new segment,
// and each sheet gets a new room of RoomShare times its compressed size, so
// the file stays within (1 + RoomShare) times its compressed size. A
// workbook that another program or an earlier version wrote is written anew
// in this layout with the first save. Once the workbook is closed it is
// compressed whole (WriteCompressed), without room.
#include "logging/LogWorkbookFile.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class TLogWorkbookPackage {
public:
  // The room a sheet gets when the file is written anew, as a share of the
  // sheet's compressed size (benchmarks try others).
  static inline double RoomShare = 0.5;

  explicit TLogWorkbookPackage(QString FileName);
  ~TLogWorkbookPackage();
  TLogWorkbookPackage(const TLogWorkbookPackage &) = delete;
  TLogWorkbookPackage &operator=(const TLogWorkbookPackage &) = delete;

  QString FileName() const { return fileName_; }
  // The file moved to FileName (no job may use the object meanwhile).
  void SetFileName(const QString &FileName) { fileName_ = FileName; }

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
  // Half a sheet's room is used since the file was written: time to write
  // it anew, while records still go into the old one.
  bool WantsRoom() const;
  // The file is in this layout, so it can be compressed when closed.
  bool HasFile() const { return bool(file_); }

  // Writing the file anew, in steps, so that records go on in place while
  // the long ones run on another thread. Begin notes what the file holds and
  // takes Image (the images that found no room) whole. Write writes the new
  // file under a temporary name (it reads only rows no record changes).
  // NoteCatchUp notes the rows the old file has taken since Begin and CatchUp
  // copies them over (in portions); Finish copies what came after that and
  // what it can of Image (taken out of it), then puts the new file in place
  // of the old. Begin, NoteCatchUp and Finish run where no record is added.
  struct TRewrite;
  struct TRewriteEnd {
    void operator()(TRewrite *Rewrite) const;
  };
  using TRewritePtr = std::unique_ptr<TRewrite, TRewriteEnd>;
  TRewritePtr BeginRewrite(TLogWorkbookImage &Image);
  bool WriteRewrite(TRewrite &Rewrite, QString *Error);
  void NoteCatchUp(TRewrite &Rewrite) const;
  bool CatchUp(TRewrite &Rewrite, QString *Error);
  bool FinishRewrite(TRewrite &Rewrite, TLogWorkbookImage &Image, QString *Error);
  // After a rewrite that failed: the images Begin took (or nothing).
  static TLogWorkbookImage TakeUnwritten(TRewrite &Rewrite);

  // The closed workbook compressed whole into a temporary file; Cancel stops
  // it early. Place then puts it in place of the file, provided the file
  // under the name is still the one compressed; afterwards this object no
  // longer writes in place.
  struct TCompressed;
  struct TCompressedEnd {
    void operator()(TCompressed *Compressed) const;
  };
  using TCompressedPtr = std::unique_ptr<TCompressed, TCompressedEnd>;
  TCompressedPtr WriteCompressed(const std::atomic<bool> &Cancel, QString *Error);
  bool PlaceCompressed(TCompressed &Compressed, QString *Error);

  struct TSheet {
    QByteArray Entry;     // the entry's name
    qint64 Header = 0;    // where its local header starts
    qint64 Data = 0;      // where its data starts in the file
    qint64 Packed = 0;    // bytes of the compressed segments
    qint64 Content = 0;   // their uncompressed bytes: head and earlier rows
    quint32 ContentCrc = 0;
    // Where the last segment compressed without the text before it starts
    // (the later ones refer back to the text before them): its bytes and text.
    qint64 SyncPacked = 0;
    qint64 SyncContent = 0;
    qint64 Room = 0;      // bytes the stored blocks carry
    qint64 Used = 0;      // bytes of rows in the room
    quint32 UsedCrc = 0;  // CRC of the segments' content and the room's rows
    quint32 Crc = 0;      // the entry's CRC
    QByteArray Tail;      // the sheet's end as it stands after the rows
    QByteArray Forge;     // the bytes after it that keep the CRC
    qint64 Dirty = 0;     // the room holds only spaces from here on
    qint64 Fresh = 0;     // Used when the file was written
    qint64 Free = 0;      // room free when the file was written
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
