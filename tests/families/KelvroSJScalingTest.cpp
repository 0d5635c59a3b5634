// The SJ family's value rules: texts with units switching to kV, MW, Mvar
// and MVA on the unrounded value, the logged value read back from the text,
// the 35 output alarm channels with their setpoint texts and parsers, the
// alarm delay, the clock words, and the digital-input types as bits of one
// word. The cases are the examples the family's documentation gives.
#include "families/sj/KelvroSJScaling.h"
#include "families/sj/KelvroSJSettings.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

namespace {

using SJKind = TQuantityKind;

// One register value with the meter's ratios and what the window makes of it. Logged is in the
// unit Text ends with, not in the base unit: 2200 at PT 100 is 22.00 kV and logs 22, not 22000.
struct KelvroSJTextCase {
  SJKind Kind;
  uint32_t Raw;
  double Pt;
  double Ct;
  const char *Text;
  double Logged;
};

class KelvroSJText : public testing::TestWithParam<KelvroSJTextCase> {};

// Both functions get the same arguments, so a change in rounding or unit switching that reaches
// one of them alone fails here. The logged number carries the rounding of the text: 12346 shows as
// 12.35 A and logs 12.35, not 12.346.
TEST_P(KelvroSJText, ShowsWithUnitAndLogsTheShownNumber) {
  const KelvroSJTextCase &c = GetParam();
  const TMeterRatios ratios{c.Pt, c.Ct};
  EXPECT_EQ(QuantityText(c.Kind, c.Raw, ratios, TQuantityUnit::Switched), QString::fromUtf8(c.Text));
  EXPECT_DOUBLE_EQ(QuantityLoggedValue(c.Kind, c.Raw, ratios, TQuantityUnit::Switched), c.Logged);
}

// The factors behind the rows: voltage words count tenths of a volt, currents and powers
// thousandths. Active power is signed, so 0xD8F0 is -10000, or -10.000 kW, and times 10 and 10
// gives -1.000 MW; apparent power is unsigned, so 0xFFF0 is 65520. The ratios leave energies
// alone: 1234 at PT 100 and CT 100 is still 123.4 kvarh.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KelvroSJText,
    testing::Values(
        KelvroSJTextCase{SJKind::Voltage, 2200, 1, 1, "220.0 V", 220},
        KelvroSJTextCase{SJKind::Voltage, 2200, 100, 1, "22.00 kV", 22},
        // 999.94 V stays below 1000 before rounding; 1000 V switches.
        KelvroSJTextCase{SJKind::Voltage, 9999, 1.00004, 1, "999.9 V", 999.9},
        KelvroSJTextCase{SJKind::Voltage, 10000, 1, 1, "1.000 kV", 1},
        KelvroSJTextCase{SJKind::Voltage, 12340, 1, 1, "1.234 kV", 1.234},
        KelvroSJTextCase{SJKind::Voltage, 12340, 10, 1, "12.34 kV", 12.34},
        KelvroSJTextCase{SJKind::Voltage, 12340, 100, 1, "123.4 kV", 123.4},
        KelvroSJTextCase{SJKind::Current, 5000, 1, 20, "100.0 A", 100},
        KelvroSJTextCase{SJKind::Current, 12346, 1, 1, "12.35 A", 12.35},
        KelvroSJTextCase{SJKind::ActivePower, 0xFFFF, 1, 1, "-0.001 kW", -0.001},
        KelvroSJTextCase{SJKind::ActivePower, 1093, 1, 20, "21.86 kW", 21.86},
        KelvroSJTextCase{SJKind::ActivePower, 10000, 10, 10, "1.000 MW", 1},
        KelvroSJTextCase{SJKind::ActivePower, 0xD8F0, 10, 10, "-1.000 MW", -1},
        KelvroSJTextCase{SJKind::ReactivePower, 20000, 10, 10, "2.000 Mvar", 2},
        KelvroSJTextCase{SJKind::ApparentPower, 0xFFF0, 1, 1, "65.52 kVA", 65.52},
        KelvroSJTextCase{SJKind::ApparentPower, 0xFFF0, 100, 1, "6.552 MVA", 6.552},
        KelvroSJTextCase{SJKind::PowerFactor, 0xFC19, 1, 1, "-0.999", -0.999},
        KelvroSJTextCase{SJKind::Frequency, 5002, 1, 1, "50.02 Hz", 50.02},
        KelvroSJTextCase{SJKind::Unbalance, 1000, 1, 1, "100 %", 100},
        KelvroSJTextCase{SJKind::Unbalance, 999, 1, 1, "99.9 %", 99.9},
        KelvroSJTextCase{SJKind::ActiveEnergy, 0xFFFFFFFF, 1, 1, "429496729.5 kWh", 429496729.5},
        KelvroSJTextCase{SJKind::ReactiveEnergy, 1234, 100, 100, "123.4 kvarh", 123.4},
        KelvroSJTextCase{SJKind::ApparentEnergy, 0, 1, 1, "0.0 kVAh", 0}));

