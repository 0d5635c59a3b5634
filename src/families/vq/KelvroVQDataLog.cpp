#include "families/vq/KelvroVQDataLog.h"

#include "families/common/TouTexts.h"
#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/KelvroVQRegisters.h"
#include "framework/RegisterWords.h"
#include "framework/ValueText.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using B = TKelvroVQBlock;
namespace F = KelvroVQ;


bool InRegisters(uint16_t Register, uint16_t First, uint16_t Last) { return Register >= First && Register <= Last; }

uint16_t DataLogWindowRegister() { return KelvroVQMap().Read(B::DataLogWindow, vqVQD)->Start; }

// The registers of the window header the page and the retrieval write: the
// log and records per window, then the first record (32 bits).
constexpr uint16_t kDataLogFirstRecordOffset = 2;

QString DataLogEnergyText(uint16_t Register, const uint16_t *Words, const TDataLogFormatContext &Context) {
  const bool fine = Context.MeterEnergyReadingType == 1;
  const uint16_t high = Words[0], low = Words[1];
  if (Register == 0x4058) return fine ? F::FormatApparentEnergyFine(high, low) : F::FormatApparentEnergy(high, low);
  const bool reactive = Register == 0x404C || Register == 0x404E || Register == 0x4054 || Register == 0x4056;
  if (reactive) return fine ? F::FormatReactiveEnergyFine(high, low) : F::FormatReactiveEnergy(high, low);
  return fine ? F::FormatActiveEnergyFine(high, low) : F::FormatActiveEnergy(high, low);
}

// The AO and AI values, two registers each: AO 21 at 0x4389 and 0x438B, AO
// 22 at 0x438D and 0x438F, AI 31 at 0x4391 and 0x4393, AI 32 at 0x4395 and
// 0x4397; each takes its unit from its own module's analog type.
QString DataLogAnalogText(uint16_t Register, const uint16_t *Words, const TDataLogFormatContext &Context) {
  // The types are held in the order AO 21, AI 31, AO 22, AI 32.
  static constexpr int kTypeOfModule[4] = {0, 2, 1, 3};
  const int module = (Register - 0x4389) / 4;
  const int32_t type = Context.AnalogTypes[size_t(kTypeOfModule[std::clamp(module, 0, 3)])];
  return F::FormatFloatAnalogValue(Words[0], Words[1], type == 0 || type == 1);
}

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

