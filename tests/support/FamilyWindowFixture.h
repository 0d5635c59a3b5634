#pragma once
// A family's device windows in the running main window: pelora-sim serves
// the family's meters over loopback TCP or a socat pty pair, "Pelora.ini"
// puts them all on one connection, and the main window starts on it. The
// helpers find a window by model, its frame, page and controls by name,
// bring a window to the front, open tree nodes, and start and stop polling.
//   class QuvexE2E : public TFamilyWindowFixture<TFormQuvex200Form, TFormQuvex200> {};
//   StartSimulator({{2, "quvex-240", 15, "Quvex 240", "Feeder 240"}}, TSimLine::Tcp);
//   StartMainWindow("Line", {"Baudrate=19200"});
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "platform/ShowModal.h"
#include "support/MainWindowFixture.h"
#include "support/PtyPair.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One meter of the configuration: where the simulator serves it and how
// "Pelora.ini" names it.
struct TFamilyMeter {
  uint8_t Address;
  QString Profile;
  int DevTypeIndex;
  QString DevTypeName;
  QString DevMemo;
};

// TForm is the family's device window, TFrame its frame (the explorer bar
// with the trees and the current page).
template <class TForm, class TFrame> class TFamilyWindowFixture : public MainWindowFixture {
protected:
  static constexpr int kWindowWaitMs = 10000;
  static constexpr int kComNumber = 5;

  void SetUp() override {
    MainWindowFixture::SetUp();
    // A form nobody scripted is closed at once, so no dialog ever blocks.
    SetModalRunner([](QDialog &) { return int(QDialog::Rejected); });
  }

  void TearDown() override {
    if (main && !Ports.isEmpty() && Port().StopPolling()) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !Port().Started; }, kWindowWaitMs));
    }
    SetModalRunner({});
    MainWindowFixture::TearDown();
    sim.reset();
    pty.reset();
  }

  // The simulator serving Meters on Line; Prepare may change the meters'
  // registers before anything reads them.
  void StartSimulator(const std::vector<TFamilyMeter> &Meters, TSimLine Line,
                      const std::function<void(MeterBank &)> &Prepare = {}) {
    meters = Meters;
    simLine = Line;
    QMap<int, QString> profiles;
    for (const TFamilyMeter &meter : meters) profiles.insert(meter.Address, meter.Profile);
    SimulatorConfig config = TSimulatorRig::Profiles(profiles);
    if (simLine == TSimLine::Tcp) {
      config.tcpPort = 0;
    } else {
      pty.emplace();
      ASSERT_TRUE(pty->isOpen()) << pty->errorString().toStdString();
      config.rtuPaths = {pty->deviceA()};
    }
    sim = std::make_unique<SimulatorThread>(config);
    ASSERT_TRUE(sim->isServing()) << sim->errorString().toStdString();
    if (Prepare) Prepare(sim->bank());
  }

  // "Pelora.ini" with the simulator's meters, in their order, on one
  // connection named Connection (Modbus TCP to the simulator, or COM 5
  // mapped to the pty with SerialKeys), then the main window on it.
  void StartMainWindow(const QString &Connection, const QStringList &SerialKeys) {
    QStringList ini{"[Comm]", "ComCount=1", "[Port_0]", "Name=" + Connection};
    if (simLine == TSimLine::Tcp)
      ini << "Type=1" << "Host=127.0.0.1" << QStringLiteral("Port=%1").arg(sim->tcpPort());
    else
      ini << "Type=0" << QStringLiteral("PortNum=%1").arg(kComNumber) << SerialKeys;
    ini << "QueryInterval=30" << "[Monitoring]" << QStringLiteral("MonCount=%1").arg(meters.size());
    for (size_t i = 0; i < meters.size(); ++i)
      ini << QStringLiteral("[Meter_%1]").arg(i) << "PortID=" + Connection
          << QStringLiteral("DevTypeIndex=%1").arg(meters[i].DevTypeIndex) << "DevTypeName=" + meters[i].DevTypeName
          << QStringLiteral("DevAddr=%1").arg(meters[i].Address) << "DevMemo=" + meters[i].DevMemo;
    if (simLine == TSimLine::Serial)
      ini << "[SerialPorts]" << QStringLiteral("COM%1=%2").arg(kComNumber).arg(pty->deviceB());
    WritePeloraIni(ini);
    Start();
    main->showNormal();
    main->resize(1280, 860);
    ASSERT_EQ(main->DeviceWindows().size(), qsizetype(meters.size()));
  }

  TForm *Window(int model) const {
    for (TDeviceWindow *w : main->DeviceWindows())
      if (auto *window = dynamic_cast<TForm *>(w); window && window->ModelIndex == model) return window;
    return nullptr;
  }

  TFormPModbus &Port() const { return *Ports.first(); }

  // The time-out leaves a loaded machine room for the simulator's reply:
  // tests state that no exchange failed.
  static constexpr int kQueryTimeoutMs = 3000;
  void StartPolling() {
    Port().Master().QueryTimeout = kQueryTimeoutMs;
    ASSERT_TRUE(Port().Master().Open());
    ASSERT_TRUE(Port().StartPolling());
  }

  void StopPolling() {
    ASSERT_TRUE(Port().StopPolling());
    ASSERT_TRUE(WaitFor([&] { return !Port().Started; }));
  }

  // The window in front is the one the connection reads for its pages.
  void Activate(TForm *window) {
    main->MdiArea->setActiveSubWindow(Sub(window));
    Port().ActiveDevice = window;
  }

  // The main window started on a connection "Line" at 9600 Bd, and the
  // window of model shown with its first page, in front and polling (window
  // set to it).
  void StartPollingWindow(int model, TForm *&window) {
    ASSERT_NO_FATAL_FAILURE(StartMainWindow(QStringLiteral("Line"), {"Baudrate=9600"}));
    window = Window(model);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Ui(window)->CurrentPage != nullptr; }));
    Activate(window);
    ASSERT_NO_FATAL_FAILURE(StartPolling());
  }

  static QMdiSubWindow *Sub(QWidget *window) { return qobject_cast<QMdiSubWindow *>(window->parentWidget()); }
  static TFrame *Ui(const TForm *window) { return static_cast<TFrame *>(window->UIFrame); }
  template <class T> static T *Page(const TForm *window) {
    return Ui(window) ? qobject_cast<T *>(Ui(window)->CurrentPage) : nullptr;
  }
  template <class T = QWidget> static T *Find(const TForm *window, const QString &name) {
    const TFrame *ui = Ui(window);
    return ui && ui->CurrentPage ? ui->CurrentPage->template findChild<T *>(name) : nullptr;
  }
  static QString Text(const TForm *window, const QString &name) {
    const auto *label = Find<QLabel>(window, name);
    return label ? label->text() : QString();
  }

  static QTreeWidgetItem *Node(QTreeWidget *tree, const QString &text) {
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }
  static QStringList NodeTexts(QTreeWidget *tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(0);
    return texts;
  }
  // Opens a page as the user does: its tab, then its node.
  static void OpenReadings(TForm *window, const QString &text) {
    TFrame *ui = Ui(window);
    ui->PageControlIndex->setCurrentWidget(ui->TabSheetDataView);
    ui->TreeViewData->setCurrentItem(Node(ui->TreeViewData, text));
  }
  static void OpenSettings(TForm *window, const QString &text) {
    TFrame *ui = Ui(window);
    ui->PageControlIndex->setCurrentWidget(ui->TabSheetParaSet);
    ui->TreeViewSettings->setCurrentItem(Node(ui->TreeViewSettings, text));
  }

  static bool WaitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, kWindowWaitMs); }

  // The requests the meters received, as request texts without the check sum or the TCP header.
  QStringList Received() const {
    QStringList texts;
    for (const LoggedRequest &r : sim->bank().requests()) {
      const QByteArray pdu = simLine == TSimLine::Serial ? r.frame.chopped(2) : r.frame.mid(6);
      texts << QString::fromLatin1(pdu.toHex(',').toUpper());
    }
    return texts;
  }

  // The password gate of a network connection asks before every write: the meters' password given.
  void PassGate(ScriptedDialogs &Dialogs) const {
    if (simLine != TSimLine::Serial) Dialogs.AnswerText(QStringLiteral("0000"));
  }
  // A gated, confirmed write clicked twice: "No" to the first question, "Yes" to the second.
  void RefuseThenConfirm(ScriptedDialogs &Dialogs) const {
    PassGate(Dialogs);
    Dialogs.Answer(TMsgResult::No);
    PassGate(Dialogs);
    Dialogs.Answer(TMsgResult::Yes);
  }

  // Waits until the meter received Request (a request text as Received() gives it) once more than
  // Before times and then some further request: the line asks one thing at a time and takes the next
  // request only after the reply was handled, so by then the window has shown that reply.
  bool Answered(const QString &Request, qsizetype Before) const {
    return WaitFor([&] {
      const QStringList texts = Received();
      qsizetype seen = 0;
      for (qsizetype i = 0; i < texts.size(); ++i)
        if (texts[i] == Request && ++seen > Before) return i + 1 < texts.size();
      return false;
    });
  }

  std::optional<PtyPair> pty;
  std::unique_ptr<SimulatorThread> sim;
  std::vector<TFamilyMeter> meters;
  TSimLine simLine = TSimLine::Tcp;
};
