#pragma once
// A device's open log set, whatever its format: the Text and CSV writer
// keeps one file per category, the Excel writer one workbook with a sheet
// per category. The device window opens a set, writes the record of each
// logging cycle into it and closes it when logging stops.
#include "logging/LogCategories.h"
#include "logging/LogSettings.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>

using TLogValues = std::array<QVector<double>, kLogCategoryCount>;
using TCategoryReceived = std::array<bool, kLogCategoryCount>;

// What a set is opened from: the device's logging options and channels.
struct TLogSetSpec {
  QString LogFilePath;
  QString LogFileName;
  QString FileDate;
  QString TemplateName;
  int Format = lfText;
  TLogCategorySet Categories{};
  QVector<TLogChannel> PulseChannels;
  QVector<TLogChannel> AnalogChannels;
  int LogColumnName = 1;
};

// The record of one logging cycle: the device's buffers as they stand.
struct TLogRecord {
  const QDateTime &Time;
  const TLogValues &Values;
  const TCategoryReceived &Received;
};

class TLogWriter {
public:
  virtual ~TLogWriter() = default;
  // Opens the set, continued from its files when Continue and they can be
  // read, else started from the templates; answers the row of the last
  // record (CurrentRow). Throws ELogFileError when a template cannot be read
  // or an earlier set cannot be kept.
  virtual int Open(const TLogSetSpec &Spec, bool Continue, const TLogSettings &Settings) = 0;
  // As Open, but a new workbook's first save is left to a workbook job, off
  // the UI thread: Saving tells whether it runs, Flush waits for it and
  // throws ELogFileError when it failed. The default is Open.
  virtual int OpenSavingLater(const TLogSetSpec &Spec, bool Continue, const TLogSettings &Settings) {
    return Open(Spec, Continue, Settings);
  }
  // A save of the set runs off the UI thread.
  virtual bool Saving() const { return false; }
  // Adds Record to every category of the set. Throws ELogFileError when a
  // file could not be written; the other categories are written still.
  virtual void Write(const TLogRecord &Record, const TLogSettings &Settings) = 0;
  // Adds Record like Write, or keeps a copy of it for WriteLaterRecords:
  // a pass of the window thread that has used its time leaves the disk work
  // to the passes that follow. Records keep their order and their times
  // either way (Write writes the kept ones first). The default writes at once.
  virtual void WriteLater(const TLogRecord &Record, const TLogSettings &Settings) { Write(Record, Settings); }
  // Records kept by WriteLater wait to be written.
  virtual bool HasLaterRecords() const { return false; }
  // Writes the kept records, in order. Throws ELogFileError like Write; the
  // records are not kept after it.
  virtual void WriteLaterRecords() {}
  // Returns once every record written so far is in the files (a workbook is
  // saved off the UI thread).
  virtual void Flush() {}
  // The set is given up before anything was logged into it (its start
  // failed or was stopped): the files its opening created are removed once
  // their saves have ended; a continued set's files stay as they were. The
  // default creates no file when it opens.
  virtual void Discard() {}
};
