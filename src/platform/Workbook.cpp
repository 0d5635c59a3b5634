/*
 * Keeps each sheet as rows of typed cells that grow on demand, and moves whole workbooks between
 * memory and .xlsx files. Cell reads go through Find, which leaves the grid alone; writes check
 * the range and then let Place grow the row, values having passed through Normalised first. Open
 * and CopyFrom build the new sheets aside and move them in once complete, which ends the sheets
 * that earlier pointers refer to. SaveAs fills a temporary file and renames it over the target, so
 * a failure on the way leaves the old file in place.
 */
#include "platform/Workbook.h"

#include "platform/ExcelValues.h"
#include "platform/WorkbookReader.h"
#include "platform/WorkbookWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

using namespace ExcelValues;

namespace {

bool InGrid(int Row, int Column) { return Row >= 1 && Row <= kMaxRows && Column >= 1 && Column <= kMaxColumns; }

// An invalid QVariant is the one form of empty in the grid, so UsedRows and UsedColumns need to
// test only isValid. An int 5 is stored as 5.0, and a type with no text form clears the cell.
QVariant Normalised(const QVariant &Value) {
  switch (Value.typeId()) {
  case QMetaType::UnknownType: return {};
  case QMetaType::QString: return Value.toString().isEmpty() ? QVariant() : Value;
  case QMetaType::Double:
  case QMetaType::Bool: return Value;
  case QMetaType::QDateTime: return Value.toDateTime().isValid() ? Value : QVariant();
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Float: return Value.toDouble();
  case QMetaType::QDate:
    return Value.toDate().isValid() ? QVariant(QDateTime(Value.toDate(), QTime(0, 0))) : QVariant();
  default: {
    const QString text = Value.toString();
    return text.isEmpty() ? QVariant() : QVariant(text);
  }
  }
}

// Files the new workbook beside the old one, so the rename that puts it in
// place stays on one file system and replaces the old file in one step.
bool ReplaceWith(const QString &Temporary, const QString &FileName, QString *Error) {
  // With an error_code, rename reports failure without throwing; it also replaces an existing
  // target, where QFile::rename would refuse.
  std::error_code code;
  std::filesystem::rename(std::filesystem::path(Temporary.toStdU16String()),
                          std::filesystem::path(FileName.toStdU16String()), code);
  if (!code) return true;
  if (Error) *Error = QStringLiteral("Cannot replace '%1': %2").arg(FileName, QString::fromStdString(code.message()));
  return false;
}

} // namespace

// ---- TWorksheet ------------------------------------------------------------

const TWorksheet::TCell *TWorksheet::Find(int Row, int Column) const {
  // The lower bounds come before the casts: row 0 would pass the size test and then index with 0 -
  // 1 wrapped to a huge number.
  if (Row < 1 || Column < 1 || size_t(Row) > rows_.size()) return nullptr;
  const auto &row = rows_[size_t(Row - 1)];
  return size_t(Column) <= row.size() ? &row[size_t(Column - 1)] : nullptr;
}

// Row and Column must be at least 1, which the callers ensure with InGrid. On an empty sheet,
// Place(3, 2) makes two rows without cells and a third with two. A later call that grows the grid
// can invalidate the pointer.
TWorksheet::TCell *TWorksheet::Place(int Row, int Column) {
  if (rows_.size() < size_t(Row)) rows_.resize(size_t(Row));
  auto &row = rows_[size_t(Row - 1)];
  if (row.size() < size_t(Column)) row.resize(size_t(Column));
  return &row[size_t(Column - 1)];
}

QVariant TWorksheet::Cell(int Row, int Column) const {
  const TCell *cell = Find(Row, Column);
  return cell ? cell->Value : QVariant();
}

bool TWorksheet::SetCell(int Row, int Column, const QVariant &Value) {
  if (!InGrid(Row, Column)) return false;
  const QVariant value = Normalised(Value);
  // Clearing a cell that was never stored must not allocate the rows up to it. A stored cell is
  // emptied below and keeps its number format.
  if (!value.isValid() && !Find(Row, Column)) return true;
  Place(Row, Column)->Value = value;
  return true;
}

bool TWorksheet::SetRow(int Row, int Column, const QVariantList &Values) {
  // The whole span is tested before the first write, so a row that does not fit changes nothing.
  // From kMaxColumns on, one value fits and two do not.
  if (!InGrid(Row, Column) || Column + Values.size() - 1 > kMaxColumns) return false;
  for (qsizetype i = 0; i < Values.size(); ++i) SetCell(Row, Column + int(i), Values[i]);
  return true;
}

