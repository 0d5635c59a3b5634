// The main window's commands against pelora-sim with the test family: the
// start-up dialogs of a first start, Connect with its address check and the
// connection test, polling seen in the Device Manager, Disconnect refused
// while logging, Import and Update behind the password gate (TCP) or without
// it (serial), Delete Current Device, the Text Size button, and the LAN
// search aimed at the simulator's loopback responder.
#include "comm/SearchReply.h"
#include "comm/VxCommTcp.h"
#include "comm/frmPModbus.h"
#include "comm/frmSearchDevice.h"
#include "comm/frmTestConnect.h"
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "platform/SerialPortMap.h"
#include "platform/TMemIniFile.h"
#include "platform/ShowModal.h"
#include "shell/frmCommPara.h"
#include "shell/frmDevice.h"
#include "shell/frmDeviceManager.h"
#include "shell/frmPortManager.h"

#include "support/MainWindowFixture.h"
#include "support/PtyPair.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedForms.h"
#include "support/TestFamilyPages.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// The longest any WaitFor in these tests may take. A wait ends as soon as its condition holds, so
// the limit costs time just when a test fails.
constexpr int kMainCommandsLimitMs = 10000;
// The General block the test meters start with: CT1, demand period, wiring, PT2 in tenths.
const QList<quint16> kMeterSettings = {200, 15, 0, 1000};
// These texts are compared whole with ScriptedDialogs::Messages(), which puts the dialog's caption
// and a colon before the text. A change to either part in the program must be made here too.
const QString kWrongPassword = QStringLiteral("Prompt: Password is wrong. Can't send the parameters to the device!");
const QString kLoaded = QStringLiteral("Prompt: Load the device settings successfully.");
const QString kConfirmSendAll =
    QStringLiteral("Confirm: Are you sure you want to send the parameters of all pages to the device?");

// The test family's window whose send-all writes its General block, as a
// family's send-all writes every settings section.
class TSendingPagesForm : public TTestPagesForm {
public:
  using TTestPagesForm::TTestPagesForm;
  // Names the General section in the first list and leaves the second empty. SendAllSettings
  // returns this same result after its write.
  TSettingsSend CheckAllSettings() override { return {{QStringLiteral("General")}, {}}; }
  TSettingsSend SendAllSettings() override {
    // The write comes before the result is returned, and QueuesWrite later finds it in the
    // window's request queue.
    WriteSettings();
    return CheckAllSettings();
  }
};

// Stands the sending window in for the test family's device type.
class ScopedSendingFamily {
public:
  // The factory hook is shared by the whole program, so the object's lifetime bounds the
  // replacement. It must exist before a test calls AddDevice, or the window would be built as the
  // plain test family's.
  ScopedSendingFamily() {
    SetDeviceWindowClassForTests(kTestDeviceType, [](QWidget *Owner, const TDeviceTypeRow &Type) -> TDeviceWindow * {
      return new TSendingPagesForm(Owner, Type.ModelIndex);
    });
  }
  // An empty function takes the replacement out again, so tests that run later in the same process
  // do not get the sending window.
  ~ScopedSendingFamily() { SetDeviceWindowClassForTests(kTestDeviceType, {}); }
  // A copy's destructor would remove the replacement while the first object still counts on it.
  ScopedSendingFamily(const ScopedSendingFamily &) = delete;
  ScopedSendingFamily &operator=(const ScopedSendingFamily &) = delete;
};

