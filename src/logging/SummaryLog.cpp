/*
 * Gathers one value per member device and quantity in each logging cycle and appends them with
 * their sum, to one text file per quantity or to one workbook with a sheet per quantity.
 * ChooseMembers must run first, because it settles the member list, format, folder and quantities
 * that everything later reads. Open then continues or starts the files for SumFileDate and leaves
 * the last row in use in SumRow. WriteSummaryRecord passes each accepted row to the text or the
 * workbook writer, and both ask the members for their entries in the order the header was built.
 */
#include "logging/SummaryLog.h"

#include "logging/ExcelLogWriter.h"
#include "logging/LogCycle.h"
#include "logging/LogDevice.h"
#include "logging/LogFileError.h"
#include "logging/LogFileLock.h"
#include "logging/LogFileNames.h"
#include "logging/LogText.h"
#include "logging/cstLogging.h"
#include "platform/SysUtils.h"
#include "platform/Workbook.h"

#include <QDir>

#include <algorithm>

namespace {

const QString kTemplateBase = QStringLiteral("Mon_Device");


QString TextFile(const QString &Folder, const QString &FileDate, int Quantity, int Format) {
  return QDir(Folder).filePath(FileDate + QLatin1Char('.') + SumQuantity(Quantity) + LogFileExtension(Format));
}

QString TextTemplate(int Quantity, int Format) {
  return AppDir() + QStringLiteral("TMPL/") + kTemplateBase + QLatin1Char('.') + SumQuantity(Quantity) +
         LogTemplateExtension(Format);
}

} // namespace

TSummaryLog::~TSummaryLog() = default;

void TSummaryLog::ChooseMembers(const QList<TLogDevice *> &Devices, bool MonSumEnabled) {
  members_.clear();
  SumWrittenCount = 0;
  SumFormat = lfText;
  SumPath.clear();
  SumHasEnergy = SumHasDemand = false;
  // Cleared before the early return, so switching the summary off also releases devices chosen in
  // an earlier run.
  for (TLogDevice *device : Devices) device->SetSumMember(false);
  if (!MonSumEnabled) return;
  std::optional<TDeviceLogOptions> reference;
  for (TLogDevice *device : Devices) {
    const TDeviceLogOptions o = device->GetLogOptions();
    if (!o.LogItems[liDemand] && !o.LogItems[liEnergy]) continue;
    if (!reference) {
      reference = o;
      SumFormat = o.LogFileFormat;
      SumPath = o.LogFilePath;
    } else {
      const TDeviceLogOptions &r = *reference;
      // The duration is compared only when the duration flag is set: two devices with the flag off
      // and durations of 1 and 7 days still share a summary. The folder is compared as plain text,
      // so two spellings of one folder count as different.
      if (o.MonIntervalMin != r.MonIntervalMin || o.MonUnitIsSec != r.MonUnitIsSec ||
          o.LogFileDurationFlag != r.LogFileDurationFlag || o.LogFileFormat != r.LogFileFormat ||
          o.LogFilePath != r.LogFilePath || (o.LogFileDurationFlag && o.MonDays != r.MonDays))
        continue;
    }
    SumHasEnergy = SumHasEnergy || o.LogItems[liEnergy];
    SumHasDemand = SumHasDemand || o.LogItems[liDemand];
    if (members_.size() >= kMaxMembers) continue;
    device->SetSumMember(true);
    // A device window that keeps no summary values does not take part.
    if (device->GetSumMember()) members_ << device;
  }
}

// Column order is the order of members_, which both record writers also follow. Changing one
// without the other would put values under the wrong device.
QStringList TSummaryLog::HeaderTexts() const {
  QStringList texts{QStringLiteral("Time")};
  for (TLogDevice *member : members_) texts << member->GetLogOptions().LogFileName;
  return texts << QStringLiteral("Sum");
}

void TSummaryLog::Open(bool Continue, const TLogSettings &Settings) {
  Close();
  SumRow = SumFormat == lfExcel ? OpenWorkbook(Continue, Settings) : OpenText(Continue, Settings);
}

