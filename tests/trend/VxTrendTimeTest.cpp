// Date-time values of the trend view and the texts of its time labels.
#include "QtPrinters.h"
#include "trend/VxTrendTime.h"

#include <gtest/gtest.h>

namespace {

// 15 March 2023, 9:05:07.045.
const TDateTime kSample = EncodeDateTime(QDate(2023, 3, 15), QTime(9, 5, 7, 45));

// Whole days and quarter days are exact in a double, so these values can be compared for equality.
TEST(VxTrendTimeTest, EncodesDaysFromTheEndOf1899AndDecodesToTheMillisecond) {
  EXPECT_EQ(EncodeDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0);
  EXPECT_EQ(EncodeDateTime(QDate(2023, 3, 15), QTime(0, 0)), 45000.0);
  EXPECT_EQ(EncodeDateTime(QDate(2023, 3, 15), QTime(18, 0)), 45000.75);
  const TDecodedDateTime decoded = DecodeDateTime(kSample);
  EXPECT_EQ(decoded.Date, QDate(2023, 3, 15));
  // Near 45000 days a double resolves about 0.6 microseconds, so 45 ms comes back exactly only if
  // decoding rounds to the nearest millisecond.
  EXPECT_EQ(decoded.Time, QTime(9, 5, 7, 45));
  // Before day zero the time of day still counts forward from midnight.
  const TDecodedDateTime before = DecodeDateTime(-0.25);
  // The day is rounded down to -1, which leaves 0.75 of a day, or 18:00. Taking the fraction's
  // size instead would give 6:00 on 30 December.
  EXPECT_EQ(before.Date, QDate(1899, 12, 29));
  EXPECT_EQ(before.Time, QTime(18, 0));
  EXPECT_FALSE(DecodeDateTime(std::numeric_limits<double>::quiet_NaN()).Date.isValid());
}

// The blank stands on the side facing the picture's edge or on both sides for a tag. Format 1
// writes the milliseconds unpadded, 45, where formats 3 and 7 write 045.
TEST(VxTrendTimeTest, EachTimeFormatWritesItsPatterns) {
  struct Case {
    int format;
    QString right, left, tag;
  };
  const Case cases[] = {
      {1, " 45", "45 ", " 45 "},
      {2, " 9:05:07", "9:05:07 ", " 9:05:07 "},
      {3, " 9:05:07.045", "9:05:07.045 ", " 9:05:07.045 "},
      {4, " 23-3-15", "23-3-15 ", " 23-3-15 "},
      {5, " 23-3-15", "23-3-15 ", " 23-3-15 "},
      {6, " 23-3-15 9:05:07", "23-3-15 9:05:07 ", " 23-3-15 9:05:07 "},
      {7, " 23-3-15 9:05:07.045", "23-3-15 9:05:07.045 ", " 23-3-15 9:05:07.045 "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.format);
    const TTimePatterns patterns = TimePatterns(c.format);
    EXPECT_EQ(FormatDateTime(patterns.Right, kSample), c.right);
    EXPECT_EQ(FormatDateTime(patterns.Left, kSample), c.left);
    EXPECT_EQ(FormatDateTime(patterns.Tag, kSample), c.tag);
  }
}

TEST(VxTrendTimeTest, NoFormatBitsGiveTheDefaultDateAndTimeAndABlankTag) {
  const TTimePatterns patterns = TimePatterns(0);
  EXPECT_EQ(FormatDateTime(patterns.Right, kSample), QStringLiteral("3/15/2023 9:05:07 AM"));
  // 45000.0 has no fraction, so the time is dropped, unlike in the line above.
  EXPECT_EQ(FormatDateTime(patterns.Left, 45000.0), QStringLiteral("3/15/2023")); // midnight: date only
  EXPECT_EQ(FormatDateTime(patterns.Tag, kSample), QStringLiteral(" "));
}

TEST(VxTrendTimeTest, LongDateAndTimeWithMilliseconds) {
  EXPECT_EQ(FormatDateTime(QStringLiteral("dddddd tt (z "), kSample),
            QStringLiteral("Wednesday, March 15, 2023 9:05:07 AM (45 "));
  // Here mm is the month and nn the minutes. The sample has month 3 and minute 5, so mixing them
  // up would change the text. zzz pads to 045 what a single z writes as 45.
  EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), kSample),
            QStringLiteral("2023-03-15 09:05:07.045"));
}

} // namespace
