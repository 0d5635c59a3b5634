// The family-neutral helpers every register map uses: request texts built
// from a map's reads, words read as signed numbers, dwords and characters,
// number texts with ties to even, and the writers' setting conversions.
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"
#include "framework/ValueText.h"
#include "shell/glbMain.h"

#include <gtest/gtest.h>

namespace {

// Counts are decimal in the code and two hex bytes, high byte first, in the text: 37 registers
// become 00,25. The write head also carries the byte count of the data that follows, two per
// register, so 13 registers give 00,0D and then 1A (26).
TEST(RegisterWords, RequestTextsOfReadsAndWriteHeads) {
  EXPECT_EQ((TRegisterRead{kReadHoldingRegisters, 0x0130, 37}.RequestText()), "01,03,01,30,00,25");
  EXPECT_EQ((TRegisterRead{kReadDiscreteInputs, 0x0000, 4}.RequestText()), "01,02,00,00,00,04");
  EXPECT_EQ((TRegisterRead{kReadHoldingRegisters, 0xF000, 10}.RequestText()), "01,03,F0,00,00,0A");
  EXPECT_EQ(WriteRegistersHead(0x0100, 13), "01,10,01,00,00,0D,1A");
  EXPECT_EQ(WriteRegistersHead(0x03CD, 1), "01,10,03,CD,00,01,02");
}

// Start and word count must both agree, so a longer block read from the same start address is not
// taken for this read's reply.
TEST(RegisterWords, ReplyMatchesOnlyItsStartAndExactCount) {
  const TRegisterRead read{kReadHoldingRegisters, 0x0406, 43};
  EXPECT_TRUE(read.Matches(0x0406, QVector<uint16_t>(43)));
  EXPECT_FALSE(read.Matches(0x0406, QVector<uint16_t>(73)));
  EXPECT_FALSE(read.Matches(0x0407, QVector<uint16_t>(43)));
}

TEST(RegisterWords, WordsAsSignedDwordsAndCharacters) {
  // Two's complement: 0xFF38 is 65336, and 65336 - 65536 = -200.
  EXPECT_EQ(SignedWord(0xFF38), -200);
  EXPECT_EQ(SignedWord(0x7FFF), 32767);
  // The high word comes first: 0x0001 and 0x86A0 join to 0x000186A0, which is 100000. The index
  // counts words, and words outside the pair have no effect.
  EXPECT_EQ(DWordAt({0x0001, 0x86A0, 0xFFFF}, 0), 100000u);
  EXPECT_EQ(DWordAt({0x0001, 0xFFFF, 0xFFFF}, 1), 0xFFFFFFFFu);
  // Each word holds two characters, high byte first, and positions count characters, so an odd
  // start falls in a low byte: 5 is the V of 0x0156, after the control character 0x01 at 4.
  const QVector<uint16_t> identity{0x4644, 0x3130, 0x0156, 0x312E};
  EXPECT_EQ(RegisterCharacters(identity, 0, 4), "FD10");
  EXPECT_EQ(RegisterCharacters(identity, 5, 3), "V1.");
  EXPECT_EQ(RegisterCharacters(identity, 6, 10), "1.") << "characters past the block are left out";
  EXPECT_EQ(PrintableText(RegisterCharacters(identity, 4, 4)), "V1.");
  // The tab and the accented letter are dropped, while the tilde, the last printable ASCII
  // character, stays.
  EXPECT_EQ(PrintableText(QStringLiteral("F\tC~\u00E91")), "FC~1");
}

TEST(ValueText, RoundingAndFixedTextsTakeTiesToEven) {
  const std::pair<double, qint64> rounds[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-1.5, -2}, {1.4999, 1}, {0.5, 0}};
  for (const auto &[value, rounded] : rounds) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
  // 0.125 and 0.375 are exact in binary and so true ties: 12.5 hundredths go down to 12, 37.5 up
  // to 38.
  EXPECT_EQ(FixedText(0.125, 2), "0.12");
  EXPECT_EQ(FixedText(0.375, 2), "0.38");
  EXPECT_EQ(FixedText(1000.5, 0), "1000");
  EXPECT_EQ(FixedText(-4, 3), "-4.000");
  EXPECT_EQ(FixedText(1234567.5, 1), "1234567.5") << "no group separators";
}

TEST(ValueText, DecimalsByMagnitudeAndPercent) {
  // The absolute value picks the decimals: three below 10, two below 100, one below 1000, none
  // from there on.
  const std::pair<double, const char *> cases[] = {{9.9994, "9.999"}, {-9.9, "-9.900"}, {10, "10.00"},
                                                    {99.99, "99.99"},  {100, "100.0"},   {999.94, "999.9"},
                                                    {1000, "1000"},    {-65536, "-65536"}};
  for (const auto &[value, text] : cases) EXPECT_EQ(MagnitudeText(value), text) << value;
  EXPECT_EQ(PercentText(100, 2), "100");
  EXPECT_EQ(PercentText(99.99, 2), "99.99");
  // Only a value of exactly 100 loses its decimals; 100.01 keeps them even though it rounds to
  // 100.0.
  EXPECT_EQ(PercentText(100.01, 1), "100.0");
}

TEST(ValueText, FollowsTheSystemDecimalSeparator) {
  // The default locale is process-wide, so it is kept here and put back at the end for the tests
  // that follow.
  const QLocale pinned;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FixedText(-1234.5, 1), "-1234,5");
  EXPECT_EQ(TextToFloat(FixedText(-1234.5, 1) + " kW"), -1234.5);
  QLocale::setDefault(pinned);
}

TEST(SettingValues, ConvertsInRangeAndRefusesTheRest) {
  EXPECT_EQ(SettingInteger("Backlight", "120", 0, 120), 120);
  EXPECT_EQ(SettingChoice("Baud Rate", "9600", {4800, 9600}), 9600);
  EXPECT_EQ(ScaledSetting("PT1", "1000.0", 10, 50, 1000000), 10000);
  // The text is multiplied by 10 before rounding.
  EXPECT_EQ(ScaledSetting("PT1", "50.25", 10, 50, 1000000), 502) << "502.5 to the even neighbour";
  EXPECT_THROW(SettingInteger("Backlight", "121", 0, 120), ERangeError);
  EXPECT_THROW(SettingInteger("Backlight", "2.5", 0, 120), EConvertError);
  EXPECT_THROW(SettingChoice("Baud Rate", "9601", {4800, 9600}), ERangeError);
  // The limits apply to the number as typed, not to the scaled one: 49.9 is refused although 499
  // would lie within 50 to 1000000.
  EXPECT_THROW(ScaledSetting("PT1", "49.9", 10, 50, 1000000), ERangeError);
  EXPECT_THROW(ScaledSetting("PT1", "", 10, 50, 1000000), EConvertError);
  try {
    SettingInteger(QStringLiteral("Turn On the Backlight (min)"), QStringLiteral("200"), 0, 120);
  } catch (const ERangeError &e) {
    EXPECT_EQ(e.Message(), "Turn On the Backlight (min) must be from 0 to 120.");
  }
  try {
    SettingChoice(QStringLiteral("Baud Rate"), QStringLiteral("7"), {4800, 9600});
  } catch (const ERangeError &e) {
    EXPECT_EQ(e.Message(), "Baud Rate must be one of 4800, 9600.");
  }
}

} // namespace
