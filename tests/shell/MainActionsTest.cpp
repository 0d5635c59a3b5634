// The main window's action table (captions, shortcuts, hints, menus, tool
// bar), the enabling rules applied while idle, the parameter-file export and
// import, the explorer bar and the help file.
#include "comm/frmPModbus.h"
#include "framework/frmDeviceUI.h"
#include "platform/TMemIniFile.h"
#include "shell/frmDevice.h"
#include "shell/frmPortManager.h"

#include "support/MainWindowFixture.h"
#include "support/TestFamilyPages.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>

namespace {

// Starts the whole main window on a prepared settings file and drives it through its actions. The
// fixture writes one LAN connection before Start, and tests that need a device build it with the
// program's own window factory. A test then triggers an action, or changes the connection state,
// and reads back captions, enabled flags, files or dialogs. The enabling rules run while the
// program is idle; most tests call UpdateActions themselves so as not to depend on that timing.
// Message and file dialogs are answered by ScriptedDialogs, and files handed to the desktop are
// caught by UrlCatcher.
constexpr int kMainActionsLimitMs = 10000;

// Receives what the program hands to the desktop to open.
class UrlCatcher : public QObject {
  Q_OBJECT
public:
  QList<QUrl> Opened;
public slots:
  // QDesktopServices calls this by its name, so it must remain a slot taking one QUrl, and its
  // name must match the string given to setUrlHandler.
  void Open(const QUrl &Url) { Opened.append(Url); }
};

// Extends the main window fixture with a ready connection, a way to add a device and helpers that
// read menus. Tests call Start themselves, which lets one of them replace the settings file first.
class MainActionsTest : public MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // A connection that is never opened: these tests send nothing.
    WritePeloraIni({"[Comm]", "ComCount=1", "[Port_0]", "Name=LAN", "Type=1", "Host=127.0.0.1", "Port=502"});
  }

  // Goes through the program's factory, so Start must have run and a connection named LAN must
  // exist; otherwise there is no port to attach to and the result is null. The final false marks a
  // new device, for which no parameter file is loaded.
  TTestPagesForm *AddDevice(int Address, const QString &Memo) {
    TDeviceSection device;
    device.PortID = "LAN";
    device.DevTypeIndex = kTestDeviceType;
    device.DevTypeName = DeviceTypeNames()[kTestDeviceType];
    device.DevAddr = Address;
    device.DevMemo = Memo;
    return dynamic_cast<TTestPagesForm *>(DeviceWindowFactory().CreateDeviceWindow(device, false));
  }

  // A menu's entries as their texts, "-" for a separator.
  static QStringList Entries(const QList<QAction *> &Actions) {
    QStringList texts;
    // Separators become "-", so that a comparison covers the grouping as well as the order.
    for (const QAction *a : Actions) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
  }

  // The title is compared with its ampersand, as in "&Tools". An unknown title gives null, which
  // the callers do not check.
  QMenu *Menu(const QString &Title) const {
    for (QAction *a : main->menuBar()->actions())
      if (a->text() == Title) return a->menu();
    return nullptr;
  }

  // Keeps the test family registered for the length of a test, which is what lets AddDevice cast
  // the window to TTestPagesForm.
  ScopedTestFamily family;
};

