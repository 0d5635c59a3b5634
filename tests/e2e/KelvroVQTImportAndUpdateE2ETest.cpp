// Import and Update of a whole VQT parameter file against pelora-sim over
// TCP and a pty, as the shell runs it (the file checked and loaded, every
// section checked, then sent): a file saved by a VQT window that read every
// settings page, edited in each section, reaches the meter whole (the rule
// tables with function 6A included); the meter's registers then hold the
// file's values (the words typed from the register tables); the read-backs
// alone refill the window's mirror; and the window exports the very same
// file. A file whose dated holiday rule has no code (-1), which the
// write-all would skip, or a code above 255 is refused with the whole
// file, so nothing is taken or sent; a window whose rule has no code, with
// a file that leaves the rules as they are, skips the holiday section with
// its message: nothing of it is queued or sent, the meter's rules stay as
// they were, and the write-all names the section as skipped, not as sent,
// while the other sections go.
#include "core/MeterBank.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/ParameterImport.h"
#include "support/FileBytes.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace KelvroVQTImportAndUpdateE2ETest {
namespace {

using H = Table;
namespace P = KelvroVQPage;
constexpr uint8_t kVQT = 3;
// A read the settings pages do not send: the identity.
const QString kMarker = QStringLiteral("01,03,F0,00,00,06");

QStringList Names(std::initializer_list<const char *> Sections) {
  QStringList names;
  for (const char *section : Sections) names << QStringLiteral("Power Meter > ") + section;
  return names;
}

const QStringList kEverySection = Names({"General", "I/O Modules *1", "I/O Modules *2", "Alarm", "Net Module",
                                         "Net Module 2", "Data Log 1", "Data Log 2", "Data Log 3", "TOU",
                                         "Ten Years Holiday"});

class KelvroVQTImportAndUpdateE2E : public TSimulatorFixture<TFormKelvroVQForm>,
                                    public testing::WithParamInterface<TSimLine> {
protected:
  // A VQT polled, every settings page read; its file as Export saves it.
  QByteArray StartVQT() {
    EXPECT_TRUE(StartSimulator(Profiles({{kVQT, "kelvro-vqt"}}), GetParam()));
    TFormKelvroVQForm &w = Attach(kVQT, "Incomer", nullptr, int(vqVQT), PageIndexUIClass());
    port->ActiveDevice = &w;
    EXPECT_TRUE(port->StartPolling());
    EXPECT_TRUE(WaitFor([&] { return !w.Block(TKelvroVQBlock::General).isEmpty(); }));
    for (const int page : {P::GeneralSettings, P::IOModules1Settings, P::IOModules2Settings, P::AlarmSettings,
                           P::NetModuleSettings, P::NetModuleSettings2, P::DataLog1Settings, P::DataLog2Settings,
                           P::DataLog3Settings, P::TOUSettings, P::TOUHolidaySettings}) {
      PageIndexUI(w)->ShowPage(page);
      w.QueuePageReads();
      EXPECT_TRUE(WaitForQueueHandled(w, kMarker)) << page;
    }
    return Exported("exported.pmt");
  }

  TFormKelvroVQForm &Window() { return *windows.front(); }

  QByteArray Exported(const QString &Name) {
    const QString file = QDir(TestDir()).filePath(Name);
    Window().SaveParameterFile(file, false);
    return FileBytes(file);
  }

  // Import and Update of Text as the shell runs it, answering the two
  // network-module restarts with No and the data-log notice with Yes.
  TSettingsSend ImportAndUpdate(const QByteArray &Text, ScriptedDialogs &Dialogs) {
    const QString file = QDir(TestDir()).filePath("update.pmt");
    WriteFileBytes(file, Text);
    sim->bank().clearRequests();
    TFormKelvroVQForm &w = Window();
    const TParameterImportResult imported = ImportParameterFile(file, [&](const TParameterReading &Import) { return w.LoadParameterFile(file, Import); });
    EXPECT_TRUE(imported.Loaded);
    EXPECT_EQ(w.CheckAllSettings().Sent, kEverySection) << "every section converts";
    for (TMsgResult answer : {TMsgResult::No, TMsgResult::No, TMsgResult::Yes}) Dialogs.Answer(answer);
    return w.SendAllSettings();
  }

  QList<quint16> Held(quint16 Start, int Count) const {
    return sim->bank().read(kVQT, H::HoldingRegisters, Start, Count);
  }
  QStringList Writes() const { return Received().filter(QRegularExpression(QStringLiteral("^03,(10|6A),"))); }
};

TEST_P(KelvroVQTImportAndUpdateE2E, EverySectionReachesTheMeterAndTheWindowExportsTheFileAgain) {
  QByteArray text = StartVQT();
  ASSERT_FALSE(text.isEmpty());
  EXPECT_EQ(Held(0xF700, 2), (QList<quint16>{0x0C19, 0x1003})) << "the profile's first rule";
  text = WithKeyLines(text, {"DemandPeriod=30",
                            "M11_ROMomentaryOnTime=700",
                            "MNet_ModbusPort=503",
                            "MNet2_MailInterval=30",
                            "Log1_Interval=30",
                            "TimeZone2=11-15 03",
                            "DayTime14_14=23:45 04",
                            "Year0Hiliday2=07-04 01",
                            "ActualDate1=07/04/2013",
                            "HolidayCode1=1",
                            "Sched1=5"});
  // Timers with dates, in the file's own form.
  for (const char *key : {"Log2_StartDate", "Log2_EndDate", "Log3_StartDate", "Log3_EndDate"})
    text = WithKeyLine(text, key, QByteArray(key) + "=2026-12-15");

  ScriptedDialogs dialogs;
  const TSettingsSend sent = ImportAndUpdate(text, dialogs);
  EXPECT_EQ(sent.Sent, kEverySection);
  EXPECT_TRUE(sent.Skipped.isEmpty()) << sent.Skipped.join('|').toStdString();
  EXPECT_TRUE(sent.LeftOut.isEmpty()) << sent.LeftOut.join('|').toStdString();
  // The read-backs alone give the window its settings again.
  TFormKelvroVQForm &w = Window();
  w.General = {};
  w.Modules = {};
  w.Alarm = {};
  w.NetModule = {};
  w.NetModule2 = {};
  w.DataLogs = {};
  w.Tou = {};
  ASSERT_TRUE(WaitForQueueHandled(w, kMarker));

  const QStringList writes = Writes();
  EXPECT_EQ(writes.filter(QRegularExpression(QStringLiteral("^03,6A,F7,(00|64),"))).size(), 2)
      << "both rule tables with function 6A";
  // General from 0x0FFF (firmware 2.21): the demand period at 0x100D.
  EXPECT_EQ(Held(0x100D, 1), QList<quint16>{30});
  // Module 11's momentary on time, the fifth word of 0x109E.
  EXPECT_EQ(Held(0x10A2, 1), QList<quint16>{700});
  // The network module's Modbus port, then its mail interval after subject, server, user and password.
  EXPECT_EQ(Held(0x010D, 1), QList<quint16>{503});
  EXPECT_EQ(Held(0x0261 + 15 + 20 + 20 + 6, 1), QList<quint16>{30});
  // Data log 1's header: 3 registers in 5 sectors, every 30 minutes; its list as it was.
  EXPECT_EQ(Held(0x1100, 5), (QList<quint16>{0x0305, 30, 0x4002, 0x4003, 0x405A}));
  // Season 2, day schedule 14's segment 14, the first year's second holiday.
  EXPECT_EQ(Held(0x7823, 3), (QList<quint16>{11, 15, 3}));
  EXPECT_EQ(Held(0x7A8D, 3), (QList<quint16>{23, 45, 4}));
  EXPECT_EQ(Held(0x7B03, 3), (QList<quint16>{7, 4, 1}));
  // The holiday tables switched on; rule 1: month, day, year - 2000, code; its schedule.
  EXPECT_EQ(Held(0x1039, 1), QList<quint16>{1});
  EXPECT_EQ(Held(0xF700, 2), (QList<quint16>{0x0704, 0x0D01}));
  EXPECT_EQ(Held(0xF764, 1), QList<quint16>{5});

  EXPECT_EQ(w.Tou.TimeZone[1], "11-15 03") << "read back";
  const QList<QByteArray> again = Exported("again.pmt").split('\n'), file = text.split('\n');
  ASSERT_EQ(again.size(), file.size());
  for (qsizetype i = 0; i < file.size(); ++i) EXPECT_EQ(again[i], file[i]) << "line " << i + 1;
}

TEST_P(KelvroVQTImportAndUpdateE2E, ARuleCodeThatIsNoByteSendsNothingOfTheHolidaysAndSaysSo) {
  ASSERT_FALSE(StartVQT().isEmpty());
  const QList<quint16> rules = Held(0xF700, 150);
  const QList<quint16> years = Held(0x7AEA, 3 + 92 * 10);
  const QByteArray exported = Exported("exported.pmt");
  const int code = Window().Tou.HolidayRules[0].HolidayCode;

  // Rule 1 holds a date; a file that gives it no code (-1), which would
  // leave the holidays unsent, or a code above 255 is refused: nothing is
  // taken, nothing sent.
  const QString file = QDir(TestDir()).filePath("code.pmt");
  for (const QByteArray value : {"-1", "256"}) {
    WriteFileBytes(file, WithKeyLine(exported, "HolidayCode1", "HolidayCode1=" + value));
    sim->bank().clearRequests();
    try {
      ImportParameterFile(file, [&](const TParameterReading &Import) { return Window().LoadParameterFile(file, Import); });
      ADD_FAILURE() << "HolidayCode1=" << value.toStdString() << " was taken";
    } catch (const EParameterFileError &e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("HolidayCode1=\"") + value + "\"")) << e.Message().toStdString();
    }
    EXPECT_EQ(Window().Tou.HolidayRules[0].HolidayCode, code) << "the window kept its rules";
    ASSERT_TRUE(WaitForQueueHandled(Window(), kMarker));
    EXPECT_EQ(Writes(), QStringList());
  }

  // The window holds no code for rule 1 (a rule page left so) and the file
  // leaves the rules as they are: the file is taken, the holiday section skipped.
  Window().Tou.HolidayRules[0].HolidayCode = -1;
  QByteArray text = exported;
  const qsizetype line = text.indexOf("\r\nHolidayCode1=");
  ASSERT_GT(line, 0);
  text.remove(line, text.indexOf("\r\n", line + 2) - line);
  ScriptedDialogs dialogs;
  const TSettingsSend sent = ImportAndUpdate(text, dialogs);
  EXPECT_EQ(sent.Skipped, Names({"Ten Years Holiday"}));
  EXPECT_EQ(sent.Sent, kEverySection.mid(0, kEverySection.size() - 1)) << "the others go";
  EXPECT_TRUE(dialogs.Messages().contains(
      QStringLiteral("Confirm: The HolidayCode and SchedNum should not be null, please set the code.")))
      << dialogs.Messages().join('|').toStdString();
  const QStringList queued = QueuedRequests(Window());
  EXPECT_TRUE(queued.filter(QRegularExpression(QStringLiteral("^[0-9A-F]{2},6A,"))).isEmpty()) << "no rule table queued";
  EXPECT_TRUE(queued.filter(QRegularExpression(QStringLiteral("^[0-9A-F]{2},10,10,39,"))).isEmpty())
      << "no holiday switch queued";
  ASSERT_TRUE(WaitForQueueHandled(Window(), kMarker));
  const QStringList writes = Writes();
  EXPECT_TRUE(writes.filter(QRegularExpression(QStringLiteral("^03,6A,"))).isEmpty());
  EXPECT_TRUE(writes.filter(QRegularExpression(QStringLiteral("^03,10,(10,39|7A,EA|7[B-E],..),"))).isEmpty())
      << writes.join('|').toStdString();
  EXPECT_FALSE(writes.filter(QRegularExpression(QStringLiteral("^03,10,78,00,"))).isEmpty()) << "the programme goes";
  EXPECT_EQ(Held(0xF700, 150), rules);
  EXPECT_EQ(Held(0x7AEA, 3 + 92 * 10), years);
  EXPECT_EQ(Held(0x1039, 1), QList<quint16>{0});
}

