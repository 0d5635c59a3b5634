// The VQ family's value texts: the documented examples of every group of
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

TKelvroVQContext Context(double Pt = 1, double Ct = 1, const char *Firmware = "1.40", int EnergyReadingType = 0) {
  return {{Pt, Ct}, QString::fromLatin1(Firmware), EnergyReadingType};
}

uint16_t HighOf(float Value) { return uint16_t(std::bit_cast<uint32_t>(Value) >> 16); }
uint16_t LowOf(float Value) { return uint16_t(std::bit_cast<uint32_t>(Value) & 0xFFFF); }

struct KelvroVQFormatTextCase {
  const char *Routine;
  std::function<QString()> Text;
  QString Expected;
};

void KelvroVQFormatExpectTexts(const std::vector<KelvroVQFormatTextCase> &Cases) {
  for (const KelvroVQFormatTextCase &c : Cases) EXPECT_EQ(c.Text(), c.Expected) << c.Routine;
}

TEST(KelvroVQFormat, IntegerRegistersWithUnit) {
  const TKelvroVQContext one = Context();
  const TKelvroVQContext pt100 = Context(100, 1);
  KelvroVQFormatExpectTexts({
      {"FormatActivePower 0xFFFF", [&] { return FormatActivePower(0xFFFF, one); }, "-0.001 kW"},
      {"FormatActivePower 0x8000", [&] { return FormatActivePower(0x8000, one); }, "-32.77 kW"},
      {"FormatReactivePower 0xFF38", [&] { return FormatReactivePower(0xFF38, Context(2, 10)); }, "-4.000 kvar"},
      {"FormatApparentPower 0x8000", [&] { return FormatApparentPower(0x8000, one); }, "32.77 kVA"},
      {"FormatPowerFactor 0xFC18", [] { return FormatPowerFactor(0xFC18); }, "-1.000"},
      {"FormatVoltage 2200", [&] { return FormatVoltage(2200, one); }, "220.0 V"},
      {"FormatVoltage 2200 PT 100", [&] { return FormatVoltage(2200, pt100); }, "22000 V"},
      {"FormatVoltage 10005", [&] { return FormatVoltage(10005, one); }, "1000 V"}, // a half to even
      {"FormatCurrent 9999", [&] { return FormatCurrent(9999, one); }, "9.999 A"},
      {"FormatCurrent 10000", [&] { return FormatCurrent(10000, one); }, "10.00 A"},
      {"FormatFrequency 5002", [] { return FormatFrequency(5002); }, "50.02 Hz"},
      {"FormatUnbalance 1000", [] { return FormatUnbalance(1000); }, "100 %"},
      {"FormatUnbalance 999", [] { return FormatUnbalance(999); }, "99.9 %"},
      {"FormatUnbalance 1001", [] { return FormatUnbalance(1001); }, "100.1 %"},
      {"FormatLoadType 76", [] { return FormatLoadType(76); }, "L"},
      {"FormatLoadType 0x1243", [] { return FormatLoadType(0x1243); }, "C"},
      {"FormatHarmonicPercent 10000", [] { return FormatHarmonicPercent(10000); }, "100 %"},
      {"FormatHarmonicPercent 235", [] { return FormatHarmonicPercent(235); }, "2.35 %"},
      {"FormatCrestFactor 1414", [] { return FormatCrestFactor(1414); }, "1.414"},
      {"FormatKFactor 25", [] { return FormatKFactor(25); }, "2.5"},
      {"FormatAngle -1205", [] { return FormatAngle(-1205); }, "-120.5 " + DegreeSignText()},
      {"FormatAngle 1800", [] { return FormatAngle(1800); }, "180.0 " + DegreeSignText()},
      {"FormatActiveEnergy FFFF FFFF", [] { return FormatActiveEnergy(0xFFFF, 0xFFFF); }, "429496729.5 kWh"},
      {"FormatReactiveEnergy 1 0", [] { return FormatReactiveEnergy(1, 0); }, "6553.6 kvarh"},
      {"FormatApparentEnergy 0 0", [] { return FormatApparentEnergy(0, 0); }, "0.0 kVAh"},
      {"FormatActiveEnergyFine 0 3039", [] { return FormatActiveEnergyFine(0, 0x3039); }, "12.345 kWh"},
      {"FormatReactiveEnergyFine FFFF FFFF", [] { return FormatReactiveEnergyFine(0xFFFF, 0xFFFF); }, "4294967.295 kvarh"},
      {"FormatApparentEnergyFine 0 1", [] { return FormatApparentEnergyFine(0, 1); }, "0.001 kVAh"},
      {"FormatCounter FFFF FFFF", [] { return FormatCounter(0xFFFF, 0xFFFF); }, "4294967295"},
      {"FormatMeterEnergy type 0", [] { return FormatMeterEnergy(TEnergyKind::Active, 0, 0x3039, Context(1, 1, "1.40", 0)); }, "1234.5 kWh"},
      {"FormatMeterEnergy type 1", [] { return FormatMeterEnergy(TEnergyKind::Reactive, 0, 0x3039, Context(1, 1, "1.40", 1)); }, "12.345 kvarh"},
      {"FormatMeterEnergy type 2", [] { return FormatMeterEnergy(TEnergyKind::Apparent, 0, 0x3039, Context(1, 1, "1.40", 2)); }, "1234.5 kVAh"},
  });
}

