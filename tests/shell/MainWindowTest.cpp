// The main window's own behaviour: the limit on windows with live pages,
// window arrangement, text size, failure totals, closing, the shut-down
// order, and the Options and About dialogs.
#include "comm/frmPModbus.h"
#include "core/SimulatorThread.h"
#include "shell/frmAbout.h"
#include "shell/frmCommPara.h"
#include "shell/frmOptions.h"
#include "shell/frmPortManager.h"

#include "support/MainWindowFixture.h"
#include "support/ScriptedForms.h"
#include "support/TestFamily.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Upper bound for a wait, not a delay: qWaitFor returns as soon as its condition holds, so ten
// seconds are spent just when something fails.
constexpr int kMainWindowLimitMs = 10000;

class MainWindowTest : public MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    Start();
    main->activateWindow();
    // Activation is a request that the window system answers later. Waiting here keeps the tests
    // from running on a window that is not yet active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  }

  // The window is handed to the main window and the raw pointer is for looking at it; tests do not
  // free it, except where one is deleted to play a window that goes away.
  TTestFamilyForm *AddWindow(const QString &Memo) {
    auto *window = new TTestFamilyForm(1, Memo);
    main->AddDeviceWindow(window);
    return window;
  }

  // AddDeviceWindow puts the device window inside a QMdiSubWindow, which is then its parent. For a
  // window not yet added the cast gives null, and callers use the result unchecked, so pass added
  // windows.
  static QMdiSubWindow *Sub(QWidget *Window) { return qobject_cast<QMdiSubWindow *>(Window->parentWidget()); }

  // A failed ASSERT in a helper leaves the helper, not the test: the calling test runs on with the
  // failure recorded.
  void Activate(QWidget *Window) {
    main->MdiArea->setActiveSubWindow(Sub(Window));
    ASSERT_EQ(main->MdiArea->activeSubWindow(), Sub(Window));
  }
};

TEST_F(MainWindowTest, WindowsBeyondTheLimitAreMinimisedAndLoseTheirFramesUntilRestored) {
  TTestFamilyForm *first = AddWindow("First");
  TTestFamilyForm *second = AddWindow("Second");
  TTestFamilyForm *third = AddWindow("Third");
  Activate(first);
  // Set after the three windows exist, so adding them did not meet this limit. Three open windows
  // against a limit of two change nothing by themselves, as the next check shows; it takes a
  // change of the active window.
  MaxMDIChildCount = 2;
  EXPECT_FALSE(Sub(first)->isMinimized());

  Activate(second);
  // The window being left is the one minimised, not the oldest or the new one: going from the
  // first to the second with three open sends the first down. It happens through the event loop,
  // hence the wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Sub(first)->isMinimized(); }, kMainWindowLimitMs));
  // The frame gets its own wait because it need not be gone at the moment the window counts as
  // minimised.
  EXPECT_TRUE(QTest::qWaitFor([&] { return first->UIFrame == nullptr; }, kMainWindowLimitMs));
  EXPECT_NE(second->UIFrame, nullptr);
  EXPECT_NE(third->UIFrame, nullptr);
  EXPECT_EQ(main->MdiArea->activeSubWindow(), Sub(second));

  // Restoring brings the number of open windows back to three, and the frame freed before has to
  // be built again for the first window.
  Sub(first)->showNormal();
  Activate(first);
  EXPECT_TRUE(QTest::qWaitFor([&] { return first->UIFrame != nullptr; }, kMainWindowLimitMs));
  // Leaving the second window now puts it over the limit in its turn.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Sub(second)->isMinimized() && !second->UIFrame; }, kMainWindowLimitMs));
  EXPECT_EQ(main->MdiArea->activeSubWindow(), Sub(first));
  EXPECT_FALSE(Sub(third)->isMinimized());
}

TEST_F(MainWindowTest, TheCloseBoxMinimisesADeviceWindowAndFreesItsFrame) {
  TTestFamilyForm *window = AddWindow("Meter");
  // The guarded pointer turns null if the sub-window is deleted, so the assertion after close()
  // tells a minimised window from a destroyed one before it is used again.
  const QPointer<QMdiSubWindow> sub = Sub(window);
  EXPECT_FALSE(sub->close());
  ASSERT_TRUE(sub);
  EXPECT_TRUE(sub->isMinimized());
  EXPECT_EQ(window->UIFrame, nullptr);
  EXPECT_EQ(main->DeviceWindows().size(), 1);
}

