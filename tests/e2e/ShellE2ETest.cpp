// The program as a whole: the pelora executable itself with its instance
// slots (a second copy from the same folder ends, a crashed copy's slot is
// freed), and the main window with the Connection Manager open against
// pelora-sim, grabbed to PNG files in the build folder for a look.
#include "comm/SearchReply.h"
#include "comm/frmPModbus.h"
#include "comm/frmSearchDevice.h"
#include "core/SimulatorThread.h"
#include "logging/frmMonitorPara.h"
#include "shell/frmAbout.h"
#include "shell/frmDevice.h"
#include "shell/frmDeviceManager.h"
#include "shell/frmCommPara.h"
#include "shell/frmLogo.h"
#include "shell/frmOptions.h"
#include "shell/frmPortManager.h"

#include "support/ListChecks.h"
#include "support/MainWindowFixture.h"
#include "support/PtyPair.h"

#include <QDir>
#include <QMdiArea>
#include <QFile>
#include <QLockFile>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTreeWidget>

namespace {

constexpr int kLimitMs = 30000;

// A copy of the pelora executable in a folder of its own, with the user's
// configuration folder pointed into the test's folder.
class ProgramCopy {
public:
  ProgramCopy(const QString &Folder, const QString &ConfigHome) {
    QDir().mkpath(Folder);
    program_ = Folder + QStringLiteral("/pelora");
    QFile::copy(QStringLiteral(PELORA_EXE), program_);
    process_.setProgram(program_);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigHome);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  }
  ~ProgramCopy() { Kill(); }

  void Start() { process_.start(); }
  void Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(kLimitMs);
  }
  QProcess &Process() { return process_; }

private:
  QString program_;
  QProcess process_;
};

class ProgramE2E : public testing::Test {
protected:
  QString configHome = TestDir() + QStringLiteral("/config");
  QString lockFolder = configHome + QStringLiteral("/Tessaronix");

  // The process holding the lock of Slot; 0 when none.
  qint64 SlotHolder(int Slot) const {
    QLockFile lock(lockFolder + QStringLiteral("/Veltrix-Instance-%1.lock").arg(Slot));
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application)) return 0;
    return pid;
  }

  QString SlotValue(int Slot) const {
    QSettings settings(configHome + QStringLiteral("/Tessaronix/Veltrix.conf"), QSettings::IniFormat);
    return settings.value(QStringLiteral("Instance/%1").arg(Slot)).toString();
  }
};

TEST_F(ProgramE2E, ASecondCopyFromTheSameFolderEndsAndACrashedCopysSlotIsFreed) {
  const QString folder = TestDir() + QStringLiteral("/plant");
  ProgramCopy first(folder, configHome);
  first.Start();
  ASSERT_TRUE(first.Process().waitForStarted(kLimitMs));
  const QString dir = folder + QStringLiteral("/");
  ASSERT_TRUE(QTest::qWaitFor([&] { return SlotHolder(1) == first.Process().processId() && SlotValue(1) == dir; }, kLimitMs));

  ProgramCopy again(folder, configHome);
  again.Start();
  ASSERT_TRUE(again.Process().waitForFinished(kLimitMs));
  EXPECT_EQ(again.Process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(again.Process().exitCode(), 0);
  EXPECT_EQ(SlotHolder(1), first.Process().processId());
  EXPECT_TRUE(SlotValue(2).isEmpty());

  // A copy from another folder runs beside it in the next slot.
  ProgramCopy other(TestDir() + QStringLiteral("/office"), configHome);
  other.Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return SlotHolder(2) == other.Process().processId(); }, kLimitMs));

  // A crash leaves the slot's value behind; the next start from that folder runs all the same.
  first.Kill();
  EXPECT_TRUE(SlotValue(1) == dir);
  ProgramCopy restarted(folder, configHome);
  restarted.Start();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return SlotHolder(1) == restarted.Process().processId() && SlotValue(1) == dir; }, kLimitMs));
  EXPECT_EQ(restarted.Process().state(), QProcess::Running);
  EXPECT_TRUE(SlotValue(2) == TestDir() + QStringLiteral("/office/"));
}