TEST(KelvroVQFormat, FloatRegisters) {
  const TKelvroVQContext ratios10 = Context(10, 10);
  const float half = 230.125f; // its second decimal is an exact half
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  KelvroVQFormatExpectTexts({
      {"FormatFloatVoltage 230.5", [] { return FormatFloatVoltage(0x4366, 0x8000); }, "230.50 V"},
      {"FormatFloatVoltage NaN", [] { return FormatFloatVoltage(0x7FC0, 0); }, ""},
      {"FormatFloatVoltage infinity", [] { return FormatFloatVoltage(0x7F80, 0); }, ""},
      {"FormatFloatVoltage -infinity", [] { return FormatFloatVoltage(0xFF80, 0); }, ""},
      {"FormatFloatVoltage 230.125", [&] { return FormatFloatVoltage(HighOf(half), LowOf(half)); }, "230.12 V"},
      {"FormatFloatVoltage 230.375", [] { return FormatFloatVoltage(HighOf(230.375f), LowOf(230.375f)); }, "230.38 V"},
      {"FormatFloatCurrent 9999.95", [] { return FormatFloatCurrent(HighOf(9999.95f), LowOf(9999.95f)); }, "10000.0 A"},
      {"FormatFloatCurrent 10000", [] { return FormatFloatCurrent(HighOf(10000.f), LowOf(10000.f)); }, "10000 A"},
      {"FormatFloatActivePower 12345.6", [] { return FormatFloatActivePower(HighOf(12345.6f), LowOf(12345.6f)); }, "12.3456 kW"},
      {"FormatFloatReactivePower -500", [] { return FormatFloatReactivePower(HighOf(-500.f), LowOf(-500.f)); }, "-0.50000 kvar"},
      {"FormatFloatApparentPower 1e6", [] { return FormatFloatApparentPower(HighOf(1e6f), LowOf(1e6f)); }, "1000.00 kVA"},
      {"FormatFloatActivePowerScaled 5", [&] { return FormatFloatActivePowerScaled(HighOf(5.f), LowOf(5.f), ratios10); }, "0.50000 kW"},
      {"FormatFloatReactivePowerScaled 5", [&] { return FormatFloatReactivePowerScaled(HighOf(5.f), LowOf(5.f), ratios10); }, "0.50000 kvar"},
      {"FormatFloatApparentPowerScaled 5", [&] { return FormatFloatApparentPowerScaled(HighOf(5.f), LowOf(5.f), ratios10); }, "0.50000 kVA"},
      {"FormatFloatVoltageScaled 100", [&] { return FormatFloatVoltageScaled(HighOf(100.f), LowOf(100.f), ratios10); }, "1000.0 V"},
      {"FormatFloatCurrentScaled 5", [&] { return FormatFloatCurrentScaled(HighOf(5.f), LowOf(5.f), Context(1, 200)); }, "1000.0 A"},
      // Not a number with ratios too: empty, like the unscaled routines.
      {"FormatFloatVoltageScaled NaN", [&] { return FormatFloatVoltageScaled(HighOf(nan), LowOf(nan), ratios10); }, ""},
      {"FormatFloatCurrentScaled infinity", [&] { return FormatFloatCurrentScaled(HighOf(inf), LowOf(inf), ratios10); }, ""},
      {"FormatFloatActivePowerScaled -infinity", [&] { return FormatFloatActivePowerScaled(HighOf(-inf), LowOf(-inf), ratios10); }, ""},
      {"FormatFloatReactivePowerScaled NaN", [&] { return FormatFloatReactivePowerScaled(HighOf(nan), LowOf(nan), ratios10); }, ""},
      {"FormatFloatApparentPowerScaled NaN", [&] { return FormatFloatApparentPowerScaled(HighOf(nan), LowOf(nan), ratios10); }, ""},
      {"FormatFloatPowerFactor -0.5", [] { return FormatFloatPowerFactor(HighOf(-0.5f), LowOf(-0.5f)); }, "-0.500"},
      {"FormatFloatFrequency 50", [] { return FormatFloatFrequency(HighOf(50.f), LowOf(50.f)); }, "50.00 Hz"},
      {"FormatFloatUnbalance 1.0", [] { return FormatFloatUnbalance(HighOf(1.f), LowOf(1.f)); }, "100 %"},
      {"FormatFloatUnbalance 0.5", [] { return FormatFloatUnbalance(HighOf(.5f), LowOf(.5f)); }, "50.0 %"},
      {"FormatFloatLoadType 76", [] { return FormatFloatLoadType(HighOf(76.f), LowOf(76.f)); }, "L"},
      {"FormatFloatLoadType 1e9", [] { return FormatFloatLoadType(HighOf(1e9f), LowOf(1e9f)); }, ""},
      {"FormatFloatAnalogValue mA", [] { return FormatFloatAnalogValue(HighOf(12.f), LowOf(12.f), true); }, "12.000 mA"},
      {"FormatFloatAnalogValue V", [] { return FormatFloatAnalogValue(HighOf(5.f), LowOf(5.f), false); }, "5.000 V"},
      {"FormatFloatPowerFactor NaN", [&] { return FormatFloatPowerFactor(HighOf(nan), LowOf(nan)); }, ""},
      {"FormatFloatFrequency NaN", [&] { return FormatFloatFrequency(HighOf(nan), LowOf(nan)); }, ""},
      {"FormatFloatUnbalance infinity", [&] { return FormatFloatUnbalance(HighOf(inf), LowOf(inf)); }, ""},
      {"FormatFloatLoadType NaN", [&] { return FormatFloatLoadType(HighOf(nan), LowOf(nan)); }, ""},
      {"FormatFloatAnalogValue NaN", [&] { return FormatFloatAnalogValue(HighOf(nan), LowOf(nan), true); }, ""},
  });
}