TEST_F(MainWindowTest, CascadeRestoresMinimisedWindowsUpToTheLimit) {
  MaxMDIChildCount = 2;
  const QList<TTestFamilyForm *> windows = {AddWindow("A"), AddWindow("B"), AddWindow("C")};
  // Minimising everything first means that each window found open later was restored by the
  // cascade, not merely left open.
  main->WindowMinimizeAllExecute();
  for (TTestFamilyForm *window : windows) {
    EXPECT_TRUE(Sub(window)->isMinimized());
    EXPECT_EQ(window->UIFrame, nullptr);
  }
  main->WindowCascadeExecute();
  // The number is checked, not which windows come back: with three windows and a limit of two, one
  // stays minimised.
  const auto shown = std::count_if(windows.cbegin(), windows.cend(), [](QWidget *w) { return !Sub(w)->isMinimized(); });
  EXPECT_EQ(shown, 2);
}

TEST_F(MainWindowTest, TilingLaysTheWindowsInBands) {
  main->resize(900, 700);
  const QList<TTestFamilyForm *> windows = {AddWindow("A"), AddWindow("B")};
  // Read after the resize, because the expected bands are worked out from this size. Halves use
  // integer division: in an area 601 high the first band would be 300 high and the second would
  // start at 300.
  const QRect area = main->MdiArea->viewport()->rect();

  main->WindowTileHorizontalExecute();
  EXPECT_EQ(Sub(windows[0])->geometry(), QRect(0, 0, area.width(), area.height() / 2));
  EXPECT_EQ(Sub(windows[1])->geometry().top(), area.height() / 2);
  EXPECT_EQ(Sub(windows[1])->geometry().width(), area.width());

  main->WindowTileVerticalExecute();
  EXPECT_EQ(Sub(windows[0])->geometry(), QRect(0, 0, area.width() / 2, area.height()));
  EXPECT_EQ(Sub(windows[1])->geometry().left(), area.width() / 2);
}

TEST_F(MainWindowTest, FailureTotalsShowWhileAConnectionIsStarted) {
  auto *port = new TFormPModbus(main->PortManager);
  Ports.append(port);
  port->ConnectionName = "Plant";
  const QList<TTestFamilyForm *> windows = {AddWindow("A"), AddWindow("B"), AddWindow("C")};
  for (TTestFamilyForm *window : windows) port->AddDevice(window);
  windows[0]->CommStatus = csNormal;
  windows[1]->CommStatus = csFailure;
  // Log failures count windows, not lost records: two lost here still make a LogFailureTotal of 1.
  // The third window has no CommStatus set, so it adds to neither the normal nor the failure
  // total.
  windows[2]->LostAtLastLog = 2;
  windows[2]->MonEnabled = true;

  main->UpdateFailureTotals();
  // The totals are counted although no connection is started; just the label stays empty until one
  // is.
  EXPECT_EQ(main->LabelError->text(), "");
  EXPECT_EQ(main->NormalTotal, 1);
  EXPECT_EQ(main->FailureTotal, 1);
  EXPECT_EQ(main->LoggingTotal, 1);
  EXPECT_EQ(main->LogFailureTotal, 1);

  port->Started = true;
  main->UpdateFailureTotals();
  EXPECT_EQ(main->LabelError->text(), "Com Failure= 1, Log Failure= 1");
  EXPECT_EQ(main->LabelError->palette().color(QPalette::WindowText), QColor(Qt::red));

  windows[1]->CommStatus = csNormal;
  windows[2]->LostAtLastLog = 0;
  main->UpdateFailureTotals();
  EXPECT_EQ(main->LabelError->text(), "Com Failure= 0, Log Failure= 0");
  // Compared with red alone, so the check holds whatever text colour the current palette uses.
  EXPECT_NE(main->LabelError->palette().color(QPalette::WindowText), QColor(Qt::red));
  // The flag was set directly, with no polling behind it, so the test clears it itself before the
  // fixture takes the window down.
  port->Started = false;
}

