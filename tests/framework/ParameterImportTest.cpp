// A parameter file the user imports: every kind of bad file refused with one
// message naming the file, section, key and value, and the mirror left as it
// was (also when a later section is the bad one); keys the file does not
// hold keep the mirror's values and are counted; control characters are
// shown escaped in the message.
#include "framework/ParameterImport.h"
#include "framework/SettingsTable.h"
#include "platform/SysUtils.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The defaults differ from the values in kMeter and kSetup and also from the types' own empty
// values, so a mirror that was changed or reset in any one field no longer equals a new TMirror.
struct TMirror {
  // Section "Meter": plain keys of every type.
  QString Name = "Feeder";
  int Mode = 3;
  bool Enabled = true;
  double Ratio = 2.5;
  QDate Start = QDate(2023, 5, 1);
  QTime At = QTime(7, 30);
  // Section "Setup": keys of a settings table.
  QString Address = "17";
  QString Baudrate = "9600";
  int Wiring = 1;
  QString PT1 = "400.0";
  QString CT1 = "100";
  QString Label = "AB";
  bool Beep = true;
  QString Setpoint = "12.5";

  bool operator==(const TMirror &) const = default;
};

using ParameterImportM = TMirror;
using ParameterImportS = TSettingRow<ParameterImportM>;

const TParameterKeys<ParameterImportM> &MeterKeys() {
  static const TParameterKeys<ParameterImportM> keys{{"Name", &ParameterImportM::Name},   {"Mode", &ParameterImportM::Mode},   {"Enabled", &ParameterImportM::Enabled},
                                      {"Ratio", &ParameterImportM::Ratio}, {"Start", &ParameterImportM::Start}, {"At", &ParameterImportM::At}};
  return keys;
}

// The first number of a row is its offset in registers: PT1 is a double word at 3 and 4, so CT1
// starts at 5, and Label takes 6 and 7, which leaves Beep at 8. The ranges and lists given here
// are also what an import checks, as the keys for the file are derived from this table.
const TSettingsTable<ParameterImportM> &SetupTable() {
  static const TSettingsTable<ParameterImportM> table{
      10,
      {ParameterImportS::Integer(0, "Address", &ParameterImportM::Address, "Address", {1, 247}),
       ParameterImportS::Choice(1, "Baudrate", &ParameterImportM::Baudrate, "Baud Rate", {4800, 9600}),
       ParameterImportS::List(2, "Wiring", &ParameterImportM::Wiring, "Wiring", {"3LN", "2LN", "2LL"}),
       ParameterImportS::Scaled(3, "PT1", &ParameterImportM::PT1, "PT1 (V)", 10, {50, 1000000}, 1).DWord(),
       ParameterImportS::Integer(5, "CT1", &ParameterImportM::CT1, "CT1 (A)", {1, 50000}),
       ParameterImportS::Text(6, "Label", &ParameterImportM::Label, "Label", 2),
       ParameterImportS::Flag(8, "Beep", &ParameterImportM::Beep, "Beep"),
       ParameterImportS::Custom(
           9, "Setpoint", &ParameterImportM::Setpoint, "Setpoint", [](const ParameterImportM &, const QString &Text) { return uint16_t(TextToInt(Text)); },
           [](const ParameterImportM &, uint16_t Raw) { return QString::number(Raw); })}};
  return table;
}

// The mirror's two sections, as a family's LoadParameterFile reads them.
bool LoadBoth(const QString &File, TMirror &Mirror, const TParameterReading &Reading) {
  static const TParameterKeys<ParameterImportM> setupKeys = SettingParameterKeys(SetupTable());
  // Both sections are read before the results are joined. With && between the calls a missing
  // first section would skip the second, whose keys would then be neither loaded nor counted.
  const bool meter = LoadParameterSection(File, "Meter", MeterKeys(), Mirror, Reading);
  const bool setup = LoadParameterSection(File, "Setup", setupKeys, Mirror, Reading);
  return meter && setup;
}

