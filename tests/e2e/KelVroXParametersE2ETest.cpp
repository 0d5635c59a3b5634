// The -X window's parameter file through the main window's commands against
// pelora-sim over TCP and on a pty: "Import and Update Device" sends every
// section of a file and the meter holds its values, "Export Device
// Settings" writes what was read back (owner-only; the password only on a
// serial line), "Import Device Settings" loads a file, and a file of
// another family sends nothing.
#include "support/LogPrinters.h"
#include "support/RequestQueueAccess.h"

#include "KelVroXMainWindowFixture.h"

#include "../families/KelVroXRecordFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

const QString kKelVroXParametersLoaded = QStringLiteral("Prompt: Load the device settings successfully.");
const QString kKelVroXParametersConfirmSendAll =
    QStringLiteral("Confirm: Are you sure you want to send the parameters of all pages to the device?");

class KelVroXParametersE2E : public TKelVroXMainWindowFixture, public testing::WithParamInterface<TSimLine> {
protected:
  // A file of the filled record that keeps the meter at its address.
  QString SettingsFile() {
    TFormKelVroXForm offline(nullptr, kmKelvroHZ);
    FillKelVroXRecord(offline.Settings);
    offline.Settings.Address = QString::number(kAddress);
    const QString file = TestDir() + QStringLiteral("/Feeder.pmt");
    offline.SaveParameterFile(file, false);
    return file;
  }
  int Writes() const { return int(Received().filter(QRegularExpression("^05,10,")).size()); }
  // Import and Update with File; on TCP the password gate asks for the meter's password.
  QStringList ImportAndUpdate(const QString &File) {
    ScriptedDialogs dialogs;
    dialogs.AnswerPath(File);
    dialogs.Answer(TMsgResult::Yes);
    if (simLine == TSimLine::Tcp) dialogs.AnswerText(x->Settings.DevicePassword);
    main->UpdateActions();
    EXPECT_TRUE(main->ToolsDeviceAllPara->isEnabled());
    main->ToolsDeviceAllPara->trigger();
    // The summary once the meter has acknowledged every write.
    EXPECT_TRUE(WaitFor([&] { return dialogs.Messages().filter(QStringLiteral("Sent the settings of")).size() == 1; }));
    return dialogs.Messages();
  }
  static QByteArray FileBytes(const QString &Name) {
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_P(KelVroXParametersE2E, ImportAndUpdateSendsEverySectionAndExportWritesWhatWasReadBack) {
  StartHZ(GetParam());
  if (HasFatalFailure()) return;
  StartPollingHZ();
  if (HasFatalFailure()) return;
  ActivateHZ();
  if (HasFatalFailure()) return;
  // The alarm page reads the bits of the AND and DI trigger words that no
  // page shows and no file holds: the alarm section waits for them.
  OpenSettings(x, QStringLiteral("Alarm"));
  ASSERT_TRUE(Settled());

  EXPECT_EQ(ImportAndUpdate(SettingsFile()),
            (QStringList{kKelVroXParametersLoaded, kKelVroXParametersConfirmSendAll,
                         "Prompt: Sent the settings of General, Digital I/O, Demand, Energy, TOU Schedules, Alarm, "
                         "Voltage Eligibility Ratio, Other."}));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Registers(0x1012, 1), QList<quint16>{30}) << "General: backlight";
  EXPECT_EQ(Registers(0x1009, 4), (QList<quint16>{1, 2, 4, 1})) << "Digital I/O: the pulse width in 20 ms steps";
  EXPECT_EQ(Registers(0x1018, 2), (QList<quint16>{8, 5})) << "Demand: method 3 as its bit";
  EXPECT_EQ(Registers(0x1037, 1), QList<quint16>{12}) << "Energy: December";
  EXPECT_EQ(Registers(0x1086, 3), (QList<quint16>{1, 3, 1})) << "TOU: season 1 from March 1";
  EXPECT_EQ(Registers(0x14F0, 4), (QList<quint16>{0, 1, 5050, 100})) << "Alarm: rule 1";
  EXPECT_EQ(Registers(0x101F, 1), QList<quint16>{3}) << "Alarm: rules 1 and 2 enabled";
  // The limits are in primary volts over the PT ratio the window knew when they were queued.
  EXPECT_EQ(Registers(0x32AE, 5), (QList<quint16>{1, 0, 2026, 12, 15})) << "Voltage eligibility: reset mode and date";
  EXPECT_EQ(Registers(0x1027, 1), QList<quint16>{15}) << "Other: trend interval";
  EXPECT_EQ(x->Settings.BacklightTime, "30") << "the read-back reloads the record";
  EXPECT_EQ(x->DevAddr, kAddress);

  const QString exported = TestDir() + QStringLiteral("/Exported.pmt");
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  dialogs.AnswerPath(exported);
  main->ToolsExportDevicePara->trigger();
  const QByteArray bytes = FileBytes(exported);
  ASSERT_TRUE(bytes.startsWith("[KelVro-X]\r\n")) << bytes.left(60).toStdString();
  EXPECT_TRUE(bytes.contains("\r\nBacklightTime=30\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nTOUClearAssignedMonth=11\r\n"));
  // A network connection never shows the meter's password, so the file does not hold it.
  EXPECT_TRUE(bytes.contains(simLine == TSimLine::Tcp ? "[KelVro-X]\r\nPassword=\r\n" : "[KelVro-X]\r\nPassword=0815\r\n"));
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(exported).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // Import alone: the record takes the file, nothing is sent.
  QFile file(exported);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QByteArray(bytes).replace("\r\nBacklightTime=30\r\n", "\r\nBacklightTime=45\r\n"));
  file.close();
  const int writes = Writes();
  ScriptedDialogs importing;
  importing.AnswerPath(exported);
  main->ToolsImportDevicePara->trigger();
  EXPECT_EQ(importing.Messages(), QStringList{kKelVroXParametersLoaded});
  EXPECT_EQ(x->Settings.BacklightTime, "45");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Writes(), writes);
}

TEST_P(KelVroXParametersE2E, AFileOfAnotherFamilySendsNothing) {
  StartHZ(GetParam());
  if (HasFatalFailure()) return;
  StartPollingHZ();
  if (HasFatalFailure()) return;
  ActivateHZ();
  if (HasFatalFailure()) return;
  const QString foreign = TestDir() + QStringLiteral("/Other.pmt");
  QFile file(foreign);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[KelVro]\r\nPassword=0042\r\nAddress=5\r\nBacklightTime=9\r\n");
  file.close();
  const int writes = Writes();
  ScriptedDialogs dialogs;
  dialogs.AnswerPath(foreign);
  // The actions follow the active window when the program is next idle.
  main->UpdateActions();
  ASSERT_TRUE(main->ToolsDeviceAllPara->isEnabled());
  main->ToolsDeviceAllPara->trigger();
  EXPECT_EQ(dialogs.Messages(),
            QStringList{QStringLiteral("Error: The file \"%1\" was not imported; the device settings were not "
                                       "changed.\nIt has no section [KelVro-X].")
                            .arg(QDir::toNativeSeparators(foreign))});
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Writes(), writes);
  EXPECT_TRUE(QueuedRequests(*x).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lines, KelVroXParametersE2E, testing::Values(TSimLine::Tcp, TSimLine::Serial),
                         [](const testing::TestParamInfo<TSimLine> &info) {
                           return std::string(info.param == TSimLine::Tcp ? "Tcp" : "Pty");
                         });

} // namespace