// The traffic shown in the status bar changes with every exchange of the
// active connection: it must not lay out the main window again each time.
TEST_F(MainWindowTest, TrafficTextsInTheStatusBarLayNothingOutAgain) {
  // The bar settles after the window is shown.
  for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
  struct LayoutRequests : QObject {
    int count = 0;
    // Returning false lets the event go on to its receiver, so counting does not alter the layout
    // work being measured. The comparison adds 1 or 0.
    bool eventFilter(QObject *, QEvent *Event) override {
      count += Event->type() == QEvent::LayoutRequest;
      return false;
    }
  } requests;
  main->installEventFilter(&requests);
  main->statusBar()->installEventFilter(&requests);
  QList<QLabel *> panels;
  // Direct children leave out labels nested inside other widgets of the bar, so the list holds the
  // four panels.
  for (QLabel *label : main->statusBar()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) panels << label;
  ASSERT_EQ(panels.size(), 4);
  QList<QRect> geometries;
  for (QLabel *panel : panels) geometries << panel->geometry();
  // A text, an empty one and a longer one: a label whose size hint followed its text would ask for
  // a new layout at these changes.
  for (const QString &text : {QStringLiteral("TX: 01 03 01 00 00 0D"), QString(), QStringLiteral("RX: 01 03 1A 08 99 08 99 08 99 08 99 08 99 08 99 08 99")}) {
    main->SetPanelText(1, text);
    main->SetPanelText(2, text);
    // Layout requests are posted, not sent at once; without this pass the count could read zero
    // with requests still waiting.
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(requests.count, 0);
  for (int i = 0; i < panels.size(); ++i) EXPECT_EQ(panels[i]->geometry(), geometries[i]) << "panel " << i;

  // A larger font gives the panels the height its text needs.
  main->removeEventFilter(&requests);
  main->statusBar()->removeEventFilter(&requests);
  QFont larger = main->statusBar()->font();
  // pointSizeF gives -1 for a font sized in pixels, so the doubling relies on the bar's font being
  // sized in points.
  larger.setPointSizeF(larger.pointSizeF() * 2);
  main->statusBar()->setFont(larger);
  for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
  for (QLabel *panel : panels)
    EXPECT_GE(panel->height(), panel->fontMetrics().height() + 2 * panel->frameWidth()) << panel->height();
}

// After an exchange only the served window is counted again; the totals and
// the label stay what a full recount gives, also as windows come and go.
TEST_F(MainWindowTest, TheTotalsAfterAnExchangeCountTheServedWindowAgain) {
  auto *port = new TFormPModbus(main->PortManager);
  Ports.append(port);
  port->ConnectionName = "Plant";
  const QList<TTestFamilyForm *> windows = {AddWindow("A"), AddWindow("B")};
  for (TTestFamilyForm *window : windows) port->AddDevice(window);
  port->Started = true;
  main->UpdateFailureTotals();
  // Captures by reference, so each call reads the current totals, in the order normal, failure,
  // logging, log failure.
  const auto totals = [&] {
    return QList<int>{main->NormalTotal, main->FailureTotal, main->LoggingTotal, main->LogFailureTotal};
  };
  EXPECT_EQ(totals(), (QList<int>{0, 0, 0, 0}));
  // The steps build on one another, as a window keeps its state until a later step names it. In
  // the fourth, A turns from normal to failed, giving 0 and 2, while B's logging and lost records
  // still stand from the third.
  const struct {
    int window, status, lost;
    bool logging;
    QList<int> totals;
    const char *label;
  } steps[] = {
      {0, csNormal, 0, false, {1, 0, 0, 0}, "Com Failure= 0, Log Failure= 0"},
      {1, csFailure, 0, true, {1, 1, 1, 0}, "Com Failure= 1, Log Failure= 0"},
      {1, csFailure, 3, true, {1, 1, 1, 1}, "Com Failure= 1, Log Failure= 1"},
      {0, csFailure, 0, false, {0, 2, 1, 1}, "Com Failure= 2, Log Failure= 1"},
      {1, csNormal, 0, false, {1, 1, 0, 0}, "Com Failure= 1, Log Failure= 0"},
  };
  for (const auto &step : steps) {
    TTestFamilyForm &window = *windows[step.window];
    window.CommStatus = step.status;
    window.LostAtLastLog = step.lost;
    window.MonEnabled = step.logging;
    // The count for one window must be checked before the full recount below, which would
    // otherwise cover up a wrong total.
    main->UpdateFailureTotals(window);
    EXPECT_EQ(totals(), step.totals) << step.label;
    EXPECT_EQ(main->LabelError->text(), step.label);
    main->UpdateFailureTotals();
    EXPECT_EQ(totals(), step.totals) << "as a full recount gives";
  }
  // A window that joins is counted; one that goes no longer is.
  TTestFamilyForm *c = AddWindow("C");
  port->AddDevice(c);
  c->CommStatus = csFailure;
  // The call names A, yet C must show up in the totals: A and C failed and B normal give 1 and 2.
  // After B is deleted its normal count goes too, leaving 0 and 2.
  main->UpdateFailureTotals(*windows[0]);
  EXPECT_EQ(totals(), (QList<int>{1, 2, 0, 0}));
  delete windows[1];
  main->UpdateFailureTotals(*windows[0]);
  EXPECT_EQ(totals(), (QList<int>{0, 2, 0, 0}));
  EXPECT_EQ(main->DeviceWindowCount(), 2);
  port->Started = false;
}

TEST_F(MainWindowTest, ARecordThatCouldNotBeWrittenCountsAsALogFailure) {
  auto *port = new TFormPModbus(main->PortManager);
  Ports.append(port);
  port->ConnectionName = "Plant";
  TTestFamilyForm *window = AddWindow("A");
  port->AddDevice(window);
  window->MonEnabled = true;
  // No lost records are set, so the failed write alone has to make this window a log failure.
  window->LogWriteFailed = true;
  port->Started = true;
  main->UpdateFailureTotals();
  EXPECT_EQ(main->LogFailureTotal, 1);
  EXPECT_EQ(main->LabelError->text(), "Com Failure= 0, Log Failure= 1");
  window->LogWriteFailed = false;
  main->UpdateFailureTotals();
  EXPECT_EQ(main->LabelError->text(), "Com Failure= 0, Log Failure= 0");
  port->Started = false;
}

TEST_F(MainWindowTest, TextSizeScalesAPageBuiltForEightPoints) {
  struct Case {
    int index, factorNumerator, factorDenominator;
  };
  // The index counts from 1. Index 3 scales by 12/8, so the 160 by 80 page becomes 240 by 120 and
  // the label at 8, 16 moves to 12, 24. Index 7 is expected to leave the geometry unchanged, and
  // its font is not checked.
  const Case cases[] = {{1, 1, 1}, {3, 12, 8}, {6, 3, 1}, {7, 1, 1}};
  for (const Case &c : cases) {
    // ApplyTextSize changes the page in place, so a new page per case keeps one scaling from
    // building on another.
    QWidget page;
    page.resize(160, 80);
    auto *label = new QLabel("Voltage", &page);
    label->setGeometry(8, 16, 64, 24);
    main->TextSizeIndex = c.index;
    main->ApplyTextSize(&page);
    // Multiplies before dividing; the lengths used are multiples of 8, so no case loses a
    // remainder.
    const auto scaled = [&c](int v) { return v * c.factorNumerator / c.factorDenominator; };
    EXPECT_EQ(page.size(), QSize(scaled(160), scaled(80))) << c.index;
    EXPECT_EQ(label->geometry(), QRect(scaled(8), scaled(16), scaled(64), scaled(24))) << c.index;
    if (c.index <= 6) {
      EXPECT_DOUBLE_EQ(page.font().pointSizeF(),
                       QApplication::font().pointSizeF() * TFormPelora::kTextSizes[c.index - 1] / 8);
    }
  }
}

TEST_F(MainWindowTest, ClosingIsRefusedWhileLoggingAndOnNo) {
  ScriptedDialogs dialogs;
  main->LoggingActive = true;
  EXPECT_FALSE(main->close());
  main->LoggingActive = false;
  // Queued just for the second attempt: while logging, the user gets a prompt and not the
  // question, as the list of messages below confirms.
  dialogs.Answer(TMsgResult::No);
  EXPECT_FALSE(main->close());
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(dialogs.Messages(), (QStringList{"Prompt: Please stop data logging before quitting the application.",
                                             "Confirm: Are you sure you want to quit the application?"}));
}

// A device window that notes whether its connection still polled when it went.
class TWatchingForm : public TTestFamilyForm {
public:
  explicit TWatchingForm(bool &PolledAtDestruction) : polled_(PolledAtDestruction) {}
  // Runs before the base destructor, so Port is still as the shut-down left it. With no port
  // nothing is written and the flag keeps its starting value of true, which fails the test instead
  // of passing it by accident.
  ~TWatchingForm() override {
    if (Port) polled_ = Port->ModbusTcp.Polling();
  }

private:
  // Refers to a local of the test, which must outlive the window.
  bool &polled_;
};

TEST_F(MainWindowTest, ShutDownHaltsEveryMasterBeforeTheWindowsGo) {
  // Port 0 lets the system pick a free port, which is read back through sim.tcpPort().
  SimulatorThread sim(SimulatorConfig{.tcpPort = 0, .slaves = {1}, .demo = true});
  ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
  auto *port = new TFormPModbus(main->PortManager);
  Ports.append(port);
  port->IsNetwork = true;
  port->ModbusTcp.SetHost("127.0.0.1");
  port->ModbusTcp.SetPort(sim.tcpPort());
  port->ModbusTcp.QueryInterval = 400;
  bool polledAtDestruction = true;
  auto *window = new TWatchingForm(polledAtDestruction);
  port->AddDevice(window);
  main->AddDeviceWindow(window);
  ASSERT_TRUE(port->ModbusTcp.Open());
  ASSERT_TRUE(port->StartPolling());
  // A decoded reading proves that polling is really under way; otherwise a master that never
  // polled would pass the check after Quit().
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->ReadingsDecoded > 0; }, kMainWindowLimitMs));

  Quit();
  EXPECT_FALSE(polledAtDestruction);
}

