/*
 * Checks the helpers that write values as the comma-separated hex of request texts, read numbers
 * from typed text, strip characters from names and format dates, and also the program folder and
 * the input dialog. Tables drive the tests with many inputs; in the encoder and parser tables an
 * empty expected value means that the helper must throw, ERangeError from the encoders and
 * EConvertError from the parsers. Number parsing and the date and degree texts follow the default
 * locale, so those tests swap it through a scope object that puts the earlier one back.
 */
#include "platform/SysUtils.h"

#include "platform/NumberText.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <optional>
#include <ostream>

namespace {

// Makes Locale the application's default for one test, then restores the
// locale the test main pinned.
class LocaleScope {
public:
  // previous_ copies the current default before the body replaces it; the other order would
  // restore the wrong locale.
  explicit LocaleScope(const QLocale &Locale) : previous_(QLocale()) { QLocale::setDefault(Locale); }
  ~LocaleScope() { QLocale::setDefault(previous_); }

private:
  QLocale previous_;
};

const QLocale German(QLocale::German, QLocale::Germany);
const QLocale ChinesePrc(QLocale::Chinese, QLocale::China);

} // namespace

// ---- Request-text encoders ---------------------------------------------

TEST(EncoderTest, WordsFitOrAreRefused) {
  struct Case {
    qint64 value;
    const char *text; // nullptr: refused
  };
  // Both the signed and the unsigned 16-bit range are taken, -32768 to 65535, so -1 and 65535 give
  // the same text. The high byte comes first: 4660 is 0x1234 and becomes ",12,34".
  const Case cases[] = {
      {0, ",00,00"},      {65535, ",FF,FF"},  {4660, ",12,34"},   {300, ",01,2C"},
      {9600, ",25,80"},   {-1, ",FF,FF"},     {-32768, ",80,00"}, {65536, nullptr},
      {-32769, nullptr},  {100000, nullptr},  {std::numeric_limits<qint64>::max(), nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    if (c.text)
      EXPECT_EQ(WordToHexText(c.value), QString::fromLatin1(c.text));
    else
      EXPECT_THROW(WordToHexText(c.value), ERangeError);
  }
}

// A quint8 fits in two digits whatever its value, so nothing is refused here; small values get a
// leading zero.
TEST(EncoderTest, BytesAreTwoUpperCaseDigits) {
  const std::pair<quint8, const char *> cases[] = {{0, ",00"}, {9, ",09"}, {0x0A, ",0A"}, {0xAB, ",AB"}, {0xFF, ",FF"}};
  for (const auto &[value, text] : cases) EXPECT_EQ(HexByteText(value), QString::fromLatin1(text)) << int(value);
}

TEST(EncoderTest, LongsFitOrAreRefused) {
  struct Case {
    qint64 value;
    const char *text;
  };
  // The same rule with 32 bits: -2147483648 to 4294967295, high byte first. 100000 is 0x000186A0
  // and becomes ",00,01,86,A0".
  const Case cases[] = {
      {100000, ",00,01,86,A0"},      {0x12345678, ",12,34,56,78"},   {-1, ",FF,FF,FF,FF"},
      {1000, ",00,00,03,E8"},        {4294967295LL, ",FF,FF,FF,FF"}, {-2147483648LL, ",80,00,00,00"},
      {4294967296LL, nullptr},       {-2147483649LL, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    if (c.text) {
      EXPECT_EQ(LongToHexText(c.value), QString::fromLatin1(c.text));
    } else {
      EXPECT_THROW(LongToHexText(c.value), ERangeError);
    }
  }
}

TEST(EncoderTest, RefusalSaysWhichValueAndWhy) {
  // Caught by hand because the message itself is checked, not just the type of the error.
  try {
    WordToHexText(65536);
    FAIL() << "no error";
  } catch (const ERangeError &e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("65536"))) << e.what();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("16-bit"))) << e.what();
  }
}

