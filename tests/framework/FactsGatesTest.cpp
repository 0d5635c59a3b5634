// A row's firmware gate said as data (TVersionGate): versions compared as
// texts, an empty version below every gate, the two facts a gate may name,
// and the predicate it makes held only under facts of its own type; a gate
// on models, and either of several gates.
#include "framework/FactsGates.h"

#include <gtest/gtest.h>

namespace FactsGatesTest {
namespace {

// Facts that the gates read through member pointers: each test fills such a struct, asks a gate
// about it and compares the answer. The tests fill it by position, so Version must stay first, and
// a list that leaves Old out gets false.
struct TGateFacts {
  QString Version;
  bool Old = false;
};
// Has the same Version member as TGateFacts but is a distinct type, so a predicate that refuses it
// can only be refusing the type.
struct TOtherFacts {
  QString Version;
};
using TGate = TVersionGate<TGateFacts, &TGateFacts::Version>;
// Model comes first because the tests write {model, version, old} by position.
struct TModelFacts {
  int Model = 0;
  QString Version;
  bool Old = false;
};
using TModelGate = TVersionGate<TModelFacts, &TModelFacts::Version, &TModelFacts::Model>;

TEST(FactsGates, AGateHoldsFromItsVersionAndBelowItsEnd) {
  const TGate from{.From = QStringLiteral("2.01")};
  const TGate below{.Below = QStringLiteral("2.21")};
  const TGate range{.From = QStringLiteral("2.01"), .Below = QStringLiteral("2.21")};
  struct Case {
    const char *Version;
    bool From, Below, Range;
  };
  // The cases sit on both edges: "2.01" already passes From, while "2.21" no longer passes Below,
  // so the range takes "2.01" and "2.20" but not "2.21".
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
  // "1.00" is below "2.21", so the set Old alone makes this fail; every named condition must pass.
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
  // The type is spelled out because nullptr gives the template nothing to deduce it from.
  EXPECT_FALSE(when.Holds<TGateFacts>(nullptr)) << "a lookup without facts takes only rows without a predicate";
  // "2.10" would pass the From of "2.01", so the refusal comes from the facts' type and not from
  // the version.
  EXPECT_FALSE(when.Holds(&other));
  EXPECT_TRUE(TFactsWhen().Holds<TGateFacts>(nullptr));
}

TEST(FactsGates, AGateOnModelsHoldsOnlyOnThoseModels) {
  // The complement of model 0's set, so every other model passes this part of the gate.
  const TModelGate gate{.From = QStringLiteral("2.01"), .Unless = &TModelFacts::Old, .Models = ~OnlyModel(0)};
  EXPECT_FALSE(gate.Holds({0, QStringLiteral("2.10")}));
  EXPECT_TRUE(gate.Holds({1, QStringLiteral("2.10")}));
  EXPECT_TRUE(gate({3, QStringLiteral("2.10")})) << "called as the predicate it stands for";
  EXPECT_FALSE(gate.Holds({1, QStringLiteral("2.00")}));
  EXPECT_FALSE(gate.Holds({1, QStringLiteral("2.10"), true}));
  EXPECT_TRUE(TModelGate{}.Holds({5, QString()})) << "no models named: every model";
}

TEST(FactsGates, AnyOfSeveralGatesHoldsWhereOneHolds) {
  // Models 2 and 3 always, model 0 from "2.21", model 1 unless old.
  const TAnyGate<TModelGate> any{{{.From = QStringLiteral("2.21"), .Models = OnlyModel(0)},
                                  {.Unless = &TModelFacts::Old, .Models = OnlyModel(1)},
                                  {.Models = OnlyModel(2) | OnlyModel(3)}}};
  struct Case {
    int Model;
    const char *Version;
    bool Old, Holds;
  };
  // Model 2 holds with Old set and an empty version because its gate names neither condition;
  // model 1 at "2.30" fails on Old, and no other gate lists that model.
  for (const Case c : {Case{0, "2.20", false, false}, Case{0, "2.21", false, true}, Case{1, "", false, true},
                       Case{1, "2.30", true, false}, Case{2, "", true, true}, Case{3, "1.00", false, true}}) {
    const TModelFacts facts{c.Model, QString::fromLatin1(c.Version), c.Old};
    EXPECT_EQ(any(facts), c.Holds) << c.Model << " " << c.Version;
    // Wrapping the whole set as a row's predicate must not change any answer.
    const TFactsWhen when = any;
    EXPECT_EQ(when.Holds(&facts), c.Holds) << c.Model << " " << c.Version;
  }
  // The opposite of a single empty gate, which holds for everything: with no gates in the list,
  // none can hold.
  EXPECT_FALSE(TAnyGate<TModelGate>{}.Holds({})) << "no gate: never";
  const std::function<bool(const TModelFacts &)> predicate = any;
  EXPECT_TRUE(predicate({2, QString()})) << "a map row's read condition";
}

} // namespace
} // namespace FactsGatesTest
