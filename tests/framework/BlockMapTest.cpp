// The block-map template on a small two-model map: reads per model, the
// exact-start/exact-count rule of replies, page and logging tables filtered
// to the blocks a model has, and the poll-step turn.
#include "framework/BlockMap.h"

#include <gtest/gtest.h>

namespace {

enum class Blk { Settings, Short, Long, OnlyB, Coils };
using TMap = TBlockMap<Blk, 2>;
constexpr int mA = 0, mB = 1;

const TMap &Map() {
  static const TMap map{
      TMap::Same(Blk::Settings, kReadHoldingRegisters, 0x0100, 13),
      // Two blocks at one start: the count tells them apart.
      {Blk::Short, {{{kReadHoldingRegisters, 0xF000, 9}, {kReadHoldingRegisters, 0xF000, 9}}}},
      {Blk::Long, {{{kReadHoldingRegisters, 0xF000, 10}, kNoRead}}},
      {Blk::OnlyB, {{kNoRead, {kReadHoldingRegisters, 0x0180, 4}}}},
      TMap::Same(Blk::Coils, kReadCoils, 0x0000, 2),
  };
  return map;
}

TEST(BlockMap, ReadsPerModel) {
  struct Case {
    Blk Block;
    int Model;
    const char *Request; // nullptr: the model does not have the block
  };
  const Case cases[] = {
      {Blk::Settings, mA, "01,03,01,00,00,0D"}, {Blk::Settings, mB, "01,03,01,00,00,0D"},
      {Blk::Long, mA, "01,03,F0,00,00,0A"},     {Blk::Long, mB, nullptr},
      {Blk::OnlyB, mA, nullptr},                {Blk::OnlyB, mB, "01,03,01,80,00,04"},
      {Blk::Coils, mB, "01,01,00,00,00,02"},
      {Blk::Long, 7, "01,03,F0,00,00,0A"}, // an unknown model reads as the first
      {Blk::OnlyB, -1, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "block " << int(c.Block) << ", model " << c.Model);
    const std::optional<TRegisterRead> read = Map().Read(c.Block, c.Model);
    ASSERT_EQ(read.has_value(), c.Request != nullptr);
    if (read) {
      EXPECT_EQ(read->RequestText(), QString::fromLatin1(c.Request));
    }
    EXPECT_EQ(Map().Has(c.Block, c.Model), c.Request != nullptr);
  }
}

TEST(BlockMap, AReplyIsABlockOnlyAtItsStartWithItsExactCount) {
  struct Case {
    uint8_t Function;
    uint16_t Start;
    int Words;
    int Model;
    std::optional<Blk> Block;
  };
  const Case cases[] = {
      {kReadHoldingRegisters, 0x0100, 13, mA, Blk::Settings},
      {kReadHoldingRegisters, 0x0100, 12, mA, std::nullopt},
      {kReadHoldingRegisters, 0x0100, 14, mA, std::nullopt},
      {kReadHoldingRegisters, 0x0101, 13, mA, std::nullopt}, // inside a block
      {kReadHoldingRegisters, 0xF000, 9, mA, Blk::Short},
      {kReadHoldingRegisters, 0xF000, 10, mA, Blk::Long},
      {kReadHoldingRegisters, 0xF000, 10, mB, std::nullopt}, // model B has no long block
      {kReadHoldingRegisters, 0x0180, 4, mA, std::nullopt},
      {kReadHoldingRegisters, 0x0180, 4, mB, Blk::OnlyB},
      {kReadHoldingRegisters, 0x0000, 2, mA, std::nullopt}, // coils are not registers
      {kReadCoils, 0x0000, 2, mA, Blk::Coils},
      {kReadCoils, 0x0100, 13, mA, std::nullopt},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Map().BlockOf(c.Function, c.Start, QVector<uint16_t>(c.Words), c.Model), c.Block)
        << "function " << int(c.Function) << ", start " << c.Start << ", " << c.Words << " words, model " << c.Model;
}

TEST(BlockMap, PageAndLoggingTablesKeepTheBlocksAModelHas) {
  const QVector<TMap::TPageBlocks> pages{
      {0, {Blk::Settings, Blk::Long, Blk::OnlyB, Blk::Coils}},
      {1, {Blk::OnlyB}},
  };
  EXPECT_EQ(Map().PageReads(pages, 0, mA), (QVector<Blk>{Blk::Settings, Blk::Long, Blk::Coils}));
  EXPECT_EQ(Map().PageReads(pages, 0, mB), (QVector<Blk>{Blk::Settings, Blk::OnlyB, Blk::Coils}));
  EXPECT_TRUE(Map().PageReads(pages, 1, mA).isEmpty());
  EXPECT_TRUE(Map().PageReads(pages, 2, mB).isEmpty());

  const QVector<TMap::TLoggingRead> logging{
      {Blk::Settings, {liRealTime, liDemand}},
      {Blk::Long, {liEnergy}},
      {Blk::OnlyB, {liEnergy, liTHD}},
  };
  struct Case {
    std::vector<TLogItem> Items;
    int Model;
    QVector<Blk> Blocks;
  };
  const Case cases[] = {
      {{}, mA, {}},
      {{liRealTime, liDemand}, mA, {Blk::Settings}},
      {{liEnergy}, mA, {Blk::Long}},
      {{liEnergy}, mB, {Blk::OnlyB}},
      {{liTHD, liRealTime}, mB, {Blk::Settings, Blk::OnlyB}},
      {{liSpectrum}, mB, {}},
  };
  for (const Case &c : cases) {
    TLogItems items{};
    for (const TLogItem item : c.Items) items[item] = true;
    EXPECT_EQ(Map().LoggingReads(logging, items, c.Model), c.Blocks) << "model " << c.Model;
  }
}

TEST(BlockMap, PollStepsTurnThroughTheRotation) {
  const QVector<Blk> rotation{Blk::Settings, Blk::Short, Blk::Coils};
  struct Case {
    int Step;
    Blk Block;
    bool Restarts;
  };
  const Case cases[] = {
      {0, Blk::Settings, true}, {1, Blk::Short, false}, {2, Blk::Coils, false},
      {3, Blk::Settings, true}, {-1, Blk::Settings, true},
  };
  for (const Case &c : cases) {
    const std::optional<TPollRead<Blk>> read = PollReadOf(rotation, c.Step);
    ASSERT_TRUE(read) << c.Step;
    EXPECT_EQ(read->Block, c.Block) << c.Step;
    EXPECT_EQ(read->Restarts, c.Restarts) << c.Step;
  }
  EXPECT_FALSE(PollReadOf(QVector<Blk>{}, 0));
}

} // namespace
