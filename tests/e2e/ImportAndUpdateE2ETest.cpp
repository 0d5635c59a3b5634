// Import and Update in the running main window against pelora-sim: the
// write-all sends all of a window's settings or nothing. A window whose
// later section holds a value its writer refuses, which the file leaves
// as it was, sends nothing at all (no write reaches the meter), names the
// section and the setting and opens the section's page, for the classic
// (Kelvro+) window; a value left empty in a
// section the file holds is refused at import, before anything is asked,
// for the -X (Kelvro-HZ) and VQD windows; a file exported from a window
// that read only its General page sends the General section and says
// which sections it left out. A VQ file without the window's meter section
// says which sections were taken and that nothing is sent.
#include "families/small/kelvro/cstKelvro.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/x/cstKelVroX.h"
#include "support/FamilyWindowFixture.h"
#include "support/FileBytes.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include "KelVroXMainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kWriteAllLoaded = QStringLiteral("Prompt: Load the device settings successfully.");
const QString kWriteAllConfirm =
    QStringLiteral("Confirm: Are you sure you want to send the parameters of all pages to the device?");
const QString kWriteAllNothingSent = QStringLiteral("Nothing was sent to the device.");
// The load of a file that holds only the sections its window read: Missing of Keys settings keep their values.
QString LoadedWithout(int Missing, int Keys) {
  return kWriteAllLoaded + QStringLiteral("\nThe file held no value for %1 of the %2 settings; they keep the values the "
                                          "window had.")
                               .arg(Missing)
                               .arg(Keys);
}
const QString kWriteAllLeftOut =
    QStringLiteral("Prompt: Sent the settings of %1. Not sent: %2, whose values were not read from the device on this "
                   "connection nor loaded from a file.");

// Text with the value of Key replaced by Value.
QByteArray WithValue(const QByteArray &Text, const QByteArray &Key, const QByteArray &Value) {
  return WithKeyLine(Text, Key, Key + "=" + Value);
}

// The requests the meters received that write (function 05, 06, 0F or 10),
// as Received() gives them.
QStringList WritesIn(const QStringList &Received) {
  return Received.filter(QRegularExpression(QStringLiteral("^[0-9A-F]{2},(05|06|0F|10),")));
}

// Import and Update with File, ready to confirm the send and to give
// Password (none: a serial line asks for none); the messages shown, and in
// Unasked the answers that were never asked for. Awaited message boxes are
// waited for: the summary of what was sent comes once the meter
// acknowledged it.
template <class Fixture>
QStringList RunImportAndUpdate(Fixture &Test, const QString &File, const QString &Password, qsizetype &Unasked,
                               qsizetype Awaited = 0) {
  ScriptedDialogs dialogs;
  dialogs.AnswerPath(File);
  dialogs.Answer(TMsgResult::Yes);
  if (!Password.isEmpty()) dialogs.AnswerText(Password);
  Test.main->UpdateActions();
  EXPECT_TRUE(Test.main->ToolsDeviceAllPara->isEnabled());
  Test.main->ToolsDeviceAllPara->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.Messages().size() >= Awaited; }, 30000)) << "the messages awaited";
  Unasked = dialogs.Replies.size();
  dialogs.Replies.clear();
  return dialogs.Messages();
}

// ---- Classic family (Kelvro+): General, then Alarm -------------------------

class ClassicWriteAllE2E : public TFamilyWindowFixture<TFormKelvroForm, TFormKelvro> {
public:
  using TFamilyWindowFixture::main;

protected:
  static constexpr uint8_t kAddress = 1;

  // A Kelvro+ on TCP, polled, in front, its General page read; with
  // ReadAlarm its Alarm page too.
  void StartKelvroPlus(bool ReadAlarm) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kAddress, "kelvro-plus", 13, "Kelvro+", "Feeder"}}, TSimLine::Tcp));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(QStringLiteral("LAN"), {}));
    window = Window(kmKelvroPlus);
    ASSERT_NE(window, nullptr);
    Activate(window);
    ASSERT_NO_FATAL_FAILURE(StartPolling());
    ASSERT_TRUE(WaitFor([&] { return Ui(window)->CurrentPage; }));
    if (ReadAlarm) {
      OpenSettings(window, SKelvroSectionAlarm);
      ASSERT_TRUE(WaitFor([&] { return !window->Block(TKelvroBlock::AlarmSettings).isEmpty(); }));
    }
    OpenSettings(window, SKelvroSectionGeneral);
    ASSERT_TRUE(WaitFor([&] {
      return !window->General.CT1.isEmpty() && !window->General.DemandWndInterval.isEmpty() &&
             window->DevicePassword == "0000";
    }));
  }

  // The window's settings as Export writes them.
  QByteArray Exported() {
    const QString file = QDir(TestDir()).filePath("exported.pmt");
    window->SaveParameterFile(file, true);
    return FileBytes(file);
  }

  TFormKelvroForm *window = nullptr;
};

