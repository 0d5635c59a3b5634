#pragma once
// A family's register map as one table: a row per block with the read each
// model sends (count 0 where the model lacks the block), and the lookups every
// family needs on it: a block's read, the block a reply is, the blocks a page
// reads in turn or on opening, and the blocks a logging cycle reads. A model
// reads only the blocks it has, so one page or logging table serves every
// model of the family. A row may also take a range of starts (its index
// taken from the address), further word counts, and a condition on the
// family's run-time facts beside the model (for its reads only, or for the
// block altogether), and the register whose write selects what the block
// shows (a log's record or window). Family-neutral: the block enum,
// the model count and the facts are the family's.
#include "framework/LogRetrieval.h"
#include "framework/RegisterWords.h"
#include "logging/LogCategories.h"

#include <QVector>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>

// The read of a block a model does not have.
inline constexpr TRegisterRead kNoRead{kReadHoldingRegisters, 0, 0};

// The block read at a poll step, and whether it restarts the turn (the window
// puts its step back to 0 before it counts the request).
template <typename TBlock>
struct TPollRead {
  TBlock Block;
  bool Restarts;
};

// The cyclic read at PollStep of Rotation: step 0 and every step past the end
// read the first block and start the turn again. Nullopt for an empty rotation.
template <typename TBlock>
std::optional<TPollRead<TBlock>> PollReadOf(const QVector<TBlock> &Rotation, int PollStep) {
  if (Rotation.isEmpty()) return std::nullopt;
  if (PollStep > 0 && PollStep < Rotation.size()) return TPollRead<TBlock>{Rotation[PollStep], false};
  return TPollRead<TBlock>{Rotation.front(), true};
}

// The run-time facts of a map whose rows depend on nothing but the model.
struct TNoFacts {};

// A reply named by a map: its block, and for a ranged block the index its
// start address gives (0 for any other block).
template <typename TBlock>
struct TBlockMatch {
  TBlock Block;
  int Index = 0;
  bool operator==(const TBlockMatch &) const = default;
};

// TFacts: what a row may depend on beside the model, known only at run time
// (a firmware version, a setting read earlier); the family's own type.
template <typename TBlock, std::size_t Models, typename TFacts = TNoFacts>
class TBlockMap {
public:
  using TWhen = std::function<bool(const TFacts &)>;

  struct TRow {
    TBlock Block;
    std::array<TRegisterRead, Models> Reads; // by model index
    // Further word counts a reply of the block may have beside the one its
    // read asks for (a short form an older firmware sends).
    QVector<uint16_t> OtherCounts{};
    // A ranged block: every start from its read's start to Last, Stride
    // words apart, is the block with the count of its read; the index of a
    // reply is its distance from the first start in strides (sample pages,
    // schedules of a table). 0: the block has its one start.
    uint16_t Last = 0;
    uint16_t Stride = 1;
    // Beside the model: the block exists only while When holds.
    TWhen When{};
    // The block is read only while ReadWhen holds (a register a firmware
    // gate keeps off a page); a reply of it is the block whatever the facts.
    TWhen ReadWhen{};
    // The block shows the record or window a write of this register
    // selects (SelectedRead); none for any other block.
    std::optional<uint16_t> SelectRegister{};

    TRow Counts(std::initializer_list<uint16_t> Others) const {
      TRow row = *this;
      row.OtherCounts = Others;
      return row;
    }
    TRow Ranged(uint16_t LastStart, uint16_t Step = 1) const {
      TRow row = *this;
      row.Last = LastStart;
      row.Stride = Step ? Step : 1;
      return row;
    }
    TRow If(TWhen Condition) const {
      TRow row = *this;
      row.When = std::move(Condition);
      return row;
    }
    TRow ReadIf(TWhen Condition) const {
      TRow row = *this;
      row.ReadWhen = std::move(Condition);
      return row;
    }
    // The block shows what a write of Register selects (a log's record or window).
    TRow SelectedAt(uint16_t Register) const {
      TRow row = *this;
      row.SelectRegister = Register;
      return row;
    }
    // Read at Unit as written (TRegisterRead::Unit): a module that answers
    // at its own address (the VQ network module's MAC address, at 254).
    TRow AtUnit(uint8_t Unit) const {
      TRow row = *this;
      for (TRegisterRead &read : row.Reads) read.Unit = Unit;
      return row;
    }
  };
  // A block a logging cycle reads when any of Items is chosen.
  struct TLoggingRead {
    TBlock Block;
    QVector<TLogItem> Items;
  };

  TBlockMap(std::initializer_list<TRow> Rows) : rows_(Rows) {}
  // Rows, then the rows a family builds from a layout stated elsewhere.
  TBlockMap(std::initializer_list<TRow> Rows, const QVector<TRow> &MoreRows) : rows_(Rows) { rows_ += MoreRows; }

