/*
 * Turns a grid of texts into export rows, captions untouched, later rows optionally reworded or
 * cut short.
 */
#include "framework/GridExport.h"

TExportRows GridExportRows(const QVector<QStringList> &Grid, const TGridExport &How) {
  TExportRows rows;
  if (Grid.isEmpty()) return rows;
  rows << Grid[0];
  for (int r = 1; r < Grid.size(); ++r) {
    // A row without cells also ends the export, as value(0) then gives an empty text.
    if (How.FilledRowsOnly && Grid[r].value(0).isEmpty()) break;
    QStringList row = Grid[r];
    if (How.ValueText)
      for (int c = How.FirstValueColumn; c < row.size(); ++c) row[c] = How.ValueText(row[c]);
    rows << row;
  }
  return rows;
}
