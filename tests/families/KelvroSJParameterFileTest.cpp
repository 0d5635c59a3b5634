// The SJ parameter file byte for byte: a file typed from the key tables
// (797 keys in order, every field away from its default, -1 where a page
// may choose nothing) loads into a window of each model and saves back
// unchanged under a decimal point and a decimal comma; a fresh window saves
// the file of defaults. Then the values: Booleans, reals and their log
// channels, a rule file, a VQ file saved over, the owner-only mode.
#include "families/sj/KelvroSJSettings.h"
#include "families/sj/frmKelvroSJForm.h"
#include "framework/ParameterImport.h"
#include "support/FamilyLogicFixture.h"
#include "support/FileBytes.h"
#include "support/TestEnv.h"
#include "platform/SysUtils.h"
#include "platform/TMemIniFile.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString SJPGolden(const char *Name) { return QStringLiteral(PELORA_SOURCE_DIR "/tests/families/golden/") + Name; }

// The keys of Section in File, in order.
QStringList SJPKeys(const QString &File, const QString &Section) {
  QStringList keys;
  bool inSection = false;
  for (const QByteArray &line : FileBytes(File).split('\n')) {
    const QString text = QString::fromUtf8(line).trimmed();
    if (text.startsWith('[')) inSection = text == "[" + Section + "]";
    else if (inSection && text.contains('=')) keys << text.section('=', 0, 0);
  }
  return keys;
}

class KelvroSJParameterFile : public testing::TestWithParam<const char *> {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
  void TearDown() override { QLocale::setDefault(previous_); }

private:
  QLocale previous_;
};

TEST_P(KelvroSJParameterFile, TheTypedFileLoadsAndSavesBackUnchanged) {
  const QByteArray golden = FileBytes(SJPGolden("KelvroSJ-fixed.pmt"));
  ASSERT_FALSE(golden.isEmpty());
  EXPECT_EQ(SJPKeys(SJPGolden("KelvroSJ-fixed.pmt"), "KelVro-SJ").size() +
                SJPKeys(SJPGolden("KelvroSJ-fixed.pmt"), "KelVroSJ_PulseInput").size(),
            797);
  for (const int model : {sjKelvroSJ, sjKelvroSG}) {
    SCOPED_TRACE(model);
    auto window = NewFamilyWindow<TFormKelvroSJForm>(model);
    EXPECT_TRUE(window->LoadParameterFile(SJPGolden("KelvroSJ-fixed.pmt")));
    EXPECT_EQ(window->Tou.BalanceType, -1);
    EXPECT_EQ(window->Tou.HolidayRules[0].HolidayCode, -1);
    EXPECT_EQ(window->Tou.HolidayRules[0].Sched, -1);
    EXPECT_EQ(window->PulseInputs[0].Ratio, 2.5);
    // The log channels: named while the input counts, the ratio as the log writer reads it.
    EXPECT_EQ(window->PulseChannels[0].Name, "Water");
    EXPECT_EQ(window->PulseChannels[3].Unit, "kWh");
    EXPECT_EQ(window->PulseChannels[1].Category, "Gas meters");
    EXPECT_EQ(TextToFloat(window->PulseChannels[0].Ratio), 2.5);
    EXPECT_EQ(window->PulseChannels[0].Ratio, QString(GetParam()) == "de_DE" ? "2,5" : "2.5");
    const QString saved = TestDir() + QStringLiteral("/saved.pmt");
    window->SaveParameterFile(saved, false);
    EXPECT_EQ(FileBytes(saved), golden);
  }
}

TEST_P(KelvroSJParameterFile, AFreshWindowSavesTheDefaults) {
  for (const int model : {sjKelvroSJ, sjKelvroSG}) {
    auto window = NewFamilyWindow<TFormKelvroSJForm>(model);
    const QString saved = TestDir() + QStringLiteral("/fresh.pmt");
    QFile::remove(saved);
    window->SaveParameterFile(saved, false);
    EXPECT_EQ(FileBytes(saved), FileBytes(SJPGolden("KelvroSJ-fresh.pmt"))) << model;
  }
}

