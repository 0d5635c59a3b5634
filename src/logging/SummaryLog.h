#pragma once
// The summary log of energy and demand across devices: beside the devices'
// own logs, one row per logging cycle with a column per member device and a
// "Sum" column, for import, export and total energy ("EP_IMP", "EP_EXP",
// "EP_TOTAL", when a member logs Energy) and demand ("DMD_P", when a member
// logs Demand). It takes the format and the folder of its first member:
//   Text/CSV: <folder>/<yyyymmdd>.<quantity>.txt (.csv), from the templates
//             TMPL/Mon_Device.<quantity>.txtt (.csvt);
//   Excel:    <folder>/<yyyymmdd>.xlsx from TMPL/Mon_Device.xlsx, sheets 1 to
//             4 by position for the four quantities.
// The scheduler chooses the members when logging starts, opens the summary
// with its first member's set date and writes a row once every member has
// written its record of the cycle.
#include "logging/LogSettings.h"
#include "logging/LogWorkbookOutput.h"
#include "logging/SumValues.h"
#include "logging/TextLogFile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class TLogDevice;
class TWorkbook;

class TSummaryLog {
public:
  // At most this many members, so "Time", the members and "Sum" fit 256 columns.
  static constexpr int kMaxMembers = 254;

  ~TSummaryLog();

  // Chooses the members among the logging devices (in list order) when
  // MonSumEnabled: the first device that logs Energy or Demand sets the
  // reference; a later one joins when its interval, unit, duration flag,
  // format and folder (and, with the flag, its duration) are the same.
  // Every device's SumMember follows.
  void ChooseMembers(const QList<TLogDevice *> &Devices, bool MonSumEnabled);
  const QList<TLogDevice *> &Members() const { return members_; }
  bool HasMembers() const { return !members_.isEmpty(); }

  // Opens the summary of SumFileDate: continued from its files when Continue
  // and they can be read and name the same members, else from the templates
  // (an earlier summary of the same date is kept under a numbered name).
  // Throws ELogFileError when a template cannot be read or the new set
  // cannot be written.
  void Open(bool Continue, const TLogSettings &Settings);
  // Writes the row of the cycle (SumRecordTime) when Row is SumRow and the
  // row is not yet written; true when written. Throws ELogFileError when a
  // file could not be written.
  bool WriteSummaryRecord(int Row, const TLogSettings &Settings);
  // Returns once the summary files hold every row written.
  void Flush();
  // Forgets the open summary (the files keep what was written).
  void Close();
  // Forgets a summary nothing was written into (a start that failed or was
  // stopped) and removes the workbook its opening created.
  void Discard();

  int SumFormat = 0;
  QString SumPath;
  bool SumHasEnergy = false;
  bool SumHasDemand = false;
  QString SumFileDate;
  int SumRow = 0;
  QDateTime SumRecordTime;
  int SumWrittenCount = 0;
  bool SumRecordWritten = false;

private:
  bool Present(int Quantity) const { return Quantity == sqDmdP ? SumHasDemand : SumHasEnergy; }
  QStringList HeaderTexts() const;
  int OpenText(bool Continue, const TLogSettings &Settings);
  int OpenWorkbook(bool Continue, const TLogSettings &Settings);
  int ContinueWorkbook(TWorkbook &Book, const TLogSettings &Settings) const;
  void StartWorkbook(TWorkbook &Book) const;
  void WriteTextRecord(const TLogSettings &Settings);
  void WriteWorkbookRecord(const TLogSettings &Settings);

  QList<TLogDevice *> members_;
  std::array<std::optional<TTextLogFile>, kSumQuantityCount> lines_;
  TLogWorkbookOutput workbook_;
};