TEST_F(MainWindowTest, OptionsShowAndSetTheOptions) {
  struct Case {
    const char *typed;
    int limit;
  };
  // The limit is kept within 1 to 20: 25 ends as 20 and 0 as 1. The order matters little, since
  // each dialog is expected to open with the limit the one before left.
  const Case cases[] = {{"25", 20}, {"0", 1}, {"7", 7}};
  for (const Case &c : cases) {
    ScriptedForms forms;
    // The step is queued before the command, which comes back once the dialog has been dealt with.
    forms.Then([&c](QDialog &form) {
      auto &options = static_cast<TFormOptions &>(form);
      EXPECT_EQ(options.EditMaxMDIChildCount->value(), MaxMDIChildCount);
      options.CheckDeviceAllSaved->setChecked(true);
      options.CheckMultiWindow->setChecked(false);
      options.EditMaxMDIChildCount->selectAll();
      // The keys go to the spin box's inner line edit, and the selection made before lets them
      // replace the old number.
      QTest::keyClicks(options.EditMaxMDIChildCount->findChild<QLineEdit *>(), c.typed);
      options.ButtonOk->click();
    });
    main->SetOptionsExecute();
    EXPECT_EQ(MaxMDIChildCount, c.limit) << c.typed;
    EXPECT_TRUE(main->DeviceAllSaved);
    EXPECT_FALSE(main->MultiwindowRefresh);
  }
}

