// The alarm-item table conversion on a small made-up family: what the table
// does alike for every family (items outside the table, units after a
// reading, a kind the meter lacks, the register's range named in a refusal),
// with the family's kinds supplying only the numbers.
#include "framework/AlarmItemTable.h"

#include "framework/ValueText.h"
#include "shell/glbMain.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Builds an alarm-item table from four toy items and five callbacks, then checks its conversions
// in both directions. The callbacks do the arithmetic for a kind, while the table looks up the
// item, adds the unit, checks the register's range and words the refusal. The context travels
// through each conversion and carries a scale and whether the gated kind exists on the meter.
enum class TToyKind { Tenths, SignedThousandths, Letter, Gated };

struct TToyContext {
  double Scale = 1;
  bool GatedKnown = false;
};

// Only Gated depends on the context; the other kinds exist on every toy meter.
bool Known(TToyKind Kind, const TToyContext &Context) { return Kind != TToyKind::Gated || Context.GatedKnown; }

// Raw is wide enough for a signed or an unsigned register value, so the caller must settle the
// sign first. The scale applies to every kind but SignedThousandths: 2305 at scale 10 gives
// 2305.0.
double ToyValue(TToyKind Kind, qint64 Raw, const TToyContext &Context) {
  return Kind == TToyKind::SignedThousandths ? Raw / 1000.0 : Raw * Context.Scale / 10;
}

QString ToySetpoint(TToyKind Kind, uint16_t Raw, const TToyContext &Context) {
  if (!Known(Kind, Context)) return {};
  // The cast reads the word as two's complement: 0xFE0C is 65036 unsigned but -500 signed, which
  // gives "-0.500".
  if (Kind == TToyKind::SignedThousandths) return FixedText(ToyValue(Kind, int16_t(Raw), Context), 3);
  return FixedText(ToyValue(Kind, Raw, Context), 1);
}

qint64 ToyParse(TToyKind Kind, const QString &Text, const TToyContext &Context) {
  // Returning before the text is converted is what lets "junk" parse to 0 for a missing kind
  // instead of raising EConvertError.
  if (!Known(Kind, Context)) return 0;
  const double value = TextToFloat(Text);
  // The inverse of ToyValue, left unclamped in 64 bits so that the table can see a value outside
  // the register: "6553.6" becomes 65536. Rounding absorbs the error of the floating-point
  // product.
  return RoundHalfEven(Kind == TToyKind::SignedThousandths ? value * 1000 : value * 10 / Context.Scale);
}

bool ToySigned(TToyKind Kind) { return Kind == TToyKind::SignedThousandths; }

// An empty optional leaves the reading to the table's number and unit. Letter shows its low byte
// as a character, 0x4C as "L", though its setpoint stays a number.
std::optional<QString> ToyReading(TToyKind Kind, uint16_t Raw, const TToyContext &) {
  if (Kind == TToyKind::Letter) return QString(QChar(Raw & 0xFF));
  return std::nullopt;
}

// An item's position is its code, so the item numbers in the tests depend on this order. Each unit
// brings its own leading blank.
const std::array<TAlarmItem<TToyKind>, 4> kToyItems{{
    {"Volts", " V", TToyKind::Tenths},
    {"Power Factor", "", TToyKind::SignedThousandths},
    {"Load Type", "", TToyKind::Letter},
    {"Late Current", " A", TToyKind::Gated},
}};

const TAlarmItemTable<TToyKind, TToyContext> kToyTable(kToyItems, {.SetpointText = ToySetpoint,
                                                                    .Parse = ToyParse,
                                                                    .Value = ToyValue,
                                                                    .IsSigned = ToySigned,
                                                                    .OwnReadingText = ToyReading});

TEST(AlarmItemTable, TextsOfEveryItemAndOfItemsOutsideTheTable) {
  const TToyContext ratio10{10, false};
  EXPECT_EQ(kToyTable.Texts(), QStringList({"Volts", "Power Factor", "Load Type", "Late Current"}));
  struct Case {
    int Item;
    uint16_t Raw;
    const char *Reading;
    const char *Setpoint;
  };
  const Case cases[] = {
      {0, 2305, "2305.0 V", "2305.0"}, {1, 0xFE0C, "-0.500", "-0.500"}, {2, 0x4C, "L", "76.0"},
      // A kind the meter lacks shows nothing, not a unit alone; the setpoint of
      // an item outside the table (a code the meter held) is its word.
      {3, 100, "", ""},                {4, 1, "", "1"},                 {-1, 65535, "", "65535"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(kToyTable.FormatItemValue(c.Item, c.Raw, ratio10), QString::fromLatin1(c.Reading)) << c.Item;
    EXPECT_EQ(kToyTable.AlarmItemToText(c.Item, c.Raw, ratio10), QString::fromLatin1(c.Setpoint)) << c.Item;
  }
  // With the gated kind present and scale 1, the same word 100 now reads 100 / 10 with its unit.
  EXPECT_EQ(kToyTable.FormatItemValue(3, 100, {1, true}), "10.0 A");
}

TEST(AlarmItemTable, ParsesIntoTheRegisterOrRefusesNamingTheItem) {
  const TToyContext context{1, false};
  // The unit may stay in the text, and 6553.5 is the highest setpoint, filling the register with
  // 65535.
  EXPECT_EQ(kToyTable.ParseAlarmItem(0, "6553.5 V", context), 65535);
  // -0.5 becomes -500, stored as its two's complement word 0xFE0C.
  EXPECT_EQ(kToyTable.ParseAlarmItem(1, "-0.5", context), 0xFE0C);
  EXPECT_EQ(kToyTable.ParseAlarmItem(1, "-32.768", context), 0x8000);
  EXPECT_EQ(kToyTable.ParseAlarmItem(3, "junk", context), 0) << "a kind the meter lacks parses to 0";
  EXPECT_EQ(kToyTable.ParseAlarmItem(4, "1", context), 1) << "an item outside the table keeps its word";
  EXPECT_EQ(kToyTable.ParseAlarmItem(-1, "65535", context), 65535);
  EXPECT_EQ(kToyTable.ParseAlarmItem(4, "", context), 0);
  EXPECT_THROW(kToyTable.ParseAlarmItem(4, "65536", context), ERangeError);
  EXPECT_THROW(kToyTable.ParseAlarmItem(0, "abc", context), EConvertError);
  // Each text lies one step outside its register: 65536 and -1 for the unsigned item, 32768 and
  // -32769 for the signed one. The message gives the limits in setpoint units, not as raw words.
  const struct {
    int Item;
    const char *Text;
    const char *Message;
  } refusals[] = {
      {0, "6553.6", "The setpoint of 'Volts' must be from 0 to 6553.5."},
      {0, "-0.1", "The setpoint of 'Volts' must be from 0 to 6553.5."},
      {1, "32.768", "The setpoint of 'Power Factor' must be from -32.768 to 32.767."},
      {1, "-32.769", "The setpoint of 'Power Factor' must be from -32.768 to 32.767."},
  };
  for (const auto &r : refusals) {
    // Caught by hand because the message is compared as well as the type; ADD_FAILURE reports a
    // text that was accepted.
    try {
      kToyTable.ParseAlarmItem(r.Item, QString::fromLatin1(r.Text), context);
      ADD_FAILURE() << r.Text << " was taken";
    } catch (const ERangeError &e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(r.Message));
    }
  }
}

} // namespace
