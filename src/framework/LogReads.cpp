/*
 * Builds the register requests of a log read and turns the window replies into grid rows. A
 * declaration supplies registers and layout; LogWindowRows walks the reply record by record, using
 * value descriptions such as those CatalogRecordValues makes from a parameter list. The finished
 * grid then goes through one export helper, which differs between text and workbook only in
 * whether unfilled rows are kept.
 */
#include "framework/LogReads.h"

#include "framework/GridExport.h"
#include "framework/RegisterCatalog.h"
#include "framework/RegisterWords.h"

QStringList TLogReadDeclaration::WindowRequests(int64_t Record) const {
  // The register takes the high word first: record 70000 is written as 0x0001, 0x1170. The write
  // must come before the read, which returns the window selected.
  const TWordPair first = SplitDWord(uint32_t(Record));
  return {WriteRegistersText(FirstRecordRegister, {first[0], first[1]}), WindowRead};
}

QString TLogReadDeclaration::SelectRequest(int Log, int PerWindow, std::optional<int64_t> First) const {
  // Both numbers sit in the high byte of their register: log 2 with 20 records gives 0x0200,
  // 0x1400. Without First only these two registers are written.
  QVector<uint16_t> selection{uint16_t(Log << 8), uint16_t(PerWindow << 8)};
  if (First) {
    const TWordPair first = SplitDWord(uint32_t(*First));
    selection << first[0] << first[1];
  }
  return WriteRegistersText(SelectRegister, selection);
}

QString TLogReadDeclaration::StatusRequest(int Log) const {
  if (StatusReads.isEmpty()) return {};
  return StatusReads.value(std::clamp(Log, 0, int(StatusReads.size()) - 1));
}

int TLogReadDeclaration::RecordsPerWindow(int RecordSize) const {
  return RecordSize > 0 ? WindowBytes / RecordSize : 0;
}

QVector<QStringList> LogWindowRows(const QVector<uint16_t> &Words, const TLogRecordLayout &Layout, int Cells,
                                   const QVector<TLogRecordValue> &Values, int Count) {
  // A reply shorter than the layout is filled up with zeros, so the record pointer below stays
  // within DataWords.
  QVector<uint16_t> data(Layout.DataWords, 0);
  for (int k = 0; k < Layout.DataWords; ++k) {
    const uint16_t word = Words.value(Layout.HeaderWords + k);
    data[k] = Layout.ErasedAsZero && word == 0xFFFF ? 0 : word;
  }
  int recordWords = Layout.LeadWords + Layout.TailWords;
  for (const TLogRecordValue &value : Values) recordWords += value.Width;
  // A count the record area cannot hold is read only as far as it goes.
  const int records = recordWords > 0 ? std::clamp(Count, 0, Layout.DataWords / recordWords) : 0;
  // Looks at the reply itself, since data already holds 0 where a cell was erased. Without lead
  // words nothing can mark a record as erased, and the loop alone would call every record erased.
  const auto erased = [&](int R) {
    if (!Layout.ErasedAsZero || Layout.LeadWords == 0) return false;
    for (int k = 0; k < Layout.LeadWords; ++k)
      if (Words.value(Layout.HeaderWords + R * recordWords + k) != 0xFFFF) return false;
    return true;
  };
  QVector<QStringList> rows;
  rows.reserve(records);
  const uint16_t *record = data.constData();
  for (int r = 0; r < records && !erased(r); ++r, record += recordWords) {
    QStringList row = Layout.Lead ? Layout.Lead(record) : QStringList();
    row.reserve(Cells);
    while (row.size() < Cells) row << QString();
    const uint16_t *value = record + Layout.LeadWords;
    for (const TLogRecordValue &entry : Values) {
      if (entry.Column < row.size()) row[entry.Column] = entry.Text(value);
      // Moves on even when the column lies outside the row, so the values after it are still read
      // from their own words.
      value += entry.Width;
    }
    rows << row;
  }
  return rows;
}

QVector<TLogRecordValue> CatalogRecordValues(const TRegisterCatalog &Catalog, const QStringList &List, int FirstColumn,
                                             const std::function<int(uint16_t Register)> &Width,
                                             const std::function<QString(uint16_t Register, const uint16_t *Words)> &Text) {
  QVector<TLogRecordValue> values;
  // The column follows the place in the list, not the number of values found: if the second of
  // three names is unknown, the others fill FirstColumn and FirstColumn + 2, though their words
  // are adjacent in the record.
  for (int j = 0; j < List.size(); ++j)
    if (const std::optional<uint16_t> reg = Catalog.EntryRegister(List[j]))
      values << TLogRecordValue{FirstColumn + j, Width(*reg),
                                [reg = *reg, Text](const uint16_t *Words) { return Text(reg, Words); }};
  return values;
}

namespace {

TExportRows LogGridRows(const QVector<QStringList> &Grid, const TLogGridExport &How, bool FilledRowsOnly) {
  return GridExportRows(Grid, {How.FirstValueColumn, How.ValueText, FilledRowsOnly});
}

} // namespace

TExportRows LogGridTextRows(const QVector<QStringList> &Grid, const TLogGridExport &How) {
  return LogGridRows(Grid, How, true);
}

TExportRows LogGridWorkbookRows(const QVector<QStringList> &Grid, const TLogGridExport &How) {
  return LogGridRows(Grid, How, false);
}