TEST_F(MainWindowTest, OptionsLockTheLoggingOptionsWhileLoggingAndCancelChangesNothing) {
  main->LoggingActive = true;
  ScriptedForms forms;
  forms.Then([this](QDialog &form) {
    auto &options = static_cast<TFormOptions &>(form);
    for (QCheckBox *box : {options.CheckMonSumEnabled, options.CheckInsertEmptyRow, options.CheckAddEOFLine})
      EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();
    for (QCheckBox *box : {options.CheckOnlyIdlePort, options.CheckPassword, options.CheckAutoTime,
                           options.CheckMultiWindow, options.CheckDeviceAllSaved})
      EXPECT_TRUE(box->isEnabled()) << box->text().toStdString();
    EXPECT_EQ(options.CheckPassword->isChecked(), main->PasswordAlways);
    // Inverting the current value guarantees a real change, so Cancel has something to discard.
    options.CheckPassword->setChecked(!main->PasswordAlways);
    options.CheckOnlyIdlePort->setChecked(true);
    options.ButtonCancel->click();
  });
  const bool password = main->PasswordAlways;
  main->SetOptionsExecute();
  EXPECT_EQ(main->PasswordAlways, password);
  EXPECT_FALSE(main->CommPara->OnlyIdlePort);
  // A main window that is logging refuses to close, so the flag is cleared before the fixture
  // ends.
  main->LoggingActive = false;
}

TEST_F(MainWindowTest, AboutListsTheVersions) {
  ScriptedForms forms;
  forms.Then([](QDialog &form) {
    auto &about = static_cast<TFormAbout &>(form);
    EXPECT_EQ(about.windowTitle(), "About");
    const QStringList lines = about.Memo1->toPlainText().split('\n');
    // Guards the indexing below. If it fails, it leaves the lambda before Button1 is clicked.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], "Veltrix:\tV3.3.0");
    EXPECT_EQ(lines[4], "Kelvro-SJ:\tV1.5.0");
    EXPECT_EQ(lines[7], "Quvex200:\tV1.0.0");
    EXPECT_TRUE(about.LabelWWW->text().contains(TFormAbout::SWebAddress));
    about.Button1->click();
  });
  main->HelpAboutExecute();
  // The checks sit inside the queued step, so this is what shows that the dialog came up at all.
  EXPECT_EQ(forms.Shown, QStringList{"About"});
}

} // namespace
