#pragma once
// Saves a log workbook. A record hands what it added (an image of its rows,
// about the size of the record) to the saver: when it fits in the file's
// room it is written in place at once (LogWorkbookPackage.h); else a job on
// the workbook threads (LogWorkbookPool.h) writes the file anew, and
// images handed over meanwhile are gathered and written together after it.
// When the saver lets the workbook go (its set ended, logging stopped), a
// job writes what still waits and then compresses the workbook whole,
// without room; the file under the name is a complete workbook throughout.
// Before a workbook is read again or moved aside under its name, Claim or
// Move settles such a job.
#include "logging/LogWorkbookFile.h"

#include <QString>

#include <memory>
#include <mutex>

class TLogWorkbookSaver {
public:
  // Takes the name over from a workbook let go under it (see Claim).
  // ELogFileInUse when another copy of the program writes the workbook; the
  // saver and its jobs hold it from then on (LogFileLock.h).
  explicit TLogWorkbookSaver(QString FileName);
  // Does not wait: the last records and the compression are left to a job
  // (none after Discard).
  ~TLogWorkbookSaver();
  TLogWorkbookSaver(const TLogWorkbookSaver &) = delete;
  TLogWorkbookSaver &operator=(const TLogWorkbookSaver &) = delete;

  QString FileName() const { return fileName_; }

  // Saves Image now, on the calling thread. False, with Error set, on
  // failure; what was not written is saved with the next image.
  bool SaveNow(TLogWorkbookImage Image, QString *Error);
  // Saves Image as SaveNow does, on a workbook job: Busy while it runs,
  // Wait waits for it, TakeError tells its failure.
  void SaveSoon(TLogWorkbookImage Image);
  // A job for the workbook is queued or runs.
  bool Busy() const;
  // Writes Image in place, or queues it for a rewrite.
  void Save(TLogWorkbookImage Image);
  // Waits until every queued image is saved or its save failed.
  void Wait();
  // The error of the last save that failed since the last call; empty when
  // every save since then succeeded.
  QString TakeError();
  // The workbook is given up unused: once its job has ended, what still
  // waits is dropped and the file is removed; nothing is saved after it.
  void Discard();

  // The workbook FileName, let go by its saver, is about to be read again:
  // its compression stops (the file stays as it is) and the records still
  // waiting for it are written first. A saver made for the name, or Move,
  // settles it for good.
  static void Claim(const QString &FileName);
  // Renames the workbook From to To; a compression of it goes on under the
  // new name. False when the rename failed.
  static bool Move(const QString &From, const QString &To);
  // Returns once no workbook job is queued or running.
  static void WaitForJobs();

  // What the saver and its jobs share.
  struct TState;

private:
  static void Schedule(const std::shared_ptr<TState> &State, int Priority);
  static void Run(const std::shared_ptr<TState> &State, quint64 Generation);
  // The job's save of SaveSoon's image; false when it failed.
  static bool SaveFirst(TState &State, std::unique_lock<std::mutex> &Lock);
  static void Compress(const std::shared_ptr<TState> &State, std::unique_lock<std::mutex> &Lock);
  static std::shared_ptr<TState> Settle(const QString &FileName, bool Forget);

  QString fileName_;
  std::shared_ptr<TState> state_;
  bool discarded_ = false;
};