QString DataLogWindowStatusText(int Status) {
  switch (Status) {
  case kDataLogStatusFault: return QStringLiteral("Fault");
  case kDataLogStatusErasing: return QStringLiteral("Memory is being erased");
  case kDataLogStatusReady: return QStringLiteral("Memory is ready");
  default: return QStringLiteral("Normal");
  }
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

QString FormatDataLogValue(uint16_t Register, const uint16_t *Words, const TDataLogFormatContext &Context) {
  const uint16_t high = Words[0];
  const uint16_t low = F::GetDataLogRegisterWidth(Register) == 2 ? Words[1] : 0;
  if (Register == 0x4000) return F::FormatFloatFrequency(high, low);
  if (InRegisters(Register, 0x4002, 0x4010)) return F::FormatFloatVoltage(high, low);
  if (InRegisters(Register, 0x4012, 0x401A) || InRegisters(Register, 0x4600, 0x4604))
    return F::FormatFloatCurrent(high, low);
  if (InRegisters(Register, 0x401C, 0x4022) || Register == 0x4042) return F::FormatFloatActivePower(high, low);
  if (InRegisters(Register, 0x4024, 0x402A) || Register == 0x4044) return F::FormatFloatReactivePower(high, low);
  if (InRegisters(Register, 0x402C, 0x4032) || Register == 0x4046) return F::FormatFloatApparentPower(high, low);
  if (InRegisters(Register, 0x4034, 0x403A)) return F::FormatFloatPowerFactor(high, low);
  if (Register == 0x403C || Register == 0x403E) return F::FormatFloatUnbalance(high, low);
  if (Register == 0x4040) return F::FormatFloatLoadType(high, low);
  if (InRegisters(Register, 0x4048, 0x4058)) return DataLogEnergyText(Register, Words, Context);
  if (Register == 0x4082 || Register == 0x40A4 || Register == 0x40C6) return F::FormatCrestFactor(high);
  if (Register == 0x40E8 || Register == 0x4109 || Register == 0x412A) return F::FormatKFactor(high);
  if (InRegisters(Register, 0x405A, 0x412A) || InRegisters(Register, 0x4500, 0x45BF))
    return F::FormatHarmonicPercent(high);
  if (InRegisters(Register, 0x4294, 0x4299)) return FixedText(SignedWord(high) / 10.0, 1);
  if (InRegisters(Register, 0x429A, 0x429F)) return FixedText(SignedWord(high) / 1000.0, 3);
  if (InRegisters(Register, 0x42A0, 0x42A8)) return F::FormatAngle(SignedWord(high));
  if (InRegisters(Register, 0x4349, 0x4380)) return F::FormatCounter(high, low);
  if (InRegisters(Register, 0x4381, 0x4388)) return QString::number(high);
  if (InRegisters(Register, 0x4389, 0x4397)) return DataLogAnalogText(Register, Words, Context);
  return {};
}

QString StripUnit(const QString &Text) {
  QString text = Text.trimmed();
  if (text.size() <= 1) return text;
  while (!text.isEmpty() && !text.back().isDigit()) text.chop(1);
  return text;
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
    const QString &entry = List[j];
    const qsizetype colon = entry.indexOf(QStringLiteral(": "));
    if (colon < 0) continue;
    bool ok = false;
    const uint16_t reg = uint16_t(entry.left(colon).toUInt(&ok, 16));
    if (!ok || F::GetDataLogParameterName(reg) != entry.mid(colon + 2)) continue;
    const int width = F::GetDataLogRegisterWidth(reg);
    entries << TEntry{j + 2, reg, width};
    recordWords += width;
  }
  // A count the record area cannot hold is read only as far as it goes.
  const int records = std::clamp(Count, 0, kDataLogDataWords / recordWords);
  QVector<QStringList> rows;
  rows.reserve(records);
  int position = 0;
  for (int r = 0; r < records; ++r) {
    QStringList row;
    row.reserve(columns + 2);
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

QStringList UnitsStripped(const QStringList &Row) {
  QStringList row = Row;
  for (int c = 2; c < row.size(); ++c) row[c] = StripUnit(row[c]);
  return row;
}

} // namespace

TExportRows DataLogTextRows(const QVector<QStringList> &Grid) {
  TExportRows rows;
  if (Grid.isEmpty()) return rows;
  rows << Grid[0];
  for (int r = 1; r < Grid.size() && !Grid[r].value(0).isEmpty(); ++r) rows << UnitsStripped(Grid[r]);
  return rows;
}

TExportRows DataLogExcelRows(const QVector<QStringList> &Grid) {
  TExportRows rows;
  for (int r = 0; r < Grid.size(); ++r) rows << (r == 0 ? Grid[r] : UnitsStripped(Grid[r]));
  return rows;
}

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

void TKelvroVQDataLogRead::PlanRead(TDataLogReadMode Mode) {
  Plan.Mode = Mode;
  const int w = Plan.WindowRecords;
  const int64_t u = Plan.PlanUsedRecords;
  Plan.PartialNewest50 = Plan.Partial1000 = false;
  if (Mode == TDataLogReadMode::OneWindow || w == 0) {
    if (Mode == TDataLogReadMode::Records1000) Plan.WindowFirst = Plan.StartRecord - 1;
    return;
  }
  int64_t n = 0;
  if (Mode == TDataLogReadMode::Newest50) {
    n = std::min<int64_t>(u, kDataLogNewest);
  } else {
    Plan.WindowFirst = Plan.StartRecord - 1;
    n = std::clamp<int64_t>(u - Plan.WindowFirst, 0, kDataLogMostRecords);
  }
  Plan.WindowCount = int(n / w);
  Plan.LastWindowRecords = int(n % w);
  (Mode == TDataLogReadMode::Newest50 ? Plan.PartialNewest50 : Plan.Partial1000) = n % w != 0;
}

QStringList TKelvroVQDataLogRead::RequestDataLogRecords(int Log, int Window) {
  TDataLogRetrieval &log = Logs[size_t(Log)];
  int64_t record = Plan.WindowFirst;
  if (log.ReadStopped) return {};
  switch (Plan.Mode) {
  case TDataLogReadMode::Newest50:
    if (Window == 0) {
      Plan.RowOffset = log.UsedRecords < kDataLogNewest ? 0 : log.UsedRecords - kDataLogNewest;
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
  const int64_t u = Plan.PlanUsedRecords;
  switch (Plan.Mode) {
  case TDataLogReadMode::Newest50: return int(std::min<int64_t>(u, kDataLogNewest));
  case TDataLogReadMode::OneWindow: return std::max(Plan.WindowRecords, 0);
  case TDataLogReadMode::Records1000:
    return int(std::clamp<int64_t>(u - (Plan.StartRecord - 1), 0, kDataLogMostRecords));
  }
  return 0;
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
