#include "families/vq/KelvroVQDataLog.h"

#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/KelvroVQRegisters.h"

#include <algorithm>

namespace {

using B = TKelvroVQBlock;
namespace F = KelvroVQ;

// The register of the window header that takes the first record (after
// the log and records per window).
constexpr uint16_t kDataLogFirstRecordOffset = 2;

TRegisterRead DataLogBlockRead(B Block) { return *KelvroVQMap().Read(Block, vqVQD); }

} // namespace

const TLogReadDeclaration &DataLogReads() {
  static const TLogReadDeclaration reads{
      kDataLogNewest,
      kDataLogMostRecords,
      kDataLogWindowBytes,
      kDataLogMostPerWindow,
      uint16_t(DataLogBlockRead(B::DataLogWindow).Start + kDataLogFirstRecordOffset),
      DataLogBlockRead(B::DataLogWindow).RequestText(),
      {DataLogBlockRead(B::DataLog1Status).RequestText(), DataLogBlockRead(B::DataLog2Status).RequestText(),
       DataLogBlockRead(B::DataLog3Status).RequestText()},
      {kDataLogHeaderWords, kDataLogDataWords, kDataLogRecordLeadWords, kDataLogRecordTailWords, DataLogRecordCells,
       true},
      {kDataLogFirstValueColumn, StripUnit}};
  return reads;
}

TKelvroVQDataLogRead::TKelvroVQDataLogRead() : TLogWindowRead(DataLogReads()) {}

QStringList TKelvroVQDataLogRead::RequestDataLogRecords(int Log, int Window) { return RequestWindow(Log, Window); }

int DataLogRecordsPerWindow(int RecordSize) { return DataLogReads().RecordsPerWindow(RecordSize); }

QVector<QStringList> DataLogWindowRows(const QVector<uint16_t> &Words, int Count, const QStringList &List,
                                       const TDataLogFormatContext &Context) {
  // The entries that take words: those the catalogue names.
  const int columns = int(std::min<qsizetype>(List.size(), F::kDataLogMaxRegisters));
  QVector<TLogRecordValue> values;
  for (int j = 0; j < columns; ++j)
    if (const std::optional<uint16_t> reg = F::DataLogEntryRegister(List[j]))
      values << TLogRecordValue{j + kDataLogFirstValueColumn, F::GetDataLogRegisterWidth(*reg),
                                [reg = *reg, Context](const uint16_t *Value) {
                                  return FormatDataLogValue(reg, Value, Context);
                                }};
  return LogWindowRows(Words, DataLogReads().Records, columns + kDataLogFirstValueColumn, values, Count);
}

TExportRows DataLogTextRows(const QVector<QStringList> &Grid) { return LogGridTextRows(Grid, DataLogReads().Export); }

TExportRows DataLogExcelRows(const QVector<QStringList> &Grid) {
  return LogGridWorkbookRows(Grid, DataLogReads().Export);
}

bool ExportDataLogGrid(const QVector<QStringList> &Grid, const QString &FileName, QString *Error) {
  return ExportLogGrid(Grid, DataLogReads().Export, FileName, Error);
}
