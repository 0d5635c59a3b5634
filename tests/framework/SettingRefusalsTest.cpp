// A checking run's refusals: each refused setting noted with its key, and
// no words where a setting was refused; a sending run raises the refusal
// with its key.
#include "framework/SettingRefusals.h"
#include "framework/SettingsTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace SettingRefusalsTest {
namespace {

struct TRefusalsMirror {
  QString Width;
  QString Count;
  QString Name;
};
using M = TRefusalsMirror;
using S = TSettingRow<M>;

// Words: 0 width, 1 count, 2-3 name.
const TSettingsTable<M> &Table() {
  static const TSettingsTable<M> table{4,
                                       {S::Integer(0, "Width", &M::Width, "Width", {1, 100}),
                                        S::Integer(1, "Count", &M::Count, "Count", {0, 10}),
                                        S::Text(2, "Name", &M::Name, "Name", 2)}};
  return table;
}

struct TRefusalCase {
  const char *Name;
  TRefusalsMirror Mirror;
  std::vector<QString> Keys; // noted by a checking run, in row order
  bool Range;                // what a sending run raises: ERangeError, else EConvertError
};

TEST(SettingRefusals, ACheckingRunNotesEveryRefusalAndGetsNoWords) {
  const TRefusalCase cases[] = {
      {"none", {"20", "3", "AB"}, {}, false},
      {"out of range", {"200", "3", "AB"}, {"Width"}, true},
      {"no number", {"20", "x", "AB"}, {"Count"}, false},
      {"two", {"0", "11", "AB"}, {"Width", "Count"}, true},
  };
  for (const TRefusalCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TSettingRefusals refusals;
    const std::optional<QVector<uint16_t>> words = ConvertSettingsWords(Table(), c.Mirror, {}, {}, &refusals);
    std::vector<QString> keys;
    for (const TSettingRefusals::TRefusal &refusal : refusals.Refusals()) {
      keys.push_back(refusal.Key);
      EXPECT_FALSE(refusal.Reason.isEmpty());
    }
    EXPECT_EQ(keys, c.Keys);
    EXPECT_EQ(words.has_value(), c.Keys.empty()) << "words only where nothing was refused";
    if (c.Keys.empty()) {
      EXPECT_EQ(SettingsToWords(Table(), c.Mirror), *words);
      continue;
    }
    // A sending run raises the first refusal, its key with it.
    try {
      SettingsToWords(Table(), c.Mirror);
      ADD_FAILURE() << "a refused setting was sent";
    } catch (const ERefusedSettingKey &e) {
      EXPECT_EQ(e.Key(), c.Keys.front());
      EXPECT_EQ(dynamic_cast<const ERangeError *>(&e) != nullptr, c.Range);
      EXPECT_EQ(dynamic_cast<const EConvertError *>(&e) != nullptr, !c.Range);
    }
  }
}

// A keyed conversion answers its value or none, never a zero in its place;
// a refusal that names a key already keeps it.
TEST(SettingRefusals, AKeyedConversionAnswersItsValueOrNone) {
  TSettingRefusals refusals;
  EXPECT_EQ(KeyedConversion(&refusals, "Delay", [] { return 7; }), std::optional<int>(7));
  EXPECT_EQ(KeyedConversion(&refusals, "Delay", []() -> int { throw ERangeError("Delay: too long."); }), std::nullopt);
  EXPECT_FALSE(KeyedConversion(&refusals, "Span", [] { KeyedRaise("Start", [] { return TextToInt("x"); }); }));
  ASSERT_EQ(refusals.Refusals().size(), 2u);
  EXPECT_EQ(refusals.Refusals()[0].Key, "Delay");
  EXPECT_EQ(refusals.Refusals()[0].Reason, "Delay: too long.");
  EXPECT_EQ(refusals.Refusals()[1].Key, "Start");
  // Without a key it raises as the conversion does, a checking run or not.
  EXPECT_THROW(KeyedConversion(&refusals, QString(), [] { return TextToInt("x"); }), EConvertError);
  EXPECT_THROW(KeyedConversion(nullptr, "Delay", [] { return TextToInt("x"); }), ERefusedSetting<EConvertError>);
  EXPECT_EQ(refusals.Refusals().size(), 2u);
}

} // namespace
} // namespace SettingRefusalsTest