class MainCommandsE2E : public MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The simulator runs before the test body writes its ini text, because NetworkPort and the LAN
    // search test put its port numbers into that text.
    StartSimulator({});
    // A form nobody scripted is closed at once, so no dialog ever blocks.
    SetModalRunner([](QDialog &) { return int(QDialog::Rejected); });
  }

  void TearDown() override {
    // The runner is taken out before the base fixture cleans up. The simulator goes last, so the
    // connections still have their other end while the base teardown runs.
    SetModalRunner({});
    MainWindowFixture::TearDown();
    sim.reset();
  }

  // Also called a second time by a test that needs a serial line. Ini text built from
  // sim->tcpPort() must be written after the last call, since a new simulator may get another
  // port.
  void StartSimulator(const QStringList &RtuPaths) {
    // The old simulator is destroyed first; the assignment below would otherwise build the new one
    // while the old one still held its ports.
    sim.reset();
    // Port 0 lets the system choose a free port, so test runs side by side do not collide. The
    // chosen numbers are read back with tcpPort() and discoveryPort().
    sim = std::make_unique<SimulatorThread>(
        SimulatorConfig{.tcpPort = 0, .rtuPaths = RtuPaths, .slaves = {1, 2}, .discoveryPort = 0});
    ASSERT_TRUE(sim->isServing()) << sim->errorString().toStdString();
    for (int slave : {1, 2}) {
      // Both slaves get the same registers, so a test that must tell the meters apart does it by
      // slave address and not by value. The block at 0x0210 is the one MeterSettings reads back.
      sim->bank().write(slave, Table::HoldingRegisters, 0x0100, {2301, 5123, 5000, 120});
      sim->bank().write(slave, Table::HoldingRegisters, 0x0210, kMeterSettings);
    }
  }

  // A network connection section to the simulator.
  QStringList NetworkPort(int N, const QString &Name) const {
    // The callers number the sections from 0 and give Comm the matching count: Comm(2) goes with
    // Port_0 and Port_1. Devices refer to a connection by its Name, not by this number. The short
    // query interval keeps the waits for polled readings short.
    return {QStringLiteral("[Port_%1]").arg(N), "Name=" + Name, "Type=1", "Host=127.0.0.1",
            QStringLiteral("Port=%1").arg(sim->tcpPort()), "QueryInterval=30"};
  }

  static QStringList Comm(int Count) { return {"[Comm]", QStringLiteral("ComCount=%1").arg(Count)}; }

  // A test-family device built by the main window's own factory.
  TTestPagesForm *AddDevice(const QString &Connection, int Address, const QString &Memo) {
    // The connection is given by name. The type name is looked up with the same index as the type,
    // so the two agree. The cast gives null when the factory returns no window or one of another
    // class, which is why callers check the result before use.
    TDeviceSection device;
    device.PortID = Connection;
    device.DevTypeIndex = kTestDeviceType;
    device.DevTypeName = DeviceTypeNames()[kTestDeviceType];
    device.DevAddr = Address;
    device.DevMemo = Memo;
    device.MonEnabled = false;
    return dynamic_cast<TTestPagesForm *>(DeviceWindowFactory().CreateDeviceWindow(device, false));
  }

  // Connect with every connection tested beforehand, so no test dialog shows.
  void ConnectTested() {
    // Testing every row beforehand keeps the Testing Connection form away. The actions' enabled
    // state is refreshed by UpdateActions, and triggering a disabled QAction does nothing, so the
    // state is asserted before the trigger.
    for (int row = 0; row < main->PortManager->RowCount(); ++row) main->PortManager->TestPort(row);
    main->UpdateActions();
    ASSERT_TRUE(main->OperateStartComm->isEnabled());
    main->OperateStartComm->trigger();
    ASSERT_TRUE(WaitFor([] { return std::all_of(Ports.cbegin(), Ports.cend(), [](auto *p) { return p->Started; }); }));
  }

  // Reads the simulator's registers directly, so a match proves that a write arrived at the meter
  // and not merely that the window holds the values.
  QList<quint16> MeterSettings(int Slave) const { return sim->bank().read(Slave, Table::HoldingRegisters, 0x0210, 4); }

  // qWaitFor keeps the event loop running, so polling, timers and deferred deletes go on while a
  // test waits.
  static bool WaitFor(const std::function<bool()> &Done) { return QTest::qWaitFor(Done, kMainCommandsLimitMs); }

  // Takes the number from the "Threads:" line of Linux's process status: for "Threads:\t12" it
  // drops the eight characters of the label and trims the rest to 12. Without the file or the line
  // the result is -1.
  static int ProcessThreadCount() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // The file is read in one go because files under /proc report a size of 0, so a loop that
    // tests atEnd() could stop before the first line.
    for (const QByteArray &line : status.readAll().split('\n'))
      if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
    return -1;
  }

  // Looks for a queued frame that starts with slave 01 and Modbus function 10 hex, write multiple
  // registers. It therefore fits a window at address 1 only. Call it before the event loop runs
  // again, as the frame may then be sent and leave the queue.
  static bool QueuesWrite(const TFormDeviceLogic &Window) {
    const QStringList queued = QueuedRequests(Window);
    return std::any_of(queued.cbegin(), queued.cend(), [](const QString &r) { return r.startsWith("01,10,"); });
  }

  // A parameter file of the test family, or of some other family.
  static QString WriteParameterFile(const QString &Name, const QString &Section) {
    // The section name decides whether the test family accepts the file. Every value differs from
    // kMeterSettings, so an import that reaches the meter shows in all four registers.
    const QString file = QDir(TestDir()).filePath(Name);
    TMemIniFile ini(file);
    ini.WriteInteger(Section, "CT1", 321);
    ini.WriteInteger(Section, "DemandPeriod", 30);
    ini.WriteInteger(Section, "VoltageWiring", 1);
    // Written in whole units while the register counts tenths: "110" arrives at the meter as 1100,
    // against 1000 before the import.
    ini.WriteString(Section, "PT2", "110");
    // TMemIniFile keeps its values in memory; without this call nothing would be on disk for the
    // import to open.
    ini.UpdateFile();
    return file;
  }

  std::unique_ptr<SimulatorThread> sim;
  // As a member it is constructed before SetUp and destroyed after TearDown, so the replacement
  // covers every window a test builds.
  ScopedSendingFamily family;
};

