// The VQ family's value texts (the shared quantity table at the window's
// ratios and the VQ's own rules): the documented examples of every group of
// routines, ties to even, floats that are not numbers shown empty with or
// without ratios, and the 51 alarm items against the routines each item names.
#include "families/vq/KelvroVQFormat.h"
#include "shell/glbMain.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQFormatTest {
namespace {

using namespace KelvroVQ;
using K = TQuantityKind;

// The defaults are the neutral case: ratios of 1 leave a reading unscaled, firmware 1.40 already
// has the demand currents, and reading type 0 shows energy counts as tenths. The nested braces
// fill the context by position, so a reordered field there would shift these arguments.
TKelvroVQContext Context(double Pt = 1, double Ct = 1, const char *Firmware = "1.40", int EnergyReadingType = 0) {
  return {{Pt, Ct}, QString::fromLatin1(Firmware), EnergyReadingType};
}

uint16_t HighOf(float Value) { return uint16_t(std::bit_cast<uint32_t>(Value) >> 16); }
uint16_t LowOf(float Value) { return uint16_t(std::bit_cast<uint32_t>(Value) & 0xFFFF); }

// One row of a text table. The call is kept as a function so that it runs inside the expectation,
// next to the label that names it on failure. Rows may capture the test's locals by reference
// because the table is used up before those locals go away.
struct KelvroVQFormatTextCase {
  const char *Routine;
  std::function<QString()> Text;
  QString Expected;
};

// Uses EXPECT rather than ASSERT, so one wrong text does not hide the rows after it.
void KelvroVQFormatExpectTexts(const std::vector<KelvroVQFormatTextCase> &Cases) {
  for (const KelvroVQFormatTextCase &c : Cases) EXPECT_EQ(c.Text(), c.Expected) << c.Routine;
}

TEST(KelvroVQFormat, IntegerRegistersWithUnit) {
  const TKelvroVQContext one = Context();
  // A PT of 100 turns 2200 tenths, 220.0 V, into 22000 V, which no longer leaves room for a
  // decimal.
  const TKelvroVQContext pt100 = Context(100, 1);
  // Reading type 1 counts energy in thousandths, so 0x3039, which is 12345, reads 12.345 instead
  // of the 1234.5 of types 0 and 2.
  const TKelvroVQContext fine = Context(1, 1, "1.40", 1);
  KelvroVQFormatExpectTexts({
      {"ActivePower 0xFFFF", [&] { return FormatQuantity(K::ActivePower, 0xFFFF, one); }, "-0.001 kW"},
      {"ActivePower 0x8000", [&] { return FormatQuantity(K::ActivePower, 0x8000, one); }, "-32.77 kW"},
      {"ReactivePower 0xFF38", [&] { return FormatQuantity(K::ReactivePower, 0xFF38, Context(2, 10)); }, "-4.000 kvar"},
      {"ApparentPower 0x8000", [&] { return FormatQuantity(K::ApparentPower, 0x8000, one); }, "32.77 kVA"},
      {"PowerFactor 0xFC18", [&] { return FormatQuantity(K::PowerFactor, 0xFC18, one); }, "-1.000"},
      {"Voltage 2200", [&] { return FormatQuantity(K::Voltage, 2200, one); }, "220.0 V"},
      {"Voltage 2200 PT 100", [&] { return FormatQuantity(K::Voltage, 2200, pt100); }, "22000 V"},
      {"Voltage 10005", [&] { return FormatQuantity(K::Voltage, 10005, one); }, "1000 V"}, // a half to even
      {"Current 9999", [&] { return FormatQuantity(K::Current, 9999, one); }, "9.999 A"},
      {"Current 10000", [&] { return FormatQuantity(K::Current, 10000, one); }, "10.00 A"},
      {"Frequency 5002", [&] { return FormatQuantity(K::Frequency, 5002, one); }, "50.02 Hz"},
      {"Unbalance 1000", [&] { return FormatQuantity(K::Unbalance, 1000, one); }, "100 %"},
      {"Unbalance 999", [&] { return FormatQuantity(K::Unbalance, 999, one); }, "99.9 %"},
      {"Unbalance 1001", [&] { return FormatQuantity(K::Unbalance, 1001, one); }, "100.1 %"},
      {"LoadType 76", [&] { return FormatQuantity(K::LoadType, 76, one); }, "L"},
      {"LoadType 0x1243", [&] { return FormatQuantity(K::LoadType, 0x1243, one); }, "C"},
      {"HarmonicPercent 10000", [&] { return FormatQuantity(K::HarmonicPercent, 10000, one); }, "100 %"},
      {"HarmonicPercent 235", [&] { return FormatQuantity(K::HarmonicPercent, 235, one); }, "2.35 %"},
      {"CrestFactor 1414", [&] { return FormatQuantity(K::CrestFactor, 1414, one); }, "1.414"},
      {"KFactor 25", [&] { return FormatQuantity(K::KFactor, 25, one); }, "2.5"},
      {"Angle -1205", [&] { return FormatQuantity(K::Angle, uint16_t(-1205), one); }, "-120.5 " + DegreeSignText()},
      {"Angle 1800", [&] { return FormatQuantity(K::Angle, uint16_t(1800), one); }, "180.0 " + DegreeSignText()},
      {"ActiveEnergy FFFF FFFF", [&] { return FormatMeterEnergy(K::ActiveEnergy, 0xFFFF, 0xFFFF, one); }, "429496729.5 kWh"},
      {"ReactiveEnergy 1 0", [&] { return FormatMeterEnergy(K::ReactiveEnergy, 1, 0, one); }, "6553.6 kvarh"},
      {"ApparentEnergy 0 0", [&] { return FormatMeterEnergy(K::ApparentEnergy, 0, 0, one); }, "0.0 kVAh"},
      {"ActiveEnergyFine 0 3039", [&] { return FormatMeterEnergy(K::ActiveEnergy, 0, 0x3039, fine); }, "12.345 kWh"},
      {"ReactiveEnergyFine FFFF FFFF", [&] { return FormatMeterEnergy(K::ReactiveEnergy, 0xFFFF, 0xFFFF, fine); }, "4294967.295 kvarh"},
      {"ApparentEnergyFine 0 1", [&] { return FormatMeterEnergy(K::ApparentEnergy, 0, 1, fine); }, "0.001 kVAh"},
      {"Counter FFFF FFFF", [] { return FormatCounter(0xFFFF, 0xFFFF); }, "4294967295"},
      {"MeterEnergy type 0", [] { return FormatMeterEnergy(K::ActiveEnergy, 0, 0x3039, Context(1, 1, "1.40", 0)); }, "1234.5 kWh"},
      {"MeterEnergy type 1", [] { return FormatMeterEnergy(K::ReactiveEnergy, 0, 0x3039, Context(1, 1, "1.40", 1)); }, "12.345 kvarh"},
      {"MeterEnergy type 2", [] { return FormatMeterEnergy(K::ApparentEnergy, 0, 0x3039, Context(1, 1, "1.40", 2)); }, "1234.5 kVAh"},
  });
}

// The last argument decides the scaling: nullptr shows the float as it stands, a context
// multiplies it by its ratios first. The number of decimals is chosen from the value before
// rounding, which is why 9999.95 becomes "10000.0" with one decimal while 10000 itself shows none.
TEST(KelvroVQFormat, FloatRegisters) {
  // Voltage is multiplied by PT alone, so 100 V gives 1000.0 V. Power takes both ratios: 5 W times
  // 10 times 10 is 500 W, shown as 0.50000 kW.
  const TKelvroVQContext ratios10 = Context(10, 10);
  // Current takes CT alone: 5 A times 200 is 1000.0 A.
  const TKelvroVQContext current200 = Context(1, 200);
  // An eighth is exact in binary, so the tie is real and not a conversion error. It goes down to
  // 230.12 because 2 is even, while 230.375 goes up to 230.38 because 7 is odd.
  const float half = 230.125f; // its second decimal is an exact half
  // The rows with literal words cover the same kinds of value: 0x7FC0 0 is a quiet NaN, and 0x7F80
  // 0 and 0xFF80 0 are the two infinities.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  KelvroVQFormatExpectTexts({
      {"FloatVoltage 230.5", [] { return FormatFloatQuantity(K::Voltage, 0x4366, 0x8000, nullptr); }, "230.50 V"},
      {"FloatVoltage NaN", [] { return FormatFloatQuantity(K::Voltage, 0x7FC0, 0, nullptr); }, ""},
      {"FloatVoltage infinity", [] { return FormatFloatQuantity(K::Voltage, 0x7F80, 0, nullptr); }, ""},
      {"FloatVoltage -infinity", [] { return FormatFloatQuantity(K::Voltage, 0xFF80, 0, nullptr); }, ""},
      {"FloatVoltage 230.125", [&] { return FormatFloatQuantity(K::Voltage, HighOf(half), LowOf(half), nullptr); }, "230.12 V"},
      {"FloatVoltage 230.375", [] { return FormatFloatQuantity(K::Voltage, HighOf(230.375f), LowOf(230.375f), nullptr); }, "230.38 V"},
      {"FloatCurrent 9999.95", [] { return FormatFloatQuantity(K::Current, HighOf(9999.95f), LowOf(9999.95f), nullptr); }, "10000.0 A"},
      {"FloatCurrent 10000", [] { return FormatFloatQuantity(K::Current, HighOf(10000.f), LowOf(10000.f), nullptr); }, "10000 A"},
      {"FloatActivePower 12345.6", [] { return FormatFloatQuantity(K::ActivePower, HighOf(12345.6f), LowOf(12345.6f), nullptr); }, "12.3456 kW"},
      {"FloatReactivePower -500", [] { return FormatFloatQuantity(K::ReactivePower, HighOf(-500.f), LowOf(-500.f), nullptr); }, "-0.50000 kvar"},
      {"FloatApparentPower 1e6", [] { return FormatFloatQuantity(K::ApparentPower, HighOf(1e6f), LowOf(1e6f), nullptr); }, "1000.00 kVA"},
      {"FloatActivePowerScaled 5", [&] { return FormatFloatQuantity(K::ActivePower, HighOf(5.f), LowOf(5.f), &ratios10); }, "0.50000 kW"},
      {"FloatReactivePowerScaled 5", [&] { return FormatFloatQuantity(K::ReactivePower, HighOf(5.f), LowOf(5.f), &ratios10); }, "0.50000 kvar"},
      {"FloatApparentPowerScaled 5", [&] { return FormatFloatQuantity(K::ApparentPower, HighOf(5.f), LowOf(5.f), &ratios10); }, "0.50000 kVA"},
      {"FloatVoltageScaled 100", [&] { return FormatFloatQuantity(K::Voltage, HighOf(100.f), LowOf(100.f), &ratios10); }, "1000.0 V"},
      {"FloatCurrentScaled 5", [&] { return FormatFloatQuantity(K::Current, HighOf(5.f), LowOf(5.f), &current200); }, "1000.0 A"},
      // Not a number with ratios too: empty, like the unscaled routines.
      {"FloatVoltageScaled NaN", [&] { return FormatFloatQuantity(K::Voltage, HighOf(nan), LowOf(nan), &ratios10); }, ""},
      {"FloatCurrentScaled infinity", [&] { return FormatFloatQuantity(K::Current, HighOf(inf), LowOf(inf), &ratios10); }, ""},
      {"FloatActivePowerScaled -infinity", [&] { return FormatFloatQuantity(K::ActivePower, HighOf(-inf), LowOf(-inf), &ratios10); }, ""},
      {"FloatReactivePowerScaled NaN", [&] { return FormatFloatQuantity(K::ReactivePower, HighOf(nan), LowOf(nan), &ratios10); }, ""},
      {"FloatApparentPowerScaled NaN", [&] { return FormatFloatQuantity(K::ApparentPower, HighOf(nan), LowOf(nan), &ratios10); }, ""},
      {"FloatPowerFactor -0.5", [] { return FormatFloatQuantity(K::PowerFactor, HighOf(-0.5f), LowOf(-0.5f), nullptr); }, "-0.500"},
      {"FloatFrequency 50", [] { return FormatFloatQuantity(K::Frequency, HighOf(50.f), LowOf(50.f), nullptr); }, "50.00 Hz"},
      {"FloatUnbalance 1.0", [] { return FormatFloatQuantity(K::Unbalance, HighOf(1.f), LowOf(1.f), nullptr); }, "100 %"},
      {"FloatUnbalance 0.5", [] { return FormatFloatQuantity(K::Unbalance, HighOf(.5f), LowOf(.5f), nullptr); }, "50.0 %"},
      {"FloatLoadType 76", [] { return FormatFloatLoadType(HighOf(76.f), LowOf(76.f)); }, "L"},
      {"FloatLoadType 1e9", [] { return FormatFloatLoadType(HighOf(1e9f), LowOf(1e9f)); }, ""},
      {"FloatAnalogValue mA", [] { return FormatFloatAnalogValue(HighOf(12.f), LowOf(12.f), true); }, "12.000 mA"},
      {"FloatAnalogValue V", [] { return FormatFloatAnalogValue(HighOf(5.f), LowOf(5.f), false); }, "5.000 V"},
      {"FloatPowerFactor NaN", [&] { return FormatFloatQuantity(K::PowerFactor, HighOf(nan), LowOf(nan), nullptr); }, ""},
      {"FloatFrequency NaN", [&] { return FormatFloatQuantity(K::Frequency, HighOf(nan), LowOf(nan), nullptr); }, ""},
      {"FloatUnbalance infinity", [&] { return FormatFloatQuantity(K::Unbalance, HighOf(inf), LowOf(inf), nullptr); }, ""},
      {"FloatLoadType NaN", [&] { return FormatFloatLoadType(HighOf(nan), LowOf(nan)); }, ""},
      {"FloatAnalogValue NaN", [&] { return FormatFloatAnalogValue(HighOf(nan), LowOf(nan), true); }, ""},
  });
}

