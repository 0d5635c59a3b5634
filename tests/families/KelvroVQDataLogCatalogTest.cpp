// The data-log catalogue of the VQ family: every parameter of the 15 groups
// is found again by its register, names and registers are unique (entries
// are matched by name), widths follow the 32-bit ranges, and the list and
// semicolon texts the set-up pages and the parameter file keep.
#include "families/vq/KelvroVQDataLogCatalog.h"

#include <QSet>

#include <gtest/gtest.h>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQDataLogCatalogTest {
namespace {

using namespace KelvroVQ;

// Groups whose parameters are two registers wide.
bool WideGroup(int Group) { return Group <= 2 || Group == 12 || Group == 14; }

// The loops walk each group by the size the catalogue itself reports, so a wrong group size fails
// one expectation and the entries present are still checked.
TEST(KelvroVQDataLogCatalog, EveryParameterMapsBackToItsRegister) {
  // Asserted because the group number indexes both the group texts and the counts below; the loop
  // must not run on a shorter list.
  ASSERT_EQ(DataLogCatalog().GroupTexts().size(), kDataLogGroupCount);
  const int counts[kDataLogGroupCount] = {33, 6, 9, 29, 62, 62, 62, 62, 62, 62, 12, 9, 28, 8, 8};
  // Both sets live outside the loops, so a name or register repeated in another group fails as
  // well as one repeated in its own.
  QSet<QString> names;
  QSet<uint16_t> registers;
  for (int group = 0; group < kDataLogGroupCount; ++group) {
    const QVector<TDataLogParameter> &parameters = DataLogCatalog().Group(group);
    EXPECT_EQ(parameters.size(), counts[group]) << DataLogCatalog().GroupTexts()[group].toStdString();
    for (int item = 0; item < parameters.size(); ++item) {
      const TDataLogParameter &parameter = parameters[item];
      const uint16_t reg = DataLogCatalog().RegisterOf(group, item);
      EXPECT_EQ(reg, parameter.Register);
      EXPECT_EQ(DataLogCatalog().NameOf(reg), parameter.Name) << group << " " << item;
      EXPECT_EQ(GetDataLogRegisterWidth(reg), WideGroup(group) ? 2 : 1) << parameter.Name.toStdString();
      if (WideGroup(group)) {
        // A 32-bit parameter is known by its first register alone. In the one-register groups the
        // next register is mostly the next parameter, so nothing is expected of it there.
        EXPECT_EQ(DataLogCatalog().NameOf(reg + 1), "") << "second half of " << parameter.Name.toStdString();
      }
      EXPECT_FALSE(names.contains(parameter.Name)) << parameter.Name.toStdString();
      EXPECT_FALSE(registers.contains(reg)) << std::hex << reg;
      names.insert(parameter.Name);
      registers.insert(reg);
    }
  }
  // Out of range gives register 0, which the list treats as none: groups run from 0 to 14, and
  // group 1 holds items 0 to 5.
  EXPECT_EQ(DataLogCatalog().RegisterOf(15, 0), 0);
  EXPECT_EQ(DataLogCatalog().RegisterOf(-1, 0), 0);
  EXPECT_EQ(DataLogCatalog().RegisterOf(1, 6), 0);
  EXPECT_TRUE(DataLogCatalog().Group(15).isEmpty());
}

// The cases sit where the numbering jumps. A harmonic group starts at the 2nd order, so item 29 is
// the 31st at 0x407F, and item 30, the 32nd, continues at 0x4500.
TEST(KelvroVQDataLogCatalog, DocumentedRegistersAndNames) {
  const struct {
    int Group;
    int Item;
    uint16_t Register;
    const char *Name;
  } cases[] = {
      {0, 0, 0x4000, "Frequency"},
      {0, 1, 0x4002, "Volts AN"},
      {0, 32, 0x4040, "Load Type"},
      {1, 2, 0x4046, "Dmd VA Total"},
      {1, 3, 0x4600, "Dmd I A"},
      {2, 8, 0x4058, "Es"},
      {3, 7, 0x4061, "THD I Average"},
      {3, 8, 0x4080, "Odd THD V A"},
      {3, 28, 0x412A, "K Factor I C"},
      {4, 0, 0x4062, "Harmonic V A 2nd"},
      {4, 9, 0x406B, "Harmonic V A 11st"},
      {4, 10, 0x406C, "Harmonic V A 12nd"},
      {4, 11, 0x406D, "Harmonic V A 13rd"},
      {4, 29, 0x407F, "Harmonic V A 31st"},
      {4, 30, 0x4500, "Harmonic V A 32nd"},
      {4, 61, 0x451F, "Harmonic V A 63rd"},
      {5, 2, 0x4086, "Harmonic V B 4th"},
      {9, 61, 0x45BF, "Harmonic I C 63rd"},
      {10, 11, 0x429F, "Zero Sequence Ia_I"},
      {11, 8, 0x42A8, "Ph Angle I C (V AB)"},
      {12, 0, 0x4349, "DI 111"},
      {12, 6, 0x4355, "DI 211"},
      {12, 14, 0x4365, "DI 121"},
      {12, 27, 0x437F, "DI 324"},
      {13, 0, 0x4381, "AO 211 Raw Value"},
      {13, 7, 0x4388, "AI 322 Raw Value"},
      {14, 0, 0x4389, "AO 211 Value"},
      {14, 7, 0x4397, "AI 322 Value"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(DataLogCatalog().RegisterOf(c.Group, c.Item), c.Register) << c.Name;
    EXPECT_EQ(DataLogCatalog().NameOf(c.Register), QString::fromLatin1(c.Name));
  }
  // Mostly second halves, such as 0x4003 after 0x4002, and registers just past a block, such as
  // 0x45C0 after 0x45BF.
  for (const uint16_t none : {0x0000, 0x4003, 0x4041, 0x4601, 0x4059, 0x412B, 0x42A9, 0x4380, 0x4398, 0x45C0, 0xFFFF})
    EXPECT_EQ(DataLogCatalog().NameOf(none), "") << std::hex << none;
}

// The width goes by address range, not by whether a parameter starts there: 0x4380 is the second
// half of 0x437F and still gives 2, while 0x4059, the second half of 0x4058, gives 1.
TEST(KelvroVQDataLogCatalog, WidthsByTheThirtyTwoBitRanges) {
  const struct {
    uint16_t Register;
    int Width;
  } cases[] = {{0x4000, 2}, {0x4058, 2}, {0x4059, 1}, {0x405A, 1}, {0x4600, 2}, {0x4604, 2}, {0x4605, 1},
               {0x4348, 1}, {0x4349, 2}, {0x4380, 2}, {0x4381, 1}, {0x4388, 1}, {0x4389, 2}, {0x4397, 2},
               {0x4398, 1}, {0x3FFF, 1}};
  for (const auto &c : cases) EXPECT_EQ(GetDataLogRegisterWidth(c.Register), c.Width) << std::hex << c.Register;
}

// A second register is dropped only directly after its first. In the second list a 0 stands
// between 0x4002 and 0x4003, so 0x4003 stays as an entry with an empty name.
TEST(KelvroVQDataLogCatalog, ListEntriesAndSemicolonTexts) {
  // 0 is no register; a 32-bit parameter's second register goes with it.
  const QStringList list = DataLogListEntries({0x4002, 0x4003, 0x0000, 0x40C8, 0x405A});
  // The entries keep the order of the registers given, unsorted: 40C8 stays before 405A.
  EXPECT_EQ(list, QStringList({"4002: Volts AN", "40C8: Harmonic I A 2nd", "405A: THD Volts AN/AB"}));
  // A register no parameter is, a second register alone: their numbers.
  EXPECT_EQ(DataLogListEntries({0x4003, 0x1234, 0x4002, 0x0000, 0x4003, 0x4004}),
            QStringList({"4003: ", "1234: ", "4002: Volts AN", "4003: ", "4004: Volts BN"}));
  EXPECT_EQ(StringsToSemicolonText(list), "4002: Volts AN;40C8: Harmonic I A 2nd;405A: THD Volts AN/AB;");
  EXPECT_EQ(SemicolonTextToStrings(StringsToSemicolonText(list)), list);
  EXPECT_EQ(StringsToSemicolonText({"a", "b"}), "a;b;");
  EXPECT_EQ(StringsToSemicolonText({}), "");
  // A semicolon ends an entry rather than separating two, so the unended "b" is dropped and the
  // empty entry before it is kept. By the same rule a lone semicolon is one empty entry and an
  // empty text none.
  EXPECT_EQ(SemicolonTextToStrings("a;;b"), QStringList({"a", ""}));
  EXPECT_EQ(SemicolonTextToStrings(""), QStringList());
  EXPECT_EQ(SemicolonTextToStrings(";"), QStringList({""}));
}

} // namespace
} // namespace KelvroVQDataLogCatalogTest
