#pragma once
// The reads of an on-board log whose meter shows one record, or one window
// of records, at a time in a block: a write of the selection (the record's
// number, or the first record and the count) to the log's select register,
// then the read of the block that shows it. A family names its register
// and its block's read; the requests are built here.
//   const TSelectedRead headers{kWaveSelectRegister, *Map().Read(B::WaveformHeader, Model)};
//   RequestQueue << headers.Requests({uint16_t(Record)});
#include "framework/RegisterWords.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

struct TSelectedRead {
  uint16_t SelectRegister = 0;
  TRegisterRead Read;

  // The select write of Selection, then the read.
  QStringList Requests(const QVector<uint16_t> &Selection) const;
  // The records the meter added when the newest record's number (from 1)
  // goes from Known (-1 while unknown) to Newest: each record after
  // max(Known, 0) up to Newest, never past the Kept records the meter
  // keeps, selected and read in turn.
  QStringList NewRecordRequests(int Known, int Newest, int Kept) const;
};

// The request texts of Count reads, Read(k) for k from 0 (the sample pages
// a retrieval reads after a selected record's header).
QStringList ReadTexts(int Count, const std::function<TRegisterRead(int)> &Read);
