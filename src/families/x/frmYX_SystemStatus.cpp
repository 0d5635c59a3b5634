#include "families/x/frmYX_SystemStatus.h"

#include "families/x/cstKelVroX.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/PageControls.h"
#include "framework/ValueText.h"

#include <QLabel>

namespace {

using B = TKelVroXBlock;

// Bit Bit of the new-record flags.
TXReadout NewRecordFlag(const char *Caption, const char *Name, int Bit) {
  return XReadout(
      QString::fromLatin1(Caption), QString::fromLatin1(Name), B::SystemStatus,
      [Bit](const TFormKelVroXForm &, const QVector<uint16_t> &Words) { return (Words[0] >> Bit) & 1 ? SXYes : SXNo; });
}

// The newest record number at Word; 0 stands for the log's last record,
// Records.
TXReadout RecordPointer(const char *Caption, const char *Name, int Word, int Records) {
  return XReadout(QString::fromLatin1(Caption), QString::fromLatin1(Name), B::SystemStatusLogs,
                  [Word, Records](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                    return QString::number(Words[Word] == 0 ? Records : Words[Word]);
                  });
}

const char *const kColouredLabels[] = {"LabelNewSOE", "LabelNewWave", "LabelNewAlarm", "LabelNewTimeRec",
                                       "LabelTimeZoneSettingsIsRight"};

} // namespace

TFrameYX_SystemStatus::TFrameYX_SystemStatus(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_SystemStatus")) {}

const TXReadoutTable &TFrameYX_SystemStatus::Table() {
  static const TXReadoutTable table = XReadoutTable(
      {{QString(),
        QStringLiteral("PanelNewRecords"),
        {NewRecordFlag("New SOE Record?", "LabelNewSOE", 0), NewRecordFlag("New Waveform Record?", "LabelNewWave", 1),
         NewRecordFlag("New Alarm Record?", "LabelNewAlarm", 2),
         NewRecordFlag("New Trending Record?", "LabelNewTimeRec", 3)}},
       {QString(),
        QStringLiteral("PanelRecordNumbers"),
        {RecordPointer("Newest SOE Record No.", "LabelSOEPointer", 0, 20),
         RecordPointer("Newest Waveform Record No.", "LabelWavePointer", 1, 5),
         RecordPointer("Newest Alarm Record No.", "LabelAlarmPointer", 2, 16),
         RecordPointer("Newest Trending Record No.", "LabelTimeRecPointer", 3, 336)}},
       {QString(),
        QStringLiteral("PanelDevice"),
        {XReadout(
             QStringLiteral("TOU Schedules Settings?"), QStringLiteral("LabelTimeZoneSettingsIsRight"),
             B::SystemStatusLogs,
             [](const TFormKelVroXForm &, const QVector<uint16_t> &Words) { return Words[4] == 1 ? SXError : SXOK; }),
         XReadout(QStringLiteral("Device Run-Time"), QStringLiteral("LabelDevRunTime"), B::SystemStatusLogs,
                  [](const TFormKelVroXForm &, const QVector<uint16_t> &Words) {
                    // Hundredths of an hour, signed, high word first.
                    const int32_t hundredths = int32_t(uint32_t(Words[5]) << 16 | Words[6]);
                    return FixedText(hundredths / 100.0, 2) + QLatin1Char(' ') + SXHours;
                  })}}},
      2);
  return table;
}

void TFrameYX_SystemStatus::BlockShown(TKelVroXBlock) {
  for (const char *name : kColouredLabels)
    if (auto *label = ControlAs<QLabel>(QLatin1String(name))) {
      const QString text = label->text();
      if (text == SXYes || text == SXError)
        SetLabelColor(label, Qt::red);
      else if (text == SXNo || text == SXOK)
        SetLabelColor(label, Qt::blue);
    }
}