  // A row whose block every model reads alike.
  static TRow Same(TBlock Block, TReadFunction Function, uint16_t Start, uint16_t Count) {
    TRow row{Block, {}};
    row.Reads.fill(TRegisterRead{Function, Start, Count});
    return row;
  }
  // A row whose block only the models of ModelIndexes read alike (the others kNoRead).
  static TRow On(TBlock Block, std::initializer_list<int> ModelIndexes, TReadFunction Function, uint16_t Start,
                 uint16_t Count) {
    TRow row{Block, {}};
    row.Reads.fill(kNoRead);
    for (const int model : ModelIndexes) row.Reads[size_t(model)] = TRegisterRead{Function, Start, Count};
    return row;
  }

  // The read of Block on Model (of a ranged block, its first start);
  // nullopt when the model does not have it, or its row's condition does not
  // hold for Facts (or no Facts are given). A model index outside the map is
  // taken as the first model.
  std::optional<TRegisterRead> Read(TBlock Block, int Model, const TFacts *Facts = nullptr) const {
    for (const TRow &row : rows_)
      if (row.Block == Block) {
        const TRegisterRead &read = ReadOf(row, Model);
        if (read.Count == 0 || !Holds(row.When, Facts) || !Holds(row.ReadWhen, Facts)) return std::nullopt;
        return read;
      }
    return std::nullopt;
  }

  // The read of the ranged Block's start of index Index; nullopt outside its range.
  std::optional<TRegisterRead> ReadAt(TBlock Block, int Index, int Model, const TFacts *Facts = nullptr) const {
    for (const TRow &row : rows_)
      if (row.Block == Block) {
        std::optional<TRegisterRead> read = Read(Block, Model, Facts);
        const int start = read ? read->Start + Index * row.Stride : 0;
        if (!read || Index < 0 || start > std::max<int>(row.Last, read->Start)) return std::nullopt;
        read->Start = uint16_t(start);
        return read;
      }
    return std::nullopt;
  }

  // The selected read of Block on Model (TSelectedRead: the selection
  // written to the register its row names, then Block read); nullopt when
  // the model does not read it, or its row selects nothing.
  std::optional<TSelectedRead> SelectedRead(TBlock Block, int Model, const TFacts *Facts = nullptr) const {
    for (const TRow &row : rows_)
      if (row.Block == Block) {
        const std::optional<TRegisterRead> read = Read(Block, Model, Facts);
        if (!read || !row.SelectRegister) return std::nullopt;
        return TSelectedRead(*row.SelectRegister, *read);
      }
    return std::nullopt;
  }

  bool Has(TBlock Block, int Model, const TFacts *Facts = nullptr) const {
    return Read(Block, Model, Facts).has_value();
  }

  // The block Model reads with Function that a reply of Count words at
  // StartAddr is, if any: a known start with a count the block does not
  // have is no block. Where two rows match, the first in the table wins, so
  // a ranged row below the blocks inside its range takes only the others.
  std::optional<TBlockMatch<TBlock>> Match(TReadFunction Function, uint16_t StartAddr, int Count, int Model,
                                           const TFacts *Facts = nullptr) const {
    for (const TRow &row : rows_) {
      const TRegisterRead &read = ReadOf(row, Model);
      if (read.Function != Function || read.Count == 0) continue;
      if (Count != read.Count && !row.OtherCounts.contains(uint16_t(Count))) continue;
      const int offset = int(StartAddr) - read.Start;
      const bool inRange = row.Last > read.Start ? offset >= 0 && StartAddr <= row.Last && offset % row.Stride == 0
                                                 : offset == 0;
      if (inRange && Holds(row.When, Facts)) return TBlockMatch<TBlock>{row.Block, offset / row.Stride};
    }
    return std::nullopt;
  }

  // The block of a reply of Values at StartAddr (Match without the index).
  std::optional<TBlock> BlockOf(TReadFunction Function, uint16_t StartAddr, const QVector<uint16_t> &Values, int Model,
                                const TFacts *Facts = nullptr) const {
    const auto match = Match(Function, StartAddr, int(Values.size()), Model, Facts);
    return match ? std::optional<TBlock>(match->Block) : std::nullopt;
  }

  // The blocks of Blocks that Model has, in order.
  QVector<TBlock> Available(const QVector<TBlock> &Blocks, int Model, const TFacts *Facts = nullptr) const {
    QVector<TBlock> blocks;
    for (const TBlock block : Blocks)
      if (Has(block, Model, Facts)) blocks << block;
    return blocks;
  }

  // The reads of one logging cycle for the chosen Items: each row's block
  // once when any of its items is chosen and Model has it, in table order.
  QVector<TBlock> LoggingReads(const QVector<TLoggingRead> &Table, const TLogItems &Items, int Model,
                               const TFacts *Facts = nullptr) const {
    QVector<TBlock> blocks;
    for (const TLoggingRead &read : Table)
      for (const TLogItem item : read.Items)
        if (Items[item]) {
          if (Has(read.Block, Model, Facts)) blocks << read.Block;
          break;
        }
    return blocks;
  }

private:
  static bool Holds(const TWhen &When, const TFacts *Facts) { return !When || (Facts && When(*Facts)); }

  static const TRegisterRead &ReadOf(const TRow &Row, int Model) {
    return Row.Reads[Model >= 0 && std::size_t(Model) < Models ? std::size_t(Model) : 0];
  }

  QVector<TRow> rows_;
};