// A setpoint text has no unit and drops trailing zeros, so 10000 hundredths give "100" and 10001
// give "100.01". A load type stays the number 76 here, although its reading shows the letter L.
TEST(KelvroVQFormat, Setpoints) {
  KelvroVQFormatExpectTexts({
      {"LoadTypePlain 76", [] { return QuantitySetpointText(K::LoadType, 76, {}); }, "76"},
      {"HarmonicPercentPlain 10000", [] { return QuantitySetpointText(K::HarmonicPercent, 10000, {}); }, "100"},
      {"HarmonicPercentPlain 10001", [] { return QuantitySetpointText(K::HarmonicPercent, 10001, {}); }, "100.01"},
  });
}

// The routines each alarm item names, with unit and without.
struct ItemRoutines {
  // Both ends belong to the range, and the loop over the table runs to Last inclusive.
  int First;
  int Last;
  // The text with its unit, expected from FormatItemValue.
  std::function<QString(uint16_t, const TKelvroVQContext &)> Reading;
  // The bare number for editing, expected from AlarmItemToText.
  std::function<QString(uint16_t, const TKelvroVQContext &)> Setpoint;
};

// Builds the expected side of the item test: it says which routine an item must use, while the
// texts of those routines are pinned by the tests above. The inner lambdas capture Kind by value
// because they outlive the call that made them.
std::vector<ItemRoutines> ItemTable() {
  using C = const TKelvroVQContext &;
  // The quantity table's reading of Kind at the context's ratios.
  const auto reading = [](K Kind) { return [Kind](uint16_t r, C c) { return FormatQuantity(Kind, r, c); }; };
  // Demand currents exist from firmware 1.40. Below that the reading is empty, and from there on
  // it equals that of the plain currents.
  const auto current = [](uint16_t r, C c) {
    return FirmwareAtLeast(c, "1.40") ? FormatQuantity(K::Current, r, c) : QString();
  };
  // The table's setpoint text of Kind at the context's ratios.
  const auto plain = [](K Kind) { return [Kind](uint16_t r, C c) { return QuantitySetpointText(Kind, r, c.Ratios); }; };
  // The same firmware limit for the setpoint text, so a reading and its setpoint are empty
  // together.
  const auto currentPlain = [](uint16_t r, C c) {
    return FirmwareAtLeast(c, "1.40") ? QuantitySetpointText(K::Current, r, c.Ratios) : QString();
  };
  // These items have no scale, unit or sign: 0xFFFF reads 65535 whatever the ratios.
  const auto decimal = [](uint16_t r, C) { return QString::number(r); };
  // The ranges must cover 0 to 50 without a gap or overlap. The test visits just the items listed
  // here, so a missing range would go unchecked without a failure.
  return {
      {0, 0, reading(K::Frequency), plain(K::Frequency)},
      {1, 8, reading(K::Voltage), plain(K::Voltage)},
      {9, 13, reading(K::Current), plain(K::Current)},
      {14, 17, reading(K::ActivePower), plain(K::ActivePower)},
      {18, 21, reading(K::ReactivePower), plain(K::ReactivePower)},
      {22, 25, reading(K::ApparentPower), plain(K::ApparentPower)},
      {26, 29, reading(K::PowerFactor), plain(K::PowerFactor)},
      {30, 31, reading(K::Unbalance), plain(K::Unbalance)},
      {32, 32, reading(K::LoadType), plain(K::LoadType)},
      {33, 40, reading(K::HarmonicPercent), plain(K::HarmonicPercent)},
      {41, 44, decimal, decimal},
      {45, 45, reading(K::ActivePower), plain(K::ActivePower)},
      {46, 46, reading(K::ReactivePower), plain(K::ReactivePower)},
      {47, 47, reading(K::ApparentPower), plain(K::ApparentPower)},
      {48, 50, current, currentPlain},
  };
}

