// The -X family's value texts against the documented examples: digit rules
// at their thresholds, ratios, signed registers, pairs, floats that are no
// number, the special texts and the 247 alarm items by class.
#include "families/x/KelVroXScaling.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelVroXScalingTest {
namespace {

using namespace KelVroX;
using K = TQuantityKind;

// PT ratio first, CT ratio second. With both at 1 a text shows the register's own scaling and
// nothing else.
const TMeterRatios kOne{1, 1};

// High word first, the order in which the readers take a 32-bit value: 0x10000 becomes {1, 0}.
QVector<uint16_t> Pair(uint32_t Bits) { return {uint16_t(Bits >> 16), uint16_t(Bits & 0xFFFF)}; }
// The bits of the float are carried over, not its value converted to an integer: 1.0f is
// 0x3F800000 and becomes {0x3F80, 0}.
QVector<uint16_t> Float(float Value) { return Pair(std::bit_cast<uint32_t>(Value)); }

// Text is a callable, so a conversion runs when ExpectTexts reaches its case and not while the
// table is built. Routine is just the label printed with a mismatch.
struct KelVroXScalingTextCase {
  const char *Routine;
  std::function<QString()> Text;
  QString Expected;
};

// EXPECT_EQ lets the remaining cases run after a mismatch. Some lambdas hold references to locals
// of the calling test, which works because each is called before this function returns.
void ExpectTexts(const std::vector<KelVroXScalingTextCase> &Cases) {
  for (const KelVroXScalingTextCase &c : Cases) EXPECT_EQ(c.Text(), c.Expected) << c.Routine;
}

// A register counts in the last digit of its finest text, and the digits shrink as the scaled
// value grows. Current 1234 is 1.234 A; with a CT ratio of 100 it is 123400 thousandths, shown as
// 123.4 A. The word 0x8000 is -32768 for reactive power, which is signed, and 32768 for apparent
// power, which is not. The angle -1205 is passed as its 16-bit word, 64331, and must come back as
// -120.5.
TEST(KelVroXScaling, RegistersWithUnit) {
  // One ratio is raised at a time, so a case shows the effect of that ratio alone: voltage 2200
  // with PT 100 is 220000 tenths, or 22000 V.
  const TMeterRatios pt100{100, 1}, ct100{1, 100};
  ExpectTexts({
      {"Voltage 2200", [] { return QuantityText(K::Voltage, 2200, kOne); }, "220.0 V"},
      {"Voltage 2200 PT 100", [&] { return QuantityText(K::Voltage, 2200, pt100); }, "22000 V"},
      {"Voltage 9999", [] { return QuantityText(K::Voltage, 9999, kOne); }, "999.9 V"},
      {"Current 1234", [] { return QuantityText(K::Current, 1234, kOne); }, "1.234 A"},
      {"Current 1234 CT 100", [&] { return QuantityText(K::Current, 1234, ct100); }, "123.4 A"},
      {"Current 10000 (a threshold is the coarser class)", [] { return QuantityText(K::Current, 10000, kOne); }, "10.00 A"},
      {"ActivePower FFFF", [] { return QuantityText(K::ActivePower, 0xFFFF, kOne); }, "-0.001 kW"},
      {"ReactivePower 8000", [] { return QuantityText(K::ReactivePower, 0x8000, kOne); }, "-32.77 kvar"},
      {"ApparentPower 8000 (unsigned)", [] { return QuantityText(K::ApparentPower, 0x8000, kOne); }, "32.77 kVA"},
      {"PowerFactor FC18", [] { return QuantityText(K::PowerFactor, 0xFC18, kOne); }, "-1.000"},
      {"Frequency 5002", [] { return QuantityText(K::Frequency, 5002, kOne); }, "50.02 Hz"},
      {"Unbalance 1000", [] { return QuantityText(K::Unbalance, 1000, kOne); }, "100 %"},
      {"Unbalance 999", [] { return QuantityText(K::Unbalance, 999, kOne); }, "99.9 %"},
      {"HarmonicPercent 10000", [] { return QuantityText(K::HarmonicPercent, 10000, kOne); }, "100 %"},
      {"HarmonicPercent 9999", [] { return QuantityText(K::HarmonicPercent, 9999, kOne); }, "99.99 %"},
      {"CrestFactor 1414", [] { return QuantityText(K::CrestFactor, 1414, kOne); }, "1.414"},
      {"KFactor 25", [] { return QuantityText(K::KFactor, 25, kOne); }, "2.5"},
      {"LoadType 76", [] { return LoadTypeCharText(76); }, "L"},
      {"LoadType 7 (no printable character)", [] { return LoadTypeCharText(7); }, ""},
      {"LoadTypePlain 76", [] { return QuantitySetpointText(K::LoadType, 76, kOne); }, "76"},
      {"HarmonicPercentPlain 10000", [] { return QuantitySetpointText(K::HarmonicPercent, 10000, kOne); }, "100"},
      {"HarmonicPercentPlain 125", [] { return QuantitySetpointText(K::HarmonicPercent, 125, kOne); }, "1.25"},
      {"ActiveEnergy FFFFFFFF", [] { return QuantityText(K::ActiveEnergy, DWordAt(Pair(0xFFFFFFFF), 0), kOne); }, "429496729.5 kWh"},
      {"ReactiveEnergy 10000", [] { return QuantityText(K::ReactiveEnergy, DWordAt(Pair(0x10000), 0), kOne); }, "6553.6 kvarh"},
      {"ApparentEnergy 0", [] { return QuantityText(K::ApparentEnergy, DWordAt(Pair(0), 0), kOne); }, "0.0 kVAh"},
      {"Angle 1200", [] { return QuantityText(K::Angle, uint16_t(1200), kOne); }, "120.0 " + DegreeSignText()},
      {"Angle -1205", [] { return QuantityText(K::Angle, uint16_t(-1205), kOne); }, "-120.5 " + DegreeSignText()},
  });
}

// Floats come in base units, unlike the integer registers: watts for power, volts for voltage, and
// a fraction of one for unbalance, so 0.5 reads 50.0 %. Five significant digits are kept for
// voltage in these cases, as 230.50 and 1000.0 show. NaN and the infinities give an empty text,
// and so does a load type such as 1e9 that is no character code. The last case starts at index 2,
// past two filler words.
TEST(KelVroXScaling, FloatPairs) {
  // Power takes both ratios, voltage and current one each: 5 W times 10 times 10 is 500 W, shown
  // as 0.50000 kW, while 100 V becomes 1000.0 V.
  const TMeterRatios ratios10{10, 10};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ExpectTexts({
      {"FloatVoltage 100", [&] { return FloatReadingText(K::Voltage, Float(100), 0, ratios10); }, "1000.0 V"},
      {"FloatVoltage 230.5", [] { return FloatReadingText(K::Voltage, Float(230.5f), 0, kOne); }, "230.50 V"},
      {"FloatCurrent 5 CT 200", [] { return FloatReadingText(K::Current, Float(5), 0, {1, 200}); }, "1000.0 A"},
      {"FloatActivePower 5", [&] { return FloatReadingText(K::ActivePower, Float(5), 0, ratios10); }, "0.50000 kW"},
      {"FloatReactivePower -500", [] { return FloatReadingText(K::ReactivePower, Float(-500), 0, kOne); }, "-0.50000 kvar"},
      {"FloatApparentPower 1e6", [] { return FloatReadingText(K::ApparentPower, Float(1e6f), 0, kOne); }, "1000.00 kVA"},
      {"FloatPowerFactor -0.5", [] { return FloatReadingText(K::PowerFactor, Float(-0.5f), 0, kOne); }, "-0.500"},
      {"FloatFrequency 50", [] { return FloatReadingText(K::Frequency, Float(50), 0, kOne); }, "50.00 Hz"},
      {"FloatUnbalance 1", [] { return FloatReadingText(K::Unbalance, Float(1), 0, kOne); }, "100 %"},
      {"FloatUnbalance 0.5", [] { return FloatReadingText(K::Unbalance, Float(0.5f), 0, kOne); }, "50.0 %"},
      {"FloatLoadType 76", [] { return FloatReadingText(K::LoadType, Float(76), 0, kOne); }, "L"},
      {"FloatLoadType 1e9", [] { return FloatReadingText(K::LoadType, Float(1e9f), 0, kOne); }, ""},
      {"FloatVoltage NaN", [&] { return FloatReadingText(K::Voltage, Float(nan), 0, ratios10); }, ""},
      {"FloatCurrent infinity", [&] { return FloatReadingText(K::Current, Float(inf), 0, ratios10); }, ""},
      {"FloatActivePower -infinity", [&] { return FloatReadingText(K::ActivePower, Float(-inf), 0, ratios10); }, ""},
      {"FloatReactivePower NaN", [&] { return FloatReadingText(K::ReactivePower, Float(nan), 0, ratios10); }, ""},
      {"FloatApparentPower NaN", [&] { return FloatReadingText(K::ApparentPower, Float(nan), 0, ratios10); }, ""},
      {"FloatPowerFactor NaN", [&] { return FloatReadingText(K::PowerFactor, Float(nan), 0, kOne); }, ""},
      {"FloatFrequency infinity", [&] { return FloatReadingText(K::Frequency, Float(inf), 0, kOne); }, ""},
      {"FloatUnbalance NaN", [&] { return FloatReadingText(K::Unbalance, Float(nan), 0, kOne); }, ""},
      {"FloatLoadType NaN", [&] { return FloatReadingText(K::LoadType, Float(nan), 0, kOne); }, ""},
      {"a pair further in a block", [] { return FloatReadingText(K::Frequency, QVector<uint16_t>{7, 7} + Float(60), 2, kOne); }, "60.00 Hz"},
  });
}

// A duration is a float pair in milliseconds. With the last argument true the text stops at
// 24:00:00, so 90000000 ms, which is 25 hours, still reads as one day; with false the days are
// split off. 93784000 ms is one day and 7384 s, hence 02:03:04. An eligibility ratio is a signed
// integer pair in steps of 0.0000001 %, so 1000000000 is exactly 100 % and the pair for -5 keeps
// its sign.
TEST(KelVroXScaling, DurationsAndEligibilityRatios) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ExpectTexts({
      {"an hour in day mode", [] { return FormatDuration(Float(3600000), 0, true); }, "01:00:00"},
      {"a day in day mode", [] { return FormatDuration(Float(86400000), 0, true); }, "24:00:00"},
      {"more than a day in day mode", [] { return FormatDuration(Float(90000000), 0, true); }, "24:00:00"},
      {"a day and an hour", [] { return FormatDuration(Float(90000000), 0, false); }, "1 Days 01:00:00"},
      {"a day and 02:03:04", [] { return FormatDuration(Float(93784000), 0, false); }, "1 Days 02:03:04"},
      {"no time", [] { return FormatDuration(Float(0), 0, false); }, "0 Days 00:00:00"},
      {"NaN", [&] { return FormatDuration(Float(nan), 0, false); }, ""},
      {"infinity in day mode", [] { return FormatDuration(Float(std::numeric_limits<float>::infinity()), 0, true); }, ""},
      {"negative", [] { return FormatDuration(Float(-1000), 0, true); }, ""},
      {"ratio 100", [] { return FormatEligibilityRatio(Pair(1000000000), 0); }, "100 %"},
      {"ratio below 100", [] { return FormatEligibilityRatio(Pair(999999999), 0); }, "99.9999999 %"},
      {"ratio negative", [] { return FormatEligibilityRatio(Pair(uint32_t(-5)), 0); }, "-0.0000005 %"},
  });
}