// Uses the forms a user's locale may have left in a file: a comma in the real, a month-first date
// and a 12-hour time. They must read as 0.5, 29 February 2024 and 13:05:09.
const QByteArray kMeter = "[Meter]\r\nName=Pump\r\nMode=5\r\nEnabled=0\r\nRatio=0,5\r\nStart=2/29/2024\r\nAt=1:05:09 PM\r\n";
const QByteArray kSetup = "[Setup]\r\nAddress=5\r\nBaudrate=4800\r\nWiring=2\r\nPT1=1000.0\r\nCT1=200\r\nLabel=XY\r\n"
                          "Beep=0\r\nSetpoint=3\r\n";

QString FilePath() { return QDir(TestDir()).filePath("import.pmt"); }

// Returns void because the ASSERT macros need it; a failure leaves this helper but not the calling
// test. The file is closed when the function returns, so the bytes are written before an import
// opens it.
void WriteFile(const QByteArray &Bytes) {
  QFile file(FilePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(Bytes), Bytes.size());
}

// Reason is the second line of the message; the first is the same for each refusal and shows the
// path with the platform's separators.
QString Refused(const QString &Reason) {
  return QStringLiteral("The file \"%1\" was not imported; the device settings were not changed.\n%2")
      .arg(QDir::toNativeSeparators(FilePath()), Reason);
}

// Replaces the line of Key in Text by Line (or drops it when Line is empty).
QByteArray WithLine(QByteArray Text, const QByteArray &Key, const QByteArray &Line) {
  // The line break in front keeps a key from matching inside another one or inside a value, and +
  // 2 steps over it. Key must be present in Text: otherwise indexOf gives -1 and the cut would
  // start at 1.
  const qsizetype from = Text.indexOf("\r\n" + Key + "=") + 2;
  // The end lies behind the line's own break, so dropping At removes "At=1:05:09 PM" with its
  // break and leaves no blank line.
  const qsizetype to = Text.indexOf("\r\n", from) + 2;
  return Text.replace(from, to - from, Line.isEmpty() ? QByteArray() : Line + "\r\n");
}

