// The main window's action table: captions with their accelerators,
// shortcuts, hints (status bar and tool tips), the main menu, the tool bar
// and the enabling rules, which UpdateActions applies when the user interface
// goes idle after handling something, when a menu opens and after every command.
#include "shell/frmMain.h"

#include "comm/frmPModbus.h"
#include "framework/DeviceWindowShell.h"
#include "platform/IdleUpdate.h"
#include "shell/AnyPort.h"
#include "shell/glbMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// One row per text size. Points is used here only to word the hint; choosing a size passes on the
// row's 1-based index, not this number.
struct TTextSizeRow {
  const char *Caption;
  int Points;
};
// Captions of the six text sizes, by TextSizeIndex - 1.
constexpr TTextSizeRow kTextSizeRows[] = {{"Normal", 8},          {"Large 1", 10},        {"Large 2", 12},
                                          {"Extra Large 1", 16}, {"Extra Large 2", 20}, {"Extra Large 3", 24}};

// Both the side of the drawn glyphs and the tool bar's icon size, so the glyphs need no scaling
// there. The coordinates in GlyphIcon are written for a 20 by 20 canvas and do not follow a change
// of this value.
constexpr int kIconSize = 20;

// Window arrangements, the text size and help drawn as small glyphs; the
// other tool buttons take the style's standard pictures.
enum class TGlyph { TileHorizontal, TileVertical, Cascade, MinimizeAll, ExplorerBar, TextSize, Help };

// Paints the glyph on a transparent pixmap and wraps it in an icon. A value without a case would
// give an empty, fully transparent icon, so a new TGlyph needs its own drawing here.
QIcon GlyphIcon(TGlyph Glyph) {
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QColor frame(0x2d, 0x4f, 0x7c);
  const QColor title(0x6f, 0x9c, 0xd6);
  // Draws a miniature window: white body, title strip three pixels high, then the frame, which
  // comes last so the fills do not cover it. A one-pixel pen draws drawRect one pixel wider and
  // higher than its rectangle, hence the -1: QRect(2, 2, 16, 8) stays within columns 2 to 17 and
  // rows 2 to 9.
  const auto window = [&](const QRect &r) {
    painter.fillRect(r, Qt::white);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 3), title);
    painter.setPen(frame);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  };
  switch (Glyph) {
  // The two windows take rows 2 to 9 and 11 to 18, which leaves row 10 clear as the gap between
  // them.
  case TGlyph::TileHorizontal:
    window(QRect(2, 2, 16, 8));
    window(QRect(2, 11, 16, 8));
    break;
  case TGlyph::TileVertical:
    window(QRect(2, 2, 8, 16));
    window(QRect(11, 2, 8, 16));
    break;
  // Each window lies 3 pixels right of and 4 below the one before, and is painted over it, so the
  // drawing order makes the last one the front window.
  case TGlyph::Cascade:
    window(QRect(2, 2, 11, 9));
    window(QRect(5, 6, 11, 9));
    window(QRect(8, 10, 11, 9));
    break;
  case TGlyph::MinimizeAll:
    window(QRect(2, 12, 7, 5));
    window(QRect(11, 12, 7, 5));
    painter.fillRect(QRect(6, 4, 8, 2), frame);
    break;
  // The pane fills columns 3 to 7 below the title strip and the divider takes column 8. Both must
  // follow window(), whose white fill would otherwise wipe them out.
  case TGlyph::ExplorerBar:
    window(QRect(2, 2, 17, 16));
    painter.fillRect(QRect(3, 5, 5, 12), QColor(0xd9, 0xe4, 0xf2));
    painter.fillRect(QRect(8, 5, 1, 12), frame);
    break;
  // The braces give the local font its own scope; without them the jump to a later case would
  // cross its initialization, which C++ forbids. The pen is off for the disc and must be set
  // again, or the question mark would not be drawn.
  case TGlyph::Help: {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2f, 0x6f, 0xc0));
    painter.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(1, 1, 18, 18), Qt::AlignCenter, QStringLiteral("?"));
    break;
  }
  case TGlyph::TextSize: {
    QFont font = QApplication::font();
    font.setBold(true);
    // Sizes are in pixels, not points, so the letters fit the fixed canvas whatever the screen's
    // resolution. The painter keeps its own copy of the font, so the larger size needs a second
    // setFont.
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(frame);
    painter.drawText(QRect(0, 6, 9, 12), Qt::AlignCenter, QStringLiteral("A"));
    font.setPixelSize(15);
    painter.setFont(font);
    painter.drawText(QRect(7, 1, 13, 18), Qt::AlignCenter, QStringLiteral("A"));
    break;
  }
  }
  return QIcon(pixmap);
}

} // namespace

