#pragma once
// The main window's [Monitoring] options that data logging follows. The main
// window hands them over at every opening and every record, so a change in
// the Options dialog takes effect with the next record. The row limit is the
// program-wide MaxSheetRow (LogCycle.h).

struct TLogSettings {
  // First data row of a set; the rows above it are the template's header rows.
  int MonDataStartRow = 2;
  // A category that got no reply in a cycle still gets its row (time stamp, empty fields).
  bool InsertEmptyRow = true;
  // Every file of a set ends with the line "EOF".
  bool AppendEOFLine = true;
  // Set the meters' clocks once a day between 03:30 and 04:00.
  bool AutoTime = true;
  // Keep the summary log of energy and demand across devices.
  bool MonSumEnabled = false;
};
