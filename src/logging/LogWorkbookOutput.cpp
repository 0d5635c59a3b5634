/*
 * Couples a growing workbook with its saver, set and reset together, and turns the saver's error
 * texts into ELogFileError; SaveRecord needs a prior Open, Flush does not.
 */
#include "logging/LogWorkbookOutput.h"

#include "logging/LogFileError.h"

namespace {
void ThrowError(TLogWorkbookSaver &Saver) {
  const QString error = Saver.TakeError();
  if (!error.isEmpty()) throw ELogFileError(error);
}
} // namespace

void TLogWorkbookOutput::Open(TLogWorkbookFile File, const QString &FileName, bool Continued, bool SaveLater) {
  Close();
  auto saver = std::make_unique<TLogWorkbookSaver>(FileName);
  if (!Continued && SaveLater) {
    saver->SaveSoon(File.TakeImage());
  } else if (!Continued) {
    QString error;
    if (!saver->SaveNow(File.TakeImage(), &error)) throw ELogFileError(error);
  }
  // Reached only when SaveNow did not fail, so a throw above leaves the output closed.
  file_.emplace(std::move(File));
  saver_ = std::move(saver);
  fresh_ = !Continued;
}

void TLogWorkbookOutput::SaveRecord() {
  // Cleared before saving, so Discard keeps the workbook even if this save throws.
  fresh_ = false;
  saver_->Save(file_->TakeImage());
  ThrowError(*saver_);
}

void TLogWorkbookOutput::Flush() {
  if (!saver_) return;
  saver_->Wait();
  ThrowError(*saver_);
}

void TLogWorkbookOutput::Discard() {
  // Must come before Close, which clears fresh_ and destroys the saver.
  if (saver_ && fresh_) saver_->Discard();
  Close();
}

void TLogWorkbookOutput::Close() {
  fresh_ = false;
  saver_.reset();
  file_.reset();
}
