/*
 * Creates device windows, restores their settings and lets the user add or edit them.
 * TFamilyWindowFactory turns a TDeviceSection into a window on the port the section names, and
 * turns a window back into a section. The dialog fills such a section to add a device, but changes
 * an existing window directly. Ports are found by name in the shared list Ports, so a port must be
 * there before its devices are created. A device type is known throughout by its index, which is
 * also its position in the dialog's list.
 */
#include "shell/frmDevice.h"

#include "comm/PortHost.h"
#include "comm/frmPModbus.h"
#include "framework/DeviceWindowShell.h"
#include "framework/ParameterImport.h"
#include "framework/cstFramework.h"
#include "logging/LogCategories.h"
#include "logging/WaitCursor.h"
#include "platform/Dialogs.h"
#include "platform/ShowModal.h"
#include "shell/AnyPort.h"
#include "shell/cstMain.h"
#include "shell/frmMain.h"
#include "shell/glbMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <map>
#include <vector>

namespace {
const QString SCaptionAddDevice = QStringLiteral("Add Device");
const QString SCaptionDeviceProperties = QStringLiteral("Device Properties");
const QString SDeviceTypeNotSupported = QStringLiteral("%1 devices are not supported yet.");
const QString SAddressHint = QStringLiteral("Range: 1~247");
// The characters CleanDeviceMemo removes: the description is part of file names.
const QString kMemoRefusedKeys = QStringLiteral("\"()*/:<>?[\\]|");

// Window classes set for tests, by type index; WindowClassOf prefers them to the type's own. The
// map is built on first use, so it does not depend on the order in which static objects are set
// up.
std::map<int, TDeviceWindowClass> &TestClasses() {
  static std::map<int, TDeviceWindowClass> classes;
  return classes;
}

bool ValidType(int DevTypeIndex) { return DeviceTypeRow(DevTypeIndex) != nullptr; }

// An empty result means that the index is unknown or that the type has no window class. Callers
// test it as a bool before calling it.
TDeviceWindowClass WindowClassOf(int DevTypeIndex) {
  if (!ValidType(DevTypeIndex)) return {};
  if (const auto at = TestClasses().find(DevTypeIndex); at != TestClasses().end()) return at->second;
  return DeviceTypeRow(DevTypeIndex)->WindowClass;
}

// A MonItems token: a number (non-zero is True) or "True"/"False"; anything else is False.
bool TokenIsTrue(const QString &Token) {
  // " TRUE " and "-1" count as True; "0", "yes" and an empty token count as False.
  bool isNumber = false;
  const int number = Token.trimmed().toInt(&isNumber);
  if (isNumber) return number != 0;
  return Token.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// Compares the exact name, case included, and answers the first match or nullptr. A device finds
// its port this way, so connection names have to be unique.
TFormPModbus *PortNamed(const QString &Name) {
  for (TFormPModbus *port : std::as_const(Ports))
    if (port->ConnectionName == Name) return port;
  return nullptr;
}

// "/logs//" becomes "/logs", while a lone "/" stays, because the last remaining character is not
// cut.
QString WithoutTrailingSeparator(QString Path) {
  while (Path.size() > 1 && (Path.endsWith(QLatin1Char('/')) || Path.endsWith(QLatin1Char('\\')))) Path.chop(1);
  return Path;
}

bool LoggingActive() { return FormPelora && FormPelora->LoggingActive; }
} // namespace

// ---- Device types ------------------------------------------------------

QStringList DeviceTypeNames() {
  // The position in this list serves as the type index: the dialog fills ComboDevice from it and
  // takes the current index as DevTypeIndex. The names must therefore stay in the order of the
  // rows.
  QStringList names;
  for (const TDeviceTypeRow &type : DeviceTypeRows()) names << type.Name;
  return names;
}

bool DeviceTypeSupported(int DevTypeIndex) { return bool(WindowClassOf(DevTypeIndex)); }

// Writes a "1" or "0" for each entry of the type's MonItemOrder, in that order and not by item
// number. With the order 2, 0 and just item 0 switched on, the text is "0,1". ApplyMonItems reads
// it back in the same order, so changing a type's order changes the meaning of stored texts.
QString MonItemsText(TDeviceWindow &Window) {
  const TLogDevice *log = Window.LogDevice();
  if (!log || !ValidType(Window.GetDevTypeIndex())) return {};
  const TLogItems logItems = log->GetLogOptions().LogItems;
  QStringList items;
  for (int item : DeviceTypeRow(Window.GetDevTypeIndex())->MonItemOrder)
    items << (logItems[size_t(item)] ? QStringLiteral("1") : QStringLiteral("0"));
  return items.join(QLatin1Char(','));
}

// Empty text, a window without a log device or an unknown type leaves the options as they are.
void ApplyMonItems(TDeviceWindow &Window, const QString &MonItems) {
  TLogDevice *log = Window.LogDevice();
  if (MonItems.isEmpty() || !log || !ValidType(Window.GetDevTypeIndex())) return;
  const TDeviceTypeRow &type = *DeviceTypeRow(Window.GetDevTypeIndex());
  // Works on a copy of the present options, so that settings other than the items survive the
  // write back.
  TDeviceLogOptions options = log->GetLogOptions();
  QString rest = MonItems;
  // A token is taken off the front of rest at each turn, so its place in the text decides which
  // item it sets.
  for (int item : type.MonItemOrder) options.LogItems[size_t(item)] = TokenIsTrue(CutFirstToken(rest));
  // Done after the loop, so for these types the copied value wins over one the loop may have set.
  if (type.LogFacts.Spectrum32FollowsSpectrum) options.LogItems[liSpectrum32] = options.LogItems[liSpectrum];
  log->SetLogOptions(options);
}

// An empty Class removes the entry, and the type's own window class applies again.
void SetDeviceWindowClassForTests(int DevTypeIndex, TDeviceWindowClass Class) {
  if (Class)
    TestClasses()[DevTypeIndex] = std::move(Class);
  else
    TestClasses().erase(DevTypeIndex);
}

// mkpath also answers true for a folder that already exists. If the folder cannot be made, the
// program folder is used. "PMT" is appended directly, so AppDir() has to end with a separator.
QString ParameterFolder() {
  const QString folder = AppDir() + QStringLiteral("PMT");
  return QDir().mkpath(folder) ? folder : AppDir();
}

// The caption counts up to its first closing bracket: "A(1) B" gives "PMT/A(1).pmt". Whatever
// follows the bracket can change without the window losing its file. A caption without a bracket
// is used whole.
QString ParameterFilePath(const QString &Caption) {
  const qsizetype close = Caption.indexOf(QLatin1Char(')'));
  return AppDir() + QStringLiteral("PMT/") + (close >= 0 ? Caption.left(close + 1) : Caption) + QStringLiteral(".pmt");
}

// ---- The factory -------------------------------------------------------

TFamilyWindowFactory::TFamilyWindowFactory(TMdiHost Host) : host_(std::move(Host)) {}

TDeviceWindow *TFamilyWindowFactory::CreateDeviceWindow(const TDeviceSection &Device, bool LoadParameterFile) {
  TFormPModbus *port = PortNamed(Device.PortID);
  // A missing port or window class ends the call here or just below, before a window exists, so
  // there is nothing to undo.
  if (!port) return nullptr;
  const TDeviceWindowClass windowClass = WindowClassOf(Device.DevTypeIndex);
  if (!windowClass) return nullptr;
  const TWaitCursor wait;
  TDeviceWindow *window = windowClass(nullptr, *DeviceTypeRow(Device.DevTypeIndex));
  auto *widget = qobject_cast<QWidget *>(window->WindowObject());
  if (!widget || !window->Shell() || !window->LogDevice()) {
    // A window the shell could neither set up nor keep in "Pelora.ini".
    delete window->WindowObject();
    return nullptr;
  }
  // The window is made without a parent and must be hosted before the setup, which looks for an
  // MDI subwindow as its parent in order to maximise it.
  if (host_) host_(widget);
  port->AddDevice(window);
  SetupDeviceWindow(*window, Device, LoadParameterFile);
  // Comes after the setup, which sets the type index that selects the item order. The setup itself
  // leaves the log items alone.
  ApplyMonItems(*window, Device.MonItems);
  return window;
}

// The counterpart of SetupDeviceWindow and ApplyMonItems: a new log option has to be added on both
// sides to survive saving and restoring. PortID is not filled in here. No window, or one without a
// log device, gives a default section.
TDeviceSection TFamilyWindowFactory::DeviceSection(TDeviceWindow *Window) const {
  TDeviceSection device;
  TLogDevice *log = Window ? Window->LogDevice() : nullptr;
  if (!log) return device;
  device.DevTypeIndex = Window->GetDevTypeIndex();
  device.DevTypeName = Window->GetDevTypeName();
  device.DevAddr = Window->GetDevAddr();
  device.DevMemo = Window->GetDevMemo();
  const TDeviceLogOptions options = log->GetLogOptions();
  device.MonEnabled = options.MonEnabled;
  device.MonItems = MonItemsText(*Window);
  device.MonIntervalMin = options.MonIntervalMin;
  device.MonUnitIsSec = options.MonUnitIsSec;
  device.LogFileDurationFlag = options.LogFileDurationFlag;
  device.MonDays = options.MonDays;
  device.LogFileFormat = options.LogFileFormat;
  device.LogColumnName = options.LogColumnName;
  device.LogFileName = options.LogFileName;
  device.LogFilePath = options.LogFilePath;
  device.DefaultLogFileName = options.DefaultLogFileName;
  return device;
}

void SetupDeviceWindow(TDeviceWindow &Window, const TDeviceSection &Device, bool LoadParameters) {
  if (TDeviceWindowShell *shell = Window.Shell()) {
    if (const TDeviceTypeRow *type = DeviceTypeRow(Device.DevTypeIndex)) shell->SetDeviceType(*type);
    shell->SetDevTypeIndex(Device.DevTypeIndex);
    shell->SetDevTypeName(Device.DevTypeName);
  }
  Window.SetDevAddr(uint8_t(Device.DevAddr));
  Window.SetDevMemo(Device.DevMemo);
  if (TLogDevice *log = Window.LogDevice()) {
    // Starts from the present options, so LogItems, which the section holds as the text MonItems,
    // is not reset here.
    TDeviceLogOptions options = log->GetLogOptions();
    options.MonEnabled = Device.MonEnabled;
    options.MonIntervalMin = Device.MonIntervalMin;
    options.MonUnitIsSec = Device.MonUnitIsSec;
    options.LogFileDurationFlag = Device.LogFileDurationFlag;
    options.MonDays = Device.MonDays;
    options.LogFileFormat = Device.LogFileFormat;
    options.LogColumnName = Device.LogColumnName;
    options.LogFileName = Device.LogFileName;
    options.LogFilePath = WithoutTrailingSeparator(Device.LogFilePath);
    options.DefaultLogFileName = Device.DefaultLogFileName;
    log->SetLogOptions(options);
  }
  // Follows the address and description, and must come before the parameter file is looked up,
  // since the file's name is taken from this caption.
  Window.SetCaption(Window.BuildCaption(Window.Caption()));
  // A window restored beyond the visible limit stays minimised.
  const auto *widget = qobject_cast<QWidget *>(Window.WindowObject());
  if (auto *sub = widget ? qobject_cast<QMdiSubWindow *>(widget->parentWidget()) : nullptr; sub && !sub->isMinimized())
    sub->showMaximized();
  // AddDevice passes false, so a newly added device does not take over a file that is already
  // stored under the same caption.
  if (!LoadParameters) return;
  const QString file = ParameterFilePath(Window.Caption());
  if (!QFile::exists(file)) return;
  // Collects the problems of the whole file, so the user gets one warning with a line for each
  // instead of a box per value.
  TParameterLoad load;
  Window.LoadParameterFile(file, load);
  if (!load.Problems().isEmpty())
    ShowWarning(SParameterValuesDefaulted.arg(QDir::toNativeSeparators(file), load.Problems().join(QLatin1Char('\n'))));
}

// ---- The dialog --------------------------------------------------------

TFormDevice::TFormDevice(QWidget *Parent, TDeviceWindow *Target)
    : QDialog(Parent), propertiesMode_(Target != nullptr),
      targetObject_(Target ? Target->WindowObject() : nullptr), target_(Target) {
  // propertiesMode_ is settled by Target at construction and does not depend on the window still
  // being there. If the window goes away, the dialog closes and does not turn into one that adds a
  // device.
  setWindowTitle(SCaptionAddDevice);
  BuildLayout();
}

void TFormDevice::BuildLayout() {
  auto *grid = new QGridLayout;
  const auto row = [&](int Row, const QString &Caption, QWidget *Control) {
    auto *label = new QLabel(Caption, this);
    label->setBuddy(Control);
    grid->addWidget(label, Row, 0);
    grid->addWidget(Control, Row, 1);
  };
  ComboDevice = new QComboBox(this);
  ComboDevice->setObjectName(QStringLiteral("ComboDevice"));
  row(0, QStringLiteral("Device Type:"), ComboDevice);
  ComboConn = new QComboBox(this);
  ComboConn->setObjectName(QStringLiteral("ComboConn"));
  row(1, QStringLiteral("Connection:"), ComboConn);

  auto *address = new QWidget(this);
  auto *addressLayout = new QHBoxLayout(address);
  addressLayout->setContentsMargins(0, 0, 0, 0);
  addressLayout->setSpacing(0);
  EditDevAddr = new QLineEdit(QStringLiteral("1"), address);
  EditDevAddr->setObjectName(QStringLiteral("EditDevAddr"));
  EditDevAddr->setToolTip(SAddressHint);
  EditDevAddr->installEventFilter(this);
  addressLayout->addWidget(EditDevAddr);
  // Holds both arrows in one widget, so ShowProperties can disable them together.
  UpDownAddr = new QWidget(address);
  UpDownAddr->setObjectName(QStringLiteral("UpDownAddr"));
  auto *arrows = new QVBoxLayout(UpDownAddr);
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  ButtonAddrUp = new QToolButton(UpDownAddr);
  ButtonAddrUp->setObjectName(QStringLiteral("ButtonAddrUp"));
  ButtonAddrUp->setArrowType(Qt::UpArrow);
  ButtonAddrDown = new QToolButton(UpDownAddr);
  ButtonAddrDown->setObjectName(QStringLiteral("ButtonAddrDown"));
  ButtonAddrDown->setArrowType(Qt::DownArrow);
  for (QToolButton *arrow : {ButtonAddrUp, ButtonAddrDown}) {
    // A held arrow goes on sending clicked, so the address keeps stepping.
    arrow->setAutoRepeat(true);
    arrow->setFixedHeight(EditDevAddr->sizeHint().height() / 2);
    arrows->addWidget(arrow);
  }
  addressLayout->addWidget(UpDownAddr);
  row(2, QStringLiteral("Device Address:"), address);
  EditMemo = new QLineEdit(this);
  EditMemo->setObjectName(QStringLiteral("EditMemo"));
  EditMemo->setMaxLength(kMemoMaxLength);
  EditMemo->installEventFilter(this);
  row(3, QStringLiteral("Description:"), EditMemo);
  grid->setColumnStretch(1, 1);

  ButtonOk = new QPushButton(QStringLiteral("OK"), this);
  ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
  ButtonOk->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  auto *outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addLayout(buttons);

  // This signal also comes when code changes the index, which is why FormShow and ShowProperties
  // block it while they set the list.
  connect(ComboDevice, &QComboBox::currentIndexChanged, this, [this] { ComboDeviceChange(); });
  connect(ButtonAddrUp, &QToolButton::clicked, this, [this] { StepAddress(1); });
  connect(ButtonAddrDown, &QToolButton::clicked, this, [this] { StepAddress(-1); });
  connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(344, 129);
}

// To be used instead of target_ itself: it answers nullptr once targetObject_ is empty, and
// FormShow and ButtonOkClick then close the dialog.
TDeviceWindow *TFormDevice::TargetWindow() const { return targetObject_ ? target_ : nullptr; }

void TFormDevice::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // A dialog can get further show events, for example after being minimised; filling the fields
  // again would discard what the user has entered.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TFormDevice::FormShow() {
  {
    // Without the blocker, clearing and filling the list would run ComboDeviceChange on
    // half-finished contents.
    const QSignalBlocker blocker(ComboDevice);
    ComboDevice->clear();
    ComboDevice->addItems(DeviceTypeNames());
    ComboDevice->setCurrentIndex(kDefaultDeviceType);
  }
  EditMemo->setText(ComboDevice->currentText());
  // Remembers the text that was filled in automatically, so ComboDeviceChange can tell it from a
  // description the user typed.
  AutoMemoText = ComboDevice->currentText();
  ComboConn->clear();
  for (const TFormPModbus *port : std::as_const(Ports)) ComboConn->addItem(port->ConnectionName);
  ComboConn->setCurrentIndex(ComboConn->count() > 0 ? 0 : -1);