TEST_F(MainCommandsE2E, AFirstStartOpensTheNewConnectionDialogAndThenAddDevice) {
  ScriptedDialogs dialogs;
  ScriptedForms forms;
  // Scripts are used in the order the forms appear. The cast to a reference throws when another
  // form comes up, so each script also checks that its form is the expected one.
  forms.Then([this](QDialog &form) {
    auto &para = dynamic_cast<TFormCommPara &>(form);
    para.EditConnName->setText("Plant");
    para.RadioNet->click();
    para.EditHost->setText("127.0.0.1");
    para.EditTcpPort->setText(QString::number(sim->tcpPort()));
    para.ButtonOk->click();
  });
  forms.Then([](QDialog &form) {
    auto &dialog = dynamic_cast<TFormDevice &>(form);
    dialog.ComboDevice->setCurrentIndex(kTestDeviceType);
    dialog.EditDevAddr->setText("1");
    dialog.EditMemo->setText("Feeder");
    dialog.ButtonOk->click();
  });
  Start(true);
  // The dialogs are opened from a timer after Start has returned, so their number has to be waited
  // for.
  ASSERT_TRUE(WaitFor([&] { return forms.Shown.size() == 2; }));
  EXPECT_EQ(forms.Shown, (QStringList{"New Connection", "Add Device"}));
  ASSERT_EQ(main->DeviceWindows().size(), 1);
  // The caption is made of the memo, the connection name and the address: Feeder, Plant and 1.
  EXPECT_EQ(main->DeviceWindows().first()->Caption(), "Feeder (Plant,1)");
  // The test itself never calls TestPort, yet the new connection is already marked as available,
  // and Connect is enabled without another step.
  EXPECT_EQ(main->PortManager->Row(0).Status, TFormPortManager::SStatusAvailable);
  main->UpdateActions();
  EXPECT_TRUE(main->OperateStartComm->isEnabled());
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

TEST_F(MainCommandsE2E, OneConnectionOpensItsSettingsAndRestoredWindowsOpenNothing) {
  WritePeloraIni(Comm(1) + NetworkPort(0, "Plant"));
  {
    // Both scripts check the title and return without accepting, so no device is added and the
    // window list stays empty.
    ScriptedForms forms;
    forms.Then([](QDialog &form) { EXPECT_EQ(form.windowTitle(), "Connection Settings"); });
    forms.Then([](QDialog &form) { EXPECT_EQ(form.windowTitle(), "Add Device"); });
    Start(true);
    ASSERT_TRUE(WaitFor([&] { return forms.Shown.size() == 2; }));
    EXPECT_TRUE(main->DeviceWindows().isEmpty()) << "both dialogs cancelled";
    // The first main window is destroyed before the ini text is replaced; the second Start then
    // builds a new one from the new text.
    main.reset();
  }
  WritePeloraIni(Comm(1) + NetworkPort(0, "Plant") +
                 QStringList{"[Monitoring]", "MonCount=1", "[Meter_0]", "PortID=Plant", "DevTypeIndex=4",
                             "DevTypeName=Kelvro-PJ", "DevAddr=1", "DevMemo=Boiler"});
  ScriptedForms none;
  Start(true);
  ASSERT_EQ(main->DeviceWindows().size(), 1);
  // That no dialog comes can be shown only by waiting past the moment it would have come, so the
  // test lets three start-up delays go by.
  QTest::qWait(3 * TFormPelora::kStartupDialogDelayMs);
  EXPECT_FALSE(main->TimerShowDialog->isActive());
  EXPECT_TRUE(none.Shown.isEmpty());
}

TEST_F(MainCommandsE2E, ConnectTestsTheUntestedConnectionCancelStartsNothingAndDisconnectWaitsForLogging) {
  WritePeloraIni(Comm(2) + NetworkPort(0, "A") + NetworkPort(1, "B"));
  Start();
  TTestPagesForm *a = AddDevice("A", 1, "Feeder");
  TTestPagesForm *b = AddDevice("B", 2, "Pump");
  ASSERT_TRUE(a && b);
  {
    // Row 0 is tested and row 1 is left untested, so Connect has exactly one connection to test.
    ScriptedDialogs dialogs;
    main->PortManager->TestPort(0);
  }
  main->UpdateActions();
  ASSERT_TRUE(main->OperateStartComm->isEnabled());
  EXPECT_FALSE(main->OperateStopComm->isEnabled());

  {
    ScriptedForms forms;
    forms.Then([](QDialog &form) {
      // The count starts at 1 because connection A was tested above. Rejecting the form here
      // stands for the user's Cancel.
      EXPECT_EQ(dynamic_cast<TFormTestConnnetion &>(form).Tested, 1);
      form.reject();
    });
    main->OperateStartComm->trigger();
    EXPECT_EQ(forms.Shown, QStringList{"Testing Connection"});
  }
  EXPECT_FALSE(Ports[0]->Started || Ports[1]->Started) << "an abandoned test starts nothing";

  {
    ScriptedForms forms;
    // The script does not close the form; it waits for the form to hide itself once the remaining
    // test is done.
    forms.Then([](QDialog &form) { EXPECT_TRUE(WaitFor([&] { return !form.isVisible(); })) << "closes by itself"; });
    main->OperateStartComm->trigger();
  }
  // No wait is needed: both connections are started by the time the trigger returns.
  ASSERT_TRUE(Ports[0]->Started && Ports[1]->Started);
  EXPECT_TRUE(WaitFor([&] { return a->ReadingsDecoded > 0 && b->ReadingsDecoded > 0; })) << "both poll";
  main->UpdateActions();
  EXPECT_FALSE(main->OperateStartComm->isEnabled());
  EXPECT_TRUE(main->OperateStopComm->isEnabled());
  // While connected, devices can be neither added nor deleted, but Import and Update is enabled,
  // since it needs the running connection to send.
  EXPECT_FALSE(main->OperateAddDevice->isEnabled());
  EXPECT_FALSE(main->OperateDeleteDevice->isEnabled());
  EXPECT_TRUE(main->ToolsDeviceAllPara->isEnabled());

  // The Device Manager opened from the main window: its totals follow the recounts.
  {
    ScriptedForms forms;
    forms.Then([this](QDialog &form) {
      auto &manager = dynamic_cast<TFormDeviceManager &>(form);
      EXPECT_TRUE(WaitFor([&] { return manager.LabelCommNormNum->text() == "2"; }));
      // The count is taken first and must then grow by at least three, for example from 10 to 13,
      // which shows the list being refreshed while the form is open.
      const int sent = manager.ListViewMeters->topLevelItem(0)->text(TFormDeviceManager::colSent).toInt();
      EXPECT_TRUE(WaitFor([&] {
        return manager.ListViewMeters->topLevelItem(0)->text(TFormDeviceManager::colSent).toInt() > sent + 2;
      }));
      // The shorter time-out makes the silent meter fail sooner. The fault covers just the
      // function 3 reads of slave 2, which is on connection B, so the failure total becomes 1 and
      // A stays normal.
      Ports[1]->Master().QueryTimeout = 300;
      sim->bank().addFault(Fault::noReply().forSlave(2).forFunction(3).untilCleared());
      EXPECT_TRUE(WaitFor([&] { return manager.LabelCommFailNum->text() == "1"; })) << "through UpdateFailureTotals";
      sim->bank().clearFaults();
    });
    main->SetDeviceManager->trigger();
  }

  ScriptedDialogs dialogs;
  // Setting the flag is enough for the refusal; no scheduler has to run. It is cleared below so
  // that the next Disconnect goes through.
  main->LoggingActive = true;
  main->OperateStopComm->trigger();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Please stop data logging before disconnecting."});
  EXPECT_EQ(dialogs.Shown.first().Icon, TMsgIcon::Information);
  EXPECT_TRUE(Ports[0]->Started && Ports[1]->Started);
  main->LoggingActive = false;

  main->OperateStopComm->trigger();
  // Disconnect ends polling in its own time, so Started is waited for before the actions are
  // refreshed and checked.
  EXPECT_TRUE(WaitFor([] { return !Ports[0]->Started && !Ports[1]->Started; }));
  main->UpdateActions();
  EXPECT_TRUE(main->OperateStartComm->isEnabled());
  EXPECT_FALSE(main->OperateStopComm->isEnabled());
}

// Disconnected, the program is as idle as before Connect: no connection keeps
// a thread or polls; the next Connect starts them again on the same
// connections.
TEST_F(MainCommandsE2E, AfterDisconnectNoConnectionKeepsAThreadAndConnectStartsThemAgain) {
  WritePeloraIni(Comm(2) + NetworkPort(0, "A") + NetworkPort(1, "B"));
  Start();
  TTestPagesForm *a = AddDevice("A", 1, "Feeder");
  TTestPagesForm *b = AddDevice("B", 2, "Pump");
  ASSERT_TRUE(a && b);
  // Each connection counts 0, 1 or 2, one for its read thread and one for its write thread. Two
  // polling connections therefore give 4.
  const auto transportThreads = [] {
    int running = 0;
    for (TFormPModbus *port : std::as_const(Ports))
      running += bool(port->ModbusTcp.Transport().Global().ReadThread) + bool(port->ModbusTcp.Transport().Global().WriteThread);
    return running;
  };
  // Testing a connection leaves it open, which gives the state wanted here: open ports without
  // polling.
  for (int row = 0; row < main->PortManager->RowCount(); ++row) main->PortManager->TestPort(row);
  ASSERT_TRUE(Ports[0]->PortOpen() && Ports[1]->PortOpen());
  EXPECT_EQ(transportThreads(), 0) << "an opened connection that is not polled";
  // Taken with the ports open and no transport thread running, the same state that each Disconnect
  // below has to bring back.
  const int threadsBeforeConnect = ProcessThreadCount();

  // The second round shows that the same connections can be started again and that threads do not
  // pile up: the count is 4 again, not 8.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The counters run on from round to round, so a test for more than 0 would already hold in the
    // second round. Comparing with the value before Connect demands fresh readings.
    const int decodedA = a->ReadingsDecoded, decodedB = b->ReadingsDecoded;
    ASSERT_NO_FATAL_FAILURE(ConnectTested());
    EXPECT_TRUE(WaitFor([&] { return a->ReadingsDecoded > decodedA && b->ReadingsDecoded > decodedB; })) << "both poll";
    EXPECT_EQ(transportThreads(), 4);

    main->OperateStopComm->trigger();
    ASSERT_TRUE(WaitFor([] { return !Ports[0]->Started && !Ports[1]->Started; }));
    EXPECT_EQ(transportThreads(), 0);
    // The process-wide count also catches a thread that the transports no longer point to but that
    // is still running.
    EXPECT_EQ(ProcessThreadCount(), threadsBeforeConnect);
    for (TFormPModbus *port : std::as_const(Ports)) {
      EXPECT_FALSE(port->Master().Polling());
      EXPECT_TRUE(port->PortOpen()) << "the connection stays open for the next Connect";
    }
  }
}