TEST(KelvroSJText, LoadTypeIsTheCharacterOfTheValue) {
  EXPECT_EQ(QuantityText(SJKind::LoadType, 'L', {}, TQuantityUnit::Switched), "L");
  EXPECT_EQ(QuantityText(SJKind::LoadType, 'C', {}, TQuantityUnit::Switched), "C");
}

TEST(KelvroSJText, HalvesRoundToEvenInShownAndLoggedValues) {
  // 1062.5 V as kilovolts with three decimals, 0.0625 A: exact ties, to the even neighbour.
  EXPECT_EQ(QuantityText(SJKind::Voltage, 10625, {1, 1}, TQuantityUnit::Switched), "1.062 kV");
  // The logged value stops at 1.062 too; rounding the raw 1.0625 half up would log 1.063 beside a
  // shown 1.062.
  EXPECT_DOUBLE_EQ(QuantityLoggedValue(SJKind::Voltage, 10625, {1, 1}, TQuantityUnit::Switched), 1.062);
  EXPECT_EQ(QuantityText(SJKind::Current, 125, {1, 0.5}, TQuantityUnit::Switched), "0.062 A");
}

// The position in this list is the item number the setpoint functions take: I A at 7 is the item
// the setpoint cases scale as a current. An entry inserted or moved would make a stored number
// mean another quantity.
TEST(KelvroSJAlarmChannels, TheThirtyFiveChannelsAreTheMinusLFamilysList) {
  const QStringList texts = KelvroSJAlarmItemTexts();
  ASSERT_EQ(texts.size(), 35);
  EXPECT_EQ(texts.first(), "Frequency (Hz)");
  EXPECT_EQ(texts[7], "I A (A)");
  EXPECT_EQ(texts[26], "Dmd Watt Total (kW)");
  EXPECT_EQ(texts.last(), "Dmd VA Total (kVA)");
}

// Back is kept apart from Raw since the text can have fewer digits than the register: 12346 shows
// as 12.35 and returns as 12350.
struct KelvroSJSetpointCase {
  int Item;
  uint16_t Raw;
  double Pt;
  double Ct;
  const char *Text;
  uint16_t Back; // the register the text parses back to
};

class KelvroSJSetpoint : public testing::TestWithParam<KelvroSJSetpointCase> {};

TEST_P(KelvroSJSetpoint, ShowsWithoutUnitAndParsesBackToThePrecisionOfTheText) {
  const KelvroSJSetpointCase &c = GetParam();
  const TMeterRatios ratios{c.Pt, c.Ct};
  const QString text = KelvroSJAlarmItemToText(c.Item, c.Raw, ratios);
  EXPECT_EQ(text, QString::fromUtf8(c.Text));
  EXPECT_EQ(KelvroSJParseAlarmItem(c.Item, text, ratios), c.Back);
}

// Item 14 traced: 0xFC18 is -1000, or -1.000 kW, and times 10 and 10 is -100.0; on the way back,
// -100.0 / 100 * 1000 is -1000 again.
INSTANTIATE_TEST_SUITE_P(
    Items, KelvroSJSetpoint,
    testing::Values(KelvroSJSetpointCase{7, 12346, 1, 1, "12.35", 12350},
                    KelvroSJSetpointCase{0, 5002, 1, 1, "50.02", 5002},
                    // Setpoints never switch unit: 1234.0 V stays volts.
                    KelvroSJSetpointCase{1, 12340, 1, 1, "1234", 12340},
                    KelvroSJSetpointCase{14, 0xFC18, 10, 10, "-100.0", 0xFC18},
                    KelvroSJSetpointCase{34, 1500, 1, 20, "30.00", 1500},
                    KelvroSJSetpointCase{20, 0xFC19, 1, 1, "-0.999", 0xFC19},
                    KelvroSJSetpointCase{24, 1000, 1, 1, "100", 1000},
                    // An item outside the list (a code the meter held) keeps its word.
                    KelvroSJSetpointCase{35, 1234, 1, 1, "1234", 1234}));