TEST_F(ClassicWriteAllE2E, ARefusedValueInTheLastSectionSendsNothingAndOpensItsPage) {
  ASSERT_NO_FATAL_FAILURE(StartKelvroPlus(true));
  const QString file = QDir(TestDir()).filePath("bad-alarm.pmt");
  // The window holds no delay selected, which its writer has no word for;
  // the file does not hold the delay, so the import takes it (a value the
  // file gives the writer would refuse is refused at the import).
  QByteArray text = Exported();
  const qsizetype delay = text.indexOf("\r\nAlarmDelay=");
  ASSERT_GT(delay, 0);
  text.remove(delay, text.indexOf("\r\n", delay + 2) - delay);
  ASSERT_NO_FATAL_FAILURE(WriteFileBytes(file, text));
  window->Alarm.Delay = -1;
  sim->bank().clearRequests();

  qsizetype unasked = 0;
  const QStringList messages = RunImportAndUpdate(*this, file, QStringLiteral("0000"), unasked);
  EXPECT_EQ(unasked, 2) << "neither confirmation nor password asked";
  EXPECT_TRUE(QueuedRequests(*window).filter(QStringLiteral(",10,")).isEmpty()) << "nothing queued";
  QTest::qWait(300);
  EXPECT_EQ(WritesIn(Received()), QStringList()) << "nothing of the General section reached the meter";
  ASSERT_EQ(messages.size(), 2) << messages.join('|').toStdString();
  EXPECT_TRUE(messages[0].startsWith(kWriteAllLoaded + QLatin1Char('\n'))) << messages[0].toStdString();
  EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Error: Alarm: "))) << messages[1].toStdString();
  EXPECT_TRUE(messages[1].contains(QStringLiteral("Delay"))) << "the refused setting";
  EXPECT_TRUE(messages[1].endsWith(kWriteAllNothingSent));
  EXPECT_EQ(Ui(window)->TreeViewSettings->currentItem()->text(0), SKelvroSectionAlarm) << "its page opens";
}

TEST_F(ClassicWriteAllE2E, AFileOfAWindowThatReadOnlyItsGeneralPageSendsGeneralAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(StartKelvroPlus(false));
  const QString file = QDir(TestDir()).filePath("general-only.pmt");
  ASSERT_NO_FATAL_FAILURE(WriteFileBytes(file, Exported()));
  sim->bank().clearRequests();

  qsizetype unasked = 0;
  EXPECT_EQ(RunImportAndUpdate(*this, file, QStringLiteral("0000"), unasked, 3),
            (QStringList{LoadedWithout(55, 74), kWriteAllConfirm, kWriteAllLeftOut.arg("General", "Alarm")}));
  EXPECT_EQ(unasked, 0);
  ASSERT_TRUE(WaitFor([&] { return WritesIn(Received()).size() == 2; }));
  QTest::qWait(300);
  const QStringList writes = WritesIn(Received());
  ASSERT_EQ(writes.size(), 2) << writes.join('|').toStdString();
  EXPECT_TRUE(writes[0].startsWith(QStringLiteral("01,10,01,00,"))) << "the General block";
  EXPECT_TRUE(writes[1].startsWith(QStringLiteral("01,10,01,13,"))) << "the demand window";
}

// ---- -X family (Kelvro-HZ): General, Digital I/O, Demand, ... -----------

class XWriteAllE2E : public TKelVroXMainWindowFixture, public testing::WithParamInterface<TSimLine> {
public:
  using TKelVroXMainWindowFixture::main;

protected:
  void StartHZPolled() {
    ASSERT_NO_FATAL_FAILURE(StartHZ(GetParam()));
    ASSERT_NO_FATAL_FAILURE(StartPollingHZ());
    ASSERT_NO_FATAL_FAILURE(ActivateHZ());
  }
  // Opens the settings page Node and waits until its blocks filled Done.
  void Read(const QString &Node, const std::function<bool()> &Done) {
    OpenSettings(x, Node);
    ASSERT_TRUE(WaitFor(Done)) << Node.toStdString();
  }
  QByteArray Exported() {
    const QString file = QDir(TestDir()).filePath("exported.pmt");
    x->SaveParameterFile(file, true);
    return FileBytes(file);
  }
  // The password gate asks on a network connection only.
  QString Password() const { return GetParam() == TSimLine::Tcp ? x->Settings.DevicePassword : QString(); }
};