// Creates the actions first, then the menus and the tool bar that share them, and sets the enabled
// states last. OperateStartMonitor, OperateStopMonitor and SetMonitorPara only get their icons
// here, so they must exist before this is called, as must MdiArea, which FillWindowMenu reads.
void TFormPelora::BuildActions() {
  // Makes an action owned by the form and bound to a command method. Leaving out Shortcut passes
  // an empty key sequence, which means no shortcut.
  const auto action = [this](const QString &Caption, const QString &Hint, void (TFormPelora::*Execute)(),
                             const QKeySequence &Shortcut = {}) {
    auto *a = new QAction(Caption, this);
    a->setStatusTip(Hint);
    a->setToolTip(Hint);
    a->setShortcut(Shortcut);
    // Execute is captured by value because the lambda outlives this call. The update follows the
    // command so that the enabled states reflect what the command has just changed.
    connect(a, &QAction::triggered, this, [this, Execute] {
      (this->*Execute)();
      UpdateActions();
    });
    return a;
  };
  const auto standard = [this](QStyle::StandardPixmap Pixmap) { return style()->standardIcon(Pixmap); };

  OperateStartComm = action(QStringLiteral("Connec&t"), QStringLiteral("Connect"), &TFormPelora::OperateStartCommExecute,
                            QKeySequence(Qt::Key_F9));
  OperateStartComm->setIcon(standard(QStyle::SP_MediaPlay));
  OperateStopComm = action(QStringLiteral("Di&sconnect"), QStringLiteral("Disconnect"),
                           &TFormPelora::OperateStopCommExecute, QKeySequence(Qt::CTRL | Qt::Key_F2));
  OperateStopComm->setIcon(standard(QStyle::SP_MediaStop));
  OperateStartMonitor->setIcon(standard(QStyle::SP_DialogSaveButton));
  OperateStopMonitor->setIcon(standard(QStyle::SP_MediaPause));
  OperateAddDevice = action(QStringLiteral("&Add Device"), QStringLiteral("Add Device"), &TFormPelora::OperateAddDeviceExecute);
  OperateAddDevice->setIcon(standard(QStyle::SP_FileDialogNewFolder));
  OperateDeleteDevice = action(QStringLiteral("&Delete Current Device"), QStringLiteral("Delete Current Device"),
                               &TFormPelora::OperateDeleteDeviceExecute);
  OperateDeleteDevice->setIcon(standard(QStyle::SP_TrashIcon));
  // Built by hand because QWidget::close returns bool and so does not fit the helper's void method
  // pointer. Going through close() lets the window's close event still refuse to quit.
  OperateExit = new QAction(QStringLiteral("E&xit"), this);
  OperateExit->setStatusTip(QStringLiteral("Quit the application"));
  OperateExit->setToolTip(QStringLiteral("Quit the application"));
  connect(OperateExit, &QAction::triggered, this, &QWidget::close);

  SetPortManager = action(QStringLiteral("&Connection Manager..."), QStringLiteral("Connection Manager"),
                          &TFormPelora::SetPortManagerExecute);
  SetPortManager->setIcon(standard(QStyle::SP_DriveNetIcon));
  SetMonitorPara->setIcon(standard(QStyle::SP_FileDialogContentsView));
  SetOptions = action(QStringLiteral("&Options..."), QStringLiteral("Options"), &TFormPelora::SetOptionsExecute);
  SetOptions->setIcon(standard(QStyle::SP_FileDialogDetailedView));
  SetDeviceManager = action(QStringLiteral("&Device Manager"), QStringLiteral("Device Manager"),
                            &TFormPelora::SetDeviceManagerExecute, QKeySequence(Qt::CTRL | Qt::Key_D));
  SetDeviceManager->setIcon(standard(QStyle::SP_ComputerIcon));
  SetMeterPara = action(QStringLiteral("D&evice Properties..."), QStringLiteral("Device Properties"),
                        &TFormPelora::SetMeterParaExecute);
  SetMeterPara->setIcon(standard(QStyle::SP_FileDialogInfoView));

  TextSizeGroup = new QActionGroup(this);
  // Checking one size unchecks the others, so SetTextSizeExecute only has to check the new one.
  TextSizeGroup->setExclusive(true);
  // Addresses of the members, so the loop can fill them in. The order must match kTextSizeRows,
  // and the two lists must stay equally long, since the loop counts this one and indexes the
  // other.
  QAction **sizeActions[] = {&SetTextNormal,      &SetTextLarge1,      &SetTextLarge2,
                             &SetTextExtraLarge1, &SetTextExtraLarge2, &SetTextExtraLarge3};
  for (int i = 0; i < int(std::size(sizeActions)); ++i) {
    // Having the group as parent also enters the action in it. The order of creation becomes the
    // order that TextSizeAction indexes.
    auto *a = new QAction(QString::fromLatin1(kTextSizeRows[i].Caption), TextSizeGroup);
    const QString hint = QStringLiteral("Set font size to %1").arg(kTextSizeRows[i].Points);
    a->setStatusTip(hint);
    a->setToolTip(hint);
    a->setCheckable(true);
    // Passes the 1-based index: the second row, Large 1, has the hint "Set font size to 10" and
    // calls SetTextSizeExecute(2). That method's setChecked does not emit triggered, so the
    // command does not call itself again.
    connect(a, &QAction::triggered, this, [this, index = i + 1] { SetTextSizeExecute(index); });
    *sizeActions[i] = a;
  }
  // Marks the initial size without running the command, since setChecked emits toggled but not
  // triggered.
  SetTextNormal->setChecked(true);
  SetTextSize = action(QStringLiteral("&Text Size"), QStringLiteral("Set Text Size"), &TFormPelora::SetTextSizeButtonExecute);
  SetTextSize->setIcon(GlyphIcon(TGlyph::TextSize));
  auto *textSizeMenu = new QMenu(this);
  textSizeMenu->addActions(TextSizeGroup->actions());
  // With a menu attached, the action appears in the Settings menu as a submenu of the sizes, while
  // on the tool bar it can also be clicked as a command of its own.
  SetTextSize->setMenu(textSizeMenu);

  ToolsExportDevicePara = action(QStringLiteral("&Export Device Settings..."), QStringLiteral("Save the Device Settings to a file"),
                                 &TFormPelora::ToolsExportDeviceParaExecute);
  ToolsImportDevicePara = action(QStringLiteral("&Import Device Settings..."), QStringLiteral("Load Device Settings from a file"),
                                 &TFormPelora::ToolsImportDeviceParaExecute);
  ToolsDeviceAllPara = action(QStringLiteral("Import and &Update Device"),
                              QStringLiteral("Load and send the Device Settings to Device"),
                              &TFormPelora::ToolsDeviceAllParaExecute);
  ToolsSearchDevice = action(QStringLiteral("&Find Device..."), QStringLiteral("Find Device"),
                             &TFormPelora::ToolsSearchDeviceExecute);

  WindowTileHorizontal = action(QStringLiteral("Tile &Horizontally"), QStringLiteral("Tile Horizontal"),
                                &TFormPelora::WindowTileHorizontalExecute);
  WindowTileHorizontal->setIcon(GlyphIcon(TGlyph::TileHorizontal));
  WindowTileVertical = action(QStringLiteral("&Tile Vertically"), QStringLiteral("Tile Vertical"),
                              &TFormPelora::WindowTileVerticalExecute);
  WindowTileVertical->setIcon(GlyphIcon(TGlyph::TileVertical));
  WindowCascade = action(QStringLiteral("&Cascade"), QStringLiteral("Cascade"), &TFormPelora::WindowCascadeExecute);
  WindowCascade->setIcon(GlyphIcon(TGlyph::Cascade));
  WindowMinimizeAll = action(QStringLiteral("Mi&nimize All"), QStringLiteral("Minimize All"),
                             &TFormPelora::WindowMinimizeAllExecute);
  WindowMinimizeAll->setIcon(GlyphIcon(TGlyph::MinimizeAll));
  WindowExplorerBar = action(QStringLiteral("&Explorer Bar"), QStringLiteral("Show or hide the explorer bar"),
                             &TFormPelora::WindowExplorerBarExecute);
  // Qt flips the check mark before it emits triggered, so WindowExplorerBarExecute reads the new
  // state from isChecked().
  WindowExplorerBar->setCheckable(true);
  WindowExplorerBar->setIcon(GlyphIcon(TGlyph::ExplorerBar));

  HelpContents = action(QStringLiteral("&Help"), QStringLiteral("Help"), &TFormPelora::HelpContentsExecute);
  HelpContents->setIcon(GlyphIcon(TGlyph::Help));
  HelpAbout = action(QStringLiteral("&About..."), QStringLiteral("About the product"), &TFormPelora::HelpAboutExecute);
  HelpAbout->setIcon(standard(QStyle::SP_MessageBoxInformation));

  TimerShowDialog = new QTimer(this);
  TimerShowDialog->setSingleShot(true);
  TimerShowDialog->setInterval(kStartupDialogDelayMs);
  // The start-up dialogs can add a connection or a device without passing through an action, so
  // the enabled states are refreshed here as well.
  connect(TimerShowDialog, &QTimer::timeout, this, [this] {
    TimerShowDialogTimer();
    UpdateActions();
  });
  ActionUpdate = new TIdleUpdate(kActionUpdateMs, [this] { UpdateActions(); }, this);

  BuildMenus();
  BuildToolBar();
  UpdateActions();
}