TEST(KelvroSJSetpoint, ItemOutsideTheListKeepsItsWordAndValuesBeyondTheRegisterAreRefused) {
  EXPECT_EQ(KelvroSJParseAlarmItem(35, "12", {}), 12);
  EXPECT_EQ(KelvroSJParseAlarmItem(-1, "", {}), 0);
  EXPECT_THROW(KelvroSJParseAlarmItem(35, "65536", {}), ERangeError);
  EXPECT_THROW(KelvroSJParseAlarmItem(7, "65.536", {}), ERangeError);
  EXPECT_THROW(KelvroSJParseAlarmItem(14, "-32.769", {}), ERangeError);
  EXPECT_THROW(KelvroSJParseAlarmItem(7, "abc", {}), EConvertError);
  EXPECT_THROW(KelvroSJParseAlarmItem(1, "230", {0, 1}), EConvertError) << "a PT ratio of 0";
}

TEST(KelvroSJAlarmDelay, ShowsMillisecondsAndTheRowTakesWholeSteps) {
  // The Digital I/O table's delay row: 300 ms steps, the remainder dropped.
  const TSettingRow<TFormKelvroSJForm> *row =
      SettingRowOf(KelvroSJOutputSettings(), KelvroSJField::DigitalIO(&TKelvroSJDigitalIO::DOAlarmDelay));
  ASSERT_TRUE(row);
  // The division truncates, so 299 becomes 0 steps and 599 becomes 1; rounding to the nearest step
  // would give 1 and 2.
  for (const auto &[text, word] : {std::pair{"75000", 250}, {"299", 0}, {"300", 1}, {"599", 1}})
    EXPECT_EQ(SettingWords(SettingSpec(*row), QString::fromLatin1(text)), QVector<uint16_t>{uint16_t(word)}) << text;
  EXPECT_EQ(SettingText(SettingSpec(*row), {250}, 0), "75000");
  EXPECT_EQ(SettingText(SettingSpec(*row), {0}, 0), "0");
}

TEST(KelvroSJClockWords, DateTimeAndWeekdayAsTheClockTakesThem) {
  // The declaration's clock row: year, month, day, hour, minute, second, then the weekday (Sunday 0).
  TFormKelvroSJForm window(nullptr, sjKelvroSJ, nullptr);
  // Seven words to 0x0184: 07EA is 2026 whole, not a two-digit year, and 30 seconds is 1E. Qt
  // counts Sunday as day 7, so the closing 00,00 shows the conversion.
  EXPECT_EQ(window.Driver().ClockRequest(QDateTime(QDate(2026, 3, 15), QTime(9, 5, 30))),
            "01,10,01,84,00,07,0E,07,EA,00,03,00,0F,00,09,00,05,00,1E,00,00")
      << "a Sunday";
  EXPECT_EQ(window.Driver().ClockRequest(QDateTime(QDate(2012, 5, 31), QTime(23, 59, 1))),
            "01,10,01,84,00,07,0E,07,DC,00,05,00,1F,00,17,00,3B,00,01,00,04")
      << "a Thursday";
  EXPECT_THROW(window.Driver().ClockRequest(QDateTime(QDate(), QTime(9, 5, 30))), ERangeError) << "no date";
  // An invalid date raises, whereas a model without a clock returns an empty result.
  TFormKelvroSJForm sg(nullptr, sjKelvroSG, nullptr);
  EXPECT_FALSE(sg.Driver().ClockRequest(QDateTime(QDate(2026, 3, 15), QTime(9, 5, 30)))) << "the SG has no clock";
}

TEST(KelvroSJInputTypes, FourBitsOfOneWordBothWays) {
  TFormKelvroSJForm window(nullptr, sjKelvroSJ, nullptr);
  // 0x000D is binary 1101 with DI1 in the lowest bit: DI1 is 1, DI2 is 0, DI3 and DI4 are 1. The
  // second word is the pulse constant.
  WordsToSettings(KelvroSJInputSettings(), {0x000D, 7}, window);
  const TKelvroSJDigitalIO &d = window.DigitalIO;
  EXPECT_EQ((std::array<int, 4>{d.DI1Type, d.DI2Type, d.DI3Type, d.DI4Type}), (std::array<int, 4>{1, 0, 1, 1}));
  EXPECT_EQ(d.DIPulseConst, "7");
  EXPECT_EQ(SettingsToWords(KelvroSJInputSettings(), window, window.Ratios()), (QVector<uint16_t>{0x000D, 7}));
  // Left unchecked, a 2 at DI2's place would be 2 << 1 = 4, which is the bit of DI3.
  window.DigitalIO.DI2Type = 2;
  EXPECT_THROW(SettingsToWords(KelvroSJInputSettings(), window, window.Ratios()), ERangeError) << "not an item of State/Counter";
}

} // namespace
