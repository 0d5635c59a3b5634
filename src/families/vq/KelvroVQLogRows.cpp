#include "families/vq/KelvroVQLogRows.h"

#include "framework/LogRecordRows.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"

namespace KelvroVQ {

namespace {

// The minimum columns of a row whose meter keeps only the maximum.
const QString SNoMinimum = QStringLiteral(" --");

// Six words: year, month, day, hour, minute, second.
QString StampText(const uint16_t *Words) {
  return FormatDeviceDateTime(Words[0], Words[1], Words[2], Words[3], Words[4], Words[5]);
}

} // namespace

void FillMaxMinRows(TMaxMinList &List, int FirstRow, bool Minimum, const QVector<uint16_t> &Words,
                    const TKelvroVQContext &Context) {
  const int records = FirstRow == 0 ? kMaxMinFirstBlockRows : kMaxMinDemandFirstRow - kMaxMinFirstBlockRows;
  LogRecords::FillRows(List, FirstRow, Minimum ? MaxMinColumn::Minimum : MaxMinColumn::Maximum, Words,
                       kMaxMinRecordWords, records, [&](const uint16_t *Record, int Row) {
                         return QStringList{MaxMinValueText(Row, Record[0], Context), StampText(Record + 1)};
                       });
}

void FillMaxMinDemandRows(TMaxMinList &List, const QVector<uint16_t> &Words, const TKelvroVQContext &Context) {
  LogRecords::FillRows(List, kMaxMinDemandFirstRow, MaxMinColumn::Maximum, Words, kMaxMinRecordWords,
                       kMaxMinDemandRows, [&](const uint16_t *Record, int) {
                         return QStringList{FormatCurrent(Record[0], Context), StampText(Record + 1), SNoMinimum,
                                            SNoMinimum};
                       });
}

void FillSoeRows(TMaxMinList &List, int FirstRow, const QVector<uint16_t> &Words) {
  LogRecords::FillRows(List, FirstRow, SoeColumn::TimeStamp, Words, kSoeRecordWords, kSoeBlockRecords,
                       [](const uint16_t *Record, int) {
                         return QStringList{StampText(Record), QString::number(Record[6])} +
                                SoeLog::InputTexts(Record[7], kSoeInputs);
                       });
}

void FillAlarmRows(TMaxMinList &List, int FirstRow, const QVector<uint16_t> &Words, const TKelvroVQContext &Context) {
  LogRecords::FillRows(List, FirstRow, AlarmColumn::TimeStamp, Words, kAlarmRecordWords, kAlarmBlockRecords,
                       [&](const uint16_t *Record, int) {
                         const uint16_t flags = Record[0];
                         const int item = Record[1];
                         return QStringList{StampText(Record + 3),         QString::number(Record[9]),
                                            AlarmItemName(item, Context),  FormatItemValue(item, Record[2], Context),
                                            AlarmLog::StatusText(flags),   AlarmLog::LimitIdText(flags)};
                       });
}

} // namespace KelvroVQ
