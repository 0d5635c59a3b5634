// Time-of-use texts, packed time stamps and their words and request bytes:
// the documented examples, the fields that would shift a request (leading
// blanks, a missing or empty field) mended or refused, and every word a
// text shows going back.
#include "families/common/TouTexts.h"
#include "shell/glbMain.h"

#include <gtest/gtest.h>

namespace {

// Each field is one word, whatever its digits: every text the Format
// functions make of a meter's words goes back as those words, an erased
// table's 65535 too.
TEST(TouTexts, FieldsToWordsSendsEachFieldAsAWord) {
  const struct {
    const char *Text;
    int Count;
    QVector<uint16_t> Words;
  } cases[] = {
      {"1-5 3", 3, {1, 5, 3}},
      {" 1-5 3", 3, {1, 5, 3}},
      {"1-5 3  ", 3, {1, 5, 3}},
      {"12-31 14", 3, {12, 31, 14}},
      {"08:30 2", 3, {8, 30, 2}},
      {"01 00:00:00", 4, {1, 0, 0, 0}},
      {"100-01 01", 3, {100, 1, 1}},
      {"011-022 3", 3, {11, 22, 3}},
      {"65535-65535 65535", 3, {65535, 65535, 65535}},
      {"255 65535:100:00", 4, {255, 65535, 100, 0}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FieldsToWords(QString::fromLatin1(c.Text), c.Count), c.Words) << "'" << c.Text << "'";
  for (const uint16_t word : {uint16_t(0), uint16_t(99), uint16_t(100), uint16_t(255), uint16_t(0xFFFF)}) {
    EXPECT_EQ(FieldsToWords(FormatSeasonText(word, word, word), 3), QVector<uint16_t>(3, word));
    EXPECT_EQ(FieldsToWords(FormatSegmentText(word, 0, word), 3), (QVector<uint16_t>{word, 0, word}));
  }
}

// A field is never taken for a part of the one beside it: a text of
// another number of fields, an empty field (two separators in a row) or a
// field no word holds is refused.
TEST(TouTexts, FieldsToWordsRefusesOtherFields) {
  const struct {
    const char *Text;
    int Count;
    const char *Message;
  } cases[] = {
      {"011-022", 3, "'011-022' does not hold 3 fields."},
      {"", 3, "'' does not hold 3 fields."},
      {"010503", 3, "'010503' does not hold 3 fields."},
      {"1--5 3", 3, "'1--5 3' does not hold 3 fields."},
      {"1-5 3", 4, "'1-5 3' does not hold 4 fields."},
      {"65536-1 1", 3, "'65536-1 1' has the field '65536', not a number from 0 to 65535."},
      {"7:3O 1", 3, "'7:3O 1' has the field '3O', not a number from 0 to 65535."},
      {"1-+5 3", 3, "'1-+5 3' has the field '+5', not a number from 0 to 65535."},
      {"99999999999-1 1", 3, "'99999999999-1 1' has the field '99999999999', not a number from 0 to 65535."},
  };
  for (const auto &c : cases) {
    try {
      FieldsToWords(QString::fromLatin1(c.Text), c.Count);
      ADD_FAILURE() << c.Text;
    } catch (const EConvertError &e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
    }
  }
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

TEST(TouTexts, DateOfPackedWords) {
  EXPECT_EQ(DateWordsToDate(0x0D0C, 0x1F17), QDate(2013, 12, 31));
  EXPECT_EQ(DateWordsToDate(0x0C02, 0x1D00), QDate(2012, 2, 29));
  // No date: a null date (the set-up pages show it as 2000-01-01), never an error.
  const std::pair<uint16_t, uint16_t> noDates[] = {{0x0D0D, 0x0100}, {0x0D00, 0x0100}, {0x0D02, 0x1D00}, {0x6401, 0x0100}, {0, 0}};
  for (const auto &[w1, w2] : noDates)
    EXPECT_TRUE(DateWordsToDate(w1, w2).isNull()) << std::hex << w1 << " " << w2;
}

TEST(TouTexts, DateTexts) {
  EXPECT_EQ(DateToDateText(QDate(2013, 7, 4)), "07/04/2013");
  EXPECT_EQ(DateToDateText(QDate(2099, 12, 31)), "12/31/2099");
  EXPECT_EQ(DateToDateText(QDate()), "");
}

} // namespace