TEST_F(MainActionsTest, TheActionTableGivesCaptionsShortcutsAndHints) {
  Start();
  struct Row {
    QAction *action;
    const char *caption, *shortcut, *hint;
  };
  TFormPelora &m = *main;
  // Filled only after Start, because the action pointers are copied out of the running main
  // window.
  const Row rows[] = {
      {m.OperateStartComm, "Connec&t", "F9", "Connect"},
      {m.OperateStopComm, "Di&sconnect", "Ctrl+F2", "Disconnect"},
      {m.OperateStartMonitor, "Start Data &Logging", "F10", "Start Data Logging"},
      {m.OperateStopMonitor, "Stop Data Lo&gging", "Ctrl+F3", "Stop Data Logging"},
      {m.OperateAddDevice, "&Add Device", "", "Add Device"},
      {m.OperateDeleteDevice, "&Delete Current Device", "", "Delete Current Device"},
      {m.OperateExit, "E&xit", "", "Quit the application"},
      {m.SetPortManager, "&Connection Manager...", "", "Connection Manager"},
      {m.SetMonitorPara, "Data &Log Settings...", "Ctrl+L", "Data Log Settings"},
      {m.SetOptions, "&Options...", "", "Options"},
      {m.SetDeviceManager, "&Device Manager", "Ctrl+D", "Device Manager"},
      {m.SetMeterPara, "D&evice Properties...", "", "Device Properties"},
      {m.SetTextNormal, "Normal", "", "Set font size to 8"},
      {m.SetTextLarge1, "Large 1", "", "Set font size to 10"},
      {m.SetTextLarge2, "Large 2", "", "Set font size to 12"},
      {m.SetTextExtraLarge1, "Extra Large 1", "", "Set font size to 16"},
      {m.SetTextExtraLarge2, "Extra Large 2", "", "Set font size to 20"},
      {m.SetTextExtraLarge3, "Extra Large 3", "", "Set font size to 24"},
      {m.SetTextSize, "&Text Size", "", "Set Text Size"},
      {m.ToolsExportDevicePara, "&Export Device Settings...", "", "Save the Device Settings to a file"},
      {m.ToolsImportDevicePara, "&Import Device Settings...", "", "Load Device Settings from a file"},
      {m.ToolsDeviceAllPara, "Import and &Update Device", "", "Load and send the Device Settings to Device"},
      {m.ToolsSearchDevice, "&Find Device...", "", "Find Device"},
      {m.WindowTileHorizontal, "Tile &Horizontally", "", "Tile Horizontal"},
      {m.WindowTileVertical, "&Tile Vertically", "", "Tile Vertical"},
      {m.WindowCascade, "&Cascade", "", "Cascade"},
      {m.WindowMinimizeAll, "Mi&nimize All", "", "Minimize All"},
      {m.WindowExplorerBar, "&Explorer Bar", "", "Show or hide the explorer bar"},
      {m.HelpContents, "&Help", "", "Help"},
      {m.HelpAbout, "&About...", "", "About the product"},
  };
  for (const Row &r : rows) {
    // Stops the test at a missing action, since the checks below dereference the pointer.
    ASSERT_NE(r.action, nullptr) << r.caption;
    EXPECT_EQ(r.action->text(), r.caption);
    // An action without a shortcut has an empty key sequence, whose text is "", so the blank
    // entries also prove that no shortcut was assigned.
    EXPECT_EQ(r.action->shortcut().toString(), r.shortcut) << r.caption;
    // One hint serves two places: the status bar text and the tool tip must both carry it.
    EXPECT_EQ(r.action->statusTip(), r.hint) << r.caption;
    EXPECT_EQ(r.action->toolTip(), r.hint) << r.caption;
  }
  EXPECT_TRUE(m.SetTextNormal->isChecked()) << "every run starts at Normal";
  // Index 1 goes with Normal, and the next size in turn is 2.
  EXPECT_EQ(m.TextSizeIndex, 1);
  EXPECT_EQ(m.NextTextSize, 2);
  EXPECT_TRUE(m.TextSizeGroup->isExclusive());
}