int TSummaryLog::OpenText(bool Continue, const TLogSettings &Settings) {
  QStringList header = HeaderTexts();
  // The names are encoded as fields before joining, so the line can be compared directly with the
  // first line of an existing file.
  for (QString &text : header) text = LogField(text, SumFormat);
  const QString headerLine = header.join(LogSeparator(SumFormat));
  if (Continue) {
    try {
      int lines = 0;
      for (int q = 0; q < kSumQuantityCount; ++q) {
        if (!Present(q)) continue;
        TTextLogFile &file = lines_[q].emplace(TextFile(SumPath, SumFileDate, q, SumFormat));
        file.Load();
        // A summary of other members goes on in a new set, not under a new header.
        if (file.Header() != headerLine)
          throw ELogFileError(SOtherSumMembers.arg(QDir::toNativeSeparators(TextFile(SumPath, SumFileDate, q, SumFormat))));
        // The files can differ in length, since a quantity may skip an incomplete row that another
        // one wrote. The longest decides.
        lines = std::max(lines, file.KeepEOFLine(Settings.AppendEOFLine));
      }
      // The "EOF" line is not a record. With 12 lines including "EOF" and data starting at row 3,
      // the result is max(11, 2) = 11; a file holding only its header and "EOF" gives max(1, 2) =
      // 2.
      return std::max(Settings.AppendEOFLine ? lines - 1 : lines, Settings.MonDataStartRow - 1);
    } catch (const ELogFileError &) {
      // Started anew from the templates, without a message.
    }
  }
  QStringList suffixes;
  for (int q = 0; q < kSumQuantityCount; ++q) {
    // A failed attempt to continue may have left some files loaded, so every slot is emptied,
    // including those of quantities not logged now.
    lines_[q].reset();
    suffixes << QLatin1Char('.') + SumQuantity(q) + LogFileExtension(SumFormat);
    if (!Present(q)) continue;
    TTextLogFile &file = lines_[q].emplace(TextFile(SumPath, SumFileDate, q, SumFormat));
    file.LoadTemplate(TextTemplate(q, SumFormat));
    file.SetHeader(headerLine);
  }
  // Runs after all templates are read, so an unreadable template throws while the earlier summary
  // is still in place. It must also come before the first record, which would otherwise replace an
  // existing file of the same name. All four suffixes are passed, so files of quantities no longer
  // logged are covered too.
  KeepEarlierFiles(SumPath, SumFileDate, suffixes);
  return Settings.MonDataStartRow - 1;
}

int TSummaryLog::OpenWorkbook(bool Continue, const TLogSettings &Settings) {
  const QString fileName = QDir(SumPath).filePath(SumFileDate + QStringLiteral(".xlsx"));
  // Held until the saver holds it: another copy's workbook is neither read nor written over.
  const TLogFileLock opening(fileName);
  TLogWorkbookSaver::Claim(fileName);
  TWorkbook book;
  int row = 0;
  bool continued = false;
  if (Continue) {
    try {
      row = ContinueWorkbook(book, Settings);
      continued = true;
    } catch (const ELogFileError &) {
      // Started anew from the template, without a message.
    }
  }
  if (!continued) {
    StartWorkbook(book);
    row = Settings.MonDataStartRow - 1;
  }
  TLogWorkbookFile file(book);
  // Comes after the template has been opened, so a failure there leaves the earlier workbook under
  // its own name.
  if (!continued) KeepEarlierFiles(SumPath, SumFileDate, {QStringLiteral(".xlsx")}, TLogWorkbookSaver::Move);
  workbook_.Open(std::move(file), fileName, continued);
  return row;
}

int TSummaryLog::ContinueWorkbook(TWorkbook &Book, const TLogSettings &Settings) const {
  const QString fileName = QDir(SumPath).filePath(SumFileDate + QStringLiteral(".xlsx"));
  QString error;
  if (!Book.Open(fileName, &error)) throw ELogFileError(SCannotReadFile.arg(QDir::toNativeSeparators(fileName), error));
  const QStringList header = HeaderTexts();
  int rows = 0;
  for (int q = 0; q < kSumQuantityCount; ++q) {
    if (!Present(q)) continue;
    TWorksheet *sheet = Book.Sheet(q + 1);
    if (!sheet) throw ELogFileError(SMissingSheet.arg(QDir::toNativeSeparators(fileName), SumQuantity(q)));
    // A summary of other members goes on in a new set, not under a new header.
    bool same = sheet->UsedColumns() <= header.size();
    // Cells count from 1 and the header list from 0. Extra columns were ruled out above, and a
    // narrower sheet fails here at the first cell that differs.
    for (int c = 1; same && c <= header.size(); ++c) same = sheet->Cell(1, c) == QVariant(header[c - 1]);
    if (!same) throw ELogFileError(SOtherSumMembers.arg(QDir::toNativeSeparators(fileName)));
    rows = std::max(rows, FixSheetEOF(*sheet, Settings.AppendEOFLine));
  }
  return std::max(Settings.AppendEOFLine ? rows - 1 : rows, Settings.MonDataStartRow - 1);
}

