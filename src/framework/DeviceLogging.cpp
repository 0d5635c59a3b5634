/*
 * Carries one device's log from its options to written records. OpenSet fixes the start time, file
 * date and channel headings, then a text or Excel writer opens the set and gives CurrentRow. In a
 * cycle BeginLogRecord resets the marks, and WriteLogRecord or WriteLogRecordLater passes the
 * stamped values to the writer; WriteLaterLogRecords writes those put off. LogWriter owns the open
 * set and is null without one, so its users test it first.
 */
#include "framework/DeviceLogging.h"

#include "framework/DeviceRequestRules.h"
#include "logging/ExcelLogWriter.h"
#include "logging/LogCycle.h"
#include "logging/LogFileNames.h"
#include "logging/LogText.h"
#include "logging/TextLogWriter.h"
#include "logging/WaitCursor.h"

int TDeviceLogging::LoggedIntervalSeconds() const { return LogIntervalSecondsFor(MonIntervalMin, MonUnitIsSec); }

// MonIntervalMin counts seconds when MonUnitIsSec is set: 30 gives 30 then, and 1800 otherwise.
int TDeviceLogging::ChosenIntervalSeconds() const { return MonUnitIsSec ? MonIntervalMin : MonIntervalMin * 60; }

void TDeviceLogging::BeginLogRecord() {
  // LogValues keeps the earlier cycle's numbers, so these marks alone tell which categories are
  // fresh.
  CategoryReceived.fill(false);
  RecordWritten = false;
  const QDateTime now = QDateTime::currentDateTime();
  const QTime time = now.time();
  // The clock is read once, so date and time agree across midnight. Logging by minutes, 10:15:42
  // becomes 10:15:00.
  RecordTime = QDateTime(now.date(), QTime(time.hour(), time.minute(), MonUnitIsSec ? time.second() : 0));
}

TDeviceLogOptions TDeviceLogging::GetLogOptions() const {
  // Filled by position: the order must follow the fields of TDeviceLogOptions, as swapped
  // neighbours of one type would still compile.
  return {MonEnabled,    LogItems,      MonIntervalMin, MonUnitIsSec, LogFileDurationFlag, MonDays,
          LogFileFormat, LogColumnName, LogFileName,    LogFilePath,  DefaultLogFileName};
}

void TDeviceLogging::SetLogOptions(const TDeviceLogOptions &Options) {
  MonEnabled = Options.MonEnabled;
  LogItems = Options.LogItems;
  MonIntervalMin = Options.MonIntervalMin;
  MonUnitIsSec = Options.MonUnitIsSec;
  LogFileDurationFlag = Options.LogFileDurationFlag;
  MonDays = Options.MonDays;
  LogFileFormat = Options.LogFileFormat;
  LogColumnName = Options.LogColumnName;
  LogFileName = Options.LogFileName;
  LogFilePath = Options.LogFilePath;
  DefaultLogFileName = Options.DefaultLogFileName;
}

void TDeviceLogging::AdvanceLogTimer(quint32 Tick) {
  ::AdvanceLogTimer(Tick, LoggedIntervalSeconds(), SecondsElapsed, RecordDue, LastTick);
}

bool TDeviceLogging::LogSetEnded(const QDateTime &Now) const {
  return ::LogSetEnded(CurrentRow, LogFileDurationFlag, MonDays, FileStartTime, Now);
}

void TDeviceLogging::OpenLogFiles(bool Continue, const TLogSettings &Settings) { OpenSet(Continue, Settings, false); }

void TDeviceLogging::OpenLogFilesSavingLater(bool Continue, const TLogSettings &Settings) {
  OpenSet(Continue, Settings, true);
}

void TDeviceLogging::OpenSet(bool Continue, const TLogSettings &Settings, bool SaveLater) {
  const TWaitCursor waitCursor;
  // These copies stay as they are while the set is open, so ChannelValueLogged can notice a
  // channel renamed since its heading was written.
  HeadedPulseChannels = PulseChannels;
  HeadedAnalogChannels = AnalogChannels;
  FileStartTime = QDateTime::currentDateTime();
  // Must be set before a writer is opened, because SetSpec passes FileDate on.
  FileDate = LogFileDate(FileStartTime);
  if (LogFileFormat == lfExcel)
    OpenExcelLogFiles(Continue, Settings, SaveLater);
  else
    OpenTextLogFiles(Continue, Settings);
}

