#pragma once
// Saves a log workbook off the UI thread. A record hands the workbook's
// image (which shares the kept bytes, so taking it costs about the size of
// the record) to the saver and returns; a save thread writes the file
// atomically. Images handed over while a save runs are coalesced: the next
// save writes the newest one, which holds every record before it. Closing
// waits until the file holds the last image.
#include "logging/LogWorkbookFile.h"

#include <QString>

#include <memory>

class TLogWorkbookSaver {
public:
  explicit TLogWorkbookSaver(QString FileName);
  // Waits for the last save.
  ~TLogWorkbookSaver();
  TLogWorkbookSaver(const TLogWorkbookSaver &) = delete;
  TLogWorkbookSaver &operator=(const TLogWorkbookSaver &) = delete;

  QString FileName() const { return fileName_; }

  // Saves Image now, on the calling thread. False, with Error set, on failure.
  bool SaveNow(const TLogWorkbookImage &Image, QString *Error);
  // Queues Image for the save thread.
  void Save(TLogWorkbookImage Image);
  // Waits until every queued image is saved.
  void Wait();
  // The error of the last save that failed since the last call; empty when
  // every save since then succeeded.
  QString TakeError();

private:
  struct TState;
  static void Run(const std::shared_ptr<TState> &State);

  QString fileName_;
  std::shared_ptr<TState> state_;
};