void TSummaryLog::StartWorkbook(TWorkbook &Book) const {
  const QString templateFile = AppDir() + QStringLiteral("TMPL/") + kTemplateBase + QStringLiteral(".xlsx");
  QString error;
  if (!Book.Open(templateFile, &error)) throw ELogFileError(SCannotReadFile.arg(QDir::toNativeSeparators(templateFile), error));
  // All four sheets must exist even when a quantity is not logged, because a sheet is found by its
  // position. Each pass adds one sheet; if the quantity's name is refused at position 2, "Sheet3",
  // "Sheet4" and so on are tried.
  while (Book.SheetCount() < kSumQuantityCount) {
    const int position = Book.SheetCount();
    if (Book.AddSheet(SumQuantity(position))) continue;
    for (int n = position + 1; !Book.AddSheet(QStringLiteral("Sheet%1").arg(n)); ++n) {
    }
  }
  const QStringList header = HeaderTexts();
  for (int q = 0; q < kSumQuantityCount; ++q)
    if (Present(q)) Book.Sheet(q + 1)->SetRow(1, 1, QVariantList(header.cbegin(), header.cend()));
}

bool TSummaryLog::WriteSummaryRecord(int Row, const TLogSettings &Settings) {
  // The two extra columns are "Time" and "Sum": 254 members give exactly 256 and pass.
  if (members_.isEmpty() || members_.size() + 2 > 256) return false;
  if (!AcceptRecordRow(Row, SumRow, SumRecordWritten)) return false;
  if (SumFormat == lfExcel) WriteWorkbookRecord(Settings);
  else WriteTextRecord(Settings);
  return true;
}

void TSummaryLog::WriteTextRecord(const TLogSettings &Settings) {
  const QChar separator = LogSeparator(SumFormat);
  std::optional<ELogFileError> failure;
  for (int q = 0; q < kSumQuantityCount; ++q) {
    if (!lines_[q]) continue;
    QString line = LogField(LogTimeText(SumRecordTime), SumFormat);
    double sum = 0;
    bool present = false, missing = false;
    // The separator goes in before the entry is known, so a missing value leaves an empty field
    // and later columns stay aligned. With commas, entries 5 and Zero give "time,5,0,5", while 5
    // and Missing give "time,5,,".
    for (TLogDevice *member : std::as_const(members_)) {
      line += separator;
      const TSumEntry entry = member->SumEntry(q);
      if (entry.Kind == TSumEntry::Zero) {
        line += QLatin1Char('0');
        present = true;
      } else if (entry.Kind == TSumEntry::Value) {
        line += LogField(LogNumberText(entry.Number), SumFormat);
        sum += entry.Number;
        present = true;
      } else {
        missing = true;
      }
    }
    line += separator;
    const bool complete = present && !missing;
    if (complete) line += LogField(LogNumberText(sum), SumFormat);
    try {
      // An incomplete row is written, without a sum, only when InsertEmptyRow is set. Otherwise
      // Flush still brings a changed header or "EOF" line to the disk.
      if (complete || Settings.InsertEmptyRow) lines_[q]->Append(line, Settings.AppendEOFLine);
      else lines_[q]->Flush();
    } catch (const ELogFileError &e) {
      // One failing file does not keep the other quantities from being written; the first error is
      // thrown after the loop.
      if (!failure) failure = e;
    }
  }
  if (failure) throw *failure;
}

void TSummaryLog::WriteWorkbookRecord(const TLogSettings &Settings) {
  if (!workbook_.IsOpen()) return;
  for (int q = 0; q < kSumQuantityCount; ++q) {
    // Quantities count from 0 here, while the sheets of TWorkbook count from 1.
    if (!Present(q) || q >= workbook_.File().SheetCount()) continue;
    QVariantList cells{SumRecordTime};
    double sum = 0;
    bool present = false, missing = false;
    for (TLogDevice *member : std::as_const(members_)) {
      const TSumEntry entry = member->SumEntry(q);
      if (entry.Kind == TSumEntry::Missing) {
        missing = true;
        cells << QVariant();
      } else {
        cells << entry.Number;
        sum += entry.Number;
        present = true;
      }
    }
    const bool complete = present && !missing;
    cells << (complete ? QVariant(sum) : QVariant());
    if (complete || Settings.InsertEmptyRow)
      workbook_.File().AppendRow(q, cells, Settings.MonDataStartRow, Settings.AppendEOFLine);
  }
  // Called once per cycle, after all sheets have their row, and also when no row was added.
  workbook_.SaveRecord();
}

// Text files need nothing here, since Append writes each record before it returns.
void TSummaryLog::Flush() { workbook_.Flush(); }

// Text files are only dropped: opening them writes nothing to their own names before the first
// Append or Flush.
void TSummaryLog::Discard() {
  workbook_.Discard();
  Close();
}

// Destroying the text files also ends their locks, so another copy of the program can then write
// them.
void TSummaryLog::Close() {
  workbook_.Close();
  for (auto &file : lines_) file.reset();
}
