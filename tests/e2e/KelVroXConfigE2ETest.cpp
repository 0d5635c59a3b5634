// An -X window's [Meter_<i>] section through "Pelora.ini": the main window
// restores it through the factory (type, address, MonItems order, logging
// options), the restored window is attached and polls pelora-sim's
// Kelvro-HZ, and the section comes back unchanged at exit.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "families/x/frmKelVroXForm.h"
#include "platform/ShowModal.h"
#include "platform/TMemIniFile.h"
#include "shell/frmDevice.h"
#include "support/MainWindowFixture.h"

#include <QMdiArea>

#include <memory>

namespace {

// Upper bound for the wait on the first polled read. The wait ends as soon as the request is seen,
// so a passing run does not spend the full ten seconds.
constexpr int kKelVroXConfigLimitMs = 10000;
constexpr int kHZ = 3;

class KelVroXConfigE2E : public MainWindowFixture {
protected:
  // The simulator comes up before anything else because the test writes its port into the ini
  // file. Asking for port 0 lets the system pick a free one, which tcpPort() then reports.
  void SetUp() override {
    MainWindowFixture::SetUp();
    sim = std::make_unique<SimulatorThread>(SimulatorConfig{.tcpPort = 0, .profiles = {{5, "kelvro-hz"}}});
    ASSERT_TRUE(sim->isServing()) << sim->errorString().toStdString();
    SetDeviceWindowFactory(&factory);
    // The -X rows get their window with the family's UI frame.
    SetDeviceWindowClassForTests(kHZ, [](QWidget *Owner, const TDeviceTypeRow &Type) -> TDeviceWindow * {
      return new TFormKelVroXForm(Owner, Type.ModelIndex);
    });
    // Answers each modal dialog with Rejected without showing it, so a dialog raised while the
    // window is restored or closed cannot block the run.
    SetModalRunner([](QDialog &) { return int(QDialog::Rejected); });
  }

  // Undoes SetUp around the main window: the window goes while the factory and the class override
  // are still installed, and the simulator goes last so that polling has its peer until the end.
  // The factory pointer must be cleared here because it points at a member of this fixture.
  void TearDown() override {
    SetModalRunner({});
    MainWindowFixture::TearDown();
    SetDeviceWindowClassForTests(kHZ, {});
    SetDeviceWindowFactory(nullptr);
    sim.reset();
  }

  // Counts logged requests equal to pdu. Skipping six bytes drops the Modbus TCP transaction,
  // protocol and length fields, so the text starts at the unit address: "05,03,40,00,00,42" is
  // unit 5, function 3, start 0x4000, 0x42 = 66 registers.
  int Received(const QString &pdu) const {
    int count = 0;
    for (const LoggedRequest &r : sim->bank().requests())
      if (QString::fromLatin1(r.frame.mid(6).toHex(',').toUpper()) == pdu) ++count;
    return count;
  }

  std::unique_ptr<SimulatorThread> sim;
  // FormPelora is looked up when a window is added, so the factory can be built before the main
  // window exists.
  TFamilyWindowFactory factory{[](QWidget *window) { return FormPelora->AddDeviceWindow(window); }};
};

TEST_F(KelVroXConfigE2E, TheSectionComesBackAndTheRestoredWindowPolls) {
  const QString logFolder = TestDir() + "/XLogs";
  // This list is both the input and the expected output: it is written under [Meter_0] and
  // compared key by key after exit. A key added here is checked in both directions.
  const QStringList meter{"PortID=LAN",
                          "DevTypeIndex=3",
                          "DevTypeName=Kelvro-HZ",
                          "DevAddr=5",
                          "DevMemo=Feeder",
                          "MonEnabled=1",
                          "MonIntervalMin=30",
                          "MonUnitIsSec=1",
                          "LogFileDurationFlag=1",
                          "MonDays=3",
                          "LogFileFormat=1",
                          "LogColumnName=0",
                          "LogFileName=Feeder log",
                          "LogFilePath=" + logFolder,
                          "MonItems=1,0,1,1,0"};
  WritePeloraIni(QStringList{"[Comm]", "ComCount=1", "[Port_0]", "Name=LAN", "Type=1", "Host=127.0.0.1",
                             QStringLiteral("Port=%1").arg(sim->tcpPort()), "QueryInterval=30", "[Monitoring]",
                             "MonCount=1", "[Meter_0]"} +
                 meter);
  Start();
  ASSERT_EQ(main->DeviceWindows().size(), 1);
  auto *window = dynamic_cast<TFormKelVroXForm *>(main->DeviceWindows().first());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->ModelVariant, 4);
  EXPECT_EQ(window->DevTypeIndex, kHZ);
  EXPECT_EQ(window->DevTypeName, "Kelvro-HZ");
  EXPECT_EQ(window->DevAddr, 5);
  EXPECT_EQ(window->Caption(), "Feeder (LAN,5) *");
  // MonItems=1,0,1,1,0 has three ones and two zeros, matching the three groups expected on here
  // and the two expected off below.
  EXPECT_TRUE(window->LogItems[liRealTime] && window->LogItems[liTHD] && window->LogItems[liSpectrum]);
  EXPECT_FALSE(window->LogItems[liDemand] || window->LogItems[liEnergy]);
  EXPECT_EQ(window->MonIntervalMin, 30);
  EXPECT_TRUE(window->MonUnitIsSec);
  EXPECT_EQ(window->LogFileFormat, 1);
  EXPECT_EQ(window->LogFilePath, logFolder);
  ASSERT_EQ(Ports.size(), 1);
  EXPECT_EQ(window->Port, Ports.first());

  Ports.first()->Master().QueryTimeout = 500;
  ASSERT_TRUE(Ports.first()->Master().Open());
  ASSERT_TRUE(Ports.first()->StartPolling());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Received("05,03,40,00,00,42") > 0; }, kKelVroXConfigLimitMs));
  EXPECT_EQ(Received("05,03,04,00,00,0A"), 1) << "identification when polling starts";

  // The file is read only after quitting, since the section is written back at exit. The window
  // pointer must not be used from here on.
  Quit();
  const TMemIniFile ini(PeloraIniPath());
  for (const QString &line : meter) {
    // The line is split at its first '=', so "MonItems=1,0,1,1,0" gives the key MonItems and the
    // rest as its value. The "?" default makes a lost key fail the comparison.
    const QString key = line.section('=', 0, 0);
    EXPECT_EQ(ini.ReadString("Meter_0", key, "?"), line.section('=', 1)) << key.toStdString();
  }
}

} // namespace
