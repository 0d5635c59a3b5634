#pragma once
// One sample array of the trend frame (a series' values, or the times),
// written by hosts like a std::vector<double>. It notes which slots were
// written since its summary was last brought up to date, so that a redraw
// updates the summaries (TTrendExtremes, TTrendTimeOrder) only where samples
// changed instead of walking every sample again.
//
// Every non-const access counts as a write: index, data(), begin() and
// end(), assign and resize. A pointer or iterator kept from before a redraw
// and written through afterwards is not seen; take it again.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

class TTrendSamples {
public:
  using value_type = double;
  using size_type = std::size_t;

  TTrendSamples() = default;
  explicit TTrendSamples(size_type Count, double Value = 0.0) : data_(Count, Value) { WriteAll(); }
  TTrendSamples(const TTrendSamples &Other) : data_(Other.data_) { WriteAll(); }
  TTrendSamples &operator=(const TTrendSamples &Other) {
    data_ = Other.data_;
    WriteAll();
    return *this;
  }
  TTrendSamples &operator=(std::vector<double> Samples) {
    data_ = std::move(Samples);
    WriteAll();
    return *this;
  }

  double operator[](size_type Slot) const { return data_[Slot]; }
  double &operator[](size_type Slot) {
    Write(Slot, Slot);
    return data_[Slot];
  }
  size_type size() const { return data_.size(); }
  bool empty() const { return data_.empty(); }
  const double *data() const { return data_.data(); }
  double *data() {
    WriteAll();
    return data_.data();
  }
  std::vector<double>::const_iterator begin() const { return data_.begin(); }
  std::vector<double>::const_iterator end() const { return data_.end(); }
  std::vector<double>::iterator begin() {
    WriteAll();
    return data_.begin();
  }
  std::vector<double>::iterator end() {
    WriteAll();
    return data_.end();
  }
  void assign(size_type Count, double Value) {
    data_.assign(Count, Value);
    WriteAll();
  }
  void resize(size_type Count, double Value = 0.0) {
    data_.resize(Count, Value);
    WriteAll();
  }

  // The slots written since the last call, First to Last; none when First >
  // Last. Only the one summary kept of this array calls it.
  std::pair<size_type, size_type> TakeWritten() {
    const std::pair<size_type, size_type> written(first_, last_);
    first_ = kNone;
    last_ = 0;
    return written;
  }

private:
  static constexpr size_type kNone = std::numeric_limits<size_type>::max();
  void Write(size_type First, size_type Last) {
    first_ = std::min(first_, First);
    last_ = std::max(last_, Last);
  }
  // An empty array counts as written too, so its summary learns the size.
  void WriteAll() { Write(0, data_.empty() ? 0 : data_.size() - 1); }

  std::vector<double> data_;
  size_type first_ = kNone;
  size_type last_ = 0;
};
