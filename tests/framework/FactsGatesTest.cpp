// A row's firmware gate said as data (TVersionGate): versions compared as
// texts, an empty version below every gate, the two facts a gate may name,
// and the predicate it makes held only under facts of its own type.
#include "framework/FactsGates.h"

#include <gtest/gtest.h>

namespace FactsGatesTest {
namespace {

struct TGateFacts {
  QString Version;
  bool Old = false;
};
struct TOtherFacts {
  QString Version;
};
using TGate = TVersionGate<TGateFacts, &TGateFacts::Version>;

TEST(FactsGates, AGateHoldsFromItsVersionAndBelowItsEnd) {
  const TGate from{.From = QStringLiteral("2.01")};
  const TGate below{.Below = QStringLiteral("2.21")};
  const TGate range{.From = QStringLiteral("2.01"), .Below = QStringLiteral("2.21")};
  struct Case {
    const char *Version;
    bool From, Below, Range;
  };
  for (const Case c : {Case{"", false, true, false}, Case{"1.40", false, true, false}, Case{"2.01", true, true, true},
                       Case{"2.20", true, true, true}, Case{"2.21", true, false, false},
                       Case{"3.00", true, false, false}}) {
    const TGateFacts facts{QString::fromLatin1(c.Version)};
    EXPECT_EQ(from.Holds(facts), c.From) << c.Version;
    EXPECT_EQ(below.Holds(facts), c.Below) << c.Version;
    EXPECT_EQ(range.Holds(facts), c.Range) << c.Version;
  }
  EXPECT_TRUE(TGate{}.Holds({})) << "a gate that names nothing always holds";
}

TEST(FactsGates, AGateMayNeedAFactSetOrUnset) {
  const TGate only{.Only = &TGateFacts::Old};
  const TGate unless{.Below = QStringLiteral("2.21"), .Unless = &TGateFacts::Old};
  EXPECT_TRUE(only.Holds({QStringLiteral("1.00"), true}));
  EXPECT_FALSE(only.Holds({QStringLiteral("1.00"), false}));
  EXPECT_FALSE(unless.Holds({QStringLiteral("1.00"), true}));
  EXPECT_TRUE(unless.Holds({QString(), false})) << "before the identity: not old, below every version";
  EXPECT_FALSE(unless.Holds({QStringLiteral("2.21"), false}));
}

TEST(FactsGates, AsARowsPredicateItHoldsOnlyUnderItsOwnFacts) {
  const TFactsWhen when = TGate{.From = QStringLiteral("2.01")};
  const TGateFacts newer{QStringLiteral("2.10")}, older{QStringLiteral("1.40")};
  const TOtherFacts other{QStringLiteral("2.10")};
  EXPECT_TRUE(when.Holds(&newer));
  EXPECT_FALSE(when.Holds(&older));
  EXPECT_FALSE(when.Holds<TGateFacts>(nullptr)) << "a lookup without facts takes only rows without a predicate";
  EXPECT_FALSE(when.Holds(&other));
  EXPECT_TRUE(TFactsWhen().Holds<TGateFacts>(nullptr));
}

} // namespace
} // namespace FactsGatesTest