TEST_P(KelvroSJParameterFile, RealsReadWithPointOrComma) {
  const QString file = TestDir() + QStringLiteral("/ratios.pmt");
  WriteFileBytes(file, "[KelVro-SJ]\r\nAddress=1\r\nDI1Type=1\r\nDI3Type=1\r\n[KelVroSJ_PulseInput]\r\n"
                       "DI1_Name=Water\r\nDI1_Ratio=2,5\r\nDI2_Ratio=0.25\r\nDI3_Ratio=x\r\n");
  auto window = NewFamilyWindow<TFormKelvroSJForm>(sjKelvroSJ);
  window->PulseInputs[2].Ratio = 7;
  ASSERT_TRUE(window->LoadParameterFile(file));
  EXPECT_EQ(window->PulseInputs[0].Ratio, 2.5);
  EXPECT_EQ(window->PulseInputs[1].Ratio, 0.25);
  EXPECT_EQ(window->PulseInputs[2].Ratio, 1.0) << "not a number";
  EXPECT_EQ(window->PulseChannels[2].Ratio, "1");
  EXPECT_EQ(window->PulseInputs[3].Ratio, 1.0) << "missing";
  EXPECT_EQ(window->PulseChannels[0].Name, "Water");
}

INSTANTIATE_TEST_SUITE_P(Locales, KelvroSJParameterFile, testing::Values("en_US", "de_DE"));

TEST(KelvroSJParameterValues, BooleansIntegersAndStateInputs) {
  const QString file = TestDir() + QStringLiteral("/values.pmt");
  WriteFileBytes(file, "[kelvro-sj]\r\naddress=5\r\nTOUEnable=2\r\nResetInitialization=yes\r\nDSTEnable=1\r\n"
                       "Parity=0x3\r\nDI1Type=1\r\nDI2Type=0\r\n[KelVroSJ_PulseInput]\r\nDI1_Name=Water\r\n"
                       "DI2_Name=Gas\r\n");
  auto window = NewFamilyWindow<TFormKelvroSJForm>(sjKelvroSJ);
  ASSERT_TRUE(window->LoadParameterFile(file));
  EXPECT_EQ(window->General.Address, "5") << "keys in another letter case";
  EXPECT_TRUE(window->Tou.TOUEnable) << "2";
  EXPECT_FALSE(window->Tou.ResetInitialization) << "yes";
  EXPECT_EQ(window->General.Parity, 3);
  EXPECT_EQ(window->PulseChannels[0].Name, "Water");
  EXPECT_EQ(window->PulseChannels[1].Name, "") << "a State input logs nothing";
  EXPECT_EQ(window->PulseInputs[1].Name, "Gas") << "its key keeps the name";
}

TEST(KelvroSJParameterValues, ARuleFileLoadsItsRulesAndResetsTheRest) {
  auto window = NewFamilyWindow<TFormKelvroSJForm>(sjKelvroSJ);
  ASSERT_TRUE(window->LoadParameterFile(SJPGolden("KelvroSJ-fixed.pmt")));
  const QString file = TestDir() + QStringLiteral("/rules.pmt");
  WriteFileBytes(file, "[KelVro-SJ]\r\nActualDate1=12/25/2026\r\nHolidayCode1=2\r\nSched1=1\r\n");
  EXPECT_FALSE(window->LoadParameterFile(file)) << "no meter settings: nothing to send";
  EXPECT_EQ(window->Tou.HolidayRules[0].ActualDate, "12/25/2026");
  EXPECT_EQ(window->Tou.HolidayRules[0].HolidayCode, 2);
  EXPECT_EQ(window->Tou.HolidayRules[0].Sched, 1);
  EXPECT_EQ(window->Tou.HolidayRules[1].ActualDate, "");
  EXPECT_EQ(window->General.Address, "");
  EXPECT_EQ(window->DigitalIO.DO1Output, 0);
  EXPECT_FALSE(window->Tou.TOUEnable);
  EXPECT_EQ(window->PulseInputs[0].Ratio, 1.0);
  EXPECT_EQ(window->PulseChannels[0].Name, "");
}