// The menus hold the same QAction objects as the tool bar, so enabling or checking one changes it
// in both places.
void TFormPelora::BuildMenus() {
  QMenu *operation = menuBar()->addMenu(QStringLiteral("&Operation"));
  operation->addActions({OperateStartComm, OperateStopComm});
  operation->addSeparator();
  operation->addActions({OperateStartMonitor, OperateStopMonitor});
  operation->addSeparator();
  operation->addActions({OperateAddDevice, OperateDeleteDevice});
  operation->addSeparator();
  operation->addAction(OperateExit);

  QMenu *settings = menuBar()->addMenu(QStringLiteral("&Settings"));
  settings->addAction(SetPortManager);
  settings->addSeparator();
  settings->addActions({SetMonitorPara, SetOptions});
  settings->addSeparator();
  settings->addActions({SetDeviceManager, SetMeterPara});
  settings->addSeparator();
  settings->addActions({WindowExplorerBar, SetTextSize});

  QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
  tools->addActions({ToolsExportDevicePara, ToolsImportDevicePara});
  tools->addSeparator();
  tools->addAction(ToolsDeviceAllPara);
  tools->addSeparator();
  tools->addAction(ToolsSearchDevice);

  windowMenu_ = menuBar()->addMenu(QStringLiteral("&Window"));
  // Refilled at each opening, because windows may have been added, closed, renamed or activated
  // since the last time.
  connect(windowMenu_, &QMenu::aboutToShow, this, &TFormPelora::FillWindowMenu);
  FillWindowMenu();

  QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->addAction(HelpContents);
  help->addSeparator();
  help->addAction(HelpAbout);

  // The Window menu is left out because FillWindowMenu sets the states of its own arrangement
  // commands.
  for (QMenu *menu : {operation, settings, tools, help}) connect(menu, &QMenu::aboutToShow, this, &TFormPelora::UpdateActions);
}