TEST(EncoderTest, DatesAndTimesAreThreeWords) {
  // Each field takes one word: 14:05:09 gives 000E, 0005 and 0009.
  EXPECT_EQ(TimeToHexText(QTime(14, 5, 9)), QStringLiteral(",00,0E,00,05,00,09"));
  // Milliseconds are cut off, not rounded up: the seconds stay 59, which is 3B.
  EXPECT_EQ(TimeToHexText(QTime(23, 59, 59, 999)), QStringLiteral(",00,17,00,3B,00,3B"));
  EXPECT_EQ(DateToHexText(QDate(2012, 2, 29)), QStringLiteral(",07,DC,00,02,00,1D"));
  EXPECT_EQ(DateToHexText(QDate(2026, 12, 31)), QStringLiteral(",07,EA,00,0C,00,1F"));
  EXPECT_THROW(TimeToHexText(QTime()), ERangeError);
  EXPECT_THROW(DateToHexText(QDate()), ERangeError);
  // A year of -5 would fit in a signed word, so the date encoder is stricter here than
  // WordToHexText; 70000 does not fit in a word at all.
  EXPECT_THROW(DateToHexText(QDate(-5, 1, 1)), ERangeError);
  EXPECT_THROW(DateToHexText(QDate(70000, 1, 1)), ERangeError);
}

// ---- Number parsing ----------------------------------------------------

struct ParseCase {
  QLocale locale;
  const char *text;
  std::optional<double> value; // empty: the text is refused
};

// GoogleTest finds this by the argument's type and prints the locale and text of a failed case
// instead of the struct's raw bytes.
void PrintTo(const ParseCase &Case, std::ostream *Out) {
  *Out << Case.locale.name().toStdString() << " \"" << Case.text << '"';
}

class TextToFloatTest : public testing::TestWithParam<ParseCase> {};

TEST_P(TextToFloatTest, Parses) {
  const ParseCase &c = GetParam();
  // Has to be in place before TextToFloat is called, which reads by the default locale.
  LocaleScope scope(c.locale);
  const QString text = QString::fromUtf8(c.text);
  if (c.value)
    EXPECT_DOUBLE_EQ(TextToFloat(text), *c.value);
  else
    EXPECT_THROW(TextToFloat(text), EConvertError);
}

const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);

// Blanks around the text and a unit behind the number are accepted. A group separator, the other
// locale's decimal sign and a number too large for a double are refused, not read in part. In
// "1.5E" the E has no digits after it and counts as following text, so 1.5 is read.
INSTANTIATE_TEST_SUITE_P(
    Table, TextToFloatTest,
    testing::Values(ParseCase{UnitedStates, " -12.5 kW ", -12.5}, ParseCase{UnitedStates, "1.5E3", 1500.0},
                    ParseCase{UnitedStates, "230.5 V", 230.5}, ParseCase{UnitedStates, "12.0 kWh", 12.0},
                    ParseCase{UnitedStates, "50%", 50.0}, ParseCase{UnitedStates, "+7", 7.0},
                    ParseCase{UnitedStates, "\t0.001 Hz\t", 0.001}, ParseCase{UnitedStates, "1.5E", 1.5},
                    ParseCase{UnitedStates, " kW", std::nullopt}, ParseCase{UnitedStates, "", std::nullopt},
                    ParseCase{UnitedStates, "abc", std::nullopt}, ParseCase{UnitedStates, "1.2.3", std::nullopt},
                    ParseCase{UnitedStates, "1,234.5", std::nullopt}, ParseCase{UnitedStates, "12,5", std::nullopt},
                    ParseCase{UnitedStates, "- 5", std::nullopt}, ParseCase{UnitedStates, "1e999", std::nullopt},
                    ParseCase{German, "12,5 kW", 12.5}, ParseCase{German, " -0,25 ", -0.25},
                    ParseCase{German, "12.5", std::nullopt}, ParseCase{German, "1.234,5", std::nullopt}));