// The names are checked at ends of groups, such as 8 for the voltages and 13 for the currents,
// because an item inserted or dropped would shift the names after it. The size is asserted first
// so that the indexing below stays inside the list.
TEST(KelvroVQAlarmItems, TheFiftyOneItemsInListOrder) {
  const QStringList texts = AlarmItemTexts();
  ASSERT_EQ(texts.size(), kAlarmItemCount);
  EXPECT_EQ(texts[0], "Frequency");
  EXPECT_EQ(texts[8], "Volts LL Average");
  EXPECT_EQ(texts[13], "I N");
  EXPECT_EQ(texts[32], "Load Type");
  EXPECT_EQ(texts[40], "THD I Average");
  EXPECT_EQ(texts[44], "AI 322");
  EXPECT_EQ(texts[47], "VA Demand");
  EXPECT_EQ(texts[50], "Dmd I C");
}

// Runs 51 items with three firmwares, two pairs of ratios and four raw words. 76 is the code that
// load type shows as L, and 0xFFFF tells signed kinds, where it is -1, from unsigned ones, where
// it is 65535.
TEST(KelvroVQAlarmItems, EachItemShowsAndParsesByItsRoutines) {
  // One version below the demand current limit, one exactly on it, and one above it with a higher
  // major number.
  for (const char *firmware : {"1.30", "1.40", "2.21"})
    for (const TKelvroVQContext &context : {Context(1, 1, firmware), Context(100, 40, firmware)})
      for (const ItemRoutines &routines : ItemTable())
        for (int item = routines.First; item <= routines.Last; ++item)
          for (const uint16_t raw : {uint16_t(0), uint16_t(76), uint16_t(1234), uint16_t(0xFFFF)}) {
            const QString setpoint = AlarmItemToText(item, raw, context);
            EXPECT_EQ(FormatItemValue(item, raw, context), routines.Reading(raw, context)) << item << " " << raw;
            EXPECT_EQ(setpoint, routines.Setpoint(raw, context)) << item << " " << raw;
            // A setpoint the text shows exactly parses back to its register.
            if (raw == 1234 && !setpoint.isEmpty() && context.Ratios.PtRatio == 1) {
              // Of the two contexts used here, the one with PT 1 also has CT 1, so no scaling can
              // lose digits: a voltage of 1234 shows as 123.4 and must come back as 1234. The
              // empty setpoints of demand currents below 1.40 are skipped, as they hold no number
              // to parse.
              EXPECT_EQ(ParseAlarmItem(item, setpoint, context), raw) << item;
            }
          }
}

