#pragma once
// Summaries of the trend frame's sample arrays that let a redraw place a
// pixel column of any number of samples in a few dozen steps: the lowest and
// highest value over blocks of a series' samples, and where the newest run
// of ordered times begins. Both are built once and then updated only where
// samples were written (TTrendSamples notes where).
#include "trend/VxTrendSamples.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The lowest and highest value of a series over blocks of 16 samples, over
// blocks of 16 such blocks, and so on: a pyramid whose levels shrink by 16.
// Any run of slots is covered by at most 15 pieces at each end of each
// level, so its extremes take a few dozen steps whatever its length.
class TTrendExtremes {
public:
  // The extremes of a run of samples. Low and High are over the finite
  // samples; AllFinite is false when the run holds an infinity or a value
  // that is not a number.
  struct TRange {
    double Low;
    double High;
    bool AllFinite;
  };

  // Brings the pyramid up to date with Samples: the blocks over the slots
  // written since the last update, or all of it when the size changed.
  // False when nothing was written.
  bool Update(TTrendSamples &Samples);
  // The extremes of Samples' slots First to Last (First <= Last), as of the
  // last Update.
  TRange Over(const TTrendSamples &Samples, std::size_t First, std::size_t Last) const;

private:
  // A block's extremes; Low is not a number when the block holds a sample
  // that is not finite.
  struct TBlock {
    double Low;
    double High;
  };
  void Summarise(const TTrendSamples &Samples, std::size_t First, std::size_t Last);

  std::size_t size_ = 0;
  std::vector<std::vector<TBlock>> levels_; // levels_[0]: blocks of 16 samples
};

// Where the newest run of ordered times begins. From that slot to the newest
// every time is finite and none is earlier than the one before it, so the
// samples of one pixel column lie in one run of slots and the column's
// edges can be found by search.
class TTrendTimeOrder {
public:
  // Brings the counts up to date with Times, as TTrendExtremes::Update does.
  bool Update(TTrendSamples &Times);
  // The first slot of the ordered run that ends at the newest slot; the
  // array's size when the newest time itself is not finite.
  std::size_t OrderedFrom(const TTrendSamples &Times) const;

private:
  // A slot breaks the order when its time is not finite or it is later than
  // the next slot's.
  static bool Breaks(const TTrendSamples &Times, std::size_t Slot) {
    const double time = Times[Slot];
    return !std::isfinite(time) || (Slot + 1 < Times.size() && !(time <= Times[Slot + 1]));
  }
  void Count(const TTrendSamples &Times, std::size_t FirstBlock, std::size_t LastBlock);

  std::size_t size_ = 0;
  std::vector<std::uint32_t> breaks_; // breaking slots per block of kBlock slots
};
