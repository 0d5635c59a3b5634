/*
 * Keeps summaries of the sample arrays so that questions about long runs need few reads. Both
 * Update methods take the range of written slots from the samples and recompute whole blocks over
 * it, or everything when the size changed. TTrendExtremes carries each change up through its
 * levels, and Over climbs the same levels to gather a run. TTrendTimeOrder counts the order breaks
 * per block, and OrderedFrom uses the counts to pass over blocks without one. Update has to run
 * after samples are written and before either query.
 */
#include "trend/VxTrendExtremes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::size_t kFanOut = 16; // samples per block, blocks per block of the next level
constexpr std::size_t kTimeBlock = 1024;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();

bool Finite(double Value) { return std::fabs(Value) <= kLargest; } // false also for not a number

} // namespace

bool TTrendExtremes::Update(TTrendSamples &Samples) {
  auto [first, last] = Samples.TakeWritten();
  const std::size_t count = Samples.size();
  if (count != size_ || (levels_.empty() && count > 0)) {
    size_ = count;
    levels_.clear();
    if (count == 0) return true;
    std::size_t blocks = count;
    do {
      // Rounding up gives a partly filled last block its own entry: 1000 samples make levels of
      // 63, 4 and 1 blocks.
      blocks = (blocks + kFanOut - 1) / kFanOut;
      levels_.emplace_back(blocks);
    } while (blocks > 1);
    Summarise(Samples, 0, count - 1);
    return true;
  }
  if (count == 0) return false;
  // The written range is cut to the array; a first slot beyond the last then means that there is
  // nothing to renew.
  last = std::min(last, count - 1);
  if (first > last) return false;
  Summarise(Samples, first, last);
  return true;
}

// A block is always recomputed from all its samples, because an overwritten extreme cannot be
// taken back out of the old result. Writing slot 1000 renews block 62, then block 3 above it, then
// block 0.
void TTrendExtremes::Summarise(const TTrendSamples &Samples, std::size_t First, std::size_t Last) {
  std::size_t firstBlock = First / kFanOut;
  std::size_t lastBlock = Last / kFanOut;
  for (std::size_t b = firstBlock; b <= lastBlock; ++b) {
    const std::size_t end = std::min(b * kFanOut + kFanOut, size_);
    double low = kInfinity;
    double high = -kInfinity;
    bool finite = true;
    // std::min and std::max with the sample second pass over a value that
    // is not a number; it is caught by the finiteness test.
    for (std::size_t slot = b * kFanOut; slot < end; ++slot) {
      const double value = Samples[slot];
      low = std::min(low, value);
      high = std::max(high, value);
      finite = finite && Finite(value);
    }
    levels_[0][b] = {finite ? low : std::nan(""), high};
  }
  for (std::size_t level = 1; level < levels_.size(); ++level) {
    const std::vector<TBlock> &below = levels_[level - 1];
    firstBlock /= kFanOut;
    lastBlock /= kFanOut;
    for (std::size_t b = firstBlock; b <= lastBlock; ++b) {
      const std::size_t end = std::min(b * kFanOut + kFanOut, below.size());
      TBlock block{kInfinity, -kInfinity};
      for (std::size_t child = b * kFanOut; child < end; ++child) {
        // A low that is not a number marks the block, and the mark must reach each level above;
        // std::min alone could lose it, hence the explicit test.
        block.Low = std::isnan(below[child].Low) || std::isnan(block.Low) ? std::nan("")
                                                                          : std::min(block.Low, below[child].Low);
        block.High = std::max(block.High, below[child].High);
      }
      levels_[level][b] = block;
    }
  }
}

TTrendExtremes::TRange TTrendExtremes::Over(const TTrendSamples &Samples, std::size_t First,
                                            std::size_t Last) const {
  TRange range{kInfinity, -kInfinity, true};
  const auto takeSample = [&](std::size_t Slot) {
    const double value = Samples[Slot];
    range.Low = std::min(range.Low, value);
    range.High = std::max(range.High, value);
    range.AllFinite = range.AllFinite && Finite(value);
  };
  const auto takeBlock = [&](const TBlock &Block) {
    if (std::isnan(Block.Low)) range.AllFinite = false;
    range.Low = std::min(range.Low, Block.Low);
    range.High = std::max(range.High, Block.High);
  };
  // A run of 2 * kFanOut - 1 or more holds a whole aligned block; a shorter
  // one is read sample by sample.
  if (Last - First < 2 * kFanOut) {
    for (std::size_t slot = First; slot <= Last; ++slot) takeSample(slot);
    return range;
  }
  while (First % kFanOut != 0) takeSample(First++);
  while ((Last + 1) % kFanOut != 0) takeSample(Last--);
  // Only whole blocks remain here. For slots 5 to 100, the samples 5 to 15 and 96 to 100 were read
  // singly, which leaves blocks 1 to 5.
  std::size_t low = First / kFanOut;
  std::size_t high = (Last + 1) / kFanOut - 1;
  for (std::size_t level = 0;; ++level) {
    const std::vector<TBlock> &blocks = levels_[level];
    if (high - low < 2 * kFanOut || level + 1 == levels_.size()) {
      for (std::size_t b = low; b <= high; ++b) takeBlock(blocks[b]);
      return range;
    }
    while (low % kFanOut != 0) takeBlock(blocks[low++]);
    while ((high + 1) % kFanOut != 0) takeBlock(blocks[high--]);
    // The bounds now sit on block borders of the next level. From blocks 3 to 60, 3 to 15 and 48
    // to 60 were taken, and 16 to 47 become blocks 1 and 2 above. The top level ends the climb.
    low /= kFanOut;
    high = (high + 1) / kFanOut - 1;
  }
}

bool TTrendTimeOrder::Update(TTrendSamples &Times) {
  auto [first, last] = Times.TakeWritten();
  const std::size_t count = Times.size();
  if (count != size_) {
    size_ = count;
    breaks_.assign((count + kTimeBlock - 1) / kTimeBlock, 0);
    if (count > 0) Count(Times, 0, breaks_.size() - 1);
    return true;
  }
  if (count == 0) return false;
  last = std::min(last, count - 1);
  if (first > last) return false;
  // A written slot also decides whether the slot before it breaks the order.
  first = first > 0 ? first - 1 : 0;
  // Stepping back one slot can reach into the block before: a write to slot 1024 recounts blocks 0
  // and 1, since slot 1023 is compared with it.
  Count(Times, first / kTimeBlock, last / kTimeBlock);
  return true;
}

void TTrendTimeOrder::Count(const TTrendSamples &Times, std::size_t FirstBlock, std::size_t LastBlock) {
  for (std::size_t b = FirstBlock; b <= LastBlock; ++b) {
    const std::size_t end = std::min(b * kTimeBlock + kTimeBlock, size_);
    std::uint32_t breaks = 0;
    for (std::size_t slot = b * kTimeBlock; slot < end; ++slot) breaks += Breaks(Times, slot) ? 1 : 0;
    breaks_[b] = breaks;
  }
}

// Blocks are passed from the newest back, and only the first one with a break is searched slot by
// slot. If slot 1500 of 4096 is the last break, block 1 is searched and 1501 returned; without
// breaks the whole array is ordered.
std::size_t TTrendTimeOrder::OrderedFrom(const TTrendSamples &Times) const {
  for (std::size_t b = breaks_.size(); b-- > 0;) {
    if (breaks_[b] == 0) continue;
    for (std::size_t slot = std::min(b * kTimeBlock + kTimeBlock, size_); slot-- > b * kTimeBlock;)
      if (Breaks(Times, slot)) return slot + 1;
  }
  return 0;
}
