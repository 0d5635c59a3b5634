#pragma once
// Writes a TWorkbook as an .xlsx file with libxlsxwriter: every sheet in
// order, each cell's value and number format, the column widths. Dates go out
// as serial numbers of the 1900 date system in their cell's date format.
#include <QString>

class TWorkbook;

// Writes FileName in place (callers that must not leave a partial file write
// a temporary one and rename it). False, with Error set, on failure.
bool WriteWorkbookFile(const TWorkbook &Book, const QString &FileName, QString *Error);
