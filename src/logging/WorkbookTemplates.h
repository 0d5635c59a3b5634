#pragma once
// The workbook templates of the Excel logs, built from the text templates
// so the two always name the same columns: TMPL/<Name>.xlsx gets a sheet per
// text template TMPL/<Name>.<sheet>.txtt, holding its header lines (cells
// split at the TAB). Device templates take their sheets in category order,
// "Mon_Device" (the summary log) in the order EP_IMP, EP_EXP, EP_TOTAL,
// DMD_P.
#include <QString>

// Builds To/<Name>.xlsx from the text templates From/<Name>.*.txtt. False,
// with Error set, when no text template is there or the workbook cannot be
// written.
bool MakeWorkbookTemplate(const QString &From, const QString &To, const QString &Name, QString *Error);
// Every workbook template of the text templates in From.
bool MakeWorkbookTemplates(const QString &From, const QString &To, QString *Error);
