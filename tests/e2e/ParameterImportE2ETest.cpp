// Import and Import and Update in the running main window against
// pelora-sim, for the classic family (Kelvro+) and the Quvex family (Quvex
// 240): every kind of bad parameter file (no section, a value of each kind
// that does not read, a file cut in a line, binary garbage, a NUL byte, a
// file over 1 MiB, a Quvex 220 file in a Quvex 240 window) is refused with
// one message naming the file, section, key and value; the window's settings
// stay as they were and no write reaches the simulator. A file that lacks
// some keys imports the rest, says how many it lacked, and Import and Update
// leaves the meter's registers of the missing keys as they were.
#include "families/small/kelvro/cstKelvro.h"
#include "families/small/quvex/cstQuvex200.h"
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/quvex/frmQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "support/FamilyWindowFixture.h"
#include "support/FileBytes.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>

namespace {

constexpr uint8_t kAddress = 1;
// The largest parameter file read.
constexpr int kMiB = 1024 * 1024;
const QString kParameterImportConnection = QStringLiteral("LAN");
const QString kParameterImportLoaded = QStringLiteral("Prompt: Load the device settings successfully.");
const QString kParameterImportConfirmSendAll =
    QStringLiteral("Confirm: Are you sure you want to send the parameters of all pages to the device?");

// One bad file and the reason its message gives after the common head.
struct TBadFile {
  const char *Name;
  QByteArray Bytes;
  QString Reason;
};

template <class TForm, class TFrame> class ParameterImportFixture : public TFamilyWindowFixture<TForm, TFrame> {
protected:
  using Base = TFamilyWindowFixture<TForm, TFrame>;

  // The window's settings as its export writes them.
  QByteArray Settings(TForm *window) const {
    const QString file = QDir(TestDir()).filePath("snapshot.pmt");
    QFile::remove(file);
    window->SaveParameterFile(file, false);
    return FileBytes(file);
  }

  // Writes that reached the simulator: function codes 05, 06, 0F and 10.
  int Writes() const {
    int writes = 0;
    for (const LoggedRequest &request : this->sim->bank().requests()) {
      const int at = request.line.startsWith(QStringLiteral("tcp:")) ? 7 : 1;
      if (request.frame.size() > at && QByteArray("\x05\x06\x0F\x10", 4).contains(request.frame.at(at))) ++writes;
    }
    return writes;
  }

  static QString Refused(const QString &File, const QString &Reason) {
    return QStringLiteral("Error: The file \"%1\" was not imported; the device settings were not changed.\n%2")
        .arg(QDir::toNativeSeparators(File), Reason);
  }

  // Each file through Import and through Import and Update: its one
  // message, the window's settings unchanged, no write to the simulator.
  void ExpectRefused(TForm *window, const std::vector<TBadFile> &Files) {
    const QByteArray before = Settings(window);
    const int writes = Writes();
    for (const TBadFile &bad : Files) {
      SCOPED_TRACE(bad.Name);
      const QString file = QDir(TestDir()).filePath(QStringLiteral("bad.pmt"));
      WriteFileBytes(file, bad.Bytes);
      for (QAction *action : {this->main->ToolsImportDevicePara, this->main->ToolsDeviceAllPara}) {
        SCOPED_TRACE(action->text().toStdString());
        ScriptedDialogs dialogs;
        dialogs.AnswerPath(file);
        // Were the file taken, Import and Update would be confirmed and the password given.
        const bool update = action == this->main->ToolsDeviceAllPara;
        if (update) {
          dialogs.Answer(TMsgResult::Yes);
          dialogs.AnswerText(window->DevicePassword);
        }
        this->main->UpdateActions();
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(dialogs.Messages().join('|').toStdString(), Refused(file, bad.Reason).toStdString());
        EXPECT_EQ(dialogs.Replies.size(), update ? 2 : 0) << "neither confirmation nor password asked";
        dialogs.Replies.clear();
        EXPECT_TRUE(QueuedRequests(*window).filter(QStringLiteral(",10,")).isEmpty()) << "nothing queued";
        EXPECT_TRUE(Settings(window) == before) << "the settings as they were";
      }
    }
    // Whatever was queued would have gone out by the next poll turns.
    QTest::qWait(300);
    EXPECT_EQ(Writes(), writes) << "no write reached the meter";
  }
};

// ---- Classic family ------------------------------------------------------

class ClassicImportE2E : public ParameterImportFixture<TFormKelvroForm, TFormKelvro> {
protected:
  // A Kelvro+ whose alarm delay (0x0331) is 10, its General and Alarm
  // settings read into the window.
  void StartKelvroPlus() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kAddress, "kelvro-plus", 13, "Kelvro+", "Feeder"}}, TSimLine::Tcp,
                                           [](MeterBank &bank) { bank.write(kAddress, Table::HoldingRegisters, 0x0331, {10}); }));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kParameterImportConnection, {}));
    window = Window(kmKelvroPlus);
    ASSERT_NE(window, nullptr);
    Activate(window);
    ASSERT_NO_FATAL_FAILURE(StartPolling());
    ASSERT_TRUE(WaitFor([&] { return Ui(window)->CurrentPage; }));
    OpenSettings(window, SKelvroSectionAlarm);
    ASSERT_TRUE(WaitFor([&] { return window->Alarm.Delay == 10; }));
    OpenSettings(window, SKelvroSectionGeneral);
    ASSERT_TRUE(WaitFor([&] { return window->General.CT1 == "100" && window->DevicePassword == "0000"; }));
    const QString file = QDir(TestDir()).filePath("good.pmt");
    window->SaveParameterFile(file, false);
    good = FileBytes(file);
    ASSERT_TRUE(good.contains("\r\nAlarmDelay=10\r\n"));
  }

  TFormKelvroForm *window = nullptr;
  QByteArray good;
};

