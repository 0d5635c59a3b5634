// Parameter keys of every kind: the file text each writes under the user's
// locale, what each reads back, the defaults of missing and unreadable keys
// (the type's or the key's own), keys of an array of records in record
// order, and a load that answers whether the section was there.
#include "framework/ParameterKeys.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <array>

namespace {

struct TRule {
  bool Enabled = false;
  int Items = 0;
  QString TargetValue;
};

struct TParameterKeysMirror {
  QString Name;
  int Mode = 0;
  bool Enabled = false;
  double Ratio = 0;
  double Offset = 0;
  QDate Start;
  QTime At;
  std::array<TRule, 2> Rules;
  int Delay = 0;
};

using ParameterKeysM = TParameterKeysMirror;

// Seven plain keys, then two records of three keys, then Delay: 14 in all, in the order in which
// they are written. The %1 of Rule%1 takes the record number from 1, so Rules[1].Items is
// Rule2Items. Ratio carries a default of its own, 1.0; the other keys fall back to the default of
// their type.
const TParameterKeys<ParameterKeysM> &Keys() {
  static const TParameterKeys<ParameterKeysM> keys = JoinKeys<ParameterKeysM>(
      {{{"Name", &ParameterKeysM::Name}, {"Mode", &ParameterKeysM::Mode}, {"Enabled", &ParameterKeysM::Enabled}, {"Ratio", &ParameterKeysM::Ratio, 1.0},
        {"Offset", &ParameterKeysM::Offset}, {"Start", &ParameterKeysM::Start}, {"At", &ParameterKeysM::At}},
       RecordKeys<ParameterKeysM>("Rule%1", &ParameterKeysM::Rules,
                     {{"Enabled", &TRule::Enabled}, {"Items", &TRule::Items}, {"TargetValue", &TRule::TargetValue}}),
       {{"Delay", &ParameterKeysM::Delay}}});
  return keys;
}

// No plain field keeps its default here, so a load into this mirror also shows whether a default
// overwrites an old value. The second rule has an empty text, which must still be written as a
// key.
TParameterKeysMirror Filled() {
  TParameterKeysMirror m;
  m.Name = "Feeder 3";
  m.Mode = -1;
  m.Enabled = true;
  m.Ratio = 1234.5678;
  m.Offset = -0.1;
  m.Start = QDate(2024, 2, 29);
  m.At = QTime(13, 5, 9);
  m.Rules[0] = {true, 7, "253.0"};
  m.Rules[1] = {false, 34, ""};
  m.Delay = 250;
  return m;
}

QString FileName() { return TestDir() + QStringLiteral("/keys.pmt"); }

// Read without text mode, so the CR LF pairs reach the comparison as they are. A file that does
// not open gives an empty array, and a comparison with the expected bytes then fails.
QByteArray FileText() {
  QFile file(FileName());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs each test under the locale named by the parameter. The default locale is global to the
// program, so it has to be put back after the test.
class ParameterKeysUnderLocale : public testing::TestWithParam<const char *> {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
  void TearDown() override { QLocale::setDefault(previous_); }

private:
  // Initialised when the fixture is built, before SetUp, and thus holds the default locale from
  // before the change.
  QLocale previous_;
};

TEST_P(ParameterKeysUnderLocale, EveryKindWritesItsTextAndReadsBack) {
  SaveParameterSection(FileName(), "Meter", Keys(), Filled());
  // The bytes are the same under both locales: real numbers take a point and no grouping, dates
  // and times the ISO forms, and the section ends with an empty line.
  const QByteArray expected = QByteArray("[Meter]\r\nName=Feeder 3\r\nMode=-1\r\nEnabled=1\r\n") +
                              "Ratio=1234.5678\r\nOffset=-0.1\r\n" +
                              "Start=2024-02-29\r\nAt=13:05:09\r\n" +
                              "Rule1Enabled=1\r\nRule1Items=7\r\nRule1TargetValue=253.0\r\n"
                              "Rule2Enabled=0\r\nRule2Items=34\r\nRule2TargetValue=\r\n"
                              "Delay=250\r\n\r\n";
  EXPECT_EQ(FileText(), expected);

  TParameterKeysMirror loaded;
  EXPECT_TRUE(LoadParameterSection(FileName(), "Meter", Keys(), loaded));
  const TParameterKeysMirror filled = Filled();
  EXPECT_EQ(loaded.Name, filled.Name);
  EXPECT_EQ(loaded.Mode, filled.Mode);
  EXPECT_EQ(loaded.Enabled, filled.Enabled);
  EXPECT_EQ(loaded.Ratio, filled.Ratio);
  EXPECT_EQ(loaded.Offset, filled.Offset);
  EXPECT_EQ(loaded.Start, filled.Start);
  EXPECT_EQ(loaded.At, filled.At);
  EXPECT_EQ(loaded.Delay, filled.Delay);
  for (size_t i = 0; i < filled.Rules.size(); ++i) {
    EXPECT_EQ(loaded.Rules[i].Enabled, filled.Rules[i].Enabled);
    EXPECT_EQ(loaded.Rules[i].Items, filled.Rules[i].Items);
    EXPECT_EQ(loaded.Rules[i].TargetValue, filled.Rules[i].TargetValue);
  }
}

// A file saved under either decimal separator reads the same under both.
TEST_P(ParameterKeysUnderLocale, RealsReadWithEitherSeparator) {
  const struct {
    const char *Text;
    double Value;
  } cases[] = {{"1234,5678", 1234.5678}, {"1234.5678", 1234.5678}, {"-0,1", -0.1}, {"2,5e3", 2500},
               {"0.000012345678901234", 0.000012345678901234}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Text);
    QFile::remove(FileName());
    TMemIniFile ini(FileName());
    ini.WriteString("Meter", "Ratio", c.Text);
    // The writes stay in memory until UpdateFile, so the load that opens the file by name needs it
    // first.
    ini.UpdateFile();
    TParameterKeysMirror loaded;
    ASSERT_TRUE(LoadParameterSection(FileName(), "Meter", Keys(), loaded));
    EXPECT_DOUBLE_EQ(loaded.Ratio, c.Value);
  }
  TParameterKeysMirror small = Filled();
  // The sum is 0.30000000000000004 as a double; 15 digits round it to 0.3, where 17 would write
  // the noise out.
  small.Ratio = 0.1 + 0.2;
  SaveParameterSection(FileName(), "Meter", Keys(), small);
  EXPECT_EQ(TMemIniFile(FileName()).ReadString("Meter", "Ratio", ""), "0.3") << "15 significant digits";
}

// Dates and times are written in one form whatever the locale and read in
// it or in the user's forms, in which files were written before.
TEST_P(ParameterKeysUnderLocale, DatesAndTimesReadInTheFixedFormOrTheUsers) {
  // Under de_DE the user's date is 29.02.2024 and the time form matches the file's own; under
  // en_US the date is month first and the time has 12 hours.
  const bool german = QLocale().language() == QLocale::German;
  const struct {
    const char *Start;
    const char *At;
  } cases[] = {{"2024-02-29", "13:05:09"},
               {german ? "29.02.2024" : "2/29/2024", german ? "13:05:09" : "1:05:09 PM"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Start);
    QFile::remove(FileName());
    TMemIniFile ini(FileName());
    ini.WriteString("Meter", "Start", c.Start);
    ini.WriteString("Meter", "At", c.At);
    ini.UpdateFile();
    TParameterKeysMirror loaded;
    ASSERT_TRUE(LoadParameterSection(FileName(), "Meter", Keys(), loaded));
    EXPECT_EQ(loaded.Start, QDate(2024, 2, 29));
    EXPECT_EQ(loaded.At, QTime(13, 5, 9));
  }
}

// A time no form reads is refused naming each form once: the German long
// time form is the file's own.
TEST_P(ParameterKeysUnderLocale, AnUnreadableTimeNamesEachFormOnce) {
  const bool german = QLocale().language() == QLocale::German;
  {
    TMemIniFile ini(FileName());
    ini.WriteString("Meter", "At", "25:00:00");
    ini.UpdateFile();
  }
  TParameterLoad load;
  TParameterKeysMirror loaded;
  LoadParameterSection(FileName(), "Meter", Keys(), loaded, load);
  // Under de_DE the user's form is HH:mm:ss as well, so one name stands for both; under en_US the
  // two differ and are joined by "or".
  EXPECT_EQ(load.Problems(), QStringList(QStringLiteral("[Meter] At=\"25:00:00\": Not a time (%1).")
                                             .arg(german ? "HH:mm:ss" : "HH:mm:ss or h:mm:ss AP")));
}

// A number as pages show it goes to the file with "." and comes back in the
// locale's form from either separator; its digits and any other text stay.
TEST_P(ParameterKeysUnderLocale, NumberTextsTakeThePointInFilesAndTheLocalesFormOnPages) {
  const QString point = QLocale().decimalPoint();
  // The last rows are no numbers: a text with several points, one with a dash, one with colons.
  // They must come through both directions unchanged; under de_DE a careless swap would turn the
  // points into commas.
  const struct {
    QString Shown;
    QString File;
  } cases[] = {{"253" + point + "0", "253.0"},
               {"-0" + point + "50", "-0.50"},
               {"0400" + point + "05", "0400.05"},
               {"400", "400"},
               {"12" + point + "5 kWh", "12.5 kWh"},
               {"", ""},
               {"192.168.  0.  1", "192.168.  0.  1"},
               {"03-21 02", "03-21 02"},
               {"01 00:00:00", "01 00:00:00"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Shown.toStdString());
    EXPECT_EQ(FileNumberText(c.Shown).toStdString(), c.File.toStdString());
    EXPECT_EQ(ShownNumberText(c.File).toStdString(), c.Shown.toStdString());
  }
  // A comma in the file is accepted as well: 253,0 shows as 253.0 under en_US and stays 253,0
  // under de_DE.
  EXPECT_EQ(ShownNumberText("253,0").toStdString(), ("253" + point + "0").toStdString());
}

// One locale with a decimal point and one with a comma, so each TEST_P above runs twice.
INSTANTIATE_TEST_SUITE_P(Locales, ParameterKeysUnderLocale, testing::Values("en_US", "de_DE"));

TEST(ParameterKeys, MissingSectionLoadsEveryDefaultAndSaysSo) {
  {
    // Another section makes the file exist, so this is a missing section and not a missing file.
    TMemIniFile other(FileName());
    other.WriteString("Other", "Name", "kept");
    other.UpdateFile();
  }
  TParameterKeysMirror loaded = Filled();
  EXPECT_FALSE(LoadParameterSection(FileName(), "Meter", Keys(), loaded));
  EXPECT_EQ(loaded.Name, "");
  EXPECT_EQ(loaded.Mode, 0);
  EXPECT_FALSE(loaded.Enabled);
  EXPECT_EQ(loaded.Ratio, 1.0) << "the key's own default";
  EXPECT_EQ(loaded.Offset, 0.0);
  EXPECT_EQ(loaded.Start, QDate(2000, 1, 1));
  EXPECT_EQ(loaded.At, QTime(0, 0));
  EXPECT_FALSE(loaded.Rules[0].Enabled);
  EXPECT_EQ(loaded.Rules[1].Items, 0);
  EXPECT_EQ(loaded.Rules[0].TargetValue, "");
  EXPECT_EQ(loaded.Delay, 0);
}

TEST(ParameterKeys, UnreadableValuesGiveTheirDefaults) {
  struct Case {
    const char *Key;
    const char *Text;
    std::function<bool(const TParameterKeysMirror &)> Holds;
  };
  // Some of these texts are readable: 2 counts as true, 0x1F and $1f both give 31, and 1,5e3 gives
  // 1500. A text with two separators, as 1.000,5 or 1,000,000, is refused instead of guessed at,
  // and Ratio then takes its own 1.0 and not 0.
  const Case cases[] = {
      {"Enabled", "2", [](const ParameterKeysM &m) { return m.Enabled; }},
      {"Enabled", "yes", [](const ParameterKeysM &m) { return !m.Enabled; }},
      {"Mode", "0x1F", [](const ParameterKeysM &m) { return m.Mode == 31; }},
      {"Mode", "$1f", [](const ParameterKeysM &m) { return m.Mode == 31; }},
      {"Mode", "seven", [](const ParameterKeysM &m) { return m.Mode == 0; }},
      {"Ratio", "1,5e3", [](const ParameterKeysM &m) { return m.Ratio == 1500.0; }},
      {"Ratio", "1.000,5", [](const ParameterKeysM &m) { return m.Ratio == 1.0; }},
      {"Ratio", "1,000,000", [](const ParameterKeysM &m) { return m.Ratio == 1.0; }},
      {"Ratio", "inf", [](const ParameterKeysM &m) { return m.Ratio == 1.0; }},
      {"Ratio", "1e-05", [](const ParameterKeysM &m) { return m.Ratio == 0.00001; }},
      {"Ratio", "", [](const ParameterKeysM &m) { return m.Ratio == 1.0; }},
      {"Start", "2024-02-30", [](const ParameterKeysM &m) { return m.Start == QDate(2000, 1, 1); }},
      {"Start", "29.02.2024", [](const ParameterKeysM &m) { return m.Start == QDate(2000, 1, 1); }},
      {"Start", "2/30/2024", [](const ParameterKeysM &m) { return m.Start == QDate(2000, 1, 1); }},
      {"At", "25:00:00 PM", [](const ParameterKeysM &m) { return m.At == QTime(0, 0); }},
      {"Rule2Items", "0x22", [](const ParameterKeysM &m) { return m.Rules[1].Items == 34; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + c.Text);
    // Starts from an empty file: a key written by an earlier case would otherwise still be there.
    QFile::remove(FileName());
    TMemIniFile ini(FileName());
    ini.WriteString("Meter", c.Key, c.Text);
    ini.UpdateFile();
    TParameterKeysMirror loaded = Filled();
    // True even when the value cannot be read: the answer tells whether the section was there, not
    // whether its values were good.
    EXPECT_TRUE(LoadParameterSection(FileName(), "Meter", Keys(), loaded));
    EXPECT_TRUE(c.Holds(loaded));
  }
}

// A window's own file loaded at start: each value that does not read as
// its key's type is listed, once; a missing key and a text key are not.
TEST(ParameterKeys, UnreadableValuesOfAFileLoadedAtStartAreReported) {
  {
    TMemIniFile ini(FileName());
    ini.WriteString("Meter", "Name", "anything");
    ini.WriteString("Meter", "Mode", "seven");
    ini.WriteString("Meter", "Ratio", "2,5");
    ini.WriteString("Meter", "Start", "1/2/2026 ");
    ini.WriteString("Meter", "At", "25:00:00");
    ini.UpdateFile();
  }
  TParameterLoad load;
  TParameterKeysMirror loaded = Filled();
  EXPECT_TRUE(LoadParameterSection(FileName(), "Meter", Keys(), loaded, load));
  EXPECT_EQ(loaded.Mode, 0);
  EXPECT_EQ(loaded.Start, QDate(2026, 1, 2));
  EXPECT_EQ(loaded.At, QTime(0, 0));
  // Two problems from five values: 2,5 is a real with a comma, and the date reads in spite of its
  // trailing blank.
  EXPECT_EQ(load.Problems(), (QStringList{"[Meter] Mode=\"seven\": Not an integer.",
                                          "[Meter] At=\"25:00:00\": Not a time (HH:mm:ss or h:mm:ss AP)."}));
  // A plain read of another file reports to no load.
  TParameterKeysMirror other;
  QFile::copy(FileName(), TestDir() + "/other.pmt");
  LoadParameterSection(TestDir() + "/other.pmt", "Meter", Keys(), other);
  EXPECT_EQ(load.Problems().size(), 2);
}

TEST(ParameterKeys, SavingKeepsOtherKeysAndTheirPlaces) {
  {
    TMemIniFile ini(FileName());
    // Rule1Items is put first, out of the order of Keys(), to show that a save changes the value
    // in place.
    ini.WriteString("Meter", "Rule1Items", "old");
    ini.WriteString("Meter", "Unknown", "kept");
    ini.UpdateFile();
  }
  SaveParameterSection(FileName(), "Meter", Keys(), Filled());
  const TMemIniFile ini(FileName());
  const QStringList keys = ini.ReadSection("Meter");
  // The 14 keys of the table and Unknown; Rule1Items was already there and is not added a second
  // time.
  ASSERT_EQ(keys.size(), 15);
  EXPECT_EQ(keys.mid(0, 3), (QStringList{"Rule1Items", "Unknown", "Name"}));
  EXPECT_EQ(ini.ReadString("Meter", "Rule1Items", ""), "7");
  EXPECT_EQ(ini.ReadString("Meter", "Unknown", ""), "kept");
  // The saved file must not be readable by the group or by others.
  EXPECT_EQ(QFile::permissions(FileName()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

} // namespace

// A window that holds its mirror as section structs: the section's keys,
// lifted, write the same file as keys of the struct itself and read back
// into the window's section, defaults and all.
TEST(ParameterKeys, SectionKeysReachTheSectionTheWindowHolds) {
  struct TWindow {
    int Other = 7;
    TParameterKeysMirror General;
  };
  // Lifts keys of TParameterKeysMirror to keys of TWindow by way of the member General; names,
  // order and the Ratio default must carry over.
  const TParameterKeys<TWindow> keys = SectionKeys(&TWindow::General, Keys());
  ASSERT_EQ(keys.size(), Keys().size());
  TWindow window;
  window.General = Filled();
  SaveParameterSection(FileName(), "Meter", keys, window);
  const QByteArray lifted = FileText();
  // Removed so that the second save writes a file from nothing and not into the layout left by the
  // first.
  QFile::remove(FileName());
  SaveParameterSection(FileName(), "Meter", Keys(), Filled());
  EXPECT_EQ(lifted, FileText());

  TWindow loaded;
  EXPECT_TRUE(LoadParameterSection(FileName(), "Meter", keys, loaded));
  EXPECT_EQ(loaded.General.Name, "Feeder 3");
  EXPECT_EQ(loaded.General.Ratio, 1234.5678);
  EXPECT_EQ(loaded.General.Rules[0].TargetValue, "253.0");
  EXPECT_EQ(loaded.General.Delay, 250);
  EXPECT_EQ(loaded.Other, 7);
  // loaded still holds 1234.5678 from the good load, so the 1.0 below shows that a missing section
  // resets the fields.
  EXPECT_FALSE(LoadParameterSection(FileName(), "Missing", keys, loaded));
  EXPECT_EQ(loaded.General.Ratio, 1.0) << "the key's own default";
}
