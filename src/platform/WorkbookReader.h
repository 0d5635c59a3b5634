#pragma once
// Reads an .xlsx workbook (an Office Open XML package) into a TWorkbook:
// the worksheets in the workbook's order with their cell values (shared
// strings, inline strings, numbers, booleans, error texts, the cached values
// of formulas), number formats, dates of the 1900 and 1904 date systems, and
// column widths. Chart sheets are skipped.
#include <QString>

class TWorkbook;

// Book receives the sheets of FileName. False, with Error set, when the file
// is not a readable workbook; Book then holds whatever had been read.
bool ReadWorkbook(const QString &FileName, TWorkbook &Book, QString *Error);
