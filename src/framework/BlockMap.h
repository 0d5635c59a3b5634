#pragma once
// A family's register map as one table: a row per block with the read each
// model sends (count 0 where the model lacks the block), and the lookups every
// family needs on it: a block's read, the block a reply is, the blocks a page
// reads in turn or on opening, and the blocks a logging cycle reads. A model
// reads only the blocks it has, so one page or logging table serves every
// model of the family. Family-neutral: the block enum and the model count are
// the family's.
#include "framework/RegisterWords.h"
#include "logging/LogCategories.h"

#include <QVector>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>

// Read coils ("Modbus Application Protocol" V1.1b3, 6.1): the relay blocks.
inline constexpr uint8_t kReadCoils = 0x01;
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

template <typename TBlock, std::size_t Models>
class TBlockMap {
public:
  struct TRow {
    TBlock Block;
    std::array<TRegisterRead, Models> Reads; // by model index
  };
  // The blocks a page reads (in turn, or once on opening), in order.
  struct TPageBlocks {
    int Page;
    QVector<TBlock> Blocks;
  };
  // A block a logging cycle reads when any of Items is chosen.
  struct TLoggingRead {
    TBlock Block;
    QVector<TLogItem> Items;
  };

  TBlockMap(std::initializer_list<TRow> Rows) : rows_(Rows) {}

  // A row whose block every model reads alike.
  static constexpr TRow Same(TBlock Block, uint8_t Function, uint16_t Start, uint16_t Count) {
    TRow row{Block, {}};
    row.Reads.fill(TRegisterRead{Function, Start, Count});
    return row;
  }

  // The read of Block on Model; nullopt when the model does not have it. A
  // model index outside the map is taken as the first model.
  std::optional<TRegisterRead> Read(TBlock Block, int Model) const {
    for (const TRow &row : rows_)
      if (row.Block == Block) {
        const TRegisterRead &read = ReadOf(row, Model);
        if (read.Count == 0) return std::nullopt;
        return read;
      }
    return std::nullopt;
  }

  bool Has(TBlock Block, int Model) const { return Read(Block, Model).has_value(); }

  // The block Model reads with Function at StartAddr and exactly
  // Values.size() words, if any: a known start with another count is no
  // block. Where two rows match, the first in the table wins.
  std::optional<TBlock> BlockOf(uint8_t Function, uint16_t StartAddr, const QVector<uint16_t> &Values,
                                int Model) const {
    for (const TRow &row : rows_) {
      const TRegisterRead &read = ReadOf(row, Model);
      if (read.Function == Function && read.Count > 0 && read.Matches(StartAddr, Values)) return row.Block;
    }
    return std::nullopt;
  }

  // The blocks of Blocks that Model has, in order.
  QVector<TBlock> Available(const QVector<TBlock> &Blocks, int Model) const {
    QVector<TBlock> blocks;
    for (const TBlock block : Blocks)
      if (Has(block, Model)) blocks << block;
    return blocks;
  }

  // The blocks Table gives Page that Model has; empty for a page not in it.
  QVector<TBlock> PageReads(const QVector<TPageBlocks> &Table, int Page, int Model) const {
    for (const TPageBlocks &row : Table)
      if (row.Page == Page) return Available(row.Blocks, Model);
    return {};
  }

  // The reads of one logging cycle for the chosen Items: each row's block
  // once when any of its items is chosen and Model has it, in table order.
  QVector<TBlock> LoggingReads(const QVector<TLoggingRead> &Table, const TLogItems &Items, int Model) const {
    QVector<TBlock> blocks;
    for (const TLoggingRead &read : Table)
      for (const TLogItem item : read.Items)
        if (Items[item]) {
          if (Has(read.Block, Model)) blocks << read.Block;
          break;
        }
    return blocks;
  }

private:
  static const TRegisterRead &ReadOf(const TRow &Row, int Model) {
    return Row.Reads[Model >= 0 && std::size_t(Model) < Models ? std::size_t(Model) : 0];
  }

  QVector<TRow> rows_;
};
