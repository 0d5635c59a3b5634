// The SJ window's writers against pelora-sim's Kelvro-SJ over TCP and a
// pty: the time-of-use programme, the ten years and the holiday-code rules
// (function 6A) written, the meter's registers holding them and the
// read-backs giving them back; a span of eleven years refused with nothing
// sent; Import and Update of an SJ file as the shell runs it (the file
// checked and loaded, every section checked, then sent): all four sections
// reach the meter and the window exports the file again byte for byte; a
// rule file sends nothing. The same writers at the VQT's registers
// (the holiday tables' switch at 0x1039 first) against its profile, and a
// rule code that is no byte leaving the meter's rules as they were.
#include "core/MeterBank.h"
#include "families/sj/KelvroSJSettings.h"
#include "families/sj/frmKelvroSJForm.h"
#include "families/tou/TouWriters.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/ParameterImport.h"
#include "support/FileBytes.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/TestEnv.h"
#include "support/TouSettingsFixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using SJWH = Table;
constexpr uint8_t kSJWAddress = 3;
// A read nothing else here sends: the run times.
const QString kSJWMarker = QStringLiteral("01,03,01,80,00,04");

class KelvroSJWritersE2E : public TSimulatorFixture<TFormKelvroSJForm>, public testing::WithParamInterface<TSimLine> {
protected:
  // A Kelvro-SJ polled on its General page, its four settings pages read.
  TFormKelvroSJForm &StartSJ() {
    EXPECT_TRUE(StartSimulator(Profiles({{kSJWAddress, "kelvro-sj"}}), GetParam()));
    TFormKelvroSJForm &window = Attach(kSJWAddress, QStringLiteral("SJ"), nullptr, sjKelvroSJ, PageIndexUIClass());
    port->ActiveDevice = &window;
    EXPECT_TRUE(port->StartPolling());
    for (const int page : {KelvroSJPage::GeneralSettings, KelvroSJPage::OutputSettings, KelvroSJPage::TOUSettings,
                           KelvroSJPage::TOUHolidaySettings}) {
      PageIndexUI(window)->ShowPage(page);
      window.QueuePageReads();
    }
    EXPECT_TRUE(WaitForQueueHandled(window, kSJWMarker));
    return window;
  }

  QList<quint16> Held(quint16 Start, int Count) const { return sim->bank().read(kSJWAddress, SJWH::HoldingRegisters, Start, Count); }
  QStringList Writes() const { return Received().filter(QRegularExpression(QStringLiteral("^03,(10|6A),"))); }
};

TEST_P(KelvroSJWritersE2E, TheProgrammeTenYearsAndRulesReachTheMeterAndComeBack) {
  TFormKelvroSJForm &window = StartSJ();
  ASSERT_EQ(window.Tou.HolidayStartYear, "2027") << "the meter's programme was read";
  TTouSettings tou = window.Tou;
  tou.TimeZone[0] = "04-01 03";
  tou.DayTime[13][13] = "23:45 04";
  tou.OfficialHoliday[29] = "12-31 02";
  tou.BalanceType = 0;
  tou.DSTStartMonth2 = 2;
  tou.HolidayStartYear = "2000";
  tou.HolidayEndYear = "2009";
  tou.YearHolidays[2].Hiliday[3] = "07-04 01";
  tou.YearHolidays[2].YearSettings = "2002";
  tou.HolidayRules[0] = {"07/04/2013", 1, 5};
  tou.HolidayRules[49] = {"12/25/2020", 6, 13};
  window.Tou = tou;
  sim->bank().clearRequests();
  window.WriteTOUSection(GatePassed());
  ASSERT_TRUE(window.WriteTOUHolidaySection(GatePassed()));
  // The read-backs alone give the window its programme again.
  window.Tou = TTouSettings{};
  ASSERT_TRUE(WaitForQueueHandled(window, kSJWMarker));

  EXPECT_EQ(Writes().size(), 19 + 13);
  EXPECT_EQ(Held(0x0820, 3), (QList<quint16>{4, 1, 3}));
  EXPECT_EQ(Held(0x0A8D, 3), (QList<quint16>{23, 45, 4}));
  EXPECT_EQ(Held(0x0ABD + 42, 3), (QList<quint16>{12, 31, 2}));
  EXPECT_EQ(Held(0x0809, 1), QList<quint16>{0});
  EXPECT_EQ(Held(0x070C, 1), QList<quint16>{3});
  EXPECT_EQ(Held(0x0AEA, 3), (QList<quint16>{1, 2000, 2009}));
  EXPECT_EQ(Held(0x0BB8 + 9, 3), (QList<quint16>{7, 4, 1}));
  EXPECT_EQ(Held(0x0BB8 + 90, 1), QList<quint16>{2002});
  EXPECT_EQ(Held(0xF600, 2), (QList<quint16>{0x0704, 0x0D01}));
  EXPECT_EQ(Held(0xF600 + 98, 2), (QList<quint16>{0x0C19, 0x1406}));
  EXPECT_EQ(Held(0xF664, 1), QList<quint16>{5});
  EXPECT_EQ(Held(0xF664 + 49, 1), QList<quint16>{13});
  EXPECT_EQ(TouWriterWords(window.Tou), TouWriterWords(tou));
}