// Demand is held (read, and in the file), its period left empty: the
// writer would refuse it, so the file is refused before anything is asked.
// The General page's password, which a network connection exports empty
// and sends as the meter's own, refuses nothing.
TEST_P(XWriteAllE2E, AnEmptyValueOfAHeldSectionRefusesTheFileAndSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartHZPolled());
  ASSERT_NO_FATAL_FAILURE(Read(SXGeneral, [&] { return !x->Settings.Address.isEmpty(); }));
  ASSERT_NO_FATAL_FAILURE(Read(SXDigitalIO, [&] { return !x->Settings.DOPulseWidth.isEmpty(); }));
  ASSERT_NO_FATAL_FAILURE(Read(SXDemand, [&] { return !x->Settings.DemandPeriod.isEmpty(); }));
  OpenSettings(x, SXGeneral);
  ASSERT_TRUE(Settled()) << "every block of the pages read, so the export holds them";
  const QString file = QDir(TestDir()).filePath("bad-demand.pmt");
  ASSERT_NO_FATAL_FAILURE(WriteFileBytes(file, WithValue(Exported(), "DemandPeriod", "")));
  sim->bank().clearRequests();

  qsizetype unasked = 0;
  const QStringList messages = RunImportAndUpdate(*this, file, Password(), unasked);
  EXPECT_EQ(unasked, Password().isEmpty() ? 1 : 2) << "neither confirmation nor password asked";
  QTest::qWait(300);
  EXPECT_EQ(WritesIn(Received()), QStringList()) << "nothing reached the meter";
  ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Error: The file "))) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(QStringLiteral("DemandPeriod=\"\": Averaging Interval Window: '' is not a valid integer value")))
      << messages[0].toStdString();
  EXPECT_EQ(x->Settings.DemandPeriod.isEmpty(), false) << "the refused file changed nothing";
}

TEST_P(XWriteAllE2E, AFileOfAWindowThatReadOnlyItsGeneralPageSendsGeneralAndSaysWhatItLeftOut) {
  ASSERT_NO_FATAL_FAILURE(StartHZPolled());
  ASSERT_NO_FATAL_FAILURE(Read(SXGeneral, [&] { return !x->Settings.Address.isEmpty() && !x->Settings.BacklightTime.isEmpty(); }));
  ASSERT_TRUE(Settled()) << "every block of the page read, so the export holds General";
  const QString file = QDir(TestDir()).filePath("general-only.pmt");
  ASSERT_NO_FATAL_FAILURE(WriteFileBytes(file, Exported()));
  sim->bank().clearRequests();

  qsizetype unasked = 0;
  EXPECT_EQ(RunImportAndUpdate(*this, file, Password(), unasked, 3),
            (QStringList{LoadedWithout(371, 383), kWriteAllConfirm,
                         kWriteAllLeftOut.arg("General", "Digital I/O, Demand, Energy, TOU Schedules, Alarm, Voltage "
                                                         "Eligibility Ratio, Other")}));
  EXPECT_EQ(unasked, 0);
  ASSERT_TRUE(Settled());
  const QStringList writes = WritesIn(Received());
  EXPECT_EQ(writes.size(), 3) << writes.join('|').toStdString();
  for (const QString &write : writes)
    EXPECT_TRUE(write.startsWith(QStringLiteral("05,10,10,00,")) || write.startsWith(QStringLiteral("05,10,10,12,")) ||
                write.startsWith(QStringLiteral("05,10,10,1A,")))
        << "only the General section: " << write.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, XWriteAllE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const auto &info) { return info.param == TSimLine::Tcp ? "Tcp" : "Serial"; });

// ---- VQ family: files without the window's meter section ----------------

class VQImportE2E : public TFamilyWindowFixture<TFormKelvroVQForm, TFormKelvroVQ> {
public:
  using TFamilyWindowFixture::main;

protected:
  static constexpr uint8_t kVQ = 1;
  static constexpr uint8_t kVQD = 2;

  void StartVQAndVQD() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator(
        {{kVQ, "kelvro-vq", 8, "Kelvro VQ", "Feeder VQ"}, {kVQD, "kelvro-vqd", 9, "Kelvro VQD", "Feeder VQD"}},
        TSimLine::Tcp));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(QStringLiteral("LAN"), {}));
    vq = Window(vqVQ);
    vqd = Window(vqVQD);
    ASSERT_TRUE(vq && vqd);
    ASSERT_NO_FATAL_FAILURE(StartPolling());
    ASSERT_TRUE(WaitFor([&] { return !vq->DevicePassword.isEmpty() && !vqd->DevicePassword.isEmpty(); }));
  }

  // Import (ForSend false) or Import and Update of File on Window; answers
  // the messages, and whether a confirmation or a password was asked.
  QStringList Import(TFormKelvroVQForm *Window, const QString &File, bool ForSend, bool &Asked) {
    Activate(Window);
    EXPECT_TRUE(WaitFor([&] { return main->ActiveDeviceWindow() == Window; }));
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(File);
    main->UpdateActions();
    QAction *action = ForSend ? main->ToolsDeviceAllPara : main->ToolsImportDevicePara;
    EXPECT_TRUE(action->isEnabled());
    action->trigger();
    Asked = std::any_of(dialogs.Shown.cbegin(), dialogs.Shown.cend(), [](const auto &d) {
      return d.Kind == ScriptedDialogs::DialogKind::PasswordQuery || d.Caption == QStringLiteral("Confirm");
    });
    return dialogs.Messages();
  }

  TFormKelvroVQForm *vq = nullptr;
  TFormKelvroVQForm *vqd = nullptr;
};

