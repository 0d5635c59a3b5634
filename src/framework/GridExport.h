#pragma once
// A page's grid of texts (row 0 the column captions, as the data-log grid
// holds them) as the rows a file holds (ListExport.h writes them): the
// value cells from a column on may read otherwise in the file (a reading
// without its unit), and a file may end at the first row the grid has not
// filled yet.
#include "framework/ListExport.h"

#include <QVector>

#include <functional>

struct TGridExport {
  // The first column whose cells go through ValueText (rows after row 0).
  int FirstValueColumn = 0;
  // The file's text of a value cell; none: as the grid shows it.
  std::function<QString(const QString &Text)> ValueText;
  // Only the rows up to the first whose first cell is empty.
  bool FilledRowsOnly = false;
};
TExportRows GridExportRows(const QVector<QStringList> &Grid, const TGridExport &How);