TEST_P(KelvroSJWritersE2E, ASpanOfElevenYearsSendsNothing) {
  TFormKelvroSJForm &window = StartSJ();
  window.Tou.HolidayStartYear = "2000";
  window.Tou.HolidayEndYear = "2010";
  sim->bank().clearRequests();
  ScriptedDialogs dialogs;
  EXPECT_FALSE(window.WriteTOUHolidaySection(GatePassed()));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: The scope of Holiday-setting is more than 10!"});
  EXPECT_TRUE(QueuedRequests(window).isEmpty());
  ASSERT_TRUE(WaitForQueueHandled(window, kSJWMarker));
  EXPECT_EQ(Writes(), QStringList());
  EXPECT_EQ(Held(0x0AEA, 3), (QList<quint16>{1, 2027, 2036}));
}

TEST_P(KelvroSJWritersE2E, ImportAndUpdateSendsEveryFourSectionsAndExportsTheFileAgain) {
  TFormKelvroSJForm &window = StartSJ();
  const QString exported = QDir(TestDir()).filePath("exported.pmt");
  window.SaveParameterFile(exported, false);
  QByteArray text = FileBytes(exported);
  text = WithKeyLines(text, {"BacklightTime=10",
                            "DOPulseWidth=200",
                            "TimeZone1=04-01 03",
                            "Year2Hiliday4=07-04 01",
                            "ActualDate1=07/04/2013",
                            "Sched1=5"});
  const QString file = QDir(TestDir()).filePath("update.pmt");
  ASSERT_NO_FATAL_FAILURE(WriteFileBytes(file, text));
  sim->bank().clearRequests();

  // As the shell's Import and Update: the file checked and loaded, every section checked, then sent.
  const TParameterImportResult imported = ImportParameterFile(file, [&](const TParameterReading &Import) { return window.LoadParameterFile(file, Import); });
  ASSERT_TRUE(imported.Loaded);
  EXPECT_EQ(window.CheckAllSettings().Sent, (QStringList{"General", "Digital I/O", "TOU", "TOU Holiday"}));
  EXPECT_EQ(window.SendAllSettings().Sent, (QStringList{"General", "Digital I/O", "TOU", "TOU Holiday"}));
  ASSERT_TRUE(WaitForQueueHandled(window, kSJWMarker));

  EXPECT_EQ(Writes().size(), 1 + 3 + 19 + 13);
  EXPECT_EQ(Held(0x010B, 1), QList<quint16>{10});
  EXPECT_EQ(Held(0x03C3, 1), QList<quint16>{10});
  EXPECT_EQ(Held(0x0820, 3), (QList<quint16>{4, 1, 3}));
  EXPECT_EQ(Held(0x0BB8 + 9, 3), (QList<quint16>{7, 4, 1}));
  EXPECT_EQ(Held(0xF600, 2), (QList<quint16>{0x0704, 0x0D01}));
  EXPECT_EQ(Held(0xF664, 1), QList<quint16>{5});
  const QString again = QDir(TestDir()).filePath("again.pmt");
  window.SaveParameterFile(again, false);
  EXPECT_EQ(FileBytes(again), text) << "the meter now holds the file";
}

