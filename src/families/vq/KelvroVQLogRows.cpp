// The VQ window's list rows from whole records of its log blocks, on the
// shared walker (framework/LogRecordRows.h); how a record reads as cells
// is KelvroVQLogFormat.cpp's.
#include "families/vq/KelvroVQLogRows.h"

#include "framework/LogRecordRows.h"
#include "framework/MaxMinList.h"

#include <functional>

namespace KelvroVQ {

void FillMaxMinRows(TMaxMinList &List, int FirstRow, bool Minimum, const QVector<uint16_t> &Words,
                    const TKelvroVQContext &Context) {
  const int records = FirstRow == 0 ? kMaxMinFirstBlockRows : kMaxMinDemandFirstRow - kMaxMinFirstBlockRows;
  LogRecords::FillRows(List, FirstRow, Minimum ? MaxMinColumn::Minimum : MaxMinColumn::Maximum, Words,
                       kMaxMinRecordWords, records, std::bind_front(MaxMinCells, std::cref(Context)));
}

void FillMaxMinDemandRows(TMaxMinList &List, const QVector<uint16_t> &Words, const TKelvroVQContext &Context) {
  LogRecords::FillRows(List, kMaxMinDemandFirstRow, MaxMinColumn::Maximum, Words, kMaxMinRecordWords,
                       kMaxMinDemandRows, std::bind_front(MaxMinDemandCells, std::cref(Context)));
}

void FillSoeRows(TMaxMinList &List, int FirstRow, const QVector<uint16_t> &Words) {
  LogRecords::FillRows(List, FirstRow, SoeColumn::TimeStamp, Words, kSoeRecordWords, kSoeBlockRecords, SoeCells);
}

void FillAlarmRows(TMaxMinList &List, int FirstRow, const QVector<uint16_t> &Words, const TKelvroVQContext &Context) {
  LogRecords::FillRows(List, FirstRow, AlarmColumn::TimeStamp, Words, kAlarmRecordWords, kAlarmBlockRecords,
                       std::bind_front(AlarmCells, std::cref(Context)));
}

} // namespace KelvroVQ
