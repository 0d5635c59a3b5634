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

const TMeterRatios kOne{1, 1};

QVector<uint16_t> Pair(uint32_t Bits) { return {uint16_t(Bits >> 16), uint16_t(Bits & 0xFFFF)}; }
QVector<uint16_t> Float(float Value) { return Pair(std::bit_cast<uint32_t>(Value)); }

struct KelVroXScalingTextCase {
  const char *Routine;
  std::function<QString()> Text;
  QString Expected;
};

void ExpectTexts(const std::vector<KelVroXScalingTextCase> &Cases) {
  for (const KelVroXScalingTextCase &c : Cases) EXPECT_EQ(c.Text(), c.Expected) << c.Routine;
}

TEST(KelVroXScaling, RegistersWithUnit) {
  const TMeterRatios pt100{100, 1}, ct100{1, 100};
  ExpectTexts({
      {"FormatVoltage 2200", [] { return FormatVoltage(2200, kOne); }, "220.0 V"},
      {"FormatVoltage 2200 PT 100", [&] { return FormatVoltage(2200, pt100); }, "22000 V"},
      {"FormatVoltage 9999", [] { return FormatVoltage(9999, kOne); }, "999.9 V"},
      {"FormatCurrent 1234", [] { return FormatCurrent(1234, kOne); }, "1.234 A"},
      {"FormatCurrent 1234 CT 100", [&] { return FormatCurrent(1234, ct100); }, "123.4 A"},
      {"FormatCurrent 10000 (a threshold is the coarser class)", [] { return FormatCurrent(10000, kOne); }, "10.00 A"},
      {"FormatActivePower FFFF", [] { return FormatActivePower(0xFFFF, kOne); }, "-0.001 kW"},
      {"FormatReactivePower 8000", [] { return FormatReactivePower(0x8000, kOne); }, "-32.77 kvar"},
      {"FormatApparentPower 8000 (unsigned)", [] { return FormatApparentPower(0x8000, kOne); }, "32.77 kVA"},
      {"FormatPowerFactor FC18", [] { return FormatPowerFactor(0xFC18); }, "-1.000"},
      {"FormatFrequency 5002", [] { return FormatFrequency(5002); }, "50.02 Hz"},
      {"FormatUnbalance 1000", [] { return FormatUnbalance(1000); }, "100 %"},
      {"FormatUnbalance 999", [] { return FormatUnbalance(999); }, "99.9 %"},
      {"FormatHarmonicPercent 10000", [] { return FormatHarmonicPercent(10000); }, "100 %"},
      {"FormatHarmonicPercent 9999", [] { return FormatHarmonicPercent(9999); }, "99.99 %"},
      {"FormatCrestFactor 1414", [] { return FormatCrestFactor(1414); }, "1.414"},
      {"FormatKFactor 25", [] { return FormatKFactor(25); }, "2.5"},
      {"FormatLoadType 76", [] { return FormatLoadType(76); }, "L"},
      {"FormatLoadType 7 (no printable character)", [] { return FormatLoadType(7); }, ""},
      {"FormatLoadTypePlain 76", [] { return FormatLoadTypePlain(76); }, "76"},
      {"FormatHarmonicPercentPlain 10000", [] { return FormatHarmonicPercentPlain(10000); }, "100"},
      {"FormatHarmonicPercentPlain 125", [] { return FormatHarmonicPercentPlain(125); }, "1.25"},
      {"FormatActiveEnergy FFFFFFFF", [] { return FormatActiveEnergy(Pair(0xFFFFFFFF), 0); }, "429496729.5 kWh"},
      {"FormatReactiveEnergy 10000", [] { return FormatReactiveEnergy(Pair(0x10000), 0); }, "6553.6 kvarh"},
      {"FormatApparentEnergy 0", [] { return FormatApparentEnergy(Pair(0), 0); }, "0.0 kVAh"},
      {"FormatAngle 1200", [] { return FormatAngle(1200); }, "120.0 " + DegreeSignText()},
      {"FormatAngle -1205", [] { return FormatAngle(-1205); }, "-120.5 " + DegreeSignText()},
  });
}