// The meter holds a span of eleven years (2000 to 2010): the window's own
// export imports, and Import and Update sends the other three sections
// while the holiday writer shows its message and sends nothing, so the
// meter keeps its span, years and rules.
TEST_P(KelvroSJWritersE2E, ASpanTheMeterHoldsImportsAndOnlyTheHolidayWriterSaysSo) {
  TFormKelvroSJForm &window = StartSJ();
  sim->bank().write(kSJWAddress, SJWH::HoldingRegisters, 0x0AEB, {2000, 2010});
  PageIndexUI(window)->ShowPage(KelvroSJPage::TOUHolidaySettings);
  window.QueuePageReads();
  ASSERT_TRUE(WaitForQueueHandled(window, kSJWMarker));
  ASSERT_EQ(window.Tou.HolidayEndYear, "2010");
  const QString file = QDir(TestDir()).filePath("own.pmt");
  window.SaveParameterFile(file, true);
  const QList<quint16> holidays = Held(0x0AEA, 0x0E3C + 92 - 0x0AEA);
  const QList<quint16> rules = Held(0xF600, 150);
  sim->bank().clearRequests();

  TParameterImportResult imported;
  EXPECT_NO_THROW(imported = ImportParameterFile(file, [&](const TParameterReading &Import) { return window.LoadParameterFile(file, Import); }));
  ASSERT_TRUE(imported.Loaded);
  ScriptedDialogs dialogs;
  const TSettingsSend sent = window.SendAllSettings();
  EXPECT_EQ(sent.Sent, (QStringList{"General", "Digital I/O", "TOU"}));
  EXPECT_EQ(sent.Skipped, QStringList{"TOU Holiday"});
  EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: The scope of Holiday-setting is more than 10!"});
  ASSERT_TRUE(WaitForQueueHandled(window, kSJWMarker));
  EXPECT_TRUE(Writes().filter(QRegularExpression(QStringLiteral("^03,(6A|10,(0A,EA|0[B-E],..)),"))).isEmpty())
      << Writes().join('|').toStdString();
  EXPECT_FALSE(Writes().filter(QRegularExpression(QStringLiteral("^03,10,08,00,"))).isEmpty()) << "the programme goes";
  EXPECT_EQ(Held(0x0AEA, 0x0E3C + 92 - 0x0AEA), holidays);
  EXPECT_EQ(Held(0xF600, 150), rules);
}

TEST_P(KelvroSJWritersE2E, ARuleFileSendsNothing) {
  TFormKelvroSJForm &window = StartSJ();
  const QString file = QDir(TestDir()).filePath("rules.pmt");
  ASSERT_NO_FATAL_FAILURE(WriteFileBytes(file, "[KelVro-SJ]\r\nActualDate1=12/25/2026\r\nHolidayCode1=2\r\nSched1=1\r\n"));
  const TParameterImportResult imported = ImportParameterFile(file, [&](const TParameterReading &Import) { return window.LoadParameterFile(file, Import); });
  EXPECT_FALSE(imported.Loaded) << "no meter settings in it: the shell sends nothing";
  EXPECT_EQ(window.Tou.HolidayRules[0].ActualDate, "12/25/2026");
  EXPECT_EQ(window.General.CT1, "100") << "an imported file's missing keys keep the window's values";
}

// ---- The VQT instance --------------------------------------------------------------

constexpr uint8_t kVQTWAddress = 5;
// A read nothing else here sends: the tariff energies.
const QString kVQTWMarker = QStringLiteral("01,03,72,00,00,32");