void TFormPelora::BuildToolBar() {
  ToolBar = addToolBar(QStringLiteral("Tool Bar"));
  // QMainWindow identifies tool bars by object name when it saves and restores their state.
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setIconSize(QSize(kIconSize, kIconSize));
  ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const QList<QList<QAction *>> groups = {
      {OperateStartComm, OperateStopComm},
      {OperateStartMonitor, OperateStopMonitor},
      {OperateAddDevice, OperateDeleteDevice},
      {SetPortManager, SetMonitorPara, SetOptions},
      {SetDeviceManager, SetMeterPara},
      {WindowTileHorizontal, WindowTileVertical, WindowCascade, WindowMinimizeAll},
      {WindowExplorerBar, SetTextSize},
      {HelpContents, HelpAbout}};
  for (const QList<QAction *> &group : groups) {
    // The bar is empty only before the first group, so separators fall between groups: eight
    // groups give seven, with none at either end.
    if (!ToolBar->actions().isEmpty()) ToolBar->addSeparator();
    ToolBar->addActions(group);
  }
  // A click steps to the next size; the arrow opens the list of sizes.
  ButtonTextSize = qobject_cast<QToolButton *>(ToolBar->widgetForAction(SetTextSize));
  // In the default mode a tool button opens its menu only when held down. The test covers the cast
  // giving null.
  if (ButtonTextSize) ButtonTextSize->setPopupMode(QToolButton::MenuButtonPopup);
}

