#include "families/vq/KelvroVQDataLog.h"

#include "families/common/TouTexts.h"
#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/KelvroVQRegisters.h"
#include "framework/GridExport.h"
#include "framework/RegisterWords.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using B = TKelvroVQBlock;
namespace F = KelvroVQ;

uint16_t DataLogWindowRegister() { return KelvroVQMap().Read(B::DataLogWindow, vqVQD)->Start; }

// The registers of the window header the page and the retrieval write: the
// log and records per window, then the first record (32 bits).
constexpr uint16_t kDataLogFirstRecordOffset = 2;

} // namespace

TDataLogWindowHeader DataLogWindowHeader(const QVector<uint16_t> &Words) {
  TDataLogWindowHeader header;
  const int log = Words.value(0) >> 8;
  header.Log = log < kDataLogLogs ? log : -1;
  header.Records = Words.value(1) >> 8;
  header.Status = Words.value(1) & 0xFF;
  header.First = DWordAt(Words, 2);
  return header;
}

bool DataLogStatusStopsRead(int Status) {
  return Status == kDataLogStatusFault || Status == kDataLogStatusErasing || Status == kDataLogStatusReady;
}

TDataLogStatus DataLogStatus(const QVector<uint16_t> &Words) {
  TDataLogStatus status;
  status.MaxRecords = DWordAt(Words, 0);
  status.UsedRecords = DWordAt(Words, 2);
  status.RecordSize = Words.value(4);
  status.FirstStamp = FormatPackedDateTime(Words.value(6), Words.value(7), Words.value(8));
  status.LastStamp = FormatPackedDateTime(Words.value(9), Words.value(10), Words.value(11));
  return status;
}

int DataLogRecordsPerWindow(int RecordSize) { return RecordSize > 0 ? kDataLogWindowBytes / RecordSize : 0; }

QVector<QStringList> DataLogWindowRows(const QVector<uint16_t> &Words, int Count, const QStringList &List,
                                       const TDataLogFormatContext &Context) {
  // The record area as the meter's erased cells read (0xFFFF) taken as 0.
  std::array<uint16_t, kDataLogDataWords> data{};
  for (int k = 0; k < kDataLogDataWords; ++k) {
    const uint16_t word = Words.value(kDataLogHeaderWords + k);
    data[size_t(k)] = word == 0xFFFF ? 0 : word;
  }
  // The entries that take words, and the words of a record.
  struct TEntry {
    int Column;
    uint16_t Register;
    int Width;
  };
  QVector<TEntry> entries;
  int recordWords = 5 + 1;
  const int columns = int(std::min<qsizetype>(List.size(), F::kDataLogMaxRegisters));
  for (int j = 0; j < columns; ++j) {
    const std::optional<uint16_t> reg = F::DataLogEntryRegister(List[j]);
    if (!reg) continue;
    const int width = F::GetDataLogRegisterWidth(*reg);
    entries << TEntry{j + kDataLogFirstValueColumn, *reg, width};
    recordWords += width;
  }
  // A count the record area cannot hold is read only as far as it goes.
  const int records = std::clamp(Count, 0, kDataLogDataWords / recordWords);
  QVector<QStringList> rows;
  rows.reserve(records);
  int position = 0;
  for (int r = 0; r < records; ++r) {
    QStringList row;
    row.reserve(columns + kDataLogFirstValueColumn);
    row << QString::number(uint32_t(data[size_t(position)]) << 16 | data[size_t(position) + 1])
        << FormatPackedDateTime(data[size_t(position) + 2], data[size_t(position) + 3], data[size_t(position) + 4]);
    for (int j = 0; j < columns; ++j) row << QString();
    position += 5;
    for (const TEntry &entry : entries) {
      row[entry.Column] = FormatDataLogValue(entry.Register, &data[size_t(position)], Context);
      position += entry.Width;
    }
    position += 1;
    rows << row;
  }
  return rows;
}

namespace {

// The files hold the readings without their units, from the first value
// column on; the text files end at the first row the read has not filled.
TGridExport DataLogExport(bool FilledRowsOnly) { return {kDataLogFirstValueColumn, StripUnit, FilledRowsOnly}; }

} // namespace

TExportRows DataLogTextRows(const QVector<QStringList> &Grid) { return GridExportRows(Grid, DataLogExport(true)); }

TExportRows DataLogExcelRows(const QVector<QStringList> &Grid) { return GridExportRows(Grid, DataLogExport(false)); }

bool ExportDataLogGrid(const QVector<QStringList> &Grid, const QString &FileName, QString *Error) {
  const QString suffix = QFileInfo(FileName).suffix().toLower();
  if (suffix == QStringLiteral("xlsx")) return ExportRowsExcel(DataLogExcelRows(Grid), FileName, Error);
  if (suffix == QStringLiteral("csv")) return ExportRowsCsv(DataLogTextRows(Grid), FileName, Error);
  return ExportRowsText(DataLogTextRows(Grid), FileName, Error);
}