TEST_F(ClassicImportE2E, BadFilesAreRefusedWholeAndNothingReachesTheMeter) {
  ASSERT_NO_FATAL_FAILURE(StartKelvroPlus());
  const qsizetype cut = good.indexOf("PulseWidth=") + 7;
  ExpectRefused(window, {
      {"no section", "[KelVro-L]\r\nCT1=100\r\n", "It has no section [KelVro]."},
      {"integer", WithKeyLine(good, "CT1", "CT1=abc"), "[KelVro] CT1=\"abc\": Not an integer."},
      {"integer out of range", WithKeyLine(good, "Address", "Address=248"),
       "[KelVro] Address=\"248\": Address must be from 1 to 247."},
      {"list index past its register", WithKeyLine(good, "VoltageWiring", "VoltageWiring=70000"),
       "[KelVro] VoltageWiring=\"70000\": Voltage Wiring must be from 0 to 65535."},
      {"alarm item", WithKeyLine(good, "AlarmRule2Items", "AlarmRule2Items=two"),
       "[KelVro] AlarmRule2Items=\"two\": Not an integer."},
      {"alarm setpoint", WithKeyLine(good, "AlarmRule1TargetValue", "AlarmRule1TargetValue=high"),
       "[KelVro] AlarmRule1TargetValue=\"high\": Not a number."},
      {"number", WithKeyLine(good, "PT1", "PT1=high"), "[KelVro] PT1=\"high\": Not a number."},
      {"Boolean", WithKeyLine(good, "AlarmRule1Enabled", "AlarmRule1Enabled=yes"),
       "[KelVro] AlarmRule1Enabled=\"yes\": Not an integer."},
      {"a NUL byte", WithKeyLine(good, "CT1", QByteArray("CT1=1\0" "00", 8)),
       "[KelVro] CT1=\"1\\x0000\": It holds a control character."},
      {"cut in a line", good.left(cut), "[KelVro] \"PulseWi\": not a key=value line."},
      {"binary garbage", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(500, '\x9c'),
       "It has no section [KelVro]."},
      {"over 1 MiB", good + "[Notes]\r\n" + QByteArray(kMiB, 'n'),
       "It is larger than 1 MiB, which no parameter file is."},
  });
}

TEST_F(ClassicImportE2E, AFileCutAfterALineImportsTheRestAndTheMeterKeepsTheOthers) {
  ASSERT_NO_FATAL_FAILURE(StartKelvroPlus());
  // The general keys only, CT1 changed; the demand window, the nine alarm
  // rules and the alarm delay are missing (56 of 74 keys).
  const QByteArray cut = WithKeyLine(good.left(good.indexOf("DemandWndInterval=")), "CT1", "CT1=150");
  const QString file = QDir(TestDir()).filePath("cut.pmt");
  WriteFileBytes(file, cut);
  const QList<quint16> alarm = sim->bank().read(kAddress, Table::HoldingRegisters, 0x0330, 31);
  const QList<quint16> demand = sim->bank().read(kAddress, Table::HoldingRegisters, 0x0113, 1);

  ScriptedDialogs dialogs;
  dialogs.AnswerPath(file);
  dialogs.Answer(TMsgResult::Yes);
  dialogs.AnswerText(QStringLiteral("0000"));
  main->UpdateActions();
  main->ToolsDeviceAllPara->trigger();
  EXPECT_EQ(dialogs.Messages().join('|').toStdString(),
            (kParameterImportLoaded + "\nThe file held no value for 56 of the 74 settings; they keep the values the window had.|" +
             kParameterImportConfirmSendAll)
                .toStdString());
  EXPECT_EQ(window->General.CT1, "150");
  EXPECT_EQ(window->Alarm.Delay, 10);
  ASSERT_TRUE(WaitFor([&] { return sim->bank().read(kAddress, Table::HoldingRegisters, 0x0108, 1).first() == 150; }));
  ASSERT_TRUE(WaitFor([&] { return QueuedRequests(*window).isEmpty(); }));
  QTest::qWait(300);
  EXPECT_EQ(sim->bank().read(kAddress, Table::HoldingRegisters, 0x0331, 1), QList<quint16>{10}) << "alarm delay kept";
  // The alarm rules keep the values the window had, written for the CT the
  // same write gives the meter: the current setpoint read as 3500 at CT 100.
  QList<quint16> alarmAtCt150 = alarm;
  alarmAtCt150[9] = 2333;
  EXPECT_EQ(sim->bank().read(kAddress, Table::HoldingRegisters, 0x0330, 31), alarmAtCt150);
  EXPECT_EQ(sim->bank().read(kAddress, Table::HoldingRegisters, 0x0113, 1), demand);
}