QString TWorksheet::NumberFormat(int Row, int Column) const {
  const TCell *cell = Find(Row, Column);
  return cell && !cell->Format.isEmpty() ? cell->Format : kGeneralFormat;
}

bool TWorksheet::SetNumberFormat(int Row, int Column, const QString &Code) {
  if (!InGrid(Row, Column)) return false;
  // General is stored as an empty code, which NumberFormat turns back, so giving an untouched cell
  // the default allocates nothing.
  const QString code = Code == kGeneralFormat ? QString() : Code;
  if (code.isEmpty() && !Find(Row, Column)) return true;
  Place(Row, Column)->Format = code;
  return true;
}

int TWorksheet::UsedRows() const {
  for (size_t r = rows_.size(); r > 0; --r)
    for (const TCell &cell : rows_[r - 1])
      if (cell.Value.isValid()) return int(r);
  return 0;
}

int TWorksheet::UsedColumns() const {
  int used = 0;
  // Each row is searched from its end down to the widest column so far: with used at 5, a row of
  // five cells is not looked at.
  for (const auto &row : rows_)
    for (size_t c = row.size(); c > size_t(used); --c)
      if (row[c - 1].Value.isValid()) {
        used = int(c);
        break;
      }
  return used;
}

void TWorksheet::SetColumnWidth(int Column, double Width) {
  if (Column < 1 || Column > kMaxColumns) return;
  if (Width > 0)
    widths_.insert(Column, Width);
  else
    widths_.remove(Column);
}

// ---- TWorkbook -------------------------------------------------------------

TWorkbook::TWorkbook() = default;
TWorkbook::~TWorkbook() = default;

bool TWorkbook::Open(const QString &FileName, QString *Error) {
  TWorkbook read;
  if (!ReadWorkbook(FileName, read, Error)) return false;
  sheets_ = std::move(read.sheets_);
  fileName_ = FileName;
  return true;
}

void TWorkbook::CopyFrom(const TWorkbook &Other) {
  // Without this return, a copy onto itself would replace the sheets by duplicates and leave
  // pointers from Sheet dangling.
  if (&Other == this) return;
  std::vector<std::unique_ptr<TWorksheet>> sheets;
  sheets.reserve(Other.sheets_.size());
  for (const auto &sheet : Other.sheets_) sheets.push_back(std::make_unique<TWorksheet>(*sheet));
  sheets_ = std::move(sheets);
  fileName_ = Other.fileName_;
}

TWorksheet *TWorkbook::Sheet(int Position) {
  return Position >= 1 && Position <= SheetCount() ? sheets_[size_t(Position - 1)].get() : nullptr;
}

const TWorksheet *TWorkbook::Sheet(int Position) const { return const_cast<TWorkbook *>(this)->Sheet(Position); }

TWorksheet *TWorkbook::Sheet(const QString &Name) {
  for (const auto &sheet : sheets_)
    if (sheet->Name().compare(Name, Qt::CaseInsensitive) == 0) return sheet.get();
  return nullptr;
}

const TWorksheet *TWorkbook::Sheet(const QString &Name) const { return const_cast<TWorkbook *>(this)->Sheet(Name); }

TWorksheet *TWorkbook::AddSheet(const QString &Name) {
  if (!IsValidSheetName(Name) || Sheet(Name)) return nullptr;
  // Each sheet has its own allocation, so pointers to earlier sheets stay valid when the vector
  // grows.
  sheets_.push_back(std::make_unique<TWorksheet>(Name));
  return sheets_.back().get();
}

bool TWorkbook::SaveAs(const QString &FileName, QString *Error) {
  if (FileName.isEmpty()) {
    if (Error) *Error = QStringLiteral("No file name given");
    return false;
  }
  const QFileInfo target(FileName);
  // QTemporaryFile replaces the XXXXXX to make the name unique, and its destructor removes the
  // file on the early returns below.
  QTemporaryFile temporary(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
  if (!temporary.open()) {
    if (Error)
      *Error = QStringLiteral("Cannot write into '%1': %2").arg(target.absolutePath(), temporary.errorString());
    return false;
  }
  temporary.close();
  // The new file takes the old file's permissions; a new one those of a plain file.
  temporary.setPermissions(target.exists()
                               ? QFile::permissions(FileName)
                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  if (!WriteWorkbookFile(*this, temporary.fileName(), Error) || !ReplaceWith(temporary.fileName(), FileName, Error))
    return false;
  // After the rename nothing under the temporary name belongs to this object, so its destructor
  // must not remove it.
  temporary.setAutoRemove(false);
  fileName_ = FileName;
  return true;
}
