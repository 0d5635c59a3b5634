#pragma once
// A step of a log retrieval (framework/LogRetrieval.h): its reads in order,
// and how many of their replies the retrieval counts (the last Counted
// reads: its record pages); 0 for a step it does not count (a pointer, a
// header, a window of a planned read).
//
// A plan is built only from rows: a block of the window's map
// (TDriverWindow::ReadPlan), a selected record or window (TSelectedRead, of
// a row of the map), a log's window read (TLogWindowRead), a log in holding registers
// (RegisterLogReads) or pages read by their rows (ReadTexts). No page makes
// one from request texts of its own, so a plan never carries a write the
// rows do not make.
#include "framework/RegisterWords.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>

struct TRegisterLog;
class TSelectedRead;
template <class TMode, int LogCount> class TLogWindowRead;
template <class W, class Base, class TDriver> class TDriverWindow;

class TReadPlan {
public:
  TReadPlan() = default;

  const QStringList &Reads() const { return reads_; }
  int Counted() const { return counted_; }
  bool IsEmpty() const { return reads_.isEmpty(); }

  // This step's reads, then Next's, the replies both count counted.
  TReadPlan operator+(const TReadPlan &Next) const { return TReadPlan(reads_ + Next.reads_, counted_ + Next.counted_); }

private:
  TReadPlan(QStringList Reads, int Counted) : reads_(std::move(Reads)), counted_(Counted) {}

  friend class TSelectedRead;
  template <class TMode, int LogCount> friend class TLogWindowRead;
  template <class W, class Base, class TDriver> friend class TDriverWindow;
  friend TReadPlan ReadTexts(int Count, const std::function<TRegisterRead(int)> &Read);
  friend TReadPlan RegisterLogReads(const TRegisterLog &Log, int64_t First, int64_t Count);

  QStringList reads_;
  int counted_ = 0;
};

// The reads Read(k) for k from 0 to Count - 1, each counted (the sample
// pages a retrieval reads after a selected record's header).
TReadPlan ReadTexts(int Count, const std::function<TRegisterRead(int)> &Read);
