#pragma once
// The small rules of the Office Open XML spreadsheet format that both the
// workbook reader and the writer need: date serial numbers, the built-in
// number formats, which format codes show dates, A1 cell references and
// sheet names.
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace ExcelValues {

// The grid of a worksheet (ECMA-376 part 1, 18.3.1.73 and 18.3.1.13).
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
// Longest text a cell holds.
inline constexpr int kMaxTextLength = 32767;
// What a date cell written without a format of its own shows.
inline const QString kDefaultDateTimeFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss");
inline const QString kGeneralFormat = QStringLiteral("General");

// A wall-clock time as a serial number of the 1900 date system: days since
// 1899-12-30 plus the fraction of the day. Exact from 1 March 1900 on (the
// system counts a 29 February 1900 that never was).
double SerialFromDateTime(const QDateTime &Time);
// The inverse, rounded to the millisecond; Date1904 for workbooks of the
// 1904 date system (days since 1904-01-01).
QDateTime DateTimeFromSerial(double Serial, bool Date1904 = false);

// The format code of a built-in number format id (ECMA-376 part 1,
// 18.8.30); empty for ids without a fixed code.
QString BuiltinNumberFormat(int Id);
// The built-in id of a format code; -1 when it is not one.
int BuiltinNumberFormatId(const QString &Code);
// The code shows a date or a time (it holds d, m, y, h or s outside quoted
// text, escapes and [colour] sections).
bool IsDateFormat(const QString &Code);

// "B12" -> row 12, column 2; false for anything else or beyond the grid.
bool ParseCellReference(QStringView Reference, int &Row, int &Column);

// 1 to 31 characters, none of [ ] : * ? / \, not beginning or ending with '.
bool IsValidSheetName(const QString &Name);

} // namespace ExcelValues