// The program's own number texts, and texts next to them, read exactly as
// the locale's parser reads them (refusals included), in locales with other
// separators, signs and digits.
TEST(TextToFloatTest, ReadsAsTheLocaleParserDoes) {
  const QList<QLocale> locales = {UnitedStates, German, QLocale::c(), QLocale(QLocale::French, QLocale::France),
                                  QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Persian, QLocale::Iran),
                                  QLocale(QLocale::Swedish, QLocale::Sweden)};
  const QStringList near = {"05", "5.", ".5", "-.5", "-0", "-0.0", "-", "0", "00.5", "1-2", "--1", "12.345678901234567890",
                            "9007199254740993", "0.1", "-3.14159", "1e5"};
  for (const QLocale &locale : locales) {
    LocaleScope scope(locale);
    QStringList texts;
    // Nine values at four precisions give 36 texts. With 0 or 1 decimals -0.04 rounds to zero,
    // where a sign is easily lost.
    for (const double value : {0.0, -0.0, 0.1, -0.04, 1.5, 230.25, -12345.678, 1e-7, 98765432.1})
      for (const int precision : {0, 1, 3, 6}) texts << NumberText(value, 'f', precision, locale);
    // The texts are written with a point and get the locale's own decimal sign here, so ".5"
    // becomes ",5" in German.
    for (const QString &text : near) texts << QString(text).replace(QLatin1Char('.'), locale.decimalPoint());
    // A plain QLocale reads group separators, which TextToFloat refuses, so the reader used for
    // comparison is told to refuse them too.
    QLocale reader = locale;
    reader.setNumberOptions(reader.numberOptions() | QLocale::RejectGroupSeparator);
    for (const QString &text : std::as_const(texts)) {
      bool ok = false;
      const double expected = reader.toDouble(text, &ok);
      SCOPED_TRACE((locale.name() + QStringLiteral(" \"") + text + QLatin1Char('"')).toStdString());
      if (!ok) {
        EXPECT_THROW(TextToFloat(text), EConvertError);
        continue;
      }
      const double read = TextToFloat(text);
      EXPECT_EQ(read, expected);
      // 0.0 == -0.0 holds, so the comparison above cannot see a lost sign.
      EXPECT_EQ(std::signbit(read), std::signbit(expected));
    }
  }
}