  if (propertiesMode_) {
    TDeviceWindow *window = TargetWindow();
    if (!window) {
      // The window went away before the dialog could show it.
      reject();
      return;
    }
    ShowProperties(*window);
  } else {
    // A device needs a connection to belong to, so OK stays disabled when there is none.
    ButtonOk->setEnabled(ComboConn->count() > 0);
    PresetFromActiveWindow();
  }
}

void TFormDevice::ShowProperties(TDeviceWindow &Window) {
  setWindowTitle(SCaptionDeviceProperties);
  {
    const QSignalBlocker blocker(ComboDevice);
    // A type index that is not known shows as no selection.
    ComboDevice->setCurrentIndex(ValidType(Window.GetDevTypeIndex()) ? Window.GetDevTypeIndex() : -1);
  }
  const TFormPModbus *port = Window.GetPort();
  ComboConn->setCurrentIndex(port ? ComboConn->findText(port->ConnectionName, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
  EditDevAddr->setText(QString::number(Window.GetDevAddr()));
  EditMemo->setText(Window.GetDevMemo());
  AutoMemoText = ComboDevice->currentText();
  // UpdateProperties compares with this name to decide whether the window has to move to another
  // port. It is empty when the window's port is not in the list.
  OldConnectionName = ComboConn->currentIndex() >= 0 ? ComboConn->currentText() : QString();
  // An existing window keeps its type; its connection and address can change while no port is
  // started. The description depends on logging alone.
  ComboDevice->setEnabled(false);
  const bool started = AnyPortStarted();
  ComboConn->setEnabled(!started);
  EditDevAddr->setEnabled(!started);
  UpDownAddr->setEnabled(!started);
  EditMemo->setEnabled(!LoggingActive());
}

void TFormDevice::PresetFromActiveWindow() {
  TDeviceWindow *active = PortHost().ActiveMdiChild();
  if (!active) return;
  // The signal is not blocked here, so ComboDeviceChange runs as if the user had picked the type.
  if (ValidType(active->GetDevTypeIndex())) ComboDevice->setCurrentIndex(active->GetDevTypeIndex());
  const TFormPModbus *port = active->GetPort();
  // Matches the whole name with its case, as PortNamed does. Without a match the first connection
  // is taken, or none when the list is empty.
  const int connection = port ? ComboConn->findText(port->ConnectionName, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
  ComboConn->setCurrentIndex(connection >= 0 ? connection : (ComboConn->count() > 0 ? 0 : -1));
  // A network connection has a gateway per meter, mostly at address 1; a
  // serial line's next meter is usually the next address.
  EditDevAddr->setText(port && port->IsNetwork ? QStringLiteral("1") : QString::number(active->GetDevAddr() + 1));
  EditMemo->setText(ComboDevice->currentText());
  AutoMemoText = ComboDevice->currentText();
}

// While the description still equals the last automatic text, it follows the type: "Kelvro"
// becomes "Quvex200" when that type is chosen. A typed "Pump 3" stays. AutoMemoText moves on in
// both cases, so the next comparison is with the type now shown.
void TFormDevice::ComboDeviceChange() {
  const QString name = ComboDevice->currentText();
  if (EditMemo->text() == AutoMemoText) EditMemo->setText(name);
  AutoMemoText = name;
}

void TFormDevice::StepAddress(int Delta) {
  bool isNumber = false;
  int address = EditDevAddr->text().trimmed().toInt(&isNumber);
  // Text that is no valid address is replaced by the end from which the step wraps. With the range
  // 1 to 247, "abc" steps up to 1 and down to 247.
  if (!isNumber || address < kFirstAddress || address > kLastAddress) address = Delta > 0 ? kLastAddress : kFirstAddress;
  address += Delta;
  // The ends join: 247 stepped up gives 248 and becomes 1, and 1 stepped down gives 0 and becomes
  // 247.
  if (address > kLastAddress) address = kFirstAddress;
  if (address < kFirstAddress) address = kLastAddress;
  EditDevAddr->setText(QString::number(address));
}

bool TFormDevice::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(Event);
    // Keys without text, such as Shift, pass through. Pasted text does not come this way, so
    // ButtonOkClick cleans the description once more.
    if (Watched == EditMemo && !key->text().isEmpty() && kMemoRefusedKeys.contains(key->text().at(0))) {
      QApplication::beep();
      return true;
    }
    // The Up and Down keys do the same as the arrow buttons and are not passed on to the field.
    if (Watched == EditDevAddr && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      StepAddress(key->key() == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

void TFormDevice::ButtonOkClick() {
  // Checked just for adding, because an existing window already has its class and its type cannot
  // be changed.
  if (!propertiesMode_ && !DeviceTypeSupported(ComboDevice->currentIndex())) {
    ShowPrompt(SDeviceTypeNotSupported.arg(ComboDevice->currentText()), TMsgIcon::Information);
    return;
  }
  bool isNumber = false;
  int address = EditDevAddr->text().trimmed().toInt(&isNumber);
  // Turns text that is no number into an address out of range, so one check covers both cases.
  if (!isNumber) address = -1;
  if (address < kFirstAddress || address > kLastAddress) {
    ShowPrompt(SInvalidDeviceAddress, TMsgIcon::Information);
    // An invalid address ends the dialog as cancelled, while a duplicate one below keeps it open
    // for another try.
    reject();
    return;
  }
  const QString memo = CleanDeviceMemo(EditMemo->text());
  const QString connection = ComboConn->currentIndex() >= 0 ? ComboConn->currentText() : QString();
  // The edited window is passed along, nullptr when adding, so that its own address need not count
  // as taken. An unknown connection skips the check.
  if (const TFormPModbus *port = PortNamed(connection); port && !port->AddressFree(uint8_t(address), TargetWindow())) {
    ShowError(SDuplicateAddress.arg(connection));
    EditDevAddr->setFocus();
    return;
  }
  if (propertiesMode_) {
    // The window can go away while the dialog is open, and UpdateProperties uses it without a test
    // of its own.
    if (!TargetWindow()) {
      reject();
      return;
    }
    UpdateProperties(address, memo);
  } else {
    AddDevice(address, memo);
  }
  accept();
}

void TFormDevice::AddDevice(int Address, const QString &Memo) {
  TDeviceSection device;
  device.PortID = ComboConn->currentText();
  device.DevTypeIndex = ComboDevice->currentIndex();
  device.DevTypeName = ComboDevice->currentText();
  device.DevAddr = Address;
  device.DevMemo = Memo;
  // A new device starts with its logging switched off; the log settings not named here keep the
  // defaults of TDeviceSection.
  device.MonEnabled = false;
  CreatedWindow = DeviceWindowFactory().CreateDeviceWindow(device, false);
  // Brings the new window to the front, provided it sits in an MDI subwindow.
  if (QMdiSubWindow *sub = SubWindowOf(CreatedWindow)) sub->mdiArea()->setActiveSubWindow(sub);
}

void TFormDevice::UpdateProperties(int Address, const QString &Memo) {
  TDeviceWindow &window = *TargetWindow();
  const bool started = AnyPortStarted();
  const QString connection = ComboConn->currentIndex() >= 0 ? ComboConn->currentText() : QString();
  // The connection field is disabled while a port is started; this test also keeps the window on
  // its port if one started after the dialog was filled.
  if (!started && connection != OldConnectionName) MoveDeviceToPort(connection);
  window.SetDevAddr(uint8_t(Address));
  window.SetDevMemo(Memo);
  // While a connection polls, the caption changes after the exchange in flight.
  if (started)
    window.SetCaptionRefreshPending(true);
  else
    window.SetCaption(window.BuildCaption(window.Caption()));
}

void TFormDevice::MoveDeviceToPort(const QString &Connection) {
  TDeviceWindow *window = TargetWindow();
  if (!window) return;
  // Leaves the old port before joining the new one, so the window is not listed on both at once. A
  // name without a port skips its step.
  if (TFormPModbus *old = PortNamed(OldConnectionName)) old->RemoveDevice(window);
  if (TFormPModbus *port = PortNamed(Connection)) port->AddDevice(window);
}

// Target decides the use: nullptr adds a device, a window shows its properties. The dialog ends
// with this call, so a caller that needs CreatedWindow has to create the dialog itself.
int ShowDeviceDialog(QWidget *Parent, TDeviceWindow *Target) {
  TFormDevice dialog(Parent, Target);
  return ShowModal(dialog);
}