TEST(KelvroSJParameterValues, AnImportRefusedPutsTheInputsAndTheirChannelsBack) {
  auto window = NewFamilyWindow<TFormKelvroSJForm>(sjKelvroSJ);
  ASSERT_TRUE(window->LoadParameterFile(SJPGolden("KelvroSJ-fixed.pmt")));
  const TKelvroSJPulseInput input = window->PulseInputs[0];
  const TLogChannel channel = window->PulseChannels[0];
  ASSERT_NE(input.Name, "Steam");
  // Every key reads; the setpoint then does not convert at the item the file gives and the
  // ratios of the General settings the window holds (PT 1000000.0 / 57.7 V), which Import
  // and Update sends with it.
  const QString file = TestDir() + QStringLiteral("/refused.pmt");
  WriteFileBytes(file, "[KelVro-SJ]\r\nDI1Type=1\r\nDO1AlarmItems=1\r\nDO1AlarmSetpoint=9999999999\r\n"
                       "[KelVroSJ_PulseInput]\r\nDI1_Name=Steam\r\nDI1_Ratio=3\r\n");
  EXPECT_THROW(ImportParameterFile(file, [&](const TParameterReading &Import) { return window->LoadParameterFile(file, Import); }), EParameterFileError);
  EXPECT_EQ(window->PulseInputs[0].Name, input.Name);
  EXPECT_EQ(window->PulseChannels[0].Name, channel.Name) << "the channels follow the inputs put back";
  EXPECT_EQ(window->PulseChannels[0].Ratio, channel.Ratio);
}

TEST(KelvroSJParameterValues, SavedOverAVQFileKeepsItsSectionsAndRulesInPlace) {
  const QString file = TestDir() + QStringLiteral("/vq.pmt");
  const QByteArray vq = FileBytes(SJPGolden("KelvroVQT-every-section.pmt"));
  ASSERT_FALSE(vq.isEmpty());
  WriteFileBytes(file, vq);
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
  const QStringList vqRules = SJPKeys(file, "KelVro-SJ");
  ASSERT_EQ(vqRules.size(), 150);

  auto window = NewFamilyWindow<TFormKelvroSJForm>(sjKelvroSJ);
  ASSERT_TRUE(window->LoadParameterFile(SJPGolden("KelvroSJ-fixed.pmt")));
  window->SaveParameterFile(file, false);
  const QByteArray saved = FileBytes(file);
  // The VQ sections keep their keys and values (the reader trims blanks around a value).
  const TMemIniFile before(SJPGolden("KelvroVQT-every-section.pmt")), after(file);
  for (const char *section : {"KelvroVQD", "KelvroVQT", "KelvroVQF"}) {
    const QStringList keys = before.ReadSection(section);
    EXPECT_EQ(after.ReadSection(section), keys) << section;
    for (const QString &key : keys) EXPECT_EQ(after.ReadString(section, key, "?"), before.ReadString(section, key, "!"));
  }
  EXPECT_LT(saved.indexOf("[KelvroVQT]"), saved.indexOf("[KelVro-SJ]"));
  EXPECT_LT(saved.indexOf("[KelVro-SJ]"), saved.indexOf("[KelvroVQF]"));
  // The rules keep their place, the other keys follow them, the pulse inputs come last.
  const QStringList keys = SJPKeys(file, "KelVro-SJ");
  ASSERT_EQ(keys.size(), 781);
  EXPECT_EQ(keys.mid(0, 150), vqRules);
  EXPECT_EQ(keys[150], "Password");
  EXPECT_EQ(keys.last(), "HolidayNum10");
  EXPECT_TRUE(saved.endsWith("DI4_Ratio=12.75\r\n\r\n"));
  EXPECT_GT(saved.indexOf("[KelVroSJ_PulseInput]"), saved.indexOf("[KelvroVQF]"));
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

} // namespace
