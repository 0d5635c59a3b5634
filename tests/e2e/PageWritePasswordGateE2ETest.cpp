// Every kind of page write asks the device window's one password gate, on
// both kinds of window, against pelora-sim over Modbus TCP in the running
// main window: a command button (with the row's question, with the page's own
// question), the device clock, an energy preset (the row's value question,
// a page's own value dialog), a settings page's Update Device, on the
// classic, -L, Quvex, VQT, SJ and -X windows. The password is asked first;
// cancelled, the click asks nothing more and queues nothing; entered, the
// write reaches the meter.
#include "families/x/frmKelVroXForm.h"
#include "framework/DeviceWindowState.h"
#include "framework/frmDeviceLogic.h"
#include "framework/frmDeviceUI.h"
#include "platform/ShowModal.h"

#include "support/MainWindowFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <iterator>

namespace {

constexpr int kGateWaitMs = 20000;
// The simulator's meters hold this password.
const QString kMeterPassword = QStringLiteral("0000");
// A click's own answers after the password: a question answered Yes, or a value typed.
const QString kYes = QStringLiteral("<Yes>");

// The meters, one of each family, as "Pelora.ini" names them.
struct TGateMeter {
  uint8_t Address;
  const char *Profile;
  int DevTypeIndex;
  const char *DevTypeName;
};
const TGateMeter kGateMeters[] = {{2, "kelvro-py", 5, "Kelvro-PY"},    {3, "kelvro-plus", 13, "Kelvro+"},
                                  {4, "quvex-240", 15, "Quvex 240"},   {5, "kelvro-vqt", 10, "Kelvro VQT"},
                                  {6, "kelvro-hz", 3, "Kelvro-HZ"},    {7, "kelvro-sj", 6, "Kelvro-SJ"}};

class PageWritePasswordGateE2E : public MainWindowFixture, public TSimulatorRig {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    SetModalRunner([](QDialog &) { return int(QDialog::Rejected); });
  }
  void TearDown() override {
    if (main && !Ports.isEmpty() && Ports.first()->StopPolling()) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !Ports.first()->Started; }, kGateWaitMs));
    }
    SetModalRunner({});
    MainWindowFixture::TearDown();
    Shutdown();
  }

  void Start() {
    QMap<int, QString> profiles;
    for (const TGateMeter &m : kGateMeters) profiles.insert(m.Address, QString::fromLatin1(m.Profile));
    ASSERT_TRUE(StartSimulator(Profiles(profiles), TSimLine::Tcp));
    // The rig's own port object stays closed: the main window opens its connection.
    port->Master().Close();
    QStringList ini{"[Comm]",        "ComCount=1", "[Port_0]", "Name=Line", "Type=1", "Host=127.0.0.1",
                    QStringLiteral("Port=%1").arg(sim->tcpPort()),         "QueryInterval=20", "[Monitoring]",
                    QStringLiteral("MonCount=%1").arg(std::size(kGateMeters))};
    int i = 0;
    for (const TGateMeter &m : kGateMeters)
      ini << QStringLiteral("[Meter_%1]").arg(i++) << "PortID=Line" << QStringLiteral("DevTypeIndex=%1").arg(m.DevTypeIndex)
          << QStringLiteral("DevTypeName=%1").arg(QString::fromLatin1(m.DevTypeName))
          << QStringLiteral("DevAddr=%1").arg(m.Address) << QStringLiteral("DevMemo=%1").arg(m.Address);
    WritePeloraIni(ini);
    MainWindowFixture::Start();
    main->showNormal();
    main->resize(1280, 860);
    ASSERT_EQ(main->DeviceWindows().size(), qsizetype(std::size(kGateMeters)));
    TFormPModbus &line = *Ports.first();
    line.Master().QueryTimeout = 3000;
    ASSERT_TRUE(line.Master().Open());
    ASSERT_TRUE(line.StartPolling());
  }

  TDeviceWindow *Window(uint8_t Address) const {
    for (TDeviceWindow *w : main->DeviceWindows())
      if (w->GetDevAddr() == Address) return w;
    return nullptr;
  }
  static TDeviceWindowState &State(TDeviceWindow *Window) { return *dynamic_cast<TDeviceWindowState *>(Window); }
  static TFormDeviceUI *Frame(TDeviceWindow *Window) {
    if (auto *logic = dynamic_cast<TFormDeviceLogic *>(Window)) return logic->UIFrame;
    if (auto *x = dynamic_cast<TFormKelVroXForm *>(Window)) return dynamic_cast<TFormDeviceUI *>(x->UIFrame);
    return nullptr;
  }
  // The meter's password as the window read it (none before its block came).
  static QString ReadPassword(TDeviceWindow *Window) {
    if (auto *logic = dynamic_cast<TFormDeviceLogic *>(Window)) return logic->DevicePassword;
    if (auto *x = dynamic_cast<TFormKelVroXForm *>(Window)) return x->Settings.DevicePassword;
    return {};
  }

  // The window in front, the node Node of its Readings (or Settings) tree
  // open, its page's reads answered.
  TPageFrame *Open(TDeviceWindow *Window, const QString &Node, bool Settings) {
    auto *sub = qobject_cast<QMdiSubWindow *>(static_cast<QWidget *>(Window->WindowObject())->parentWidget());
    main->MdiArea->setActiveSubWindow(sub);
    Ports.first()->ActiveDevice = Window;
    TFormDeviceUI *ui = Frame(Window);
    // A frame shown the first time shows its first page once its first show is over.
    if (!ui || !QTest::qWaitFor([&] { return ui->isVisible() && !ui->TimerOnShow->isActive(); }, kGateWaitMs))
      return nullptr;
    QTreeWidget *tree = Settings ? ui->TreeViewSettings : ui->TreeViewData;
    ui->PageControlIndex->setCurrentWidget(Settings ? ui->TabSheetParaSet : ui->TabSheetDataView);
    // The node of the path ("Energy > Real-Time"), else the first of that text that opens a page.
    QTreeWidgetItem *node = TFormDeviceUI::FindNodeByPath(tree, Node);
    for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
      if ((*it)->text(0) == Node && TFormDeviceUI::NodePageIndex(*it) >= 0) node = *it;
    const int index = node ? TFormDeviceUI::NodePageIndex(node) : -1;
    if (index >= 0) {
      tree->setCurrentItem(nullptr);
      tree->setCurrentItem(node);
    }
    const bool opened = index >= 0 && QTest::qWaitFor(
                                          [&] {
                                            return ui->PageIndex() == index && ui->CurrentPage &&
                                                   ui->CurrentPage->isVisible() &&
                                                   QueuedRequests(State(Window)).isEmpty() &&
                                                   !ReadPassword(Window).isEmpty();
                                          },
                                          kGateWaitMs);
    if (!opened)
      ADD_FAILURE() << index << " " << ui->PageIndex() << " " << QueuedRequests(State(Window)).join(' ').toStdString()
                    << " password " << ReadPassword(Window).toStdString();
    return opened ? ui->CurrentPage : nullptr;
  }

  // The writes (any function but the four reads) the meter at Address received.
  int Writes(uint8_t Address) const {
    int writes = 0;
    for (const QString &request : Received())
      if (request.startsWith(QStringLiteral("%1,").arg(Address, 2, 16, QLatin1Char('0')).toUpper()) &&
          !QStringList{"01", "02", "03", "04"}.contains(request.mid(3, 2)))
        ++writes;
    return writes;
  }
};