// Bad Setup lines follow a good Meter section, so in those cases the first section has been read
// by the time the second one fails, and its values have to be put back.
TEST(ParameterImport, ABadFileIsRefusedWithOneMessageAndChangesNothing) {
  const struct {
    const char *Name;
    // Bytes and not a C string, since one case holds a NUL; its length of 10 is given because
    // counting would stop at that NUL, after "Name=Pu".
    QByteArray Bytes;
    QString Reason;
  } cases[] = {
      {"no first section", kSetup, "It has no section [Meter]."},
      {"no second section: the first one's values go back", kMeter, "It has no section [Setup]."},
      {"a line cut short", kMeter + "Enab" + "\r\n" + kSetup, "[Meter] \"Enab\": not a key=value line."},
      {"integer", WithLine(kMeter, "Mode", "Mode=seven") + kSetup, "[Meter] Mode=\"seven\": Not an integer."},
      {"Boolean", WithLine(kMeter, "Enabled", "Enabled=yes") + kSetup, "[Meter] Enabled=\"yes\": Not an integer."},
      {"real", WithLine(kMeter, "Ratio", "Ratio=1.000,5") + kSetup, "[Meter] Ratio=\"1.000,5\": Not a number."},
      {"date", WithLine(kMeter, "Start", "Start=29.02.2024") + kSetup,
       "[Meter] Start=\"29.02.2024\": Not a date (yyyy-MM-dd or M/d/yyyy)."},
      {"time", WithLine(kMeter, "At", "At=25:00:00 PM") + kSetup,
       "[Meter] At=\"25:00:00 PM\": Not a time (HH:mm:ss or h:mm:ss AP)."},
      {"a NUL byte", WithLine(kMeter, "Name", QByteArray("Name=Pu\0mp", 10)) + kSetup,
       "[Meter] Name=\"Pu\\x00mp\": It holds a control character."},
      {"an escape and a tab", WithLine(kMeter, "Name", "Name=a\tb\x1b") + kSetup,
       "[Meter] Name=\"a\\tb\\x1B\": It holds a control character."},
      {"integer setting", kMeter + WithLine(kSetup, "Address", "Address=abc"), "[Setup] Address=\"abc\": Not an integer."},
      {"integer out of its range", kMeter + WithLine(kSetup, "Address", "Address=248"),
       "[Setup] Address=\"248\": Address must be from 1 to 247."},
      {"one of a few values", kMeter + WithLine(kSetup, "Baudrate", "Baudrate=1234"),
       "[Setup] Baudrate=\"1234\": Baud Rate must be one of 4800, 9600."},
      {"list index past its register", kMeter + WithLine(kSetup, "Wiring", "Wiring=65536"),
       "[Setup] Wiring=\"65536\": Wiring must be from 0 to 65535."},
      {"list index below none chosen", kMeter + WithLine(kSetup, "Wiring", "Wiring=-2"),
       "[Setup] Wiring=\"-2\": Wiring must be from 0 to 65535."},
      {"scaled", kMeter + WithLine(kSetup, "PT1", "PT1=high"), "[Setup] PT1=\"high\": Not a number."},
      {"scaled out of its range", kMeter + WithLine(kSetup, "PT1", "PT1=99999999"),
       "[Setup] PT1=\"99999999\": PT1 (V) must be from 50 to 1000000."},
      {"integer out of its range", kMeter + WithLine(kSetup, "CT1", "CT1=60000"),
       "[Setup] CT1=\"60000\": CT1 (A) must be from 1 to 50000."},
      {"text too long for its registers", kMeter + WithLine(kSetup, "Label", "Label=ABCDE"),
       "[Setup] Label=\"ABCDE\": Label must be at most 4 characters."},
      {"Boolean setting", kMeter + WithLine(kSetup, "Beep", "Beep=on"), "[Setup] Beep=\"on\": Not an integer."},
      {"custom setting", kMeter + WithLine(kSetup, "Setpoint", "Setpoint=high"),
       "[Setup] Setpoint=\"high\": Not a number."},
      {"binary garbage", QByteArray::fromHex("7f454c4602010100000000000000000003003e00") + QByteArray(300, '\xA5'),
       "It has no section [Meter]."},
      {"over 1 MiB", kMeter + kSetup + "[Padding]\r\n" + QByteArray(TMemIniFile::kMaxFileSize, 'x'),
       "It is larger than 1 MiB, which no parameter file is."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(c.Bytes);
    TMirror mirror;
    try {
      ImportParameterFile(FilePath(), [&](const TParameterReading &Import) { return LoadBoth(FilePath(), mirror, Import); });
      ADD_FAILURE() << "imported";
    } catch (const EParameterFileError &e) {
      EXPECT_EQ(e.Message().toStdString(), Refused(c.Reason).toStdString());
    }
    EXPECT_TRUE(mirror == TMirror()) << "every value as it was";
  }
}

TEST(ParameterImport, AGoodFileReplacesEveryValue) {
  WriteFile(kMeter + kSetup);
  TMirror mirror;
  // LoadBoth is given the Import object and must pass it on to each section: a load without it
  // treats the file as a window's own and falls back to defaults.
  const TParameterImportResult result = ImportParameterFile(FilePath(), [&](const TParameterReading &Import) { return LoadBoth(FilePath(), mirror, Import); });
  EXPECT_TRUE(result.Loaded);
  // Six keys of Meter and eight of Setup.
  EXPECT_EQ(result.Keys, 14);
  EXPECT_EQ(result.Missing, 0);
  EXPECT_EQ(result.Sections, QStringList({"Meter", "Setup"})) << "the sections values were taken from";
  TMirror expected;
  expected.Name = "Pump";
  expected.Mode = 5;
  expected.Enabled = false;
  expected.Ratio = 0.5;
  expected.Start = QDate(2024, 2, 29);
  expected.At = QTime(13, 5, 9);
  expected.Address = "5";
  expected.Baudrate = "4800";
  expected.Wiring = 2;
  expected.PT1 = "1000.0";
  expected.CT1 = "200";
  expected.Label = "XY";
  expected.Beep = false;
  expected.Setpoint = "3";
  EXPECT_TRUE(mirror == expected);
}

// A code past a list's items (one the meter held) and a list with none
// chosen are what a window exports: both import as they stand.
TEST(ParameterImport, ACodePastTheListAndNoneChosenImport) {
  // The list has indexes 0 to 2: 3 is the first code past it, 65535 the greatest one its range
  // allows, and -1 stands for none chosen. -2 and 65536, just outside, are refused in the test of
  // bad files.
  for (const char *wiring : {"3", "65535", "-1"}) {
    SCOPED_TRACE(wiring);
    WriteFile(kMeter + WithLine(kSetup, "Wiring", QByteArray("Wiring=") + wiring));
    TMirror mirror;
    ImportParameterFile(FilePath(), [&](const TParameterReading &Import) { return LoadBoth(FilePath(), mirror, Import); });
    EXPECT_EQ(mirror.Wiring, QByteArray(wiring).toInt());
  }
}

TEST(ParameterImport, KeysTheFileDoesNotHoldKeepTheirValuesAndAreCounted) {
  // A file of an older meter, cut after a whole line: Ratio, At, CT1 and
  // Label missing; an empty text setting is a value (an export of a page
  // never read, or of a password a network connection does not show).
  QByteArray text = WithLine(WithLine(kMeter, "Ratio", ""), "At", "") +
                    WithLine(WithLine(WithLine(kSetup, "CT1", ""), "Label", ""), "Address", "Address=");
  WriteFile(text);
  TMirror mirror;
  const TParameterImportResult result = ImportParameterFile(FilePath(), [&](const TParameterReading &Import) { return LoadBoth(FilePath(), mirror, Import); });
  EXPECT_TRUE(result.Loaded);
  // Keys counts what was asked for, found or not; four of the 14 are missing. Address is there
  // with an empty value and so is not among them.
  EXPECT_EQ(result.Keys, 14);
  EXPECT_EQ(result.Missing, 4);
  const TMirror before;
  EXPECT_EQ(mirror.Ratio, before.Ratio);
  EXPECT_EQ(mirror.At, before.At);
  EXPECT_EQ(mirror.CT1, before.CT1);
  EXPECT_EQ(mirror.Label, before.Label);
  EXPECT_EQ(mirror.Name, "Pump");
  // The empty text is taken over although the setting is an integer from 1 to 247; the range
  // applies to a text that holds something.
  EXPECT_EQ(mirror.Address, "");
  EXPECT_EQ(mirror.Setpoint, "3");

  // The same file loaded as a window's own file at start: defaults.
  TMirror restored;
  // With an empty reading a missing key takes its type's default instead of keeping the mirror's
  // value: Ratio goes from 2.5 to 0 and CT1 from "100" to an empty text.
  EXPECT_TRUE(LoadBoth(FilePath(), restored, {}));
  EXPECT_EQ(restored.Ratio, 0.0);
  EXPECT_EQ(restored.CT1, "");
}

TEST(ParameterImport, AFileThatCannotBeReadIsRefused) {
  QDir(TestDir()).mkdir("folder.pmt");
  const QString folder = QDir(TestDir()).filePath("folder.pmt");
  TMirror mirror;
  try {
    ImportParameterFile(folder, [&](const TParameterReading &Import) { return LoadBoth(folder, mirror, Import); });
    ADD_FAILURE() << "imported";
  } catch (const EParameterFileError &e) {
    EXPECT_TRUE(e.Message().contains("It cannot be read")) << e.Message().toStdString();
  }
  EXPECT_TRUE(mirror == TMirror());
}

TEST(ParameterImport, ValuesAreShownEscapedAndCut) {
  EXPECT_EQ(EscapedValueText(QString::fromLatin1("a\0b", 3)), "a\\x00b");
  // The backslash is doubled too, so a shown \x7F cannot be confused with those four characters
  // typed in a file.
  EXPECT_EQ(EscapedValueText("\r\n\t\\\x7f"), "\\r\\n\\t\\\\\\x7F");
  // Cut at 40 characters, with three dots to mark the cut: 50 come in, 43 go out.
  EXPECT_EQ(EscapedValueText(QString(50, 'x')), QString(40, 'x') + "...");
  EXPECT_EQ(EscapedValueText("Gr\u00FC\u00DFe"), "Gr\u00FC\u00DFe");
}

} // namespace