TEST(KelvroVQFormat, SetpointsAndAlarmDelays) {
  KelvroVQFormatExpectTexts({
      {"FormatLoadTypePlain 76", [] { return FormatLoadTypePlain(76); }, "76"},
      {"FormatHarmonicPercentPlain 10000", [] { return FormatHarmonicPercentPlain(10000); }, "100"},
      {"FormatHarmonicPercentPlain 10001", [] { return FormatHarmonicPercentPlain(10001); }, "100.01"},
      {"FormatAlarmDelay 3000", [] { return FormatAlarmDelay(3000); }, "30000"},
      {"FormatAlarmDelay 65535", [] { return FormatAlarmDelay(65535); }, "655350"},
  });
  EXPECT_EQ(ParseAlarmDelay("1000"), 100);
  EXPECT_EQ(ParseAlarmDelay("1005"), 100); // a half to even
  EXPECT_EQ(ParseAlarmDelay("1015 ms"), 102);
  EXPECT_EQ(ParseAlarmDelay("30000"), 3000);
  EXPECT_EQ(ParseAlarmDelay("700000"), 70000) << "whole: the writer refuses it";
  EXPECT_THROW(ParseAlarmDelay("1.5"), EConvertError);
}

// The routines each alarm item names, with unit and without.
struct ItemRoutines {
  int First;
  int Last;
  std::function<QString(uint16_t, const TKelvroVQContext &)> Reading;
  std::function<QString(uint16_t, const TKelvroVQContext &)> Setpoint;
};

