// The VQ window's log blocks as rows of the shared walker
// (framework/LogRecordRows.h); how a record reads as cells is
// KelvroVQLogFormat.cpp's.
#include "families/vq/KelvroVQLogRows.h"

namespace KelvroVQ {

const LogRecords::TBlockRows<TKelvroVQBlock, TKelvroVQContext> &LogBlocks() {
  using B = TKelvroVQBlock;
  // Each row names the block, the list row of its first record, the first column, the words per
  // record, the record count and the cell builder. A second block goes on where the first ends:
  // maxima rows 0 to 12 take 13 * 7 = 91 words and rows 13 to 24 take 12 * 7 = 84. KelvroVQMap
  // reads these same lengths, so a change to a layout constant has to be matched there.
  static const LogRecords::TBlockRows<B, TKelvroVQContext> rows{
      {B::Maxima1, 0, MaxMinColumn::Maximum, kMaxMinRecordWords, kMaxMinFirstBlockRows, MaxMinCells},
      {B::Maxima2, kMaxMinFirstBlockRows, MaxMinColumn::Maximum, kMaxMinRecordWords,
       kMaxMinDemandFirstRow - kMaxMinFirstBlockRows, MaxMinCells},
      {B::Minima1, 0, MaxMinColumn::Minimum, kMaxMinRecordWords, kMaxMinFirstBlockRows, MaxMinCells},
      {B::Minima2, kMaxMinFirstBlockRows, MaxMinColumn::Minimum, kMaxMinRecordWords,
       kMaxMinDemandFirstRow - kMaxMinFirstBlockRows, MaxMinCells},
      {B::MaxMinDemand, kMaxMinDemandFirstRow, MaxMinColumn::Maximum, kMaxMinRecordWords, kMaxMinDemandRows,
       MaxMinDemandCells},
      {B::SOELog1, 0, SoeColumn::TimeStamp, kSoeRecordWords, kSoeBlockRecords,
       LogRecords::WithoutContext<TKelvroVQContext>(SoeCells)},
      {B::SOELog2, kSoeBlockRecords, SoeColumn::TimeStamp, kSoeRecordWords, kSoeBlockRecords,
       LogRecords::WithoutContext<TKelvroVQContext>(SoeCells)},
      {B::AlarmLog1, 0, AlarmColumn::TimeStamp, kAlarmRecordWords, kAlarmBlockRecords, AlarmCells},
      {B::AlarmLog2, kAlarmBlockRecords, AlarmColumn::TimeStamp, kAlarmRecordWords, kAlarmBlockRecords, AlarmCells},
  };
  return rows;
}

} // namespace KelvroVQ