class KelvroVQTTouWritersE2E : public TSimulatorFixture<TFormKelvroVQForm>, public testing::WithParamInterface<TSimLine> {
protected:
  // A VQT polled, its time-of-use and holiday pages read.
  TFormKelvroVQForm &StartVQT() {
    EXPECT_TRUE(StartSimulator(Profiles({{kVQTWAddress, "kelvro-vqt"}}), GetParam()));
    TFormKelvroVQForm &window = Attach(kVQTWAddress, QStringLiteral("VQT"), nullptr, vqVQT, PageIndexUIClass());
    port->ActiveDevice = &window;
    EXPECT_TRUE(port->StartPolling());
    for (const int page : {KelvroVQPage::TOUSettings, KelvroVQPage::TOUHolidaySettings}) {
      PageIndexUI(window)->ShowPage(page);
      window.QueuePageReads();
    }
    EXPECT_TRUE(WaitForQueueHandled(window, kVQTWMarker));
    return window;
  }

  QList<quint16> Held(quint16 Start, int Count) const {
    return sim->bank().read(kVQTWAddress, SJWH::HoldingRegisters, Start, Count);
  }
};

TEST_P(KelvroVQTTouWritersE2E, TheProgrammeTenYearsAndRulesReachTheMeterAndComeBack) {
  TFormKelvroVQForm &window = StartVQT();
  ASSERT_EQ(window.Tou.HolidayStartYear, "2026") << "the meter's programme was read";
  TTouSettings tou = window.Tou;
  tou.TimeZone[1] = "11-15 03";
  tou.DayTime[13][13] = "23:45 04";
  tou.BalanceType = -1;
  tou.HolidayEndYear = "2035";
  tou.YearHolidays[9].Hiliday[29] = "12-31 01";
  tou.HolidayRules[0] = {"07/04/2013", 1, -1};
  window.Tou = tou;
  ASSERT_TRUE(window.WriteSection(GatePassed(), TKelvroVQSection::Tou));
  ASSERT_TRUE(window.WriteSection(GatePassed(), TKelvroVQSection::TouHoliday));
  window.Tou = TTouSettings{};
  ASSERT_TRUE(WaitForQueueHandled(window, kVQTWMarker));

  EXPECT_EQ(Held(0x1039, 1), QList<quint16>{1});
  EXPECT_EQ(Held(0x7823, 3), (QList<quint16>{11, 15, 3}));
  EXPECT_EQ(Held(0x7A8D, 3), (QList<quint16>{23, 45, 4}));
  EXPECT_EQ(Held(0x7809, 1), QList<quint16>{0xFFFF});
  EXPECT_EQ(Held(0x7E3C + 87, 3), (QList<quint16>{12, 31, 1}));
  EXPECT_EQ(Held(0xF700, 2), (QList<quint16>{0x0704, 0x0D01}));
  EXPECT_EQ(Held(0xF764, 1), QList<quint16>{0xFFFF});
  // The rule's -1 comes back as the word the meter holds.
  tou.HolidayRules[0].Sched = 0xFFFF;
  EXPECT_EQ(TouWriterWords(window.Tou), TouWriterWords(tou));
}

TEST_P(KelvroVQTTouWritersE2E, ARuleCodeThatIsNoByteLeavesTheMetersRules) {
  TFormKelvroVQForm &window = StartVQT();
  const QList<quint16> rules = Held(0xF700, 100);
  window.Tou.HolidayRules[2].HolidayCode = 256;
  ScriptedDialogs dialogs;
  EXPECT_FALSE(window.WriteSection(GatePassed(), TKelvroVQSection::TouHoliday));
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"Confirm: The HolidayCode and SchedNum should not be null, please set the code."});
  EXPECT_TRUE(QueuedRequests(window).isEmpty());
  ASSERT_TRUE(WaitForQueueHandled(window, kVQTWMarker));
  EXPECT_EQ(Held(0xF700, 100), rules);
  EXPECT_EQ(Held(0x1039, 1), QList<quint16>{0});
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQTTouWritersE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &Info) {
                           return Info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

INSTANTIATE_TEST_SUITE_P(Lines, KelvroSJWritersE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &Info) {
                           return Info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