std::vector<ItemRoutines> ItemTable() {
  using C = const TKelvroVQContext &;
  const auto current = [](uint16_t r, C c) { return FirmwareAtLeast(c, "1.40") ? FormatCurrent(r, c) : QString(); };
  const auto currentPlain = [](uint16_t r, C c) {
    return FirmwareAtLeast(c, "1.40") ? FormatCurrentPlain(r, c.Ratios) : QString();
  };
  const auto decimal = [](uint16_t r, C) { return QString::number(r); };
  return {
      {0, 0, [](uint16_t r, C) { return FormatFrequency(r); }, [](uint16_t r, C) { return FormatFrequencyPlain(r); }},
      {1, 8, FormatVoltage, [](uint16_t r, C c) { return FormatVoltagePlain(r, c.Ratios); }},
      {9, 13, FormatCurrent, [](uint16_t r, C c) { return FormatCurrentPlain(r, c.Ratios); }},
      {14, 17, FormatActivePower, [](uint16_t r, C c) { return FormatActivePowerPlain(r, c.Ratios); }},
      {18, 21, FormatReactivePower, [](uint16_t r, C c) { return FormatReactivePowerPlain(r, c.Ratios); }},
      {22, 25, FormatApparentPower, [](uint16_t r, C c) { return FormatApparentPowerPlain(r, c.Ratios); }},
      {26, 29, [](uint16_t r, C) { return FormatPowerFactor(r); }, [](uint16_t r, C) { return FormatPowerFactorPlain(r); }},
      {30, 31, [](uint16_t r, C) { return FormatUnbalance(r); }, [](uint16_t r, C) { return FormatUnbalancePlain(r); }},
      {32, 32, [](uint16_t r, C) { return FormatLoadType(r); }, [](uint16_t r, C) { return FormatLoadTypePlain(r); }},
      {33, 40, [](uint16_t r, C) { return FormatHarmonicPercent(r); }, [](uint16_t r, C) { return FormatHarmonicPercentPlain(r); }},
      {41, 44, decimal, decimal},
      {45, 45, FormatActivePower, [](uint16_t r, C c) { return FormatActivePowerPlain(r, c.Ratios); }},
      {46, 46, FormatReactivePower, [](uint16_t r, C c) { return FormatReactivePowerPlain(r, c.Ratios); }},
      {47, 47, FormatApparentPower, [](uint16_t r, C c) { return FormatApparentPowerPlain(r, c.Ratios); }},
      {48, 50, current, currentPlain},
  };
}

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

TEST(KelvroVQAlarmItems, EachItemShowsAndParsesByItsRoutines) {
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
              EXPECT_EQ(ParseAlarmItem(item, setpoint, context), raw) << item;
            }
          }
}

TEST(KelvroVQAlarmItems, DemandCurrentsFromFirmware140AndNothingPastTheList) {
  EXPECT_EQ(FormatItemValue(49, 10000, Context(1, 1, "1.30")), "");
  EXPECT_EQ(FormatItemValue(49, 10000, Context(1, 1, "1.40")), "10.00 A");
  EXPECT_EQ(AlarmItemToText(48, 10000, Context(1, 1, "1.30")), "");
  EXPECT_EQ(AlarmItemToText(48, 10000, Context(1, 1, "2.10")), "10.00");
  EXPECT_EQ(ParseAlarmItem(48, "10", Context(1, 1, "1.30")), 0);
  EXPECT_EQ(ParseAlarmItem(48, "10", Context(1, 1, "1.40")), 10000);
  EXPECT_EQ(ParseAlarmItem(48, "10", Context(1, 1, "")), 0) << "identity not read yet";
  for (const int item : {51, 52, -1}) {
    EXPECT_EQ(FormatItemValue(item, 1, Context()), "");
    // A code the meter held: its setpoint is the word, both ways.
    EXPECT_EQ(AlarmItemToText(item, 1, Context()), "1");
    EXPECT_EQ(ParseAlarmItem(item, "1", Context()), 1);
  }
}

TEST(KelvroVQAlarmItems, SetpointsThatDoNotFitOrCannotBeConvertedAreRefused) {
  EXPECT_EQ(ParseAlarmItem(1, "230.0 V", Context(1, 1)), 2300);
  EXPECT_EQ(ParseAlarmItem(1, "230.0 V", Context(100, 1)), 23);
  EXPECT_EQ(ParseAlarmItem(9, "5", Context(1, 200)), 25);
  EXPECT_EQ(ParseAlarmItem(14, "-32.768", Context()), 0x8000);
  EXPECT_EQ(ParseAlarmItem(26, "-1", Context()), 0xFC18);
  EXPECT_EQ(ParseAlarmItem(32, "76", Context()), 76);
  // PT1 or CT1 read as 0.
  EXPECT_THROW(ParseAlarmItem(1, "230", Context(0, 1)), EConvertError);
  EXPECT_THROW(ParseAlarmItem(49, "5", Context(1, 0, "1.40")), EConvertError);
  EXPECT_THROW(ParseAlarmItem(45, "5", Context(1, 0)), EConvertError);
  EXPECT_THROW(ParseAlarmItem(0, "fifty", Context()), EConvertError);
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