TEST_F(MainCommandsE2E, DuplicateAddressesOnOneConnectionRefuseConnectNamingIt) {
  WritePeloraIni(Comm(2) + NetworkPort(0, "A") + NetworkPort(1, "B"));
  Start();
  // Address 1 is used on both connections, which is allowed; only the two devices on B clash. The
  // message must therefore name B and not A.
  ASSERT_TRUE(AddDevice("A", 1, "Feeder") && AddDevice("B", 1, "Pump") && AddDevice("B", 1, "Fan"));
  ScriptedDialogs dialogs;
  ScriptedForms noTest;
  main->UpdateActions();
  main->OperateStartComm->trigger();
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Device address in 'B' does not allow duplicates"});
  EXPECT_EQ(dialogs.Shown.first().Icon, TMsgIcon::Error);
  // Neither connection has been tested, so a test form would be due. That none appears shows that
  // the address check comes first.
  EXPECT_TRUE(noTest.Shown.isEmpty());
  EXPECT_FALSE(Ports[0]->Started || Ports[1]->Started);
}

// How one Import and Update goes on a TCP connection: the answers given and what it shows.
struct ImportCase {
  // Names the case in the trace of a failed check.
  const char *name;
  bool foreignFile;
  // When false, the open dialog is cancelled and the fields about the file's content and the
  // password have no effect.
  bool fileChosen;
  std::optional<QString> password; // none: the password dialog is cancelled
  bool writes;
  QStringList messages;
};