TEST(TextToIntTest, Parses) {
  struct Case {
    const char *text;
    std::optional<int> value;
  };
  // The limits of int are the last values taken: 2147483647 is read and 2147483648 refused. "12.5"
  // is refused and not cut to 12.
  const Case cases[] = {
      {" 42 A", 42},          {"-17", -17},           {"+3", 3},
      {"300 ms", 300},        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483648", std::nullopt}, {"12.5", std::nullopt}, {"0x10", std::nullopt},
      {"1,000", std::nullopt}, {"", std::nullopt},      {" V", std::nullopt},
      {"-", std::nullopt},    {"99999999999999999999", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    if (c.value)
      EXPECT_EQ(TextToInt(QString::fromLatin1(c.text)), *c.value);
    else
      EXPECT_THROW(TextToInt(QString::fromLatin1(c.text)), EConvertError);
  }
}

TEST(TextToIntTest, ConversionErrorsNameTheText) {
  // The floating point message quotes the text without its outer blanks; the integer message
  // quotes the unit along with the digits.
  const std::pair<std::function<void()>, QString> cases[] = {
      {[] { TextToFloat(QStringLiteral(" abc ")); }, QStringLiteral("'abc' is not a valid floating point value")},
      {[] { TextToInt(QStringLiteral("12.5 A")); }, QStringLiteral("'12.5 A' is not a valid integer value")},
      {[] { TextToInt(QString()); }, QStringLiteral("'' is not a valid integer value")},
  };
  for (const auto &[convert, message] : cases) {
    try {
      convert();
      ADD_FAILURE() << "no error for " << message.toStdString();
    } catch (const EConvertError &e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

TEST(CutFirstTokenTest, SplitsAtTheFirstComma) {
  struct Case {
    const char *text, *token, *rest;
  };
  // Without a comma the whole text is the token and the rest is empty, so afterwards a trailing
  // comma cannot be told from none.
  const Case cases[] = {{"1,0,1", "1", "0,1"}, {"1", "1", ""}, {",a,b", "", "a,b"}, {"", "", ""}, {"a,", "a", ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // The old content must be overwritten even when the token is empty, as in ",a,b".
    QString text = QString::fromLatin1(c.text), token = QStringLiteral("stale");
    CutFirstToken(text, token);
    EXPECT_EQ(token, QString::fromLatin1(c.token));
    EXPECT_EQ(text, QString::fromLatin1(c.rest));
    // The first call shortened text, so the form that returns the token starts from a fresh copy.
    QString again = QString::fromLatin1(c.text);
    EXPECT_EQ(CutFirstToken(again), QString::fromLatin1(c.token));
    EXPECT_EQ(again, QString::fromLatin1(c.rest));
  }
}

// ---- Character filters, columns, traffic text --------------------------

TEST(FilterTest, EachFilterDeletesItsSet) {
  struct Case {
    QString (*filter)(const QString &);
    const char *text, *expected;
  };
  // Characters are deleted, not replaced, so "Pump (east) * 2" keeps both blanks that stood around
  // the star. The sets differ: a log file name keeps the parentheses that a device memo loses.
  const Case cases[] = {
      {CleanDeviceMemo, "Pump (east) * 2", "Pump east  2"},
      {CleanDeviceMemo, "  \"Feeder\" [3]/<4>  ", "Feeder 34"},
      // Trimmed before deleting: a blank uncovered at an end stays.
      {CleanDeviceMemo, "(a )", "a "},
      {CleanLogFileName, " Log (1): a*b?.txt ", "Log (1) ab.txt"},
      {CleanConnectionName, "COM 1 (main);x=y+z,\"q\"", "COM 1 mainxyzq"},
      {CleanHostName, " my host@plant-1.local:502 ", "myhostplant-1.local502"},
      {CleanHostName, "a!#$%&'()*+,/;<=>?[\\]^{}~`|b", "ab"},
      {CleanChannelName, "Pulse.1: kWh! (main)", "Pulse1 kWh (main)"},
      {CleanChannelName, "\"a\"", "a"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.filter(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected));
  }
}

// ---- Dates, times and locale -------------------------------------------

TEST(FormatDeviceDateTimeTest, ImpossibleDatesAndTimesShowTheirStandIns) {
  struct Case {
    QLocale locale;
    int y, mo, d, h, mi, s;
    const char *expected;
  };
  // An impossible date becomes 1/1/0001 and an impossible time 00:00:00. In the third row 24:00:00
  // is replaced while 2/29/2012, a leap day, stays. Second 60 counts as impossible too.
  const Case cases[] = {
      {UnitedStates, 2012, 2, 28, 14, 5, 9, "2/28/2012 14:05:09"},
      {UnitedStates, 2012, 2, 30, 25, 0, 0, "1/1/0001 00:00:00"},
      {UnitedStates, 2012, 2, 29, 24, 0, 0, "2/29/2012 00:00:00"},
      {UnitedStates, 0, 1, 1, 23, 59, 60, "1/1/0001 00:00:00"},
      {German, 2012, 2, 28, 9, 5, 0, "28.02.2012 09:05:00"},
  };
  for (const Case &c : cases) {
    LocaleScope scope(c.locale);
    EXPECT_EQ(FormatDeviceDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), QString::fromLatin1(c.expected));
  }
}

TEST(LocaleTest, FormatsCarryFourDigitYearsAndNoTimeZone) {
  for (const QLocale &locale : {UnitedStates, German, ChinesePrc, QLocale(QLocale::Japanese, QLocale::Japan)}) {
    LocaleScope scope(locale);
    SCOPED_TRACE(locale.name().toStdString());
    EXPECT_EQ(SystemLocale(), locale);
    EXPECT_TRUE(ShortDateFormat().contains(QStringLiteral("yyyy"))) << ShortDateFormat().toStdString();
    const QString longTime = LongTimeFormat();
    // In a Qt time format t stands for the time zone.
    EXPECT_FALSE(longTime.contains(QLatin1Char('t'))) << longTime.toStdString();
    // In 13:04:05 only the seconds contain a 5, so one 5 means that the seconds are shown exactly
    // once.
    EXPECT_EQ(QTime(13, 4, 5).toString(longTime).count(QLatin1Char('5')), 1) << longTime.toStdString();
  }
}

TEST(DegreeTextTest, ChosenByTheSystemLanguage) {
  {
    LocaleScope scope(UnitedStates);
    EXPECT_EQ(DegreeSignText(), QStringLiteral("\u00B0"));
    EXPECT_EQ(CelsiusText(), QStringLiteral("\u00B0C"));
    EXPECT_EQ(FahrenheitText(), QStringLiteral("\u00B0F"));
  }
  {
    LocaleScope scope(ChinesePrc);
    EXPECT_EQ(DegreeSignText(), QStringLiteral("\u00B0"));
    // One character holds the sign and the letter together here, instead of the degree sign
    // followed by C.
    EXPECT_EQ(CelsiusText(), QStringLiteral("\u2103"));
    EXPECT_EQ(FahrenheitText(), QStringLiteral("\u2109"));
  }
}

// ---- Program folder and input dialog -----------------------------------

TEST(AppDirTest, ExecutableFolderUnlessATestMovesIt) {
  // The trailing slash belongs to the value, so a name can be appended straight to it.
  const QString executableFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
  EXPECT_EQ(AppDir(), executableFolder);
  SetAppDirForTests(TestDir());
  EXPECT_EQ(AppDir(), TestDir() + QLatin1Char('/'));
  EXPECT_EQ(QDir(AppDir() + QStringLiteral("PMT")).absolutePath(), QDir(TestDir()).filePath(QStringLiteral("PMT")));
  // Put back by hand, since the folder set above would otherwise stay for tests that run later in
  // the same process.
  SetAppDirForTests(QString());
  EXPECT_EQ(AppDir(), executableFolder);
}

TEST(InputQueryExTest, ValueChangesOnlyOnOK) {
  // The first query is answered with a text and OK, the second with Cancel, in the order queued.
  ScriptedDialogs dialogs;
  dialogs.AnswerText(QStringLiteral("1234.5"));
  dialogs.Answer(TMsgResult::Cancel);
  QString value = QStringLiteral("0");
  EXPECT_TRUE(InputQueryEx(QStringLiteral("Initializing energy (Are you sure?)"),
                           QStringLiteral("Please input new value: (kWh/kvarh/kVAh)"), value));
  EXPECT_EQ(value, QStringLiteral("1234.5"));
  EXPECT_FALSE(InputQueryEx(QStringLiteral("Caption"), QStringLiteral("Prompt"), value));
  // The value still holds the first answer, so a cancelled query leaves its argument alone.
  EXPECT_EQ(value, QStringLiteral("1234.5"));
  ASSERT_EQ(dialogs.Shown.size(), 2);
  EXPECT_EQ(dialogs.Shown[0].Kind, ScriptedDialogs::DialogKind::InputQuery);
  EXPECT_EQ(dialogs.Shown[0].Caption, QStringLiteral("Initializing energy (Are you sure?)"));
  EXPECT_EQ(dialogs.Shown[0].Text, QStringLiteral("Please input new value: (kWh/kvarh/kVAh)"));
}