// Parsing undoes the scaling of the texts: a unit after the number is accepted, and the result is
// the register count. Ties go to the even neighbour: 0.0005 times 1000 is 0.5 and gives 0, and
// 0.25 times 10 is 2.5 and gives 2.
TEST(KelVroXScaling, Parsers) {
  struct Case {
    const char *Name;
    std::function<qint64()> Parse;
    qint64 Expected;
  };
  const Case cases[] = {
      {"ParseVoltage 220.5 V", [] { return ParseQuantity(TQuantityKind::Voltage, "220.5 V", kOne); }, 2205},
      {"CrestFactor 1.414", [] { return ParseQuantity(K::CrestFactor, "1.414", kOne); }, 1414},
      {"CrestFactor 0.0005 (half to even)", [] { return ParseQuantity(K::CrestFactor, "0.0005", kOne); }, 0},
      {"KFactor 2.5", [] { return ParseQuantity(K::KFactor, "2.5", kOne); }, 25},
      {"KFactor 0.25 (half to even)", [] { return ParseQuantity(K::KFactor, "0.25", kOne); }, 2},
  };
  for (const Case &c : cases) EXPECT_EQ(c.Parse(), c.Expected) << c.Name;
  // The two exception types tell the failures apart: EConvertError for a text that is no number or
  // a ratio that cannot divide, ERangeError for a number too large to store.
  EXPECT_THROW(ParseQuantity(K::KFactor, "K", kOne), EConvertError);
  EXPECT_THROW(ParseQuantity(TQuantityKind::Voltage, "220", {0, 1}), EConvertError) << "a PT ratio of 0 divides nothing";
  EXPECT_THROW(ParseQuantity(K::CrestFactor, "1e30", kOne), ERangeError) << "beyond 32 bits";
}