TEST_F(MainCommandsE2E, ImportAndUpdateOnATcpConnectionPassesThePasswordGateFirst) {
  const QString settingsFile = WriteParameterFile("Feeder.pmt", TTestPagesForm::kSection);
  const QString foreignFile = WriteParameterFile("Other.pmt", "KelVro-L");
  WritePeloraIni(Comm(1) + NetworkPort(0, "LAN"));
  Start();
  TTestPagesForm *window = AddDevice("LAN", 1, "Feeder");
  ASSERT_NE(window, nullptr);
  ConnectTested();
  // What the meter's password read would have left.
  window->DevicePassword = "1234";

  // The messages show how far each case gets: a foreign file stops before the load, a wrong or
  // cancelled password after the confirmation. Only the last case writes to the meter.
  const ImportCase cases[] = {
      {"open dialog cancelled", false, false, QString("1234"), false, {}},
      {"foreign file", true, true, QString("1234"), false,
       {QStringLiteral("Error: '%1' holds no settings for this device type.").arg(QDir::toNativeSeparators(foreignFile))}},
      {"wrong password", false, true, QString("9999"), false, {kLoaded, kConfirmSendAll, kWrongPassword}},
      {"password cancelled", false, true, std::nullopt, false, {kLoaded, kConfirmSendAll}},
      {"right password", false, true, QString("1234"), true, {kLoaded, kConfirmSendAll}},
  };
  for (const ImportCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must start from the old settings, or values left by an earlier case could pass for
    // a new write.
    ASSERT_EQ(MeterSettings(1), kMeterSettings);
    // A file is loaded into the window before the password is asked, so a refused send still
    // leaves 321 here; the window is put back to 200 for the next case.
    window->CT1 = 200;
    ScriptedDialogs dialogs;
    if (!c.fileChosen) {
      dialogs.Answer(TMsgResult::Cancel);
    } else {
      // Replies are queued in the order the program asks: the file, the confirmation, the
      // password. The message that the file was loaded uses up no reply, and a foreign file is
      // refused before a second question.
      dialogs.AnswerPath(c.foreignFile ? foreignFile : settingsFile);
      if (!c.foreignFile) {
        dialogs.Answer(TMsgResult::Yes);
        if (c.password)
          dialogs.AnswerText(*c.password);
        else
          dialogs.Answer(TMsgResult::Cancel);
      }
    }
    main->UpdateActions();
    ASSERT_TRUE(main->ToolsDeviceAllPara->isEnabled());
    main->ToolsDeviceAllPara->trigger();
    EXPECT_EQ(dialogs.Messages(), c.messages);
    // A reply left over would mean that a question the case expects was never asked.
    EXPECT_TRUE(dialogs.Replies.isEmpty());
    const bool asked = std::any_of(dialogs.Shown.cbegin(), dialogs.Shown.cend(), [](const auto &d) {
      return d.Kind == ScriptedDialogs::DialogKind::PasswordQuery;
    });
    EXPECT_EQ(asked, c.fileChosen && !c.foreignFile);
    // Checked straight after the trigger, before another wait lets the connection take the frame
    // from the queue.
    EXPECT_EQ(QueuesWrite(*window), c.writes);
    if (c.writes) {
      // The file's 321, 30, 1 and "110" arrive as 321, 30, 1 and 1100. The old block is then
      // written back to keep the condition at the top of the loop.
      EXPECT_TRUE(WaitFor([&] { return MeterSettings(1) == QList<quint16>{321, 30, 1, 1100}; }));
      sim->bank().write(1, Table::HoldingRegisters, 0x0210, kMeterSettings);
    }
  }
}

