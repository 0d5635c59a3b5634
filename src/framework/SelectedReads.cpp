/*
 * Builds request texts that pair a register write selecting a record with the read of the block
 * showing it; callers get lists to queue, and nothing is sent here.
 */
#include "framework/SelectedReads.h"

#include <algorithm>

QStringList TSelectedRead::Requests(const QVector<uint16_t> &Selection) const {
  return {WriteRegistersText(SelectRegister, Selection), Read.RequestText()};
}

QStringList TSelectedRead::NewRecordRequests(int Known, int Newest, int Kept) const {
  QStringList requests;
  // With Known 3, Newest 9 and Kept 5 this gives records 4 and 5; Newest at or below Known gives
  // none.
  for (int record = std::max(Known, 0) + 1; record <= std::min(Newest, Kept); ++record)
    requests << Requests({uint16_t(record)});
  return requests;
}

QStringList ReadTexts(int Count, const std::function<TRegisterRead(int)> &Read) {
  QStringList texts;
  for (int k = 0; k < Count; ++k) texts << Read(k).RequestText();
  return texts;
}