TEST(KelvroVQAlarmItems, DemandCurrentsFromFirmware140AndNothingPastTheList) {
  EXPECT_EQ(FormatItemValue(49, 10000, Context(1, 1, "1.30")), "");
  EXPECT_EQ(FormatItemValue(49, 10000, Context(1, 1, "1.40")), "10.00 A");
  EXPECT_EQ(AlarmItemToText(48, 10000, Context(1, 1, "1.30")), "");
  EXPECT_EQ(AlarmItemToText(48, 10000, Context(1, 1, "2.10")), "10.00");
  // Below 1.40 the text is not converted at all: the answer is 0, without an exception. From 1.40
  // the same "10" is 10 A in thousandths, 10000.
  EXPECT_EQ(ParseAlarmItem(48, "10", Context(1, 1, "1.30")), 0);
  EXPECT_EQ(ParseAlarmItem(48, "10", Context(1, 1, "1.40")), 10000);
  EXPECT_EQ(ParseAlarmItem(48, "10", Context(1, 1, "")), 0) << "identity not read yet";
  // 51 is the first code past the list, and -1 checks the lower end.
  for (const int item : {51, 52, -1}) {
    EXPECT_EQ(FormatItemValue(item, 1, Context()), "");
    // A code the meter held: its setpoint is the word, both ways.
    EXPECT_EQ(AlarmItemToText(item, 1, Context()), "1");
    // Text and parse must agree here, so that an unlisted code keeps its word when its setpoint is
    // shown and taken back.
    EXPECT_EQ(ParseAlarmItem(item, "1", Context()), 1);
  }
}