TEST_F(MainCommandsE2E, ImportAndUpdateOnASerialConnectionAsksNoPassword) {
  PtyPair pty;
  ASSERT_TRUE(pty.isOpen()) << pty.errorString().toStdString();
  // Replaces the simulator from SetUp with one that also serves the first end of the pty pair. The
  // program gets the other end: PortNum=5 leads to COM5, which the SerialPorts section maps to
  // deviceB.
  StartSimulator({pty.deviceA()});
  const QString settingsFile = WriteParameterFile("Feeder.pmt", TTestPagesForm::kSection);
  WritePeloraIni(Comm(1) + QStringList{"[Port_0]", "Name=Line", "Type=0", "PortNum=5", "Baudrate=19200",
                                       "QueryInterval=30", "[SerialPorts]", "COM5=" + pty.deviceB()});
  Start();
  TTestPagesForm *window = AddDevice("Line", 1, "Feeder");
  ASSERT_NE(window, nullptr);
  ConnectTested();
  ScriptedDialogs dialogs;
  dialogs.AnswerPath(settingsFile);
  dialogs.Answer(TMsgResult::Yes);
  main->ToolsDeviceAllPara->trigger();
  EXPECT_EQ(dialogs.Messages(), (QStringList{kLoaded, kConfirmSendAll}));
  // Counts the open dialog as well, which Messages() does not list. A password query would make it
  // four.
  EXPECT_EQ(dialogs.Shown.size(), 3) << "open, loaded, confirm: no password";
  EXPECT_TRUE(WaitFor([&] { return MeterSettings(1) == QList<quint16>{321, 30, 1, 1100}; }));
}

