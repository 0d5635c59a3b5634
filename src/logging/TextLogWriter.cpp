/*
 * Opens one log file per enabled category and adds a line to each as records arrive. Open fills
 * files_ either from the files on disk or from the templates; Write and WriteLaterRecords both end
 * in WriteNow, which puts one record into those files. Records set aside in later_ go out before a
 * newer one, so the lines keep the order in which the records came.
 */
#include "logging/TextLogWriter.h"

#include "logging/LogFileError.h"
#include "logging/LogFileNames.h"
#include "logging/LogText.h"

#include <algorithm>
#include <utility>

// The former files are let go first and the new set is built in a local array, so when StartSet
// throws, files_ stays empty and WriteNow finds nothing to write to. The result is the row before
// the next data row.
int TTextLogWriter::Open(const TLogSetSpec &Spec, bool Continue, const TLogSettings &Settings) {
  files_ = {};
  format_ = Spec.Format;
  TFiles files;
  int row = 0;
  bool continued = false;
  if (Continue) {
    try {
      row = ContinueSet(files, Spec, Settings);
      continued = true;
    } catch (const ELogFileError &) {
      // A set that cannot be continued starts anew from the templates, without a message.
    }
  }
  if (!continued) row = StartSet(files, Spec, Settings);
  files_ = std::move(files);
  return row;
}

int TTextLogWriter::ContinueSet(TFiles &Files, const TLogSetSpec &Spec, const TLogSettings &Settings) {
  const TLogSetName set = LogSetName(Spec.LogFilePath, Spec.LogFileName, Spec.FileDate);
  const QString extension = LogFileExtension(Spec.Format);
  for (int c = 0; c < kLogCategoryCount; ++c) {
    if (!Spec.Categories[c]) continue;
    Files[c].emplace(set.File(c, extension));
    Files[c]->Load();
  }
  WriteChannelHeaders(Files, Spec);
  int lines = 0;
  for (auto &file : Files)
    if (file) lines = std::max(lines, file->KeepEOFLine(Settings.AppendEOFLine));
  // The longest file decides. With 12 lines, the last being the EOF line, the data ends at row 11;
  // with MonDataStartRow at 3 the result is at least 2, even for a shorter file.
  return std::max(Settings.AppendEOFLine ? lines - 1 : lines, Settings.MonDataStartRow - 1);
}

int TTextLogWriter::StartSet(TFiles &Files, const TLogSetSpec &Spec, const TLogSettings &Settings) {
  const TLogSetName set = LogSetName(Spec.LogFilePath, Spec.LogFileName, Spec.FileDate);
  const QString extension = LogFileExtension(Spec.Format);
  for (int c = 0; c < kLogCategoryCount; ++c) {
    // ContinueSet may have failed after filling some slots, so each one is emptied before the
    // template goes in.
    Files[c].reset();
    if (!Spec.Categories[c]) continue;
    Files[c].emplace(set.File(c, extension));
    Files[c]->LoadTemplate(LogTemplateFile(Spec.TemplateName, c, Spec.Format));
  }
  WriteChannelHeaders(Files, Spec);
  // Only once every template is read: an earlier set of the same name (same
  // log name and date) moves aside before anything of the new one is written.
  KeepEarlierSet(set, extension);
  return Settings.MonDataStartRow - 1;
}

void TTextLogWriter::WriteChannelHeaders(TFiles &Files, const TLogSetSpec &Spec) {
  if (Files[lcPulseInput])
    Files[lcPulseInput]->SetHeader(LogChannelHeader(Spec.PulseChannels, Spec.LogColumnName, Spec.Format));
  if (Files[lcAnalogInput])
    Files[lcAnalogInput]->SetHeader(LogChannelHeader(Spec.AnalogChannels, Spec.LogColumnName, Spec.Format));
}

void TTextLogWriter::Write(const TLogRecord &Record, const TLogSettings &Settings) {
  std::optional<ELogFileError> failure;
  try {
    WriteLaterRecords();
  } catch (const ELogFileError &e) {
    failure = e;
  }
  try {
    WriteNow(Record, Settings);
  } catch (const ELogFileError &e) {
    // A failure of the earlier records came first, so it is the one that gets reported.
    if (!failure) failure = e;
  }
  if (failure) throw *failure;
}

void TTextLogWriter::WriteLater(const TLogRecord &Record, const TLogSettings &Settings) {
  // The settings are kept with the record, so its line is written under those passed in here, not
  // under later ones.
  later_.append({Record.Time, Record.Values, Record.Received, Settings});
}

void TTextLogWriter::WriteLaterRecords() {
  std::optional<ELogFileError> failure;
  // Taken first: a record is written once, also when a file fails.
  const QList<TLaterRecord> records = std::exchange(later_, {});
  for (const TLaterRecord &record : records) {
    try {
      WriteNow({record.Time, record.Values, record.Received}, record.Settings);
    } catch (const ELogFileError &e) {
      if (!failure) failure = e;
    }
  }
  if (failure) throw *failure;
}

void TTextLogWriter::WriteNow(const TLogRecord &Record, const TLogSettings &Settings) {
  std::optional<ELogFileError> failure;
  const TLogRecordFormat line(Record.Time, format_);
  for (int c = 0; c < kLogCategoryCount; ++c) {
    if (!files_[c]) continue;
    try {
      const bool received = Record.Received[c];
      // With InsertEmptyRow a category that received nothing still gets a line, which keeps its
      // rows level with the other files.
      if (received || Settings.InsertEmptyRow)
        files_[c]->Append(line.Line(Record.Values[c], received), Settings.AppendEOFLine);
      else
        files_[c]->Flush();
    } catch (const ELogFileError &e) {
      // The other categories still get their line; the first failure is reported.
      if (!failure) failure = e;
    }
  }
  if (failure) throw *failure;
}
