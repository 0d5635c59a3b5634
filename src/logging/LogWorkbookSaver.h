#pragma once
// Saves a log workbook. A record hands what it added (an image of its rows,
// about the size of the record) to the saver: when it fits in the file's
// room it is written in place at once (LogWorkbookPackage.h); else a save
// task writes the file anew off the UI thread, and images handed over
// meanwhile are gathered and written together after it. Every workbook's
// save task runs on its own, so a workbook being written anew holds up no
// other. Closing waits until the file holds the last image.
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

  // Saves Image now, on the calling thread. False, with Error set, on
  // failure; what was not written is saved with the next image.
  bool SaveNow(TLogWorkbookImage Image, QString *Error);
  // Queues Image for the save task.
  void Save(TLogWorkbookImage Image);
  // Waits until every queued image is saved or its save failed.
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
