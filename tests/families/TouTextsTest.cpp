// Time-of-use texts, packed time stamps and their request bytes: the
// documented examples, the fields that would shift a request (leading
// blanks, a field of three digits) mended or refused.
#include "families/common/TouTexts.h"
#include "shell/glbMain.h"

#include <gtest/gtest.h>

namespace {

TEST(TouTexts, PackTwoDigitFieldsPadsEveryField) {
  const struct {
    const char *Text;
    const char *Packed;
  } cases[] = {
      {"1-5 3", "010503"},
      // Leading blanks are dropped before the scan; scanned as they stand
      // they would cut the fields short ("0010503", month 0, day 10).
      {" 1-5 3", "010503"},
      {"1-5 3  ", "010503"},
      {"12-31 14", "123114"},
      {"08:30 2", "083002"},
      {"07/04/2013", "07042013"},
      {"01 00:00:00", "01000000"},
      {"12-3 4", "120304"},
      {"1/5", "0105"},
      {"1--5", "01005"}, // two separators in a row give a field "0"
      {"", "0"},
      {"7/4/2013", "07042013"}, // a date's year keeps its four digits
  };
  for (const auto &c : cases) EXPECT_EQ(PackTwoDigitFields(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Packed)) << "'" << c.Text << "'";
}

// A field of more than two digits would shift the fields after it; two of
// them cancel out into a text of the right length ("011-022" packed as
// "011022" went out as month 1, day 10, schedule 22). Refused by the packer
// itself, whatever the encoder after it.
TEST(TouTexts, PackTwoDigitFieldsRefusesAFieldOfMoreThanTwoDigits) {
  for (const char *text : {"011-022", "123-456 78", "123-5 3", "1-5 123", "01 00:00:000", "1234-56", "2013",
                           "07/2013/04", "07-04-2013", "12/31/20130"})
    EXPECT_THROW(PackTwoDigitFields(QString::fromLatin1(text)), EConvertError) << text;
}

// A rule date's closing four-digit year stays whole after any separator
// the rule dialog accepts; a year elsewhere, or of other lengths, is refused.
TEST(TouTexts, PackRuleDateFieldsKeepsTheYearAfterAnySeparator) {
  for (const char *text : {"07/04/2013", "7/4/2013", "07-04-2013", "7:4:2013", "07 04 2013", "7-4 2013"})
    EXPECT_EQ(PackRuleDateFields(QString::fromLatin1(text)), "07042013") << text;
  for (const char *text : {"011-022", "07-2013-04", "2013-07-04", "12-31-20130", "12-31-201"})
    EXPECT_THROW(PackRuleDateFields(QString::fromLatin1(text)), EConvertError) << text;
}

// A rule date goes out as month, day and year - 2000, one byte each, so
// every date the program shows of a rule's words goes back as those words.
TEST(TouTexts, RuleDatesAreMonthDayAndYearFrom2000InOneByteEach) {
  const struct {
    const char *Text;
    const char *Bytes;
  } cases[] = {
      {"07/04/2013", ",07,04,0D"}, {"7/4/2013", ",07,04,0D"},      {"07-04-2013", ",07,04,0D"},
      {"7:4:2013", ",07,04,0D"},   {"07 04 2013", ",07,04,0D"},    {"12/25/2100", ",0C,19,64"},
      {"12/25/2130", ",0C,19,82"}, {"255/255/2255", ",FF,FF,FF"},  {"00/00/2000", ",00,00,00"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(RuleDateToHexBytes(QString::fromLatin1(c.Text), "Rule 1 Date"), QString::fromLatin1(c.Bytes)) << c.Text;
  for (uint16_t w1 : {0x0000, 0x0C19, 0xFFFF})
    for (uint16_t w2 : {0x0000, 0x6400, 0xFF00}) {
      const QString bytes = RuleDateToHexBytes(FormatRuleDate(w1, w2), "Rule 1 Date");
      EXPECT_EQ(bytes, QString::asprintf(",%02X,%02X,%02X", w1 >> 8, w1 & 0xFF, w2 >> 8)) << FormatRuleDate(w1, w2).toStdString();
    }
  const struct {
    const char *Text;
    const char *Message;
  } refused[] = {
      {"12/25/1999", "Rule 7 Date year must be from 2000 to 2255."},
      {"12/25/2256", "Rule 7 Date year must be from 2000 to 2255."},
      {"256/25/2013", "Rule 7 Date month must be from 0 to 255."},
      {"12/256/2013", "Rule 7 Date day must be from 0 to 255."},
  };
  for (const auto &r : refused) {
    try {
      RuleDateToHexBytes(QString::fromLatin1(r.Text), "Rule 7 Date");
      ADD_FAILURE() << r.Text;
    } catch (const ERangeError &e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(r.Message));
    }
  }
  for (const char *text : {"", "7/4/13", "1234/4/2013", "7/4a/2013", "7/4/2013x"})
    EXPECT_THROW(RuleDateToHexBytes(QString::fromLatin1(text), "Rule 7 Date"), EConvertError) << text;
}

TEST(TouTexts, DigitEncodersSendEachPairAndRefuseOtherLengths) {
  EXPECT_EQ(SixDigitsToHexWords(PackTwoDigitFields("1-5 3")), ",00,01,00,05,00,03");
  EXPECT_EQ(SixDigitsToHexWords("123114"), ",00,0C,00,1F,00,0E");
  EXPECT_EQ(DigitPairsToHexWords(PackTwoDigitFields("01 00:00:00")), ",00,01,00,00,00,00,00,00");
  EXPECT_EQ(DigitPairsToHexWords("07042013"), ",00,07,00,04,00,14,00,0D");
  // A text of another length than the encoder reads: refused.
  for (const char *digits : {"1230503", "0", "01050", "0105033", "01a503", "01 503"})
    EXPECT_THROW(SixDigitsToHexWords(QString::fromLatin1(digits)), EConvertError) << digits;
  for (const char *digits : {"0704201", "070420133", "07-04-13", "0"})
    EXPECT_THROW(DigitPairsToHexWords(QString::fromLatin1(digits)), EConvertError) << digits;
}

TEST(TouTexts, ByteAndAddressTexts) {
  const struct {
    qint64 Value;
    const char *Text;
  } bytes[] = {{0, ",00"}, {5, ",05"}, {255, ",FF"}, {256, ",100"}, {300, ",12C"}, {65535, ",FFFF"}};
  for (const auto &b : bytes) EXPECT_EQ(ByteToHexText(b.Value), QString::fromLatin1(b.Text)) << b.Value;
  // Nothing is cut to 16 bits.
  EXPECT_THROW(ByteToHexText(65536), ERangeError);
  EXPECT_THROW(ByteToHexText(-1), ERangeError);
  EXPECT_EQ(HexAddressToRequestBytes("1177"), ",11,77");
  EXPECT_EQ(HexAddressToRequestBytes("12f7"), ",12,F7");
  for (const char *address : {"117", "11770", "11G7", ""})
    EXPECT_THROW(HexAddressToRequestBytes(QString::fromLatin1(address)), EConvertError) << address;
}

TEST(TouTexts, TextsOfRegisterValues) {
  EXPECT_EQ(TwoDigitText(5), "05");
  EXPECT_EQ(TwoDigitText(0), "00");
  EXPECT_EQ(TwoDigitText(123), "123");
  EXPECT_EQ(TwoDigitText(2012), "2012");
  EXPECT_EQ(FormatSeasonText(3, 21, 2), "03-21 02");
  EXPECT_EQ(FormatSegmentText(8, 30, 1), "08:30 01");
  EXPECT_EQ(FormatRuleDate(0x0704, 0x0D01), "07/04/2013");
  EXPECT_EQ(FormatRuleDate(0x051F, 0x0C00), "05/31/2012");
  EXPECT_EQ(FormatPackedDate(0x0D0C, 0x1F17), "2013-12-31");
  EXPECT_EQ(FormatPackedDate(0x0C05, 0x1F0A), "2012-05-31");
  EXPECT_EQ(FormatPackedTime(0x1F17, 0x3B3B), "23:59:59");
  EXPECT_EQ(FormatPackedTime(0x000A, 0x0509), "10:05:09");
  EXPECT_EQ(FormatPackedDateTime(0x0D0C, 0x1F17, 0x3B3B), FormatDeviceDateTime(2013, 12, 31, 23, 59, 59));
}

TEST(TouTexts, DateAndTimeOfPackedWords) {
  EXPECT_EQ(DateWordsToDate(0x0D0C, 0x1F17), QDate(2013, 12, 31));
  EXPECT_EQ(DateWordsToDate(0x0C02, 0x1D00), QDate(2012, 2, 29));
  // No date: a null date (the set-up pages show it as 2000-01-01), never an error.
  const std::pair<uint16_t, uint16_t> noDates[] = {{0x0D0D, 0x0100}, {0x0D00, 0x0100}, {0x0D02, 0x1D00}, {0x6401, 0x0100}, {0, 0}};
  for (const auto &[w1, w2] : noDates)
    EXPECT_TRUE(DateWordsToDate(w1, w2).isNull()) << std::hex << w1 << " " << w2;
  EXPECT_EQ(TimeWordsToTime(0x1F17, 0x3B3B), QTime(23, 59, 59));
  EXPECT_EQ(TimeWordsToTime(0x0000, 0x0000), QTime(0, 0, 0));
  const std::pair<uint16_t, uint16_t> noTimes[] = {{0x0018, 0x0000}, {0x0000, 0x3C00}, {0x0000, 0x003C}};
  for (const auto &[w1, w2] : noTimes)
    EXPECT_THROW(TimeWordsToTime(w1, w2), EConvertError) << std::hex << w1 << " " << w2;
}

TEST(TouTexts, DateTexts) {
  EXPECT_EQ(DateToDateText(QDate(2013, 7, 4)), "07/04/2013");
  EXPECT_EQ(DateToDateText(QDate(2099, 12, 31)), "12/31/2099");
  EXPECT_EQ(DateToDateText(QDate()), "");
}

} // namespace