// The meter holds a span of eleven years (2000 to 2010): the window's own
// export imports, and Import and Update sends every other section while the
// holiday writer shows its message and sends nothing, so the meter keeps
// its span, years and rules.
TEST_P(KelvroVQTImportAndUpdateE2E, ASpanTheMeterHoldsImportsAndOnlyTheHolidayWriterSaysSo) {
  ASSERT_FALSE(StartVQT().isEmpty());
  sim->bank().write(kVQT, H::HoldingRegisters, 0x7AEB, {2000, 2010});
  PageIndexUI(Window())->ShowPage(P::TOUHolidaySettings);
  Window().QueuePageReads();
  ASSERT_TRUE(WaitForQueueHandled(Window(), kMarker));
  ASSERT_EQ(Window().Tou.HolidayEndYear, "2010");
  const QList<quint16> rules = Held(0xF700, 150);
  const QList<quint16> years = Held(0x7AEA, 3 + 92 * 10);

  ScriptedDialogs dialogs;
  TSettingsSend sent;
  EXPECT_NO_THROW(sent = ImportAndUpdate(Exported("own.pmt"), dialogs));
  EXPECT_EQ(sent.Skipped, Names({"Ten Years Holiday"}));
  EXPECT_EQ(sent.Sent, kEverySection.mid(0, kEverySection.size() - 1)) << "the others go";
  EXPECT_TRUE(dialogs.Messages().contains(QStringLiteral("Confirm: The scope of Holiday-setting is more than 10!")))
      << dialogs.Messages().join('|').toStdString();
  ASSERT_TRUE(WaitForQueueHandled(Window(), kMarker));
  const QStringList writes = Writes();
  EXPECT_TRUE(writes.filter(QRegularExpression(QStringLiteral("^03,(6A|10,(10,39|7A,EA|7[B-E],..)),"))).isEmpty())
      << writes.join('|').toStdString();
  EXPECT_FALSE(writes.filter(QRegularExpression(QStringLiteral("^03,10,78,00,"))).isEmpty()) << "the programme goes";
  EXPECT_EQ(Held(0xF700, 150), rules);
  EXPECT_EQ(Held(0x7AEA, 3 + 92 * 10), years);
}

INSTANTIATE_TEST_SUITE_P(Lines, KelvroVQTImportAndUpdateE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &Info) {
                           return Info.param == TSimLine::Tcp ? "Tcp" : "Serial";
                         });

} // namespace
} // namespace KelvroVQTImportAndUpdateE2ETest
