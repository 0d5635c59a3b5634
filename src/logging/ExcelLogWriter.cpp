#include "logging/ExcelLogWriter.h"

#include "logging/LogFileError.h"
#include "logging/LogFileLock.h"
#include "logging/LogFileNames.h"
#include "logging/LogText.h"
#include "logging/cstLogging.h"
#include "platform/Workbook.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
const QString kExcelEof = QStringLiteral("EOF");

// Opens Book as a copy of the template workbook FileName. A start of many
// devices on one template reads the workbook once: each template is kept as
// read with the file's bytes, and read again when the file holds other bytes.
bool OpenTemplate(TWorkbook &Book, const QString &FileName, QString *Error) {
  struct TRead {
    QByteArray Bytes;
    TWorkbook Book;
  };
  static QMutex lock;
  static std::map<QString, TRead> read;
  const QMutexLocker locked(&lock);
  QFile file(FileName);
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  TRead &kept = read[FileName];
  if (bytes.isEmpty() || bytes != kept.Bytes) {
    if (!kept.Book.Open(FileName, Error)) {
      read.erase(FileName);
      return false;
    }
    kept.Bytes = bytes;
  }
  Book.CopyFrom(kept.Book);
  return true;
}
} // namespace

int FixSheetEOF(TWorksheet &Sheet, bool AppendEOFLine) {
  const int used = Sheet.UsedRows();
  const bool eof = used > 0 && Sheet.Cell(used, 1) == QVariant(kExcelEof);
  if (AppendEOFLine && !eof) Sheet.SetCell(used + 1, 1, kExcelEof);
  else if (!AppendEOFLine && eof) Sheet.SetCell(used, 1, QVariant());
  return Sheet.UsedRows();
}

TExcelLogWriter::~TExcelLogWriter() = default;

int TExcelLogWriter::Open(const TLogSetSpec &Spec, bool Continue, const TLogSettings &Settings) {
  return OpenSet(Spec, Continue, Settings, false);
}

int TExcelLogWriter::OpenSavingLater(const TLogSetSpec &Spec, bool Continue, const TLogSettings &Settings) {
  return OpenSet(Spec, Continue, Settings, true);
}

int TExcelLogWriter::OpenSet(const TLogSetSpec &Spec, bool Continue, const TLogSettings &Settings, bool SaveLater) {
  // The earlier set's saves end before anything of the new one is touched.
  output_.Close();
  const TLogSetName set = LogSetName(Spec.LogFilePath, Spec.LogFileName, Spec.FileDate);
  const QString fileName = LogWorkbookFile(set);
  // Held until the saver holds it: another copy's workbook is neither read nor written over.
  const TLogFileLock opening(fileName);
  TLogWorkbookSaver::Claim(fileName);
  TWorkbook book;
  int row = 0;
  bool continued = false;
  if (Continue) {
    try {
      row = ContinueSet(book, Spec, Settings);
      continued = true;
    } catch (const ELogFileError &) {
      // A set that cannot be continued starts anew from the template, without a message.
    }
  }
  if (!continued) {
    StartSet(book, Spec);
    row = Settings.MonDataStartRow - 1;
  }
  TLogWorkbookFile file(book);
  for (int c = 0; c < kLogCategoryCount; ++c) sheets_[c] = Spec.Categories[c] ? file.SheetIndex(LogCategory(c)) : -1;
  // Only once the template is read: an earlier workbook of the same name
  // moves aside (its compression goes on), then the new set is saved under
  // the name at once.
  if (!continued) KeepEarlierFiles(set.Folder, set.Base, {QStringLiteral(".xlsx")}, TLogWorkbookSaver::Move);
  output_.Open(std::move(file), fileName, continued, SaveLater);
  return row;
}

int TExcelLogWriter::ContinueSet(TWorkbook &Book, const TLogSetSpec &Spec, const TLogSettings &Settings) {
  const QString fileName = LogWorkbookFile(LogSetName(Spec.LogFilePath, Spec.LogFileName, Spec.FileDate));
  QString error;
  if (!Book.Open(fileName, &error)) throw ELogFileError(SCannotReadFile.arg(QDir::toNativeSeparators(fileName), error));
  WriteChannelHeaders(Book, Spec);
  int rows = 0;
  for (int c = 0; c < kLogCategoryCount; ++c) {
    if (!Spec.Categories[c]) continue;
    TWorksheet *sheet = Book.Sheet(LogCategory(c));
    if (!sheet) throw ELogFileError(SMissingSheet.arg(QDir::toNativeSeparators(fileName), LogCategory(c)));
    rows = std::max(rows, FixSheetEOF(*sheet, Settings.AppendEOFLine));
  }
  return std::max(Settings.AppendEOFLine ? rows - 1 : rows, Settings.MonDataStartRow - 1);
}

void TExcelLogWriter::StartSet(TWorkbook &Book, const TLogSetSpec &Spec) {
  const QString templateFile = LogWorkbookTemplate(Spec.TemplateName);
  QString error;
  if (!OpenTemplate(Book, templateFile, &error))
    throw ELogFileError(SCannotReadFile.arg(QDir::toNativeSeparators(templateFile), error));
  for (int c = 0; c < kLogCategoryCount; ++c)
    if (Spec.Categories[c] && !Book.Sheet(LogCategory(c)))
      throw ELogFileError(SMissingSheet.arg(QDir::toNativeSeparators(templateFile), LogCategory(c)));
  WriteChannelHeaders(Book, Spec);
}

void TExcelLogWriter::WriteChannelHeaders(TWorkbook &Book, const TLogSetSpec &Spec) {
  const auto write = [&](int Category, const QVector<TLogChannel> &Channels) {
    TWorksheet *sheet = Spec.Categories[Category] ? Book.Sheet(LogCategory(Category)) : nullptr;
    if (!sheet) return;
    for (qsizetype i = 0; i < Channels.size(); ++i)
      sheet->SetCell(1, int(i) + 2, LogColumnText(Channels[i], Spec.LogColumnName));
  };
  write(lcPulseInput, Spec.PulseChannels);
  write(lcAnalogInput, Spec.AnalogChannels);
}

void TExcelLogWriter::Write(const TLogRecord &Record, const TLogSettings &Settings) {
  if (!output_.IsOpen()) return;
  for (int c = 0; c < kLogCategoryCount; ++c) {
    if (sheets_[c] < 0) continue;
    const bool received = Record.Received[c];
    if (!received && !Settings.InsertEmptyRow) continue;
    QVariantList cells{Record.Time};
    // A value that is not a finite number is no reading: its cell stays empty.
    if (received)
      for (const double value : Record.Values[c]) cells << (std::isfinite(value) ? QVariant(value) : QVariant());
    output_.File().AppendRow(sheets_[c], cells, Settings.MonDataStartRow, Settings.AppendEOFLine);
  }
  // A save that failed is told with the next record; that record's save
  // writes the earlier records again.
  output_.SaveRecord();
}

void TExcelLogWriter::Flush() { output_.Flush(); }

void TExcelLogWriter::Discard() { output_.Discard(); }
