#pragma once
// The Excel log set of a device: one workbook with a sheet per category,
// named after the device's log name and the date the set was opened,
// started from the family's workbook template (saved under the set's name
// at once, or by a workbook job with OpenSavingLater) or continued from the workbook of an earlier run of the same day.
// Column A of a record row holds the record time as a date, the columns
// from B the category's values; with AppendEOFLine the cell under the last
// record reads "EOF". Every record is saved at once: its rows go into the
// file in place, each sheet's in one write (LogWorkbookSaver.h). A workbook
// of an earlier version is written anew in that layout with the first
// record. When the set is closed, its workbook is compressed whole off the
// UI thread.
#include "logging/LogWorkbookOutput.h"
#include "logging/LogWriter.h"

#include <array>
#include <memory>
#include <optional>

class TWorkbook;

class TExcelLogWriter final : public TLogWriter {
public:
  ~TExcelLogWriter() override;

  int Open(const TLogSetSpec &Spec, bool Continue, const TLogSettings &Settings) override;
  int OpenSavingLater(const TLogSetSpec &Spec, bool Continue, const TLogSettings &Settings) override;
  bool Saving() const override { return output_.Saving(); }
  void Write(const TLogRecord &Record, const TLogSettings &Settings) override;
  // Waits for the saves; ELogFileError when the last one failed.
  void Flush() override;
  void Discard() override;

private:
  int OpenSet(const TLogSetSpec &Spec, bool Continue, const TLogSettings &Settings, bool SaveLater);
  using TSheets = std::array<int, kLogCategoryCount>; // sheet index per enabled category, else -1

  static int ContinueSet(TWorkbook &Book, const TLogSetSpec &Spec, const TLogSettings &Settings);
  static void StartSet(TWorkbook &Book, const TLogSetSpec &Spec);
  static void WriteChannelHeaders(TWorkbook &Book, const TLogSetSpec &Spec);

  TLogWorkbookOutput output_;
  TSheets sheets_{};
};

// The row count of the continued sheet as the "EOF" option wants it: an
// "EOF" cell is added under the used rows or a final one is cleared. Answers
// the sheet's used rows afterwards.
class TWorksheet;
int FixSheetEOF(TWorksheet &Sheet, bool AppendEOFLine);
