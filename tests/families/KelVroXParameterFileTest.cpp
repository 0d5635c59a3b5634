// The -X family's parameter file, section "KelVro-X": the 383 keys in the
// file's order byte for byte against the committed files of two locales
// (times and dates in the user's formats), a load and save that gives the
// same bytes, the defaults of a new window and of a file without the
// section, the reading of flags, integers and unreadable times, zero dates,
// another section kept, and the owner-only mode.
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroXForm.h"
#include "platform/TMemIniFile.h"
#include "support/LogPrinters.h"
#include "support/TestEnv.h"

#include "KelVroXRecordFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. ExpectGolden
// relies on that to notice a golden file that is not there.
QByteArray KelVroXParameterFileFileBytes(const QString &Name) {
  QFile file(Name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is opened without text mode, so the "\r\n" in the test data reaches the disk as
// written. QFile's destructor closes the file on return, so a load that follows sees all the
// bytes. ASSERT_TRUE leaves only this helper, not the test that called it.
void KelVroXParameterFileWriteFile(const QString &Name, const QByteArray &Bytes) {
  QFile file(Name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Bytes);
}

std::unique_ptr<TFormKelVroXForm> KelVroXParameterFileNewWindow() { return std::make_unique<TFormKelVroXForm>(nullptr, kmKelvroHZ); }

QString Golden(const char *Name) { return QStringLiteral(PELORA_SOURCE_DIR "/tests/families/golden/") + Name; }

// The keys of the file's "KelVro-X" section, in order.
QStringList Keys(const QString &File) {
  // Splitting at '\n' leaves a '\r' at the end of each line, which trimmed() removes before the
  // header is compared. Any other header ends the section, so keys of a neighbouring section are
  // not counted.
  QStringList keys;
  bool inSection = false;
  for (const QByteArray &line : KelVroXParameterFileFileBytes(File).split('\n')) {
    const QString text = QString::fromUtf8(line).trimmed();
    if (text.startsWith('[')) inSection = text == "[KelVro-X]";
    else if (inSection && text.contains('=')) keys << text.section('=', 0, 0);
  }
  return keys;
}

// Runs its tests once per locale name. The locale is set as Qt's process-wide default before the
// test body builds a window, and it is put back afterwards so that later tests do not inherit it.
class KelVroXParameterFile : public testing::TestWithParam<const char *> {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
  void TearDown() override { QLocale::setDefault(previous_); }

  // Saves Window, compares with the golden file Name, loads the file into a
  // new window and saves that again: the same bytes.
  void ExpectGolden(TFormKelVroXForm &Window, const QString &Name) {
    // The old file has to go first: a save keeps the other sections of an existing file, so
    // leftovers would end up in the comparison.
    const QString saved = TestDir() + QStringLiteral("/saved.pmt");
    QFile::remove(saved);
    Window.SaveParameterFile(saved, false);
    const QByteArray golden = KelVroXParameterFileFileBytes(Golden(Name.toLatin1().constData()));
    // Without a golden file the saved bytes are copied beside the test program as ".actual", where
    // they can be inspected, and the test fails. FAIL returns from this helper only, so the caller
    // carries on with its own checks.
    if (golden.isEmpty()) {
      QFile::copy(saved, QCoreApplication::applicationDirPath() + "/" + Name + ".actual");
      FAIL() << "no golden file " << Name.toStdString();
    }
    EXPECT_EQ(KelVroXParameterFileFileBytes(saved), golden) << Name.toStdString();

    // The second window starts from defaults, so equal bytes after its save show that the load
    // restored every value the file holds.
    auto loaded = KelVroXParameterFileNewWindow();
    EXPECT_TRUE(loaded->LoadParameterFile(saved));
    const QString again = TestDir() + QStringLiteral("/again.pmt");
    QFile::remove(again);
    loaded->SaveParameterFile(again, false);
    EXPECT_EQ(KelVroXParameterFileFileBytes(again), golden) << Name.toStdString() << " loaded and saved";
  }

private:
  // Takes the default locale when the fixture is constructed, which is before SetUp changes it.
  QLocale previous_;
};

TEST_P(KelVroXParameterFile, AFilledRecordIsTheCommittedFile) {
  auto window = KelVroXParameterFileNewWindow();
  FillKelVroXRecord(window->Settings);
  ExpectGolden(*window, QStringLiteral("KelVroX-fixed-%1.pmt").arg(GetParam()));
}

TEST_P(KelVroXParameterFile, ANewWindowWritesEveryKeyWithItsDefault) {
  auto window = KelVroXParameterFileNewWindow();
  ExpectGolden(*window, QStringLiteral("KelVroX-fresh-%1.pmt").arg(GetParam()));
  // ExpectGolden has just written this file, so it must run before the keys are read.
  const QString saved = TestDir() + QStringLiteral("/saved.pmt");
  const QStringList keys = Keys(saved);
  // Places count from 1. Four seasons of 39 keys fill 40 to 195, sixteen rules of 10 keys fill 198
  // to 357, and the eight rule pairs follow at 358 to 365. For example rule 16 starts at 198 + 10
  // * 15 = 348. A key added in between shifts every place after it.
  ASSERT_EQ(keys.size(), 383);
  // The Part's numbering: season s at 40 + 39(s-1), rule k at 198 + 10(k-1).
  const std::pair<int, const char *> places[] = {
      {1, "Password"},
      {12, "BacklightTime"},
      {18, "ROType"},
      {25, "DemandCalculationMethod"},
      {31, "EnergyFreezeAssignedTime"},
      {39, "TOUClearAssignedTime"},
      {40, "TOUSeason1Enabled"},
      {47, "TOUSeason1Sector1Enabled"},
      {78, "TOUSeason1Sector8Tariff"},
      {79, "TOUSeason2Enabled"},
      {195, "TOUSeason4Sector8Tariff"},
      {196, "AlarmEnabled"},
      {197, "BacklightFlickerEnabled"},
      {198, "AlarmRule1Enabled"},
      {207, "AlarmRule1CaptureWaveform"},
      {348, "AlarmRule16Enabled"},
      {357, "AlarmRule16CaptureWaveform"},
      {358, "AlarmRule1And2"},
      {365, "AlarmRule15And16"},
      {366, "DI1TriggerWaveformCapture"},
      {370, "UaEligibleUpperLimit"},
      {377, "VoltageEligibilityClearAssignedDate"},
      {382, "MaxMinStatisticMode"},
      {383, "TrendRecordTimeInterval"},
  };
  for (const auto &[place, key] : places) EXPECT_EQ(keys.value(place - 1), QString::fromLatin1(key)) << place;
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 383) << "no key twice";
}

// The locale name is part of the golden file names, so another locale here needs its own "fixed"
// and "fresh" file.
INSTANTIATE_TEST_SUITE_P(Locales, KelVroXParameterFile, testing::Values("en_US", "de_DE"));

TEST(KelVroXParameterFileValues, KeysReadByTheirFieldsType) {
  const QString file = TestDir() + QStringLiteral("/values.pmt");
  KelVroXParameterFileWriteFile(file, "[KelVro-X]\r\n"
                  "EnabledTOU=2\r\n"
                  "AlarmRule3ToRO2=-1\r\n"
                  "BacklightFlickerEnabled=0\r\n"
                  "TOUClearAssignedTime=25:00:00\r\n"
                  "TOUMonthlyBalanceAssignedTime=noon\r\n"
                  "EnergyFreezeAssignedTime=7:08:09 PM\r\n"
                  "DOType=0x1\r\n"
                  "ROType=$1\r\n"
                  "VoltageWiring=x\r\n"
                  "PT1=400,5\r\n"
                  "VoltageEligibilityClearAssignedDate=12/30/1899\r\n"
                  "VoltageEligibilityFreezeAssignedDate=not a date\r\n");
  auto window = KelVroXParameterFileNewWindow();
  // These two fields start away from the values expected below, so the 0 and the false can only
  // come from the load.
  window->Settings.VoltageWiring = 2;
  window->Settings.BacklightFlickerEnabled = true;
  ASSERT_TRUE(window->LoadParameterFile(file));
  EXPECT_EQ(window->Settings.EnabledTOU, 2) << "a flag word reads as it stands";
  // AlarmRules counts from 0, so AlarmRule3 is element 2. Its -1 reads as true, while the 2 of
  // EnabledTOU above stays a number.
  EXPECT_TRUE(window->Settings.AlarmRules[2].ToRO2);
  EXPECT_FALSE(window->Settings.BacklightFlickerEnabled);
  EXPECT_EQ(window->Settings.TOUClearAssignedTime, "25:00:00") << "three words the register holds, as they are";
  EXPECT_EQ(window->Settings.TOUMonthlyBalanceAssignedTime, "00:00:00") << "an unreadable time reads midnight";
  EXPECT_EQ(window->Settings.EnergyFreezeAssignedTime, "19:08:09");
  // Hexadecimal is read with either prefix, "0x1" here and "$1" for ROType.
  EXPECT_EQ(window->Settings.DOType, 1);
  EXPECT_EQ(window->Settings.ROType, 1);
  EXPECT_EQ(window->Settings.VoltageWiring, 0) << "an unreadable integer reads 0";
  EXPECT_EQ(window->Settings.PT1, "400.5") << "a number in the locale's form, from either separator";
  // December 30, 1899 is day 0 of Delphi's TDateTime. It gives the same 2000-01-01 as the
  // unreadable date below.
  EXPECT_EQ(window->Settings.VoltageEligibilityClearAssignedDate, "2000-01-01") << "a zero date";
  EXPECT_EQ(window->Settings.VoltageEligibilityFreezeAssignedDate, "2000-01-01");
  EXPECT_EQ(window->Settings.Password, "") << "a missing key gives its default";
}

TEST(KelVroXParameterFileValues, AFileWithoutTheSectionLoadsTheDefaultsAndAnswersFalse) {
  const QString file = TestDir() + QStringLiteral("/other.pmt");
  // The section name here is the beginning of "KelVro-X", so the load must match whole names and
  // must not pick up Password or Address from it.
  KelVroXParameterFileWriteFile(file, "[KelVro]\r\nPassword=0042\r\nAddress=3\r\n");
  auto window = KelVroXParameterFileNewWindow();
  // The record is filled first, so the empty and zero fields below show that a failed load still
  // overwrites the old values.
  FillKelVroXRecord(window->Settings);
  EXPECT_FALSE(window->LoadParameterFile(file));
  EXPECT_EQ(window->Settings.Password, "");
  EXPECT_EQ(window->Settings.Address, "");
  EXPECT_EQ(window->Settings.DemandCalculationMethod, 0);
  EXPECT_EQ(window->Settings.VoltageEligibilityClearAssignedDate, "2000-01-01");
  EXPECT_EQ(window->Settings.TOUClearAssignedTime, "00:00:00");
  EXPECT_FALSE(window->LoadParameterFile(TestDir() + QStringLiteral("/missing.pmt")));
}

TEST(KelVroXParameterFileValues, AnotherSectionIsKeptAndTheFileIsTheOwnersOnly) {
  const QString file = TestDir() + QStringLiteral("/shared.pmt");
  const QByteArray other = "[KelVro]\r\nPassword=0042\r\nAddress=3\r\n";
  KelVroXParameterFileWriteFile(file, other);
  // Sets the mode explicitly, because the mode of a file just created depends on the umask.
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
  auto window = KelVroXParameterFileNewWindow();
  FillKelVroXRecord(window->Settings);
  window->SaveParameterFile(file, false);
  const QByteArray bytes = KelVroXParameterFileFileBytes(file);
  EXPECT_TRUE(bytes.startsWith(other)) << bytes.left(80).toStdString();
  // The new section begins on a line of its own after the kept one, and the password keeps its
  // leading zero.
  EXPECT_TRUE(bytes.contains("\r\n[KelVro-X]\r\nPassword=0815\r\nAddress=17\r\n"));
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u) << "saved over a 0644 file";

  const QString fresh = TestDir() + QStringLiteral("/fresh.pmt");
  // Here no earlier mode exists to be replaced, so the owner-only mode must come from the save
  // itself.
  window->SaveParameterFile(fresh, false);
  ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u) << "a new file";
}

} // namespace
