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
    TReadFunction Function;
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
        << "function " << int(c.Function.Code()) << ", start " << c.Start << ", " << c.Words << " words, model " << c.Model;
}

TEST(BlockMap, PageAndLoggingTablesKeepTheBlocksAModelHas) {
  // A page's reads (the family rows' rotation and opening reads).
  const QVector<Blk> page{Blk::Settings, Blk::Long, Blk::OnlyB, Blk::Coils};
  EXPECT_EQ(Map().Available(page, mA), (QVector<Blk>{Blk::Settings, Blk::Long, Blk::Coils}));
  EXPECT_EQ(Map().Available(page, mB), (QVector<Blk>{Blk::Settings, Blk::OnlyB, Blk::Coils}));
  EXPECT_TRUE(Map().Available({Blk::OnlyB}, mA).isEmpty());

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

namespace {

// A map with what larger families need: a ranged block (sample pages at any
// start of a range; schedules every 0x2A words), a block with a short form,
// and a block that exists only while a fact read earlier holds.
struct Facts {
  QString Firmware;
};
enum class Big { Settings, Samples, Schedule, NetModule2, Identity };
using TBigMap = TBlockMap<Big, 2, Facts>;

const TBigMap &BigMap() {
  static const TBigMap map{
      TBigMap::Same(Big::Identity, kReadHoldingRegisters, 0xF000, 6),
      TBigMap::Same(Big::Settings, kReadHoldingRegisters, 0x1000, 29).Counts({28}),
      TBigMap::Same(Big::Schedule, kReadHoldingRegisters, 0x7844, 43).Counts({42}).Ranged(0x7844 + 13 * 0x2A, 0x2A),
      // Below the blocks inside its range: it takes only starts no row names.
      {Big::Samples, {TRegisterRead{kReadHoldingRegisters, 0x8021, 64}, kNoRead}},
      TBigMap::Same(Big::NetModule2, kReadHoldingRegisters, 0x0200, 15).If([](const Facts &f) {
        return f.Firmware >= QStringLiteral("2.01");
      }),
  };
  return map;
}

TEST(BlockMap, RangedBlocksSeveralCountsAndConditionsNameTheirReplies) {
  const Facts oldFirmware{"1.40"}, newFirmware{"2.10"};
  static TBigMap withRange{
      {Big::Samples, {TRegisterRead{kReadHoldingRegisters, 0x8021, 64}, kNoRead}, {}, 0x8C2E}};
  struct Case {
    const TBigMap *Map;
    uint16_t Start;
    int Words;
    int Model;
    const Facts *Known;
    std::optional<TBlockMatch<Big>> Match;
  };
  const Case cases[] = {
      {&BigMap(), 0x1000, 29, 0, nullptr, TBlockMatch<Big>{Big::Settings, 0}},
      {&BigMap(), 0x1000, 28, 1, nullptr, TBlockMatch<Big>{Big::Settings, 0}}, // the short form
      {&BigMap(), 0x1000, 27, 0, nullptr, std::nullopt},
      {&BigMap(), 0x7844, 43, 0, nullptr, TBlockMatch<Big>{Big::Schedule, 0}},
      {&BigMap(), 0x7844 + 0x2A, 42, 0, nullptr, TBlockMatch<Big>{Big::Schedule, 1}},
      {&BigMap(), 0x7844 + 13 * 0x2A, 43, 1, nullptr, TBlockMatch<Big>{Big::Schedule, 13}},
      {&BigMap(), 0x7844 + 14 * 0x2A, 43, 0, nullptr, std::nullopt}, // past the last start
      {&BigMap(), 0x7845, 43, 0, nullptr, std::nullopt},               // between two starts
      {&BigMap(), 0x8021, 64, 0, nullptr, TBlockMatch<Big>{Big::Samples, 0}},
      {&BigMap(), 0x8022, 64, 0, nullptr, std::nullopt}, // not ranged in this map
      {&withRange, 0x8021, 64, 0, nullptr, TBlockMatch<Big>{Big::Samples, 0}},
      {&withRange, 0x8030 + 0x100, 64, 0, nullptr, TBlockMatch<Big>{Big::Samples, 0x8030 + 0x100 - 0x8021}},
      {&withRange, 0x8C2E, 64, 0, nullptr, TBlockMatch<Big>{Big::Samples, 0x8C2E - 0x8021}},
      {&withRange, 0x8C2F, 64, 0, nullptr, std::nullopt},
      {&withRange, 0x8020, 64, 0, nullptr, std::nullopt},
      {&withRange, 0x8100, 63, 0, nullptr, std::nullopt},
      {&withRange, 0x8100, 64, 1, nullptr, std::nullopt}, // model 1 has no samples
      {&BigMap(), 0x0200, 15, 0, nullptr, std::nullopt},  // facts not known yet
      {&BigMap(), 0x0200, 15, 0, &oldFirmware, std::nullopt},
      {&BigMap(), 0x0200, 15, 0, &newFirmware, TBlockMatch<Big>{Big::NetModule2, 0}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.Map->Match(kReadHoldingRegisters, c.Start, c.Words, c.Model, c.Known), c.Match)
        << "start " << std::hex << c.Start << std::dec << ", " << c.Words << " words, model " << c.Model;
}

TEST(BlockMap, RangedReadsAndConditionalBlocksInPageTables) {
  struct Case {
    Big Block;
    int Index;
    const char *Request; // nullptr: no such read
  };
  const Case cases[] = {
      {Big::Schedule, 0, "01,03,78,44,00,2B"},
      {Big::Schedule, 1, "01,03,78,6E,00,2B"},
      {Big::Schedule, 13, "01,03,7A,66,00,2B"},
      {Big::Schedule, 14, nullptr},
      {Big::Schedule, -1, nullptr},
      {Big::Settings, 0, "01,03,10,00,00,1D"},
      {Big::Settings, 1, nullptr}, // not ranged: index 0 only
  };
  for (const Case &c : cases) {
    const auto read = BigMap().ReadAt(c.Block, c.Index, 0);
    ASSERT_EQ(read.has_value(), c.Request != nullptr) << int(c.Block) << " " << c.Index;
    if (read) {
      EXPECT_EQ(read->RequestText(), QString::fromLatin1(c.Request));
    }
  }

  const QVector<Big> page{Big::Identity, Big::NetModule2, Big::Samples};
  const Facts oldFirmware{"1.40"}, newFirmware{"2.01"};
  EXPECT_EQ(BigMap().Available(page, 0), (QVector<Big>{Big::Identity, Big::Samples}));
  EXPECT_EQ(BigMap().Available(page, 0, &oldFirmware), (QVector<Big>{Big::Identity, Big::Samples}));
  EXPECT_EQ(BigMap().Available(page, 0, &newFirmware), (QVector<Big>{Big::Identity, Big::NetModule2, Big::Samples}));
  EXPECT_EQ(BigMap().Available(page, 1, &newFirmware), (QVector<Big>{Big::Identity, Big::NetModule2}));
}

TEST(BlockMap, AReadGateKeepsTheReadOffYetNamesTheReply) {
  // A register a firmware gate keeps off the pages is still its block when
  // a reply of it comes (a writer's read-back).
  static const TBigMap map{TBigMap::Same(Big::NetModule2, kReadHoldingRegisters, 0x0FFF, 1).ReadIf([](const Facts &f) {
    return f.Firmware >= QStringLiteral("2.21");
  })};
  const Facts oldFirmware{"2.20"}, newFirmware{"2.21"};
  EXPECT_FALSE(map.Has(Big::NetModule2, 0));
  EXPECT_FALSE(map.Has(Big::NetModule2, 0, &oldFirmware));
  EXPECT_TRUE(map.Has(Big::NetModule2, 0, &newFirmware));
  EXPECT_EQ(map.Available({Big::NetModule2}, 0, &oldFirmware), QVector<Big>{});
  for (const Facts *known : {static_cast<const Facts *>(nullptr), &oldFirmware, &newFirmware})
    EXPECT_EQ(map.Match(kReadHoldingRegisters, 0x0FFF, 1, 0, known), (TBlockMatch<Big>{Big::NetModule2, 0}));
}

} // namespace