// Parsing undoes the display scale: the typed primary value is divided by the ratios and then
// turned into register steps. A text or ratio that cannot be converted raises EConvertError, and a
// number outside the register's range raises ERangeError.
TEST(KelvroVQAlarmItems, SetpointsThatDoNotFitOrCannotBeConvertedAreRefused) {
  EXPECT_EQ(ParseAlarmItem(1, "230.0 V", Context(1, 1)), 2300);
  // 230 V on the primary side is 2.3 V behind a PT of 100, which is 23 tenths. A trailing unit is
  // accepted.
  EXPECT_EQ(ParseAlarmItem(1, "230.0 V", Context(100, 1)), 23);
  // 5 A divided by CT 200 is 0.025 A, or 25 thousandths.
  EXPECT_EQ(ParseAlarmItem(9, "5", Context(1, 200)), 25);
  // The lowest signed value still fits; the refusal table below tries -32.769, one step further.
  EXPECT_EQ(ParseAlarmItem(14, "-32.768", Context()), 0x8000);
  EXPECT_EQ(ParseAlarmItem(26, "-1", Context()), 0xFC18);
  EXPECT_EQ(ParseAlarmItem(32, "76", Context()), 76);
  // PT1 or CT1 read as 0.
  EXPECT_THROW(ParseAlarmItem(1, "230", Context(0, 1)), EConvertError);
  // The firmware must be 1.40 or later here, since an older one would answer 0 before the ratio
  // matters.
  EXPECT_THROW(ParseAlarmItem(49, "5", Context(1, 0, "1.40")), EConvertError);
  // Power depends on both ratios, so a CT of 0 is enough to refuse it even though PT is 1.
  EXPECT_THROW(ParseAlarmItem(45, "5", Context(1, 0)), EConvertError);
  EXPECT_THROW(ParseAlarmItem(0, "fifty", Context()), EConvertError);
  // Limits follow from 16 bits and the step of the kind at ratios of 1: 65535 tenths are 6553.5 V,
  // and signed thousandths run from -32.768 to 32.767.
  const struct {
    int Item;
    const char *Text;
    const char *Message;
  } refusals[] = {
      {1, "7000", "The setpoint of 'Volts AN' must be from 0 to 6553.5."},
      {14, "-32.769", "The setpoint of 'Watt A' must be from -32.768 to 32.767."},
      {22, "-1", "The setpoint of 'VA A' must be from 0 to 65.535."},
      {41, "65536", "The setpoint of 'AI 311' must be from 0 to 65535."},
  };
  // The exception is caught by hand because its message is compared in full, including the item
  // name and both limits. An exception that is not an ERangeError escapes the catch and fails the
  // test.
  for (const auto &r : refusals) {
    try {
      ParseAlarmItem(r.Item, QString::fromLatin1(r.Text), Context());
      ADD_FAILURE() << r.Text << " was taken";
    } catch (const ERangeError &e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(r.Message));
    }
  }
}

} // namespace
} // namespace KelvroVQFormatTest