TEST_F(MainActionsTest, MenusAndToolBarListTheActionsInOrder) {
  Start();
  QStringList titles;
  for (const QAction *a : main->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&Operation", "&Settings", "&Tools", "&Window", "&Help"}));
  // Texts are compared with their ampersands, so a changed access key fails here just as a changed
  // order does.
  EXPECT_EQ(Entries(Menu("&Operation")->actions()),
            (QStringList{"Connec&t", "Di&sconnect", "-", "Start Data &Logging", "Stop Data Lo&gging", "-", "&Add Device",
                         "&Delete Current Device", "-", "E&xit"}));
  EXPECT_EQ(Entries(Menu("&Settings")->actions()),
            (QStringList{"&Connection Manager...", "-", "Data &Log Settings...", "&Options...", "-", "&Device Manager",
                         "D&evice Properties...", "-", "&Explorer Bar", "&Text Size"}));
  // Text Size is an entry of the Settings menu and carries its own submenu with the six sizes.
  EXPECT_EQ(Entries(main->SetTextSize->menu()->actions()),
            (QStringList{"Normal", "Large 1", "Large 2", "Extra Large 1", "Extra Large 2", "Extra Large 3"}));
  EXPECT_EQ(Entries(Menu("&Tools")->actions()),
            (QStringList{"&Export Device Settings...", "&Import Device Settings...", "-", "Import and &Update Device",
                         "-", "&Find Device..."}));
  AddDevice(1, "Feeder");
  // The list of open windows is brought up to date when the menu is about to show. Emitting the
  // signal does that without opening a popup, and the device's caption then follows the last
  // separator.
  Menu("&Window")->aboutToShow();
  EXPECT_EQ(Entries(Menu("&Window")->actions()),
            (QStringList{"Tile &Horizontally", "&Tile Vertically", "&Cascade", "Mi&nimize All", "-", "Feeder (LAN,1) *"}));
  EXPECT_EQ(Entries(Menu("&Help")->actions()), (QStringList{"&Help", "-", "&About..."}));
  EXPECT_EQ(Entries(main->ToolBar->actions()),
            (QStringList{"Connec&t", "Di&sconnect", "-", "Start Data &Logging", "Stop Data Lo&gging", "-",
                         "&Add Device", "&Delete Current Device", "-", "&Connection Manager...", "Data &Log Settings...",
                         "&Options...", "-", "&Device Manager", "D&evice Properties...", "-", "Tile &Horizontally",
                         "&Tile Vertically", "&Cascade", "Mi&nimize All", "-", "&Explorer Bar", "&Text Size", "-",
                         "&Help", "&About..."}));
}

TEST_F(MainActionsTest, TheEnablingRulesFollowTheConnectionsAndWindowsWhileIdle) {
  // Replaces the connection written by SetUp. It has to come before Start, which reads the file.
  WritePeloraIni({});
  Start();
  struct Expect {
    QAction *action;
    bool enabled;
  };
  const auto check = [](const char *state, std::initializer_list<Expect> expects) {
    // The state name is part of the failure text, because the same actions are checked again in
    // each state.
    for (const Expect &e : expects) EXPECT_EQ(e.action->isEnabled(), e.enabled) << state << ": " << e.action->text().toStdString();
  };
  TFormPelora &m = *main;
  // With nothing configured, the user can still reach the Connection Manager, Find Device and
  // Help. The Text Size entry is disabled while the single size actions stay enabled.
  check("no connection", {{m.OperateStartComm, false}, {m.OperateAddDevice, false}, {m.OperateDeleteDevice, false},
                          {m.SetDeviceManager, false}, {m.ToolsExportDevicePara, false}, {m.SetTextSize, false},
                          {m.SetPortManager, true}, {m.ToolsSearchDevice, true}, {m.SetTextLarge1, true},
                          {m.HelpContents, true}});

  // The Connection Manager is the parent and so owns the port; Ports only lists it.
  auto *port = new TFormPModbus(main->PortManager);
  Ports.append(port);
  port->ConnectionName = "LAN";
  m.UpdateActions();
  // A connection alone allows adding a device, but there is nothing to connect yet, so Connect
  // stays disabled.
  check("a connection", {{m.OperateStartComm, false}, {m.OperateAddDevice, true}, {m.OperateDeleteDevice, false}});

  AddDevice(1, "Feeder");
  m.UpdateActions();
  // The first device enables Connect and everything that works on a window. Import and Update
  // Device stays disabled, and still does once the port is started.
  check("a device", {{m.OperateStartComm, true}, {m.OperateStopComm, false}, {m.OperateAddDevice, true},
                     {m.OperateDeleteDevice, true}, {m.SetDeviceManager, true}, {m.SetMeterPara, true},
                     {m.ToolsExportDevicePara, true}, {m.ToolsImportDevicePara, true}, {m.ToolsDeviceAllPara, false},
                     {m.WindowExplorerBar, true}, {m.SetTextSize, true}, {m.WindowCascade, true}});

  // Applied while idle, with no call from the test.
  port->Started = true;
  // qWaitFor keeps the event loop running until the condition holds, at most 10 seconds, which
  // gives the idle processing its chance to apply the rules.
  EXPECT_TRUE(QTest::qWaitFor([&] { return m.OperateStopComm->isEnabled(); }, kMainActionsLimitMs));
  check("started", {{m.OperateStartComm, false}, {m.OperateAddDevice, false}, {m.OperateDeleteDevice, false},
                    {m.SetMeterPara, true}, {m.ToolsDeviceAllPara, false}});

  // While the port list is busy, both Connect and Disconnect are disabled, even though the port
  // still counts as started.
  PortListBusy = true;
  m.UpdateActions();
  check("closing", {{m.OperateStartComm, false}, {m.OperateStopComm, false}, {m.OperateAddDevice, false}});
  // The flag is global, so it is cleared before the test ends, and the port is marked stopped
  // before the main window is taken down.
  PortListBusy = false;
  port->Started = false;
}

// Both dialogs open in "PMT" beside the executable, created when first
// needed (a first session has none yet).
TEST_F(MainActionsTest, ExportProposesTheWindowsFileAndImportLoadsIt) {
  Start();
  TTestPagesForm *window = AddDevice(1, "Feeder");
  ASSERT_NE(window, nullptr);
  // Any value other than the form's initial 5 would do; it has to be recognisable in the exported
  // file.
  window->CT1 = 640;
  main->UpdateActions();
  // Given without an extension, to show that the export adds ".pmt" itself.
  const QString saved = QDir(TestDir()).filePath("saved");
  const QString pmt = QDir(AppDir() + "PMT").absolutePath();
  // The folder must be absent at first, or its existence after the export would prove nothing.
  ASSERT_FALSE(QFileInfo::exists(pmt));
  {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::No);
    main->ToolsExportDevicePara->trigger();
    dialogs.Answer(TMsgResult::Yes);
    dialogs.AnswerPath(saved);
    main->ToolsExportDevicePara->trigger();
    // The first trigger shows the question only, the second shows the question and the save
    // dialog: 1 + 2 = 3. The save dialog is therefore entry 2.
    ASSERT_EQ(dialogs.Shown.size(), 3) << "No asks no file name";
    EXPECT_TRUE(dialogs.Shown[0].Text.startsWith("Please make sure you have read and checked each device settings "
                                                 "page. Otherwise, the export is only part of the device settings. \r\n"
                                                 "Are you sure you want to continue?"));
    EXPECT_EQ(dialogs.Shown[2].Kind, ScriptedDialogs::DialogKind::SaveFile);
    // The proposed name is the window's caption without its trailing " *".
    EXPECT_EQ(QFileInfo(dialogs.Shown[2].Text).fileName(), "Feeder (LAN,1).pmt");
    EXPECT_EQ(QFileInfo(dialogs.Shown[2].Text).absolutePath(), pmt);
    EXPECT_TRUE(QFileInfo(pmt).isDir());
  }
  // The default of 0 differs from 640, so a missing file or key fails the check instead of passing
  // unnoticed.
  EXPECT_EQ(TMemIniFile(saved + ".pmt").ReadInteger(TTestPagesForm::kSection, "CT1", 0), 640) << "with its extension";

  // Changed after the export, so that 640 can only come back through the import.
  window->CT1 = 5;
  // Removed again because the import has to create the folder on its own, without an export before
  // it.
  ASSERT_TRUE(QDir(pmt).removeRecursively());
  ScriptedDialogs dialogs;
  dialogs.AnswerPath(saved + ".pmt");
  main->ToolsImportDevicePara->trigger();
  ASSERT_FALSE(dialogs.Shown.isEmpty());
  EXPECT_EQ(dialogs.Shown[0].Kind, ScriptedDialogs::DialogKind::OpenFile);
  EXPECT_EQ(QDir(dialogs.Shown[0].Text).absolutePath(), pmt);
  EXPECT_TRUE(QFileInfo(pmt).isDir());
  // Messages holds the message boxes but not the file dialog, which is why one entry is expected
  // although Shown begins with the open dialog.
  EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Load the device settings successfully."});
  EXPECT_EQ(window->CT1, 640);
}