// The cases sit at the edges between classes and at ordinals with an ending of their own. In the
// phase A voltage harmonics the order is the item number less 39: item 60 is the 21st, item 70 the
// 31st. Crest factors lie 34 items apart (73, 107, 141), K factors 33 apart (175, 208, 241).
TEST(KelVroXScaling, AlarmItemsByClass) {
  const QStringList texts = AlarmItemTexts();
  // An assertion that ends the test, because the loop below indexes the list by item number and
  // must not run on a list that is too short.
  ASSERT_EQ(texts.size(), kAlarmItemCount);
  // Raw is the 16-bit word as the register holds it, so a negative value is written in two's
  // complement. The setpoint text has no unit and the reading has one; for load type they differ
  // further, as 76 against L.
  struct Case {
    int Item;
    QString ListText;
    uint16_t Raw;
    QString Setpoint; // AlarmItemToText
    QString Reading;  // FormatItemValue
  };
  const Case cases[] = {
      {0, "Frequency (Hz)", 5000, "50.00", "50.00 Hz"},
      {8, "Volts LL Average (V)", 2200, "220.0", "220.0 V"},
      {13, "I N (A)", 1234, "1.234", "1.234 A"},
      {14, "Watt A (kW)", 0xFFFF, "-0.001", "-0.001 kW"},
      {21, "VAR Total (kvar)", 0xFFFF, "-0.001", "-0.001 kvar"},
      {25, "VA Total (kVA)", 40000, "40.00", "40.00 kVA"}, // unsigned
      {29, "Pwr Factor Total", 0xFC18, "-1.000", "-1.000"},
      {31, "Unbalance I (%)", 1000, "100", "100 %"},
      {32, "Load Type (Integer)", 76, "76", "L"},
      {33, "THD Volts AN/AB (%)", 250, "2.50", "2.50 %"},
      {40, "THD I Average (%)", 10000, "100", "100 %"},
      {41, "2nd Harmonic V A (%)", 125, "1.25", "1.25 %"},
      {42, "3rd Harmonic V A (%)", 1, "0.01", "0.01 %"},
      {60, "21st Harmonic V A (%)", 1, "0.01", "0.01 %"},
      {61, "22nd Harmonic V A (%)", 1, "0.01", "0.01 %"},
      {70, "31st Harmonic V A (%)", 1, "0.01", "0.01 %"},
      {72, "Even THD V A (%)", 1, "0.01", "0.01 %"},
      {73, "Crest Factor V A", 1414, "1.414", "1.414"},
      {74, "THFF V A", 150, "1.50", "1.50 %"},
      {107, "Crest Factor V B", 1000, "1.000", "1.000"},
      {141, "Crest Factor V C", 1000, "1.000", "1.000"},
      {143, "2nd Harmonic I A (%)", 1, "0.01", "0.01 %"},
      {175, "K Factor I A", 25, "2.5", "2.5"},
      {208, "K Factor I B", 25, "2.5", "2.5"},
      {241, "K Factor I C", 25, "2.5", "2.5"},
      {242, "Pred. Del. Watt Total (kW)", 0xFFFF, "-0.001", "-0.001 kW"},
      {245, "Pred. Rec. VAR Total (kvar)", 1000, "1.000", "1.000 kvar"},
      {246, "Pred. VA Total (kVA)", 1000, "1.000", "1.000 kVA"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(texts[c.Item], c.ListText) << c.Item;
    EXPECT_EQ(KelVroX::AlarmItemToText(c.Item, c.Raw, kOne), c.Setpoint) << c.Item;
    EXPECT_EQ(FormatItemValue(c.Item, c.Raw, kOne), c.Reading) << c.Item;
    // This closes the circle for signed items too: 0xFFFF is shown as -0.001, which parses to -1
    // and must be returned as the word 0xFFFF.
    EXPECT_EQ(KelVroX::ParseAlarmItem(c.Item, c.Setpoint, kOne), c.Raw) << c.Item << ": the setpoint text parses back";
  }
  // -1.5 kW is -1500 thousandths, and 65536 less 1500 is 64036, or 0xFA24.
  EXPECT_EQ(KelVroX::ParseAlarmItem(14, "-1.5", kOne), 0xFA24) << "-1500";
  // The nearest codes on either side of the valid items 0 to 246.
  for (const int outside : {-1, 247}) {
    // A code the meter held: its setpoint is the word, both ways.
    EXPECT_EQ(KelVroX::AlarmItemToText(outside, 1, kOne), "1") << outside;
    // Without a known item there is no scaling or unit to apply, so the reading is empty although
    // the setpoint text still shows the word.
    EXPECT_EQ(FormatItemValue(outside, 1, kOne), "") << outside;
    EXPECT_EQ(KelVroX::ParseAlarmItem(outside, "12", kOne), 12) << outside;
  }
  // Item 1 is a voltage, so its setpoint is divided by the PT ratio.
  EXPECT_THROW(KelVroX::ParseAlarmItem(1, "220", {0, 1}), EConvertError) << "a PT ratio of 0";
  // A signed register ends at 32767. The same 40000 is accepted for item 25 above, whose register
  // is unsigned.
  EXPECT_THROW(KelVroX::ParseAlarmItem(14, "40", kOne), ERangeError) << "40000 does not fit a signed register";
}

} // namespace
} // namespace KelVroXScalingTest
