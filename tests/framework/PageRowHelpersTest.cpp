// The page-row helpers: a node's path from its texts, and the routes of a
// page that shows each block it reads, cyclic or on opening, but those left out.
#include "framework/PageRowHelpers.h"

#include <gtest/gtest.h>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace PageRowHelpersTest {
namespace {

enum class TBlock { A, B, C, D };

QVector<std::pair<TBlock, TRouteAction>> RoutesOfRow(const TFamilyPage<TBlock> &Row) {
  QVector<std::pair<TBlock, TRouteAction>> routes;
  for (const TBlockRoute<TBlock> &route : Row.Routes) routes << std::pair{route.Block, route.Action};
  return routes;
}

TEST(PageRowHelpers, ANodePathJoinsItsTextsFromTheRoot) {
  EXPECT_EQ(NodePaths::Path({"Power Meter", "General"}), "Power Meter > General");
  EXPECT_EQ(NodePaths::Path({"Energy"}), "Energy");
}

TEST(PageRowHelpers, APageRoutesTheBlocksItReads) {
  using A = TRouteAction;
  const auto row = RoutingRotation(
      PageRow<TBlock>(0, TPageTree::Readings, "Log", kAllModels, {TBlock::A, TBlock::B}, {TBlock::C}, nullptr),
      {TBlock::D});
  EXPECT_EQ(RoutesOfRow(row),
            (QVector<std::pair<TBlock, A>>{{TBlock::A, A::ShowRegisters}, {TBlock::B, A::ShowRegisters},
                                           {TBlock::D, A::ShowRegisters}}))
      << "the opening reads are not routed";
  const auto settings = RoutingOpenReads(
      PageRow<TBlock>(1, TPageTree::Settings, "Set", kAllModels, {}, {TBlock::A, TBlock::B, TBlock::C}, nullptr,
                      {{TBlock::D, A::Family}}),
      A::LoadFromData, {TBlock::A});
  EXPECT_EQ(RoutesOfRow(settings),
            (QVector<std::pair<TBlock, A>>{{TBlock::D, A::Family}, {TBlock::B, A::LoadFromData},
                                           {TBlock::C, A::LoadFromData}}))
      << "the row's own routes first, the block left out not routed";
}

} // namespace
} // namespace PageRowHelpersTest