TLogSetSpec TDeviceLogging::SetSpec() const {
  return {LogFilePath,   LogFileName,    FileDate,     TemplateName, LogFileFormat, EnabledCategories(LogItems),
          PulseChannels, AnalogChannels, LogColumnName};
}

void TDeviceLogging::OpenTextLogFiles(bool Continue, const TLogSettings &Settings) {
  if (!MonEnabled || !LogAttached()) return;
  auto writer = std::make_unique<TTextLogWriter>();
  // The local pointer owns the writer until Open returns; if Open throws, LogWriter still holds
  // what it held before.
  CurrentRow = writer->Open(SetSpec(), Continue, Settings);
  LogWriter = std::move(writer);
}

void TDeviceLogging::OpenExcelLogFiles(bool Continue, const TLogSettings &Settings, bool SaveLater) {
  // The workbook of an earlier set is saved and closed first.
  LogWriter.reset();
  if (!MonEnabled || !LogAttached()) return;
  auto writer = std::make_unique<TExcelLogWriter>();
  CurrentRow = SaveLater ? writer->OpenSavingLater(SetSpec(), Continue, Settings) : writer->Open(SetSpec(), Continue, Settings);
  LogWriter = std::move(writer);
}

bool TDeviceLogging::ChannelValueLogged(const QVector<TLogChannel> &Channels, const QVector<TLogChannel> &Headed,
                                        int Channel) const {
  // An index outside the list yields a default channel with an empty name, so it counts as not
  // logged.
  const TLogChannel channel = Channels.value(Channel);
  if (channel.Name.isEmpty()) return false;
  // Compares the texts the chosen column naming produces, not the channels themselves, so a change
  // that leaves the heading alike does not stop logging.
  return !LogWriter || LogColumnText(Headed.value(Channel), LogColumnName) == LogColumnText(channel, LogColumnName);
}

bool TDeviceLogging::PulseValueLogged(int Channel) const {
  return ChannelValueLogged(PulseChannels, HeadedPulseChannels, Channel);
}

bool TDeviceLogging::AnalogValueLogged(int Channel) const {
  return ChannelValueLogged(AnalogChannels, HeadedAnalogChannels, Channel);
}

TSumEntry TDeviceLogging::SumEntry(int Quantity) const {
  return SumEntryOf(LogFacts(), Quantity, LogItems, LogValues, CategoryReceived);
}

bool TDeviceLogging::WriteLogRecord(int Row, const TLogSettings &Settings) {
  // An accepted row returns true even when no set is open and nothing is written.
  if (!AcceptRecordRow(Row, CurrentRow, RecordWritten)) return false;
  if (LogWriter) NoteLogWrite([&] { LogWriter->Write({RecordTime, LogValues, CategoryReceived}, Settings); });
  return true;
}

bool TDeviceLogging::WriteLogRecordLater(int Row, const TLogSettings &Settings) {
  if (!AcceptRecordRow(Row, CurrentRow, RecordWritten)) return false;
  // Only hands the record over, so LogWriteFailed is left alone until WriteLaterLogRecords does
  // the writing.
  if (LogWriter) LogWriter->WriteLater({RecordTime, LogValues, CategoryReceived}, Settings);
  return true;
}

void TDeviceLogging::WriteLaterLogRecords() {
  if (LogWriter) NoteLogWrite([&] { LogWriter->WriteLaterRecords(); });
}

void TDeviceLogging::NoteLogWrite(const std::function<void()> &Write) {
  try {
    Write();
  } catch (...) {
    // The flag is set before the exception goes on to the caller, who still has to handle it.
    LogWriteFailed = true;
    throw;
  }
  LogWriteFailed = false;
}