TEST_F(MainCommandsE2E, DeleteCurrentDeviceAsksThenDetachesAndRemovesTheWindow) {
  WritePeloraIni(Comm(1) + NetworkPort(0, "LAN"));
  Start();
  TTestPagesForm *feeder = AddDevice("LAN", 1, "Feeder");
  TTestPagesForm *pump = AddDevice("LAN", 2, "Pump");
  ASSERT_TRUE(feeder && pump);
  // The command acts on the active window, so Pump is brought to the front. The device window sits
  // inside its QMdiSubWindow, hence the parent.
  main->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(pump->parentWidget()));
  ASSERT_EQ(main->ActiveDeviceWindow(), pump);
  main->UpdateActions();
  ASSERT_TRUE(main->OperateDeleteDevice->isEnabled());

  ScriptedDialogs dialogs;
  // The first trigger is answered with No and must change nothing; the second is answered with
  // Yes.
  dialogs.Answer(TMsgResult::No);
  dialogs.Answer(TMsgResult::Yes);
  main->OperateDeleteDevice->trigger();
  EXPECT_EQ(main->DeviceWindows().size(), 2);
  // Taken while the window still exists. A QPointer turns null when its object is deleted, whereas
  // pump would be left dangling.
  const QPointer<TTestPagesForm> deleted(pump);
  main->OperateDeleteDevice->trigger();
  EXPECT_EQ(dialogs.Messages(), (QStringList(2, "Confirm: Are you sure you want to delete the device window 'Pump (LAN,2)'?")));
  EXPECT_EQ(main->DeviceWindows(), QList<TDeviceWindow *>{feeder});
  // The connection gives up the device at once, while the window object itself is freed later by
  // the event loop.
  EXPECT_EQ(Ports[0]->Devices.size(), 1);
  EXPECT_TRUE(WaitFor([&] { return deleted.isNull(); })) << "freed after the command";
}