QStringList DataLogWindowRequests(int64_t Record) {
  const TWordPair first = SplitDWord(uint32_t(Record));
  return {WriteRegistersText(uint16_t(DataLogWindowRegister() + kDataLogFirstRecordOffset), {first[0], first[1]}),
          KelvroVQMap().Read(B::DataLogWindow, vqVQD)->RequestText()};
}

QString DataLogStatusRequest(int Log) {
  static const B blocks[kDataLogLogs] = {B::DataLog1Status, B::DataLog2Status, B::DataLog3Status};
  return KelvroVQMap().Read(blocks[std::clamp(Log, 0, kDataLogLogs - 1)], vqVQD)->RequestText();
}

void TKelvroVQDataLogRead::StopAll() {
  Plan = TDataLogPlan{};
  for (TDataLogRetrieval &log : Logs) {
    log.StatusRequested = false;
    log.Continue = false;
    log.ReadStopped = true;
    log.RequestedRecord = -1;
  }
}

TLogRecordRange TKelvroVQDataLogRead::PlanRange() const {
  return Plan.Mode == TDataLogReadMode::Newest50
             ? NewestLogRecords(Plan.PlanUsedRecords, kDataLogNewest)
             : LogRecordsFrom(Plan.PlanUsedRecords, Plan.StartRecord - 1, kDataLogMostRecords);
}

void TKelvroVQDataLogRead::PlanRead(TDataLogReadMode Mode) {
  Plan.Mode = Mode;
  Plan.PartialNewest50 = Plan.Partial1000 = false;
  if (Mode == TDataLogReadMode::Records1000) Plan.WindowFirst = Plan.StartRecord - 1;
  if (Mode == TDataLogReadMode::OneWindow || Plan.WindowRecords == 0) return;
  const TLogWindows windows = SplitLogWindows(PlanRange().Count, Plan.WindowRecords);
  Plan.WindowCount = windows.Full;
  Plan.LastWindowRecords = windows.LastRecords;
  (Mode == TDataLogReadMode::Newest50 ? Plan.PartialNewest50 : Plan.Partial1000) = windows.Partial();
}

QStringList TKelvroVQDataLogRead::RequestDataLogRecords(int Log, int Window) {
  TDataLogRetrieval &log = Logs[size_t(Log)];
  int64_t record = Plan.WindowFirst;
  if (log.ReadStopped) return {};
  switch (Plan.Mode) {
  case TDataLogReadMode::Newest50:
    if (Window == 0) {
      Plan.RowOffset = NewestLogRecords(log.UsedRecords, kDataLogNewest).First;
      record = Plan.RowOffset;
    } else {
      record = int64_t(log.WindowSize) * Window + Plan.RowOffset;
    }
    break;
  case TDataLogReadMode::Records1000:
    if (Window == 0) {
      Plan.RowOffset = 0;
    } else {
      Plan.RowOffset = int64_t(log.WindowSize) * Window;
      record = Plan.WindowFirst + log.WindowSize;
      if (Window == Plan.WindowCount && !Plan.Partial1000) return {};
    }
    break;
  case TDataLogReadMode::OneWindow: break;
  }
  log.RequestedRecord = record;
  return DataLogWindowRequests(record);
}

QStringList TKelvroVQDataLogRead::RequestNextDataLogRecords(int Log, int Counter) {
  TDataLogRetrieval &log = Logs[size_t(Log)];
  if (log.ReadStopped) return {};
  log.WindowIndex = Counter + 1;
  return log.Continue ? RequestDataLogRecords(Log, Counter + 1) : QStringList();
}

QStringList TKelvroVQDataLogRead::WindowArrived(int Log) {
  TDataLogRetrieval &log = Logs[size_t(Log)];
  if (log.WindowStart != log.RequestedRecord) return {};
  log.StatusRequested = true;
  return {DataLogStatusRequest(Log)};
}

TDataLogStep TKelvroVQDataLogRead::StatusArrived(int Log) {
  TDataLogRetrieval &log = Logs[size_t(Log)];
  TDataLogStep step;
  if (!log.StatusRequested || log.WindowSize == 0) return step;
  if (log.WindowStart + log.WindowSize >= log.ReadEnd) {
    step.ReleaseControls = true;
    return step;
  }
  if (log.WindowIndex < Plan.WindowCount) {
    step.ReleaseControls = log.WindowIndex == Plan.WindowCount - 1;
    step.Requests = RequestNextDataLogRecords(Log, log.WindowIndex);
  }
  step.StopDisabled = log.WindowIndex >= Plan.WindowCount;
  log.StatusRequested = false;
  return step;
}

int TKelvroVQDataLogRead::PlanRows() const {
  return Plan.Mode == TDataLogReadMode::OneWindow ? std::max(Plan.WindowRecords, 0) : int(PlanRange().Count);
}

int64_t TKelvroVQDataLogRead::GridRow(int R) const {
  int64_t row = 0;
  switch (Plan.Mode) {
  case TDataLogReadMode::Newest50: row = Plan.WindowFirst + R + 1 - Plan.RowOffset; break;
  case TDataLogReadMode::OneWindow: row = R + 1; break;
  case TDataLogReadMode::Records1000: row = R + 1 + Plan.RowOffset; break;
  }
  return row >= 1 && row <= PlanRows() ? row : 0;
}
