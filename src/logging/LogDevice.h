#pragma once
// The data-logging role of a device window: what the logging scheduler and
// the Data Log Settings dialog ask of a device beyond TDeviceWindow. Both
// kinds of device window implement it (TDeviceWindow::LogDevice answers it),
// so neither caller tests which kind it holds. The options are the device's own, kept in its
// [Meter_<i>] section; the state is that of its open set.
#include "logging/LogCategories.h"
#include "logging/LogFacts.h"
#include "logging/LogSettings.h"
#include "logging/SumValues.h"

#include <QDateTime>
#include <QString>

// A device's logging options as the Data Log Settings dialog edits them.
struct TDeviceLogOptions {
  bool MonEnabled = true;
  TLogItems LogItems{};
  int MonIntervalMin = 15;
  bool MonUnitIsSec = false;
  bool LogFileDurationFlag = false;
  int MonDays = 1;
  int LogFileFormat = lfText;
  int LogColumnName = 1;
  QString LogFileName;
  QString LogFilePath;
  QString DefaultLogFileName;
};

class TLogDevice {
public:
  virtual ~TLogDevice() = default;

  // The logging facts of the device's type (its family registry row).
  virtual TLogFacts LogFacts() const { return {}; }

  virtual TDeviceLogOptions GetLogOptions() const = 0;
  virtual void SetLogOptions(const TDeviceLogOptions &Options) = 0;

  // The interval counter (LogCycle.h), on every tick of the logging timer.
  virtual void AdvanceLogTimer(quint32 Tick) = 0;
  virtual qint64 GetSecondsElapsed() const = 0;
  virtual void SetSecondsElapsed(qint64 Seconds) = 0;
  virtual bool GetRecordDue() const = 0;
  virtual bool GetRecordWritten() const = 0;
  virtual int GetCurrentRow() const = 0;
  virtual void SetCurrentRow(int Row) = 0;
  virtual bool GetSumMember() const = 0;
  // The summary log's part of a device (SummaryLog.h). A device window that
  // keeps no summary values answers every entry as missing.
  virtual void SetSumMember([[maybe_unused]] bool Member) {}
  // FileDate ("yyyymmdd") of the open set and the time stamp of the current cycle.
  virtual QString GetFileDate() const { return {}; }
  virtual QDateTime GetRecordTime() const { return {}; }
  // The device's field of the current cycle's summary row for Quantity.
  virtual TSumEntry SumEntry([[maybe_unused]] int Quantity) const { return {}; }
  // The open set is full or its duration has ended at Now.
  virtual bool LogSetEnded(const QDateTime &Now) const = 0;

  // Opens the device's set: continued from today's files when Continue and
  // possible, else from the templates. Throws ELogFileError when a template
  // cannot be read or an earlier set cannot be kept.
  virtual void OpenLogFiles(bool Continue, const TLogSettings &Settings) = 0;
  // As OpenLogFiles, but a new workbook is saved off the UI thread
  // (TLogWriter::OpenSavingLater): LogFilesSaving tells whether that save
  // runs, FlushLogFiles waits for it and throws ELogFileError when it
  // failed. The default is OpenLogFiles.
  virtual void OpenLogFilesSavingLater(bool Continue, const TLogSettings &Settings) { OpenLogFiles(Continue, Settings); }
  virtual bool LogFilesSaving() const { return false; }
  // Writes the current cycle's record when Row is its row and it is not yet
  // written; true when it was written. Throws ELogFileError when a file
  // could not be written (the record then counts as written).
  virtual bool WriteLogRecord(int Row, const TLogSettings &Settings) = 0;
  // As WriteLogRecord, but the set may keep the record and write it with
  // WriteLaterLogRecords, in order and with its own time, so a busy pass of
  // the window thread leaves the disk work to the passes that follow. The
  // default writes at once.
  virtual bool WriteLogRecordLater(int Row, const TLogSettings &Settings) { return WriteLogRecord(Row, Settings); }
  // Records kept by WriteLogRecordLater wait to be written.
  virtual bool HasLaterLogRecords() const { return false; }
  // Writes them. Throws ELogFileError like WriteLogRecord.
  virtual void WriteLaterLogRecords() {}
  // Forgets the open set (the files keep what was written).
  virtual void CloseLogFiles() = 0;
  // Forgets a set nothing was logged into (a start that failed or was
  // stopped) and removes the files its opening created
  // (TLogWriter::Discard).
  virtual void DiscardLogFiles() { CloseLogFiles(); }
  // Returns once every record written is in the files. Throws ELogFileError
  // when the last save failed.
  virtual void FlushLogFiles() {}

  // The meter's register map has a clock the daily clock setting may write.
  virtual bool HasDeviceClock() const = 0;

private:
  // The next poll turn writes the computer's time into the meter's clock:
  // the daily clock setting's, which only the logging scheduler asks for (a
  // clock write a user asks for passes the window's password gate, its
  // driver's SetDeviceClock). Tests ask it through their accessor
  // (tests/support/RequestQueueAccess.h), declared only for the test targets.
  friend class TLogScheduler;
#if __has_include(<support/RequestQueueAccess.h>)
  friend struct TRequestQueueAccess;
#endif
  virtual void RequestClockSet() = 0;
};