TEST_F(VQImportE2E, ARulesOnlyFileSaysWhatItTookAndThatNothingIsSent) {
  ASSERT_NO_FATAL_FAILURE(StartVQAndVQD());
  const QString file = QDir(TestDir()).filePath("rules.pmt");
  ASSERT_NO_FATAL_FAILURE(
      WriteFileBytes(file, "[KelVro-SJ]\r\nActualDate1=12/25/2026\r\nHolidayCode1=2\r\nSched1=1\r\n"));
  const QString taken =
      QStringLiteral("Prompt: Loaded the sections [KelVro-SJ] of '%1'. None of them holds the settings of this device.")
          .arg(QDir::toNativeSeparators(file));
  sim->bank().clearRequests();

  bool asked = false;
  EXPECT_EQ(Import(vq, file, false, asked), QStringList{taken});
  EXPECT_EQ(vq->Tou.HolidayRules[0].ActualDate, "12/25/2026") << "the rules were taken";
  EXPECT_EQ(Import(vq, file, true, asked), QStringList{taken + "\n" + kWriteAllNothingSent});
  EXPECT_FALSE(asked) << "neither confirmation nor password";
  QTest::qWait(300);
  EXPECT_EQ(WritesIn(Received()), QStringList());
}

TEST_F(VQImportE2E, AVQFileInAVQDWindowNamesTheSectionsItTook) {
  ASSERT_NO_FATAL_FAILURE(StartVQAndVQD());
  const QString file = QDir(TestDir()).filePath("vq.pmt");
  vq->SaveParameterFile(file, false);
  bool asked = false;
  const QStringList messages = Import(vqd, file, true, asked);
  ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Prompt: Loaded the sections [KelvroVQD], [KelvroVQT], "
                                                    "[KelVro-SJ], [KelvroVQF], [KelVroVQ_PulseInput], "
                                                    "[KelVroVQ_AnalogInput] of ")))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].endsWith(QStringLiteral("None of them holds the settings of this device.\n") +
                                   kWriteAllNothingSent));
  EXPECT_FALSE(asked);
}

// Import and Update of File on the VQD window, answering the confirmation,
// the password and up to four Yes/No questions (module restarts, the
// data-log notice) with No; the messages shown.
QStringList VQDImportAndUpdate(VQImportE2E &Test, TFormKelvroVQForm *Window, const QString &File) {
  ScriptedDialogs dialogs;
  dialogs.AnswerPath(File);
  dialogs.Answer(TMsgResult::Yes);
  dialogs.AnswerText(Window->DevicePassword);
  for (int i = 0; i < 4; ++i) dialogs.Answer(TMsgResult::No);
  Test.main->UpdateActions();
  Test.main->ToolsDeviceAllPara->trigger();
  dialogs.Replies.clear();
  return dialogs.Messages();
}

TEST_F(VQImportE2E, AVQDFileWithAValueTheWriterRefusesSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartVQAndVQD());
  Activate(vqd);
  ASSERT_TRUE(WaitFor([&] { return main->ActiveDeviceWindow() == vqd; }));
  // Polled, the window holds the General block: a file that holds it with
  // the second baud rate left empty is refused before anything is sent.
  ASSERT_TRUE(WaitFor([&] { return !vqd->General.Address.isEmpty(); }));
  const QString exported = QDir(TestDir()).filePath("exported.pmt");
  vqd->SaveParameterFile(exported, false);
  const QString unread = QDir(TestDir()).filePath("unread.pmt");
  ASSERT_NO_FATAL_FAILURE(WriteFileBytes(unread, WithValue(FileBytes(exported), "Baudrate2", "")));
  sim->bank().clearRequests();
  QStringList messages = VQDImportAndUpdate(*this, vqd, unread);
  ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
  EXPECT_TRUE(messages[0].startsWith("Error: The file ")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("[KelvroVQD] Baudrate2=\"\": Baud Rate 2: ")) << messages[0].toStdString();
  QTest::qWait(300);
  EXPECT_EQ(WritesIn(Received()), QStringList());
}

} // namespace
