#pragma once
// The data-logging half of a device window, shared by both kinds of window:
// the logging options of its [Meter_<i>] section, the interval counter, the
// open file set, the record of the current cycle and its writing, and the
// device's part of the summary log. A window derives from it beside
// TDeviceWindow and answers LogDevice() with itself; what is left to the
// window is which requests a logging cycle sends and how replies fill
// LogValues.
#include "logging/LogDevice.h"
#include "logging/LogWriter.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class TDeviceLogging : public TLogDevice {
public:
  // Options (TDeviceLogOptions).
  bool MonEnabled = false;
  TLogItems LogItems{};
  int MonIntervalMin = 0;
  bool MonUnitIsSec = false;
  bool LogFileDurationFlag = false;
  int MonDays = 0;
  int LogFileFormat = 0;
  QString LogFileName;
  QString LogFilePath;
  int LogColumnName = 0;
  QString DefaultLogFileName;
  // The family's templates ("Mon_<Family>") and its pulse and analog channels.
  QString TemplateName;
  QVector<TLogChannel> PulseChannels;
  QVector<TLogChannel> AnalogChannels;
  // The pulse and analog channels as the open set's headers name them.
  QVector<TLogChannel> HeadedPulseChannels;
  QVector<TLogChannel> HeadedAnalogChannels;
  // The record of the current cycle.
  TLogValues LogValues;
  TCategoryReceived CategoryReceived{};
  // The interval counter and the open set.
  quint32 LastTick = 0;
  bool SumMember = false;
  qint64 SecondsElapsed = 0;
  bool RecordDue = false;
  int CurrentRow = 0;
  bool RecordWritten = false;
  QDateTime FileStartTime;
  QString FileDate;
  QDateTime RecordTime;
  // The open set (its files or workbook); none while logging is stopped.
  std::unique_ptr<TLogWriter> LogWriter;
  // The last record could not be written; cleared by the next one written.
  bool LogWriteFailed = false;

  // The logging interval in seconds (at least 2), and the one chosen.
  int LoggedIntervalSeconds() const;
  int ChosenIntervalSeconds() const;
  // A cycle starts a new record: nothing received yet, not written, stamped
  // now (to the second when logging by seconds, else to the minute).
  void BeginLogRecord();

  TDeviceLogOptions GetLogOptions() const override;
  void SetLogOptions(const TDeviceLogOptions &Options) override;
  void AdvanceLogTimer(quint32 Tick) override;
  qint64 GetSecondsElapsed() const override { return SecondsElapsed; }
  void SetSecondsElapsed(qint64 Seconds) override { SecondsElapsed = Seconds; }
  bool GetRecordDue() const override { return RecordDue; }
  bool GetRecordWritten() const override { return RecordWritten; }
  int GetCurrentRow() const override { return CurrentRow; }
  void SetCurrentRow(int Row) override { CurrentRow = Row; }
  bool GetSumMember() const override { return SumMember; }
  void SetSumMember(bool Member) override { SumMember = Member; }
  QString GetFileDate() const override { return FileDate; }
  QDateTime GetRecordTime() const override { return RecordTime; }
  // Whether a value of pulse channel Channel is what its column says: the
  // channel has a name (an input that reads states has none; its column is
  // "Unused") and the open set headed its column with it. A set opened
  // before the inputs' types were read keeps a column "Unused" while it is
  // open. Without an open set, whether the channel has a name.
  bool PulseValueLogged(int Channel) const;
  // The same of analog channel Channel (unnamed while its module is not
  // known to be fitted).
  bool AnalogValueLogged(int Channel) const;
  TSumEntry SumEntry(int Quantity) const override;
  bool LogSetEnded(const QDateTime &Now) const override;
  void OpenLogFiles(bool Continue, const TLogSettings &Settings) override;
  void OpenLogFilesSavingLater(bool Continue, const TLogSettings &Settings) override;
  bool LogFilesSaving() const override { return LogWriter && LogWriter->Saving(); }
  void OpenTextLogFiles(bool Continue, const TLogSettings &Settings);
  void OpenExcelLogFiles(bool Continue, const TLogSettings &Settings, bool SaveLater = false);
  bool WriteLogRecord(int Row, const TLogSettings &Settings) override;
  bool WriteLogRecordLater(int Row, const TLogSettings &Settings) override;
  bool HasLaterLogRecords() const override { return LogWriter && LogWriter->HasLaterRecords(); }
  void WriteLaterLogRecords() override;
  void CloseLogFiles() override {
    LogWriter.reset();
    LogWriteFailed = false;
  }
  void DiscardLogFiles() override {
    if (LogWriter) LogWriter->Discard();
    CloseLogFiles();
  }
  void FlushLogFiles() override {
    if (LogWriter) LogWriter->Flush();
  }

protected:
  // A set is opened only for a window attached to a connection.
  virtual bool LogAttached() const = 0;

private:
  void OpenSet(bool Continue, const TLogSettings &Settings, bool SaveLater);
  bool ChannelValueLogged(const QVector<TLogChannel> &Channels, const QVector<TLogChannel> &Headed, int Channel) const;
  TLogSetSpec SetSpec() const;
  // Runs a write into the log set: LogWriteFailed tells whether it failed.
  void NoteLogWrite(const std::function<void()> &Write);
};