TEST(KelVroXScaling, FloatPairs) {
  const TMeterRatios ratios10{10, 10};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ExpectTexts({
      {"FormatFloatVoltageScaled 100", [&] { return FormatFloatVoltageScaled(Float(100), 0, ratios10); }, "1000.0 V"},
      {"FormatFloatVoltageScaled 230.5", [] { return FormatFloatVoltageScaled(Float(230.5f), 0, kOne); }, "230.50 V"},
      {"FormatFloatCurrentScaled 5 CT 200", [] { return FormatFloatCurrentScaled(Float(5), 0, {1, 200}); }, "1000.0 A"},
      {"FormatFloatActivePowerScaled 5", [&] { return FormatFloatActivePowerScaled(Float(5), 0, ratios10); }, "0.50000 kW"},
      {"FormatFloatReactivePowerScaled -500", [] { return FormatFloatReactivePowerScaled(Float(-500), 0, kOne); }, "-0.50000 kvar"},
      {"FormatFloatApparentPowerScaled 1e6", [] { return FormatFloatApparentPowerScaled(Float(1e6f), 0, kOne); }, "1000.00 kVA"},
      {"FormatFloatPowerFactor -0.5", [] { return FormatFloatPowerFactor(Float(-0.5f), 0); }, "-0.500"},
      {"FormatFloatFrequency 50", [] { return FormatFloatFrequency(Float(50), 0); }, "50.00 Hz"},
      {"FormatFloatUnbalance 1", [] { return FormatFloatUnbalance(Float(1), 0); }, "100 %"},
      {"FormatFloatUnbalance 0.5", [] { return FormatFloatUnbalance(Float(0.5f), 0); }, "50.0 %"},
      {"FormatFloatLoadType 76", [] { return FormatFloatLoadType(Float(76), 0); }, "L"},
      {"FormatFloatLoadType 1e9", [] { return FormatFloatLoadType(Float(1e9f), 0); }, ""},
      {"FormatFloatVoltageScaled NaN", [&] { return FormatFloatVoltageScaled(Float(nan), 0, ratios10); }, ""},
      {"FormatFloatCurrentScaled infinity", [&] { return FormatFloatCurrentScaled(Float(inf), 0, ratios10); }, ""},
      {"FormatFloatActivePowerScaled -infinity", [&] { return FormatFloatActivePowerScaled(Float(-inf), 0, ratios10); }, ""},
      {"FormatFloatReactivePowerScaled NaN", [&] { return FormatFloatReactivePowerScaled(Float(nan), 0, ratios10); }, ""},
      {"FormatFloatApparentPowerScaled NaN", [&] { return FormatFloatApparentPowerScaled(Float(nan), 0, ratios10); }, ""},
      {"FormatFloatPowerFactor NaN", [&] { return FormatFloatPowerFactor(Float(nan), 0); }, ""},
      {"FormatFloatFrequency infinity", [&] { return FormatFloatFrequency(Float(inf), 0); }, ""},
      {"FormatFloatUnbalance NaN", [&] { return FormatFloatUnbalance(Float(nan), 0); }, ""},
      {"FormatFloatLoadType NaN", [&] { return FormatFloatLoadType(Float(nan), 0); }, ""},
      {"a pair further in a block", [] { return FormatFloatFrequency(QVector<uint16_t>{7, 7} + Float(60), 2); }, "60.00 Hz"},
  });
}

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

TEST(KelVroXScaling, Parsers) {
  struct Case {
    const char *Name;
    std::function<qint64()> Parse;
    qint64 Expected;
  };
  const Case cases[] = {
      {"ParseVoltage 220.5 V", [] { return ParseVoltage("220.5 V", kOne); }, 2205},
      {"ParseCrestFactor 1.414", [] { return ParseCrestFactor("1.414"); }, 1414},
      {"ParseCrestFactor 0.0005 (half to even)", [] { return ParseCrestFactor("0.0005"); }, 0},
      {"ParseKFactor 2.5", [] { return ParseKFactor("2.5"); }, 25},
      {"ParseKFactor 0.25 (half to even)", [] { return ParseKFactor("0.25"); }, 2},
      {"ParseAlarmDelay 1234", [] { return ParseAlarmDelay("1234"); }, 123},
      {"ParseAlarmDelay 1235", [] { return ParseAlarmDelay("1235"); }, 124},
      {"ParseAlarmDelay 1225", [] { return ParseAlarmDelay("1225"); }, 122},
  };
  for (const Case &c : cases) EXPECT_EQ(c.Parse(), c.Expected) << c.Name;
  EXPECT_EQ(FormatAlarmDelay(3000), "30000");
  EXPECT_THROW(ParseKFactor("K"), EConvertError);
  EXPECT_THROW(ParseVoltage("220", {0, 1}), EConvertError) << "a PT ratio of 0 divides nothing";
  EXPECT_THROW(ParseCrestFactor("1e30"), ERangeError) << "beyond 32 bits";
}

TEST(KelVroXScaling, AlarmItemsByClass) {
  const QStringList texts = AlarmItemTexts();
  ASSERT_EQ(texts.size(), kAlarmItemCount);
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
    EXPECT_EQ(KelVroX::ParseAlarmItem(c.Item, c.Setpoint, kOne), c.Raw) << c.Item << ": the setpoint text parses back";
  }
  EXPECT_EQ(KelVroX::ParseAlarmItem(14, "-1.5", kOne), 0xFA24) << "-1500";
  for (const int outside : {-1, 247}) {
    // A code the meter held: its setpoint is the word, both ways.
    EXPECT_EQ(KelVroX::AlarmItemToText(outside, 1, kOne), "1") << outside;
    EXPECT_EQ(FormatItemValue(outside, 1, kOne), "") << outside;
    EXPECT_EQ(KelVroX::ParseAlarmItem(outside, "12", kOne), 12) << outside;
  }
  EXPECT_THROW(KelVroX::ParseAlarmItem(1, "220", {0, 1}), EConvertError) << "a PT ratio of 0";
  EXPECT_THROW(KelVroX::ParseAlarmItem(14, "40", kOne), ERangeError) << "40000 does not fit a signed register";
}

} // namespace
} // namespace KelVroXScalingTest