TEST_F(MainActionsTest, TheExplorerBarHidesAndShowsTheTrees) {
  Start();
  TTestPagesForm *window = AddDevice(1, "Feeder");
  ASSERT_NE(window, nullptr);
  // Applies the enabling rules at once, so the action reflects the new device before it is
  // triggered.
  main->UpdateActions();
  ASSERT_TRUE(main->WindowExplorerBar->isChecked());
  main->WindowExplorerBar->trigger();
  EXPECT_FALSE(main->WindowExplorerBar->isChecked());
  // isVisible depends on the parents too, so the check after the second trigger also needs the
  // device window itself to be showing.
  EXPECT_FALSE(window->UIFrame->PageControlIndex->isVisible());
  main->WindowExplorerBar->trigger();
  EXPECT_TRUE(window->UIFrame->PageControlIndex->isVisible());
}

TEST_F(MainActionsTest, HelpOpensTheHelpFileOrSaysItIsMissing) {
  Start();
  EXPECT_EQ(main->HelpFile, AppDir() + "Pelora.pdf");
  UrlCatcher desktop;
  // Sends file URLs to the catcher instead of a real viewer. The handler is registered for the
  // whole process and points to a local object, so it is removed before that object goes out of
  // scope.
  QDesktopServices::setUrlHandler("file", &desktop, "Open");
  {
    ScriptedDialogs dialogs;
    // The file does not exist yet, so an error naming the full path in the platform's own
    // separators is expected.
    main->HelpContents->trigger();
    EXPECT_EQ(dialogs.Messages(),
              QStringList{"Error: The help file '" + QDir::toNativeSeparators(main->HelpFile) + "' was not found."});
  }
  // An empty file is enough: only its presence decides between the error and opening it.
  QFile help(main->HelpFile);
  ASSERT_TRUE(help.open(QIODevice::WriteOnly));
  help.close();
  ScriptedDialogs dialogs;
  main->HelpContents->trigger();
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  // Comparing the whole list shows that the file was handed over exactly once, and that the
  // earlier attempt without the file opened nothing.
  EXPECT_EQ(desktop.Opened, QList<QUrl>{QUrl::fromLocalFile(main->HelpFile)});
}

} // namespace

#include "MainActionsTest.moc"