// Windows grabbed into PNG files of the build folder.
class ScreenshotE2E : public MainWindowFixture {
protected:
  static QString ShotPath(const QString &Name) {
    const QString folder = QStringLiteral(PELORA_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + Name;
  }

  // A dialog over its owner as the desktop shows it: centred, with a title bar.
  static QPixmap OverOwner(QWidget &Owner, QWidget &Dialog) {
    QPixmap shot = Owner.grab();
    const QPixmap dialog = Dialog.grab();
    const int titleHeight = Dialog.fontMetrics().height() + 10;
    const QSize frame(dialog.width() + 2, dialog.height() + titleHeight + 1);
    const QPoint at((shot.width() - frame.width()) / 2, (shot.height() - frame.height()) / 2);
    QPainter painter(&shot);
    painter.fillRect(QRect(at, frame), QColor(0x3c, 0x4a, 0x5e));
    painter.setPen(Qt::white);
    painter.setFont(Dialog.font());
    painter.drawText(QRect(at.x() + 8, at.y(), frame.width() - 16, titleHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     Dialog.windowTitle());
    painter.drawPixmap(at + QPoint(1, titleHeight), dialog);
    return shot;
  }
};

TEST_F(ScreenshotE2E, TheMainWindowWithTheConnectionManagerOpen) {
  PtyPair pty;
  ASSERT_TRUE(pty.isOpen()) << pty.errorString().toStdString();
  SimulatorThread sim(SimulatorConfig{.tcpPort = 0, .rtuPaths = {pty.deviceA()}, .slaves = {1}, .demo = true});
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 closed = probe.serverPort();
  probe.close();
  WritePeloraIni({"[Comm]", "ComCount=3", "[Port_0]", "Name=Demo", "Type=1", "Host=127.0.0.1",
                  QStringLiteral("Port=%1").arg(sim.tcpPort()), "[Port_1]", "Name=Panel line", "Type=0", "PortNum=5",
                  "Baudrate=19200", "Parity=None 1", "[Port_2]", "Name=Spare gateway", "Type=1", "Host=127.0.0.1",
                  QStringLiteral("Port=%1").arg(closed), "[SerialPorts]", "COM5=" + pty.deviceB()});
  Start();
  main->setWindowState(Qt::WindowNoState);
  main->resize(960, 640);
  TFormPortManager &manager = *main->PortManager;
  {
    ScriptedDialogs dialogs;
    for (int row = 0; row < manager.RowCount(); ++row) manager.TestPort(row);
    EXPECT_EQ(dialogs.Messages(), QStringList{QStringLiteral("Error: Cannot connect the host '127.0.0.1' at %1").arg(closed)});
  }
  EXPECT_EQ(manager.Row(0).Status, "Available");
  EXPECT_EQ(manager.Row(1).Status, "Available");
  EXPECT_EQ(manager.Row(2).Status, "Not Available");

  manager.show();
  manager.SelectRow(0);
  QApplication::processEvents();
  EXPECT_FALSE(manager.ListViewPorts->isColumnHidden(TFormPortManager::colStatus));
  EXPECT_TRUE(manager.ListViewPorts->isColumnHidden(TFormPortManager::colAddress));
  const QString managerShot = ShotPath(QStringLiteral("main-connection-manager.png"));
  ASSERT_TRUE(OverOwner(*main, manager).save(managerShot));
  EXPECT_GT(QFileInfo(managerShot).size(), 0);

  // The settings dialog of the serial connection, and of the network one.
  TFormCommPara &para = *main->CommPara;
  for (int row : {1, 0}) {
    manager.SelectRow(row);
    para.IsNew = false;
    para.show();
    QApplication::processEvents();
    ASSERT_TRUE(OverOwner(*main, para).save(ShotPath(QStringLiteral("connection-settings-%1.png").arg(row))));
    para.hide();
  }
  manager.hide();

  TFormOptions options(*main);
  options.show();
  QApplication::processEvents();
  ASSERT_TRUE(OverOwner(*main, options).save(ShotPath(QStringLiteral("options.png"))));
  TFormAbout about(main.get());
  about.show();
  QApplication::processEvents();
  ASSERT_TRUE(OverOwner(*main, about).save(ShotPath(QStringLiteral("about.png"))));
  TFormLogo logo;
  ASSERT_TRUE(logo.grab().save(ShotPath(QStringLiteral("splash.png"))));
}

TEST_F(ScreenshotE2E, TheDeviceAndLoggingDialogsOverTwoMeters) {
  SimulatorConfig config;
  config.tcpPort = 0;
  config.slaves.clear();
  config.profiles = {{1, "kelvro-pj"}, {2, "kelvro-py"}};
  config.discoveryPort = 0;
  SimulatorThread sim(config);
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  WritePeloraIni({"[Comm]", "ComCount=1", "[Port_0]", "Name=Demo", "Type=1", "Host=127.0.0.1",
                  QStringLiteral("Port=%1").arg(sim.tcpPort()), "[Monitoring]", "MonCount=2", "[Meter_0]",
                  "PortID=Demo", "DevTypeIndex=5", "DevTypeName=Kelvro-PY", "DevAddr=2", "DevMemo=Feeder PY",
                  "MonEnabled=1", "[Meter_1]", "PortID=Demo", "DevTypeIndex=4", "DevTypeName=Kelvro-PJ", "DevAddr=1",
                  "DevMemo=Feeder PJ"});
  Start();
  main->setWindowState(Qt::WindowNoState);
  main->resize(1280, 860);
  ASSERT_EQ(main->DeviceWindows().size(), 2);
  QApplication::processEvents();

  TFormDevice addDevice(main.get());
  addDevice.show();
  QApplication::processEvents();
  ASSERT_TRUE(OverOwner(*main, addDevice).save(ShotPath(QStringLiteral("add-device.png"))));

  // The two lists show every caption and text in full: at the desktop's font
  // without scrolling, and with a font of the largest text size (wider than
  // any screen then) each column still as wide as its texts.
  for (const auto &[scale, suffix] : {std::pair{1, "normal"}, {3, "extra-large-3"}}) {
    SCOPED_TRACE(suffix);
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * scale);
    TFormDeviceManager manager(main.get(), *main->MdiArea);
    manager.setFont(font);
    manager.show();
    QApplication::processEvents();
    ExpectColumnsShowTheirTexts(*manager.ListViewMeters, scale == 1);
    ASSERT_TRUE(OverOwner(*main, manager).save(ShotPath(QStringLiteral("device-manager-%1.png").arg(QString::fromLatin1(suffix)))));
    manager.hide();

    TFormMonitorPara logSettings(main->DeviceWindows(), false, main->MonDataStartRow, main.get());
    logSettings.setFont(font);
    logSettings.show();
    QApplication::processEvents();
    // Its paths and names are as long as the user made them: it may scroll sideways.
    ExpectColumnsShowTheirTexts(*logSettings.ListViewMeters, false);
    ASSERT_TRUE(OverOwner(*main, logSettings).save(ShotPath(QStringLiteral("data-log-settings-%1.png").arg(QString::fromLatin1(suffix)))));
    logSettings.hide();
  }

  TSearchSettings loopback;
  loopback.Address = QHostAddress::LocalHost;
  loopback.Port = sim.discoveryPort();
  TFormSearchDevice search(main.get(), loopback);
  search.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return search.ListViewDevice->topLevelItemCount() > 0; }, 10000));
  ASSERT_TRUE(OverOwner(*main, search).save(ShotPath(QStringLiteral("find-device.png"))));
  search.done(QDialog::Rejected);
}

} // namespace