TEST_F(PageWritePasswordGateE2E, EveryPageWriteAsksThePasswordFirstAndSendsNothingWithoutIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    const char *What;
    uint8_t Address;
    QString Node;
    bool Settings;
    // A button, or empty for the first value on the page that a click presets.
    QString Control;
    // After the password: a question's Yes (kYes) or a typed value, in order.
    QStringList Answers;
  };
  const Case cases[] = {
      {"-L device clock (the clock row's question)", 2, "Device Information", false, "ButtonSetDeviceClock", {kYes}},
      {"-L energy preset (the row's value question)", 2, "Energy and Harmonics", false, "", {"1"}},
      {"classic command (the row's question)", 3, "Energy", false, "ButtonClearEnergy", {kYes}},
      {"classic Update Device (the page's question)", 3, "General", true, "ButtonSetBaseSettings", {kYes}},
      {"Quvex relay (the page's question)", 4, "Real-Time Metering", false, "SpeedRO1", {kYes}},
      {"Quvex energy reset (the page's question)", 4, "Real-Time Metering", false, "ButtonClearEnergy", {kYes}},
      {"VQT energy preset (the page's value dialog)", 5, "Energy > Real-Time", false, "", {"1"}},
      {"VQT DI counters reset (the page's question and words)", 5, "System Status", false, "ButtonResetDICounters",
       {kYes}},
      {"VQT device clock", 5, "System Status", false, "ButtonCaliClock", {kYes}},
      {"SJ energy preset (the row's value question)", 7, "Energy > Real-Time", false, "", {"1"}},
      {"SJ max and min reset", 7, "Max and Min", false, "ButtonClearMaxandMin", {kYes}},
      {"-X command (the row's question)", 6, "Demand", false, "ButtonClearDemandMemory", {kYes}},
      {"-X device clock", 6, "Device Information", false, "ButtonCaliClock", {kYes}},
      {"-X energy preset", 6, "Energy > Real-Time", false, "", {"1"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    TDeviceWindow *window = Window(c.Address);
    ASSERT_NE(window, nullptr);
    TPageFrame *page = Open(window, c.Node, c.Settings);
    ASSERT_NE(page, nullptr) << "the page opened and read";
    QWidget *control = nullptr;
    if (!c.Control.isEmpty()) {
      control = page->findChild<QAbstractButton *>(c.Control);
    } else {
      for (QLabel *label : page->findChildren<QLabel *>())
        if (label->isEnabled() && label->isVisibleTo(page) && label->cursor().shape() == Qt::PointingHandCursor) {
          control = label;
          break;
        }
    }
    ASSERT_NE(control, nullptr) << page->metaObject()->className();
    ASSERT_TRUE(control->isEnabled());
    const auto click = [&] {
      if (auto *button = qobject_cast<QAbstractButton *>(control)) button->click();
      else QTest::mouseClick(control, Qt::LeftButton);
    };
    const int before = Writes(c.Address);

    // The password dialog cancelled: nothing more is asked, nothing queued.
    {
      ScriptedDialogs dialogs;
      dialogs.Answer(TMsgResult::Cancel);
      click();
      ASSERT_EQ(dialogs.Shown.size(), 1);
      EXPECT_EQ(dialogs.Shown.first().Kind, ScriptedDialogs::DialogKind::PasswordQuery);
      EXPECT_TRUE(QueuedRequests(State(window)).isEmpty());
      EXPECT_FALSE(ClockSetRequested(State(window)));
    }
    // The password entered: then the write's own question or value, and the write goes out.
    {
      ScriptedDialogs dialogs;
      dialogs.AnswerText(kMeterPassword);
      for (const QString &answer : c.Answers)
        answer == kYes ? dialogs.Answer(TMsgResult::Yes) : dialogs.AnswerText(answer);
      click();
      ASSERT_EQ(dialogs.Shown.size(), 1 + c.Answers.size()) << dialogs.Messages().join('\n').toStdString();
      EXPECT_EQ(dialogs.Shown.first().Kind, ScriptedDialogs::DialogKind::PasswordQuery) << "the password first";
      EXPECT_TRUE(QTest::qWaitFor([&] { return Writes(c.Address) > before; }, kGateWaitMs));
      EXPECT_TRUE(QTest::qWaitFor([&] { return QueuedRequests(State(window)).isEmpty(); }, kGateWaitMs));
    }
  }
}

} // namespace