// ---- Quvex family --------------------------------------------------------

class QuvexImportE2E : public ParameterImportFixture<TFormQuvex200Form, TFormQuvex200> {
protected:
  void StartQuvex240() {
    ASSERT_NO_FATAL_FAILURE(StartSimulator({{kAddress, "quvex-240", 15, "Quvex 240", "Feeder 240"}}, TSimLine::Tcp));
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(kParameterImportConnection, {}));
    window = Window(kmQuvex240);
    ASSERT_NE(window, nullptr);
    Activate(window);
    ASSERT_NO_FATAL_FAILURE(StartPolling());
    ASSERT_TRUE(WaitFor([&] { return Ui(window)->CurrentPage; }));
    OpenSettings(window, SQuvex200SectionGeneral);
    ASSERT_TRUE(WaitFor([&] { return !window->General.Address.isEmpty() && !window->General.Baudrate.isEmpty(); }));
    const QString file = QDir(TestDir()).filePath("good.pmt");
    window->SaveParameterFile(file, false);
    good = FileBytes(file);
  }

  TFormQuvex200Form *window = nullptr;
  QByteArray good;
};

TEST_F(QuvexImportE2E, BadFilesAreRefusedWholeAndNothingReachesTheMeter) {
  ASSERT_NO_FATAL_FAILURE(StartQuvex240());
  const QByteArray quvex220 = "[Ortan]\r\nPassword=0000\r\nAddress=1\r\nBaudrate=9600\r\nImax=5\r\nUmax=500 mV\r\n"
                              "RO1Output=0\r\nRO2Output=1\r\nAOObject=0\r\nHighLimit=100\r\nLowLimit=0\r\n";
  ExpectRefused(window, {
      {"a Quvex 220 file", quvex220, "It has no section [Quvex 240]."},
      {"integer", WithKeyLine(good, "Address", "Address=one"), "[Quvex 240] Address=\"one\": Not an integer."},
      {"list index past its register", WithKeyLine(good, "Parity", "Parity=65536"),
       "[Quvex 240] Parity=\"65536\": Parity must be from 0 to 65535."},
      {"setpoint", WithKeyLine(good, "RO1AlarmSetpoint", "RO1AlarmSetpoint=abc"),
       "[Quvex 240] RO1AlarmSetpoint=\"abc\": Not a number."},
      {"list index of a plain key", WithKeyLine(good, "RO1AlarmVar", "RO1AlarmVar=x"),
       "[Quvex 240] RO1AlarmVar=\"x\": Not an integer."},
      {"too large for its register", WithKeyLine(good, "BacklightTime", "BacklightTime=70000"),
       "[Quvex 240] BacklightTime=\"70000\": Backlight must be from 0 to 65535."},
      {"a NUL byte", WithKeyLine(good, "IMaxInput", QByteArray("IMaxInput=5\0", 12)),
       "[Quvex 240] IMaxInput=\"5\\x00\": It holds a control character."},
      {"binary garbage", QByteArray(2000, '\xff'), "It has no section [Quvex 240]."},
      {"over 1 MiB", QByteArray(kMiB + 1, '\n'), "It is larger than 1 MiB, which no parameter file is."},
  });
}

TEST_F(QuvexImportE2E, AFileWithoutSomeKeysKeepsTheWindowsValuesForThem) {
  ASSERT_NO_FATAL_FAILURE(StartQuvex240());
  const QString backlight = window->General.BacklightTime;
  const QString file = QDir(TestDir()).filePath("older.pmt");
  WriteFileBytes(file, WithKeyLine(good.left(good.indexOf("BacklightTime=")), "IMaxInput", "IMaxInput=7"));
  ScriptedDialogs dialogs;
  dialogs.AnswerPath(file);
  main->UpdateActions();
  main->ToolsImportDevicePara->trigger();
  EXPECT_EQ(dialogs.Messages().join('|').toStdString(),
            (kParameterImportLoaded + "\nThe file held no value for 1 of the 32 settings; they keep the values the window had.")
                .toStdString());
  EXPECT_EQ(window->General.IMaxInput, "7");
  EXPECT_EQ(window->General.BacklightTime, backlight);
  EXPECT_FALSE(backlight.isEmpty());
}

} // namespace
