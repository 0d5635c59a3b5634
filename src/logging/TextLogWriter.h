#pragma once
// The Text and CSV log set of a device: one file per enabled category,
// named after the device's log name and the date the set was opened,
// started from the family's templates or continued from the files of an
// earlier run of the same day.
#include "logging/LogWriter.h"
#include "logging/TextLogFile.h"

#include <QList>

#include <array>
#include <optional>

class TTextLogWriter final : public TLogWriter {
public:
  int Open(const TLogSetSpec &Spec, bool Continue, const TLogSettings &Settings) override;
  void Write(const TLogRecord &Record, const TLogSettings &Settings) override;
  void WriteLater(const TLogRecord &Record, const TLogSettings &Settings) override;
  bool HasLaterRecords() const override { return !later_.isEmpty(); }
  void WriteLaterRecords() override;
  void Flush() override { WriteLaterRecords(); }

private:
  using TFiles = std::array<std::optional<TTextLogFile>, kLogCategoryCount>;

  // Continues the set from its files; ELogFileError when a file cannot be continued.
  static int ContinueSet(TFiles &Files, const TLogSetSpec &Spec, const TLogSettings &Settings);
  static int StartSet(TFiles &Files, const TLogSetSpec &Spec, const TLogSettings &Settings);
  static void WriteChannelHeaders(TFiles &Files, const TLogSetSpec &Spec);
  void WriteNow(const TLogRecord &Record, const TLogSettings &Settings);

  // A record kept by WriteLater: copies of the device's buffers as they
  // stood (the values are shared until the device changes them).
  struct TLaterRecord {
    QDateTime Time;
    TLogValues Values;
    TCategoryReceived Received;
    TLogSettings Settings;
  };

  TFiles files_;
  QList<TLaterRecord> later_;
  int format_ = lfText;
};
