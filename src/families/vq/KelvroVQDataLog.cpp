/*
 * Declares how the data logs are read through the meter's window and turns a window reply into
 * grid rows. DataLogReads builds the declaration once; the retrieval class hands it to the shared
 * windowed read, and DataLogWindowRows takes the record layout from it too, so both work from one
 * layout.
 */
#include "families/vq/KelvroVQDataLog.h"

#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/KelvroVQRegisters.h"

namespace {

using B = TKelvroVQBlock;
namespace F = KelvroVQ;

// The register of the window header that takes the first record (after
// the log and records per window).
constexpr uint16_t kDataLogFirstRecordOffset = 2;

// The block is looked up under vqVQD whichever model is read, and the map must hold it there,
// since the result is dereferenced.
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
      {kDataLogFirstValueColumn, StripUnit},
      DataLogBlockRead(B::DataLogWindow).Start};
  return reads;
}

TKelvroVQDataLogRead::TKelvroVQDataLogRead() : TLogWindowRead(DataLogReads()) {}

// Entries past the 114th are dropped: 114 one-word values are 228 bytes, which with the 12 bytes
// of number, stamp and spare word fill the 240-byte window.
QVector<QStringList> DataLogWindowRows(const QVector<uint16_t> &Words, int Count, const QStringList &List,
                                       const TDataLogFormatContext &Context) {
  // The entries a record holds values of.
  const QStringList entries = List.mid(0, F::kDataLogMaxRegisters);
  const QVector<TLogRecordValue> values = CatalogRecordValues(
      F::DataLogCatalog(), entries, kDataLogFirstValueColumn, F::GetDataLogRegisterWidth,
      [Context](uint16_t Register, const uint16_t *Value) { return FormatDataLogValue(Register, Value, Context); });
  // The row width counts the number and stamp columns too: 3 entries make 5 columns.
  return LogWindowRows(Words, DataLogReads().Records, int(entries.size()) + kDataLogFirstValueColumn, values, Count);
}
