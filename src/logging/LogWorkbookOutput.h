#pragma once
// A log workbook that records are appended to, with its saver: the device
// logs' Excel set and the summary log's workbook keep one each. A workbook
// the opening created holds no record until the first is saved; given up
// before then, it is removed again.
#include "logging/LogWorkbookFile.h"
#include "logging/LogWorkbookSaver.h"

#include <QString>

#include <memory>
#include <optional>

class TLogWorkbookOutput {
public:
  // Takes File, kept under FileName. A workbook not Continued is new: it is
  // saved under the name at once (by a workbook job when SaveLater);
  // ELogFileError when that save failed, and nothing is opened.
  void Open(TLogWorkbookFile File, const QString &FileName, bool Continued, bool SaveLater = false);
  bool IsOpen() const { return file_.has_value(); }
  TLogWorkbookFile &File() { return *file_; }
  // A save of the workbook is queued or runs.
  bool Saving() const { return saver_ && saver_->Busy(); }
  // Saves the rows the record added; ELogFileError when a save failed (what
  // was not written goes with the next record's save).
  void SaveRecord();
  // Waits for the saves; ELogFileError when the last one failed.
  void Flush();
  // Closes; a workbook that still holds no record is removed.
  void Discard();
  // Closes: the last saves and the compression are left to a workbook job.
  void Close();

private:
  std::optional<TLogWorkbookFile> file_;
  std::unique_ptr<TLogWorkbookSaver> saver_;
  // The workbook was created by the opening and holds no record yet.
  bool fresh_ = false;
};