void TFormPelora::FillWindowMenu() {
  // clear() deletes the window entries, which the menu owns, but only takes out the four
  // arrangement actions, which belong to the form and are added again below.
  windowMenu_->clear();
  windowMenu_->addActions({WindowTileHorizontal, WindowTileVertical, WindowCascade, WindowMinimizeAll});
  const QList<QMdiSubWindow *> subs = MdiArea->subWindowList();
  const bool any = !subs.isEmpty();
  // Opening this menu does not call UpdateActions, so the states are brought up to date here.
  for (QAction *a : {WindowTileHorizontal, WindowTileVertical, WindowCascade, WindowMinimizeAll}) a->setEnabled(any);
  if (any) windowMenu_->addSeparator();
  for (QMdiSubWindow *sub : subs) {
    QAction *item = windowMenu_->addAction(sub->windowTitle());
    item->setCheckable(true);
    item->setChecked(sub == MdiArea->currentSubWindow());
    // A subwindow can be deleted while its entry is still in the menu. The guarded pointer then
    // turns null and the click does nothing.
    connect(item, &QAction::triggered, this, [this, guarded = QPointer<QMdiSubWindow>(sub)] {
      if (guarded) MdiArea->setActiveSubWindow(guarded);
    });
  }
}

// Works out every state afresh from the current ports and windows, so it can be called at any time
// and any number of times.
void TFormPelora::UpdateActions() {
  // OperateStartComm is the first action BuildActions creates, so null here means the actions are
  // not built yet.
  if (!OperateStartComm) return;
  const bool started = AnyPortStarted();
  const bool attached = AnyDeviceAttached();
  const int windows = DeviceWindowCount();
  const bool anyWindow = windows > 0;
  // With a device attached exactly one of the two is enabled, depending on whether a port is
  // started; with none attached both are disabled.
  OperateStartComm->setEnabled(attached && !started);
  OperateStopComm->setEnabled(attached && started);
  // Adding needs a connection, stopped ports and a free place: at MaxDevices windows it is
  // disabled. OperateAddDeviceExecute tests the same conditions again, as it is also called from
  // the start-up timer.
  OperateAddDevice->setEnabled(AnyPortExists() && !started && windows < MaxDevices);
  OperateDeleteDevice->setEnabled(anyWindow && !started);
  SetDeviceManager->setEnabled(anyWindow);
  SetMeterPara->setEnabled(anyWindow);
  ToolsExportDevicePara->setEnabled(anyWindow);
  ToolsImportDevicePara->setEnabled(anyWindow);
  // This looks at the ports only. ToolsDeviceAllParaExecute itself returns when there is no active
  // device window.
  ToolsDeviceAllPara->setEnabled(AnyPortActive());
  WindowExplorerBar->setEnabled(anyWindow);
  SetTextSize->setEnabled(anyWindow);
  // The MDI rule: arranging needs a window to arrange.
  const bool anySub = anyWindow || !MdiArea->subWindowList().isEmpty();
  for (QAction *a : {WindowTileHorizontal, WindowTileVertical, WindowCascade, WindowMinimizeAll}) a->setEnabled(anySub);
  // The lines above leave OperateStartMonitor, OperateStopMonitor and SetMonitorPara untouched.
  UpdateLoggingActions();
}

// Index counts from 1, so 2 gives the second action, Large 1. For 0 or 7 the result is null, which
// SetTextSizeExecute takes as a request to ignore.
QAction *TFormPelora::TextSizeAction(int Index) const {
  const QList<QAction *> actions = TextSizeGroup->actions();
  return Index >= 1 && Index <= actions.size() ? actions[Index - 1] : nullptr;
}

TDeviceWindow *TFormPelora::ActiveDeviceWindow() const {
  // The current child stays the active one while another program has the focus.
  const QMdiSubWindow *sub = MdiArea->currentSubWindow();
  // The result is null without a current subwindow and also when its widget is not a
  // TDeviceWindow, so callers must test it even if device windows exist.
  return sub ? dynamic_cast<TDeviceWindow *>(sub->widget()) : nullptr;
}