TEST_F(MainCommandsE2E, TheTextSizeButtonStepsThroughTheSizesAndRebuildsThePages) {
  WritePeloraIni(Comm(1) + NetworkPort(0, "LAN"));
  Start();
  TTestPagesForm *window = AddDevice("LAN", 1, "Feeder");
  ASSERT_NE(window, nullptr);
  // The page is built once the event loop runs, and pagePoints needs it, so the wait comes before
  // the first measurement.
  ASSERT_TRUE(WaitFor([&] { return window->UIFrame && window->UIFrame->CurrentPage; }));
  main->UpdateActions();
  ASSERT_NE(main->ButtonTextSize, nullptr);
  ASSERT_TRUE(main->ButtonTextSize->isEnabled());
  // Gives the page's font size on a scale where the application font is 8, so the result does not
  // depend on the desktop's font. With a 9 point application font, a page at 11.25 points counts
  // as 10.
  const auto pagePoints = [&] {
    return window->UIFrame->CurrentPage->font().pointSizeF() * 8 / QApplication::font().pointSizeF();
  };
  EXPECT_DOUBLE_EQ(pagePoints(), 8);

  struct Step {
    int index, points, next;
    QAction *checked;
  };
  // The size starts at index 1, so two clicks lead to 2 and 3. The index is not the point size:
  // index 2 stands for 10 and index 3 for 12.
  const Step steps[] = {{2, 10, 3, main->SetTextLarge1}, {3, 12, 4, main->SetTextLarge2}};
  for (const Step &s : steps) {
    main->ButtonTextSize->click();
    EXPECT_EQ(main->TextSizeIndex, s.index);
    EXPECT_EQ(main->NextTextSize, s.next);
    EXPECT_TRUE(s.checked->isChecked());
    EXPECT_DOUBLE_EQ(pagePoints(), s.points) << "the page on show was rebuilt";
  }
  // Chosen directly, without stepping through the sizes between. The next click on the button then
  // wraps around to index 1.
  main->SetTextExtraLarge3->trigger();
  EXPECT_EQ(main->TextSizeIndex, 6);
  EXPECT_DOUBLE_EQ(pagePoints(), 24);
  // For a look at the largest size: the page scrolls rather than clips.
  main->showNormal();
  main->resize(1024, 700);
  // Lets the resize and the layout take effect before the window is grabbed.
  QApplication::processEvents();
  const QString folder = QStringLiteral(PELORA_SCREENSHOT_DIR);
  QDir().mkpath(folder);
  // Checks just that the picture could be saved; what it shows is left to the eye.
  EXPECT_TRUE(main->grab().save(folder + "/main-text-extra-large3.png"));
  main->ButtonTextSize->click();
  EXPECT_EQ(main->TextSizeIndex, 1);
  EXPECT_EQ(main->NextTextSize, 2);
  EXPECT_TRUE(main->SetTextNormal->isChecked());
  EXPECT_DOUBLE_EQ(pagePoints(), 8);
}

TEST_F(MainCommandsE2E, FindDeviceListsTheSimulatorFoundOverLoopback) {
  // The search is aimed at the simulator's responder: never at the network.
  WritePeloraIni({"[LanSearch]", "BroadcastAddress=127.0.0.1", QStringLiteral("Port=%1").arg(sim->discoveryPort())});
  Start();
  // Stops the test before the search form opens unless the settings really point to loopback, so a
  // misread ini text cannot send a search out to the network.
  ASSERT_TRUE(ReadSearchSettings(*IniFile).Address.isLoopback());
  ScriptedForms forms;
  forms.Then([](QDialog &form) {
    auto &search = dynamic_cast<TFormSearchDevice &>(form);
    EXPECT_TRUE(WaitFor([&] { return search.ListViewDevice->topLevelItemCount() == 1; }));
    QTreeWidgetItem *row = search.ListViewDevice->topLevelItem(0);
    // topLevelItem gives null when the search found nothing in time, and the next lines use the
    // row.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(TFormSearchDevice::colDevice), "pelora-sim");
    EXPECT_EQ(row->text(TFormSearchDevice::colIP), "127.0.0.1");
    search.ButtonClose->click();
  });
  main->ToolsSearchDevice->trigger();
  EXPECT_EQ(forms.Shown, QStringList{"Find Device(s) (in LAN)"});
}

} // namespace
