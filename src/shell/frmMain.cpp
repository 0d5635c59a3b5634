#include "shell/frmMain.h"

#include "comm/PortHost.h"
#include "comm/frmPModbus.h"
#include "framework/DeviceWindowHooks.h"
#include "framework/PasswordGate.h"
#include "framework/UIFrameDeferral.h"
#include "framework/DeviceWindowShell.h"
#include "logging/LogScheduler.h"
#include "platform/Dialogs.h"
#include "platform/IdleUpdate.h"
#include "platform/SerialPortMap.h"
#include "platform/ShowModal.h"
#include "platform/TMemIniFile.h"
#include "shell/AnyPort.h"
#include "shell/DeviceWindowFactory.h"
#include "shell/InstanceSlots.h"
#include "shell/cstMain.h"
#include "shell/frmCommPara.h"
#include "shell/frmDevice.h"
#include "shell/frmDeviceManager.h"
#include "shell/frmPortManager.h"
#include "shell/glbMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

TFormPelora *FormPelora = nullptr;

namespace {
const QString SApplicationTitle = QStringLiteral("Veltrix");
const QString SStopLoggingFirst = QStringLiteral("Please stop data logging before quitting the application.");
const QString SConfirmQuit = QStringLiteral("Are you sure you want to quit the application?");
const QString SComFailure = QStringLiteral("Com Failure= %1, Log Failure= %2");
const QString SErrorLabelHint = QStringLiteral("Click the Device Manager menu/button to view details");

const QString kComm = QStringLiteral("Comm");
const QString kMonitoring = QStringLiteral("Monitoring");
const QString kPulseInput = QStringLiteral("PulseInput");
const QString kAnalogInput = QStringLiteral("AnalogInput");
const QString kSerialPorts = QStringLiteral("SerialPorts");

constexpr int kMaxVisibleWindowsLimit = 20;
constexpr int kDefaultMaxVisibleWindows = 12;
constexpr int kFirstDataRow = 2;
// Rows of a worksheet in the spreadsheet format the logs started from.
constexpr int kSheetRowLimit = 65536;
constexpr int kDefaultExcelSheetMaxRow = 64800;
// The size the pages are designed for.
constexpr int kDesignTextSize = 8;

const QStringList kDefaultPulseCategories = {QStringLiteral("Energy"), QStringLiteral("Water"),
                                             QStringLiteral("Gas")};
const QStringList kDefaultPulseUnits = {
    QStringLiteral("kWh"), QStringLiteral("US gal"), QStringLiteral("Imp gal"), QStringLiteral("qt"),
    QStringLiteral("pt"),  QStringLiteral("L"),      QStringLiteral("mL"),      QStringLiteral("fl oz"),
    QStringLiteral("m3"),  QStringLiteral("yd3"),    QStringLiteral("ft3"),     QStringLiteral("in3")};
const QStringList kDefaultAnalogCategories = {QStringLiteral("Electricity"), QStringLiteral("Temperature")};

// What the port objects need of the main window.
class TMainPortHost final : public TPortHost {
public:
  explicit TMainPortHost(TFormPelora &Form) : form_(Form) {}
  bool MultiwindowRefresh() const override { return form_.MultiwindowRefresh; }
  TDeviceWindow *ActiveMdiChild() const override {
    // The current child stays the active one while another program has the focus.
    const QMdiSubWindow *sub = form_.MdiArea->currentSubWindow();
    return sub ? dynamic_cast<TDeviceWindow *>(sub->widget()) : nullptr;
  }
  QString TrafficPanel(int Panel) const override { return form_.PanelText(Panel); }
  void SetTrafficPanel(int Panel, const QString &Text) override { form_.SetPanelText(Panel, Text); }
  void RecountFailureTotals() override { form_.UpdateFailureTotals(); }
  void RecountFailureTotals(TDeviceWindow &Exchanged) override { form_.UpdateFailureTotals(Exchanged); }

private:
  TFormPelora &form_;
};

// A list kept as Count, then <Prefix>0, <Prefix>1, ... A count larger than
// the section's keys cannot be real and is cut to them.
QStringList ReadNameList(const QString &Section, const QString &CountKey, const QString &Prefix) {
  const int keys = int(IniFile->ReadSection(Section).size());
  const int count = std::min(IniFile->ReadInteger(Section, CountKey, 0), keys);
  QStringList names;
  for (int i = 0; i < count; ++i) names.append(IniFile->ReadString(Section, Prefix + QString::number(i), QString()));
  return names;
}

void WriteNameLists(const QString &Section, const QStringList &Categories, const QStringList &Units) {
  IniFile->WriteInteger(Section, QStringLiteral("CategoryCount"), int(Categories.size()));
  IniFile->WriteInteger(Section, QStringLiteral("UnitCount"), int(Units.size()));
  for (int i = 0; i < Categories.size(); ++i)
    IniFile->WriteString(Section, QStringLiteral("Category%1").arg(i), Categories[i]);
  for (int i = 0; i < Units.size(); ++i) IniFile->WriteString(Section, QStringLiteral("Unit%1").arg(i), Units[i]);
}

using TSectionKeys = QList<QPair<QString, QString>>;

TSectionKeys SectionKeys(const QString &Section) {
  TSectionKeys keys;
  for (const QString &key : IniFile->ReadSection(Section))
    keys.append({key, IniFile->ReadString(Section, key, QString())});
  return keys;
}

// Makes Section hold exactly Keys; keys that stay keep their place, so an
// unchanged section leaves the file's text unchanged.
void ReplaceSectionKeys(const QString &Section, const TSectionKeys &Keys) {
  for (const QString &key : IniFile->ReadSection(Section))
    if (std::none_of(Keys.cbegin(), Keys.cend(), [&key](const auto &pair) { return pair.first.compare(key, Qt::CaseInsensitive) == 0; }))
      IniFile->DeleteKey(Section, key);
  for (const auto &[key, value] : Keys) IniFile->WriteString(Section, key, value);
}

// The parameter file of a device window: its caption up to and including the first ")".
QString ParameterFileName(const QString &Caption) {
  const qsizetype close = Caption.indexOf(QLatin1Char(')'));
  return (close >= 0 ? Caption.left(close + 1) : Caption) + QStringLiteral(".pmt");
}


// Keeps a window's caption changes from its MDI frame. A frame draws its
// caption elided to its title bar, measuring the text anew each time; and
// every window shown, minimised or activated in the area makes every other
// frame redraw its title bar. Restoring a hundred windows with their captions
// would measure captions ten thousand times: they reach the frames when every
// window is there.
class TCaptionHold final : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *, QEvent *Event) override { return Event->type() == QEvent::WindowTitleChange; }
};

// Scales the positions and sizes of the controls that no layout places.
void ScaleChildren(QWidget *Parent, int Numerator, int Denominator) {
  for (QObject *object : Parent->children()) {
    auto *child = qobject_cast<QWidget *>(object);
    if (!child || child->isWindow()) continue;
    if (!Parent->layout()) {
      const QRect r = child->geometry();
      child->setGeometry(r.x() * Numerator / Denominator, r.y() * Numerator / Denominator,
                         r.width() * Numerator / Denominator, r.height() * Numerator / Denominator);
    }
    ScaleChildren(child, Numerator, Denominator);
  }
}
} // namespace

QMdiSubWindow *SubWindowOf(QWidget *Window) { return Window ? qobject_cast<QMdiSubWindow *>(Window->parentWidget()) : nullptr; }

QMdiSubWindow *SubWindowOf(TDeviceWindow *Window) {
  return Window ? SubWindowOf(qobject_cast<QWidget *>(Window->WindowObject())) : nullptr;
}

TFormPelora::TFormPelora(TInstanceSlots &Slots) : slots_(Slots) {
  FormPelora = this;
  PortListBusy = false;
  slots_.Claim(AppDir());
  setWindowTitle(SApplicationTitle);
  HelpFile = AppDir() + QStringLiteral("Pelora.pdf");
  setWindowState(Qt::WindowMaximized);

  LoadConfiguration();
  // Which device each COM number opens on this machine.
  for (const QString &key : IniFile->ReadSection(kSerialPorts)) {
    static const QRegularExpression comKey(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comKey.match(key);
    const QString device = IniFile->ReadString(kSerialPorts, key, QString()).trimmed();
    if (match.hasMatch() && !device.isEmpty()) SerialPortMap::SetDevice(match.captured(1).toInt(), device);
  }

  DeviceAllSaved = IniFile->ReadBool(kComm, QStringLiteral("DeviceAllSaved"), false);
  MultiwindowRefresh = IniFile->ReadBool(kComm, QStringLiteral("MultiwindowRefresh"), true);
  MaxMDIChildCount = std::clamp(IniFile->ReadInteger(kComm, QStringLiteral("MaxMDIChildCount"), kDefaultMaxVisibleWindows),
                                1, kMaxVisibleWindowsLimit);
  MonDataStartRow = std::max(IniFile->ReadInteger(kMonitoring, QStringLiteral("MonDataStartRow"), kFirstDataRow), kFirstDataRow);
  MonSumEnabled = IniFile->ReadBool(kMonitoring, QStringLiteral("MonSumEnabled"), false);
  InsertEmptyRow = IniFile->ReadBool(kMonitoring, QStringLiteral("InsertEmptyRow"), true);
  AppendEOFLine = IniFile->ReadBool(kMonitoring, QStringLiteral("AppendEOFLine"), true);

  MdiArea = new QMdiArea(this);
  QLinearGradient background(0, 0, 0, 1);
  background.setCoordinateMode(QGradient::StretchToDeviceMode);
  background.setColorAt(0, QColor(0x4a, 0x5d, 0x78));
  background.setColorAt(1, QColor(0x1f, 0x2a, 0x3a));
  MdiArea->setBackground(background);
  setCentralWidget(MdiArea);
  connect(MdiArea, &QMdiArea::subWindowActivated, this, &TFormPelora::SubWindowActivated);
  CreateLogging();
  BuildActions();
  BuildStatusBar();

  portHost_ = std::make_unique<TMainPortHost>(*this);
  SetPortHost(portHost_.get());
  CommPara = new TFormCommPara(this, *IniFile);
  PortManager = new TFormPortManager(this, *CommPara, *IniFile);
  for (int row = 0; row < PortManager->RowCount(); ++row) PortManager->CreatePort(row);

  // Device windows are built by the families' factory unless a test installed its own.
  if (!InstalledDeviceWindowFactory()) {
    familyFactory_ = std::make_unique<TFamilyWindowFactory>([this](QWidget *Window) { return AddDeviceWindow(Window); });
    SetDeviceWindowFactory(familyFactory_.get());
  }
  SetPageTextSizer([this](QWidget *Page) { ApplyTextSize(Page); });
  SetPasswordAlwaysOption([this] { return PasswordAlways; });
  SetChannelListSource([this](int ListMode) {
    return ListMode == kAnalogListMode ? TChannelLists{&AnalogCategories, &AnalogUnits}
                                       : TChannelLists{&PulseCategories, &PulseUnits};
  });
  SetDataLoggingActive([this] { return LoggingActive; });
}

void TFormPelora::LoadConfiguration() {
  IniFile = std::make_unique<TMemIniFile>(AppDir() + QStringLiteral("Pelora.ini"));
  switch (IniFile->LoadStatus()) {
  case TMemIniFile::TLoadStatus::Unreadable: unreadableConfig_ = IniFile->LoadErrorText() + QLatin1Char('.'); break;
  case TMemIniFile::TLoadStatus::TooLarge: unreadableConfig_ = SConfigTooLarge.arg(TMemIniFile::kMaxFileSize >> 20); break;
  case TMemIniFile::TLoadStatus::NotText: unreadableConfig_ = SConfigNotText; break;
  default: break;
  }
  if (!unreadableConfig_.isEmpty()) {
    // Binary data, or a file a crash left zeroed, is no configuration to run on.
    IniFile->Clear();
    keptConfigName_ = IniFile->FileName() + QStringLiteral(".bad-") +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  }
  IniStrings = IniFile->GetStrings();
}

bool TFormPelora::KeepUnreadableConfiguration() {
  // Only a file is moved: a folder in its place makes the write fail, which is reported.
  if (keptConfigName_.isEmpty() || !QFileInfo(IniFile->FileName()).isFile()) return true;
  QFile file(IniFile->FileName());
  if (file.rename(keptConfigName_)) return true;
  exitErrors_ << SConfigNotKeptAside.arg(QDir::toNativeSeparators(IniFile->FileName()), file.errorString());
  return false;
}

TFormPelora::~TFormPelora() {
  // No enabling rule runs on a window that is going away.
  delete ActionUpdate;
  ActionUpdate = nullptr;
  MdiArea->disconnect(this);
  // No master may poll a device window that is going away.
  for (TFormPModbus *port : std::as_const(Ports)) {
    port->ModbusRtu.Halt();
    port->ModbusTcp.Halt();
  }
  qDeleteAll(MdiArea->subWindowList());
  delete PortManager;
  PortManager = nullptr;
  slots_.Release();
  if (IniFile && IniFile->GetStrings() != IniStrings && KeepUnreadableConfiguration()) {
    try {
      IniFile->UpdateFile();
    } catch (const EIniFileError &e) {
      exitErrors_ << QString::fromUtf8(e.what());
    }
  }
  if (!exitErrors_.isEmpty()) ShowError(exitErrors_.join(QLatin1Char('\n')));
  IniFile.reset();
  IniStrings.clear();
  if (&PortHost() == portHost_.get()) SetPortHost(nullptr);
  if (familyFactory_ && InstalledDeviceWindowFactory() == familyFactory_.get()) SetDeviceWindowFactory(nullptr);
  SetPageTextSizer({});
  SetPasswordAlwaysOption({});
  SetChannelListSource({});
  SetDataLoggingActive({});
  FormPelora = nullptr;
}

void TFormPelora::BuildStatusBar() {
  QStatusBar *bar = statusBar();
  for (QLabel *&panel : panels_) {
    panel = new QLabel(bar);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setTextFormat(Qt::PlainText);
    panel->setMinimumWidth(0);
  }
  // Hints are shown over the first panel, which is the one non-permanent widget.
  bar->addWidget(panels_[0]);
  for (size_t i = 1; i < panels_.size(); ++i) bar->addPermanentWidget(panels_[i]);
  LabelError = panels_[3];
  LabelError->setToolTip(SErrorLabelHint);
  bar->installEventFilter(this);
  StatusBarResize();
}

void TFormPelora::StatusBarResize() {
  // Four panels of equal width, less the bar's spacing and its size grip.
  const int width = std::max(0, (statusBar()->width() - 24) / int(panels_.size()) - 4);
  for (QLabel *panel : panels_) panel->setFixedWidth(width);
  // Then each keeps the height the bar's layout gives it. A label fixed in
  // both directions lays nothing out again when its text changes, and the
  // traffic panels change with every exchange of the active connection; else
  // each change would lay out the bar and the whole main window again.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!statusBar()->isVisible()) return;
        for (QLabel *panel : panels_) panel->setFixedHeight(panel->height());
      },
      Qt::QueuedConnection);
}

void TFormPelora::StatusBarFontChange() {
  // The bar's layout chooses the panels' height for the new font; the resize
  // that follows fixes it again.
  for (QLabel *panel : panels_) {
    panel->setMinimumHeight(0);
    panel->setMaximumHeight(QWIDGETSIZE_MAX);
  }
}

QString TFormPelora::PanelText(int Panel) const {
  return Panel >= 0 && Panel < int(panels_.size()) ? panels_[Panel]->text() : QString();
}

void TFormPelora::SetPanelText(int Panel, const QString &Text) {
  if (Panel >= 0 && Panel < int(panels_.size())) panels_[Panel]->setText(Text);
}

bool TFormPelora::eventFilter(QObject *watched, QEvent *event) {
  if (watched == statusBar() && event->type() == QEvent::Resize) StatusBarResize();
  if (watched == statusBar() && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
    StatusBarFontChange();
  if (event->type() == QEvent::Close) {
    // The close box of a device window minimises it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(watched); sub && sub->mdiArea() == MdiArea) {
      event->ignore();
      sub->showMinimized();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFormPelora::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TFormPelora::FormShow() {
  if (!unreadableConfig_.isEmpty())
    ShowWarning(SConfigUnreadable.arg(QDir::toNativeSeparators(IniFile->FileName()), unreadableConfig_,
                                      QDir::toNativeSeparators(keptConfigName_)));
  LabelError->clear();
  WindowExplorerBar->setChecked(true);
  PasswordAlways = IniFile->ReadBool(kComm, QStringLiteral("PasswordAlways"), true);
  const int excelSheetMaxRow = IniFile->ReadInteger(kMonitoring, QStringLiteral("ExcelSheetMaxRow"), kDefaultExcelSheetMaxRow);
  MaxSheetRow = kSheetRowLimit;
  // A limit below one row would leave no room for data.
  if (excelSheetMaxRow >= 1 && excelSheetMaxRow + MonDataStartRow + 1 < kSheetRowLimit)
    MaxSheetRow = excelSheetMaxRow + MonDataStartRow + 1;
  AutoTime = IniFile->ReadBool(kMonitoring, QStringLiteral("AutoTime"), true);
  const int monCount = std::min(IniFile->ReadInteger(kMonitoring, QStringLiteral("MonCount"), 0), MaxDevices);
  ReadChannelNames();
  RestoreDeviceWindows(monCount);
  UpdateActions();
  TimerShowDialog->start();
}

void TFormPelora::ReadChannelNames() {
  PulseCategories = ReadNameList(kPulseInput, QStringLiteral("CategoryCount"), QStringLiteral("Category"));
  PulseUnits = ReadNameList(kPulseInput, QStringLiteral("UnitCount"), QStringLiteral("Unit"));
  if (PulseCategories.isEmpty()) {
    PulseCategories = kDefaultPulseCategories;
    PulseUnits += kDefaultPulseUnits;
  }
  AnalogCategories = ReadNameList(kAnalogInput, QStringLiteral("CategoryCount"), QStringLiteral("Category"));
  AnalogUnits = ReadNameList(kAnalogInput, QStringLiteral("UnitCount"), QStringLiteral("Unit"));
  if (AnalogCategories.isEmpty()) {
    AnalogCategories = kDefaultAnalogCategories;
    AnalogUnits += QStringList{QString(), QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("W"), CelsiusText(),
                               FahrenheitText()};
  }
}

void TFormPelora::WriteChannelNames() {
  WriteNameLists(kPulseInput, PulseCategories, PulseUnits);
  WriteNameLists(kAnalogInput, AnalogCategories, AnalogUnits);
}

void TFormPelora::RestoreDeviceWindows(int MonCount) {
  keptDeviceSections_.clear();
  QList<TDeviceSection> devices;
  QStringList sections;
  for (int i = 0; i < MonCount; ++i) {
    const QString section = DeviceSectionName(i);
    if (!IniFile->SectionExists(section)) continue;
    TDeviceSection device = ReadDeviceSection(*IniFile, section);
    if (!DeviceSectionValid(device) || !TFormPortManager::FindPort(device.PortID)) continue;
    CompleteDeviceSection(device, AppDir());
    devices.append(device);
    sections.append(section);
  }
  // From the last section to the first, so the window of [Meter_0] ends on
  // top. Only the first MaxMDIChildCount windows are shown; the others are
  // restored minimised and build no UI frame until the user restores them.
  // The activations on the way are not the user's: the limit is applied once at the end.
  QMdiSubWindow *top = nullptr;
  {
    const QSignalBlocker quiet(MdiArea);
    restoring_ = true;
    TCaptionHold captions;
    titleHold_ = &captions;
    for (qsizetype i = devices.size() - 1; i >= 0; --i) {
      restoreMinimised_ = i >= MaxMDIChildCount;
      std::optional<TUIFrameDeferral> noFrame;
      if (restoreMinimised_) noFrame.emplace();
      TDeviceWindow *window = DeviceWindowFactory().CreateDeviceWindow(devices[i], true);
      if (!window) keptDeviceSections_.prepend(SectionKeys(sections[i]));
      else if (QMdiSubWindow *sub = SubWindowOf(window); sub && !restoreMinimised_)
        top = sub;
    }
    restoreMinimised_ = false;
    titleHold_ = nullptr;
    for (QMdiSubWindow *sub : MdiArea->subWindowList()) {
      QWidget *window = sub->widget();
      if (!window) continue;
      window->removeEventFilter(&captions);
      QEvent caption(QEvent::WindowTitleChange);
      QCoreApplication::sendEvent(window, &caption);
    }
    restoring_ = false;
  }
  // Whatever a window did while it was built, the first section's window is the active one.
  lastActive_ = nullptr;
  if (top) {
    MdiArea->setActiveSubWindow(top);
    // When the main window becomes active it gives the focus back to its
    // last focused widget or, without one, to the first of its focus chain,
    // which lies in the window restored first; the window holding the focus
    // is activated. The first section's window holds it.
    if (QWidget *window = top->widget()) window->setFocus(Qt::OtherFocusReason);
  }
  lastActive_ = MdiArea->currentSubWindow();
  LimitVisibleWindows(nullptr);
}

int TFormPelora::SaveDeviceWindows() {
  int count = 0;
  for (TDeviceWindow *window : DeviceWindows()) {
    const TFormPModbus *port = window->GetPort();
    if (!port || (!window->GetMonEnabled() && !DeviceAllSaved)) continue;
    TDeviceSection device = DeviceWindowFactory().DeviceSection(window);
    device.PortID = port->ConnectionName;
    WriteDeviceSection(*IniFile, DeviceSectionName(count++), device);
    const QString folder = AppDir() + QStringLiteral("PMT");
    QDir().mkpath(folder);
    // A file that cannot be written must not stop the exit: the rest is saved
    // and the failure reported when the window goes.
    try {
      window->SaveParameterFile(folder + QLatin1Char('/') + ParameterFileName(window->Caption()), false);
    } catch (const std::exception &e) {
      exitErrors_ << QString::fromUtf8(e.what());
    }
  }
  for (const TSectionKeys &keys : std::as_const(keptDeviceSections_)) ReplaceSectionKeys(DeviceSectionName(count++), keys);
  return count;
}

void TFormPelora::closeEvent(QCloseEvent *event) {
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

bool TFormPelora::FormCloseQuery() {
  if (LoggingActive) {
    ShowPrompt(SStopLoggingFirst, TMsgIcon::Information);
    return false;
  }
  if (!ConfirmYesNo(SConfirmQuit)) return false;
  TimerShowDialog->stop();
  for (TFormPModbus *port : std::as_const(Ports)) port->StopPolling();
  PortListBusy = true;

  IniFile->WriteBool(kMonitoring, QStringLiteral("MonSumEnabled"), MonSumEnabled);
  IniFile->WriteBool(kMonitoring, QStringLiteral("AutoTime"), AutoTime);
  IniFile->WriteBool(kMonitoring, QStringLiteral("InsertEmptyRow"), InsertEmptyRow);
  IniFile->WriteBool(kMonitoring, QStringLiteral("AppendEOFLine"), AppendEOFLine);
  PortManager->WriteRows(*IniFile);
  IniFile->WriteInteger(kComm, QStringLiteral("ComCount"), PortManager->RowCount());
  IniFile->WriteBool(kComm, QStringLiteral("OnlyIdlePort"), CommPara->OnlyIdlePort);
  IniFile->WriteBool(kComm, QStringLiteral("PasswordAlways"), PasswordAlways);
  IniFile->WriteInteger(kComm, QStringLiteral("MaxMDIChildCount"), MaxMDIChildCount);
  IniFile->WriteBool(kComm, QStringLiteral("DeviceAllSaved"), DeviceAllSaved);
  IniFile->WriteBool(kComm, QStringLiteral("MultiwindowRefresh"), MultiwindowRefresh);
  IniFile->WriteInteger(kMonitoring, QStringLiteral("MonCount"), SaveDeviceWindows());
  WriteChannelNames();
  return true;
}

QMdiSubWindow *TFormPelora::AddDeviceWindow(QWidget *Window) {
  QMdiSubWindow *sub = MdiArea->addSubWindow(Window);
  sub->installEventFilter(this);
  if (titleHold_) {
    // Installed after the frame's own filter, it sees the changes first.
    Window->installEventFilter(titleHold_);
    sub->setWindowTitle(QString());
  }
  if (auto *device = dynamic_cast<TDeviceWindow *>(Window)) {
    deviceWindowList_.append(TDeviceRef(device));
    DeviceWindowsChanged();
    for (QObject *leaving : {static_cast<QObject *>(Window), static_cast<QObject *>(sub)})
      connect(leaving, &QObject::destroyed, this, &TFormPelora::DeviceWindowsChanged);
  }
  connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates Old, Qt::WindowStates New) {
    // A window minimised while active is not deactivated: its frame goes now.
    if (!restoring_ && (New & Qt::WindowMinimized) && !(Old & Qt::WindowMinimized)) LimitVisibleWindows(nullptr);
  });
  if (restoreMinimised_)
    sub->showMinimized();
  else
    sub->show();
  return sub;
}

QList<TDeviceWindow *> TFormPelora::DeviceWindows() const {
  QList<TDeviceWindow *> windows;
  const QList<QMdiSubWindow *> stacking = MdiArea->subWindowList(QMdiArea::StackingOrder);
  for (auto it = stacking.crbegin(); it != stacking.crend(); ++it)
    if (auto *window = dynamic_cast<TDeviceWindow *>((*it)->widget())) windows.append(window);
  return windows;
}

namespace {
// Window is in Area: a deleted window leaves the MDI area at once and is freed later.
bool InMdiArea(const QMdiArea *Area, TDeviceWindow *Window) {
  const QMdiSubWindow *sub = SubWindowOf(Window);
  return sub && sub->mdiArea() == Area;
}
} // namespace

TDeviceWindow *TFormPelora::DeviceWindowOf(QObject *Object) const {
  auto *window = dynamic_cast<TDeviceWindow *>(Object);
  return InMdiArea(MdiArea, window) ? window : nullptr;
}

QList<TDeviceWindow *> TFormPelora::ListedDeviceWindows() const {
  QList<TDeviceWindow *> windows;
  windows.reserve(deviceWindowList_.size());
  for (const TDeviceRef &ref : deviceWindowList_)
    if (InMdiArea(MdiArea, ref.get())) windows.append(ref.get());
  return windows;
}

bool TFormPelora::AnyDeviceWindow() const { return DeviceWindowCount() > 0; }

int TFormPelora::DeviceWindowCount() const {
  if (countStale_) {
    deviceWindowCount_ = int(ListedDeviceWindows().size());
    countStale_ = false;
  }
  return deviceWindowCount_;
}

void TFormPelora::DeviceWindowsChanged() {
  countStale_ = true;
  totalsStale_ = true;
}

void TFormPelora::ShowReadingsPages() {
  readingsPending_.clear();
  for (TDeviceWindow *window : DeviceWindows()) readingsPending_ << window;
}

bool TFormPelora::ShowNextReadingsPage() {
  if (!readingsPending_.isEmpty()) {
    // A window gone meanwhile, or minimised without its UI frame, shows nothing.
    if (TDeviceWindow *window = readingsPending_.takeFirst().get())
      if (TDeviceWindowShell *shell = window->Shell()) shell->ShowFirstReadingsPage();
  }
  return !readingsPending_.isEmpty();
}

void TFormPelora::SubWindowActivated(QMdiSubWindow *Active) {
  const QPointer<QMdiSubWindow> previous = lastActive_;
  lastActive_ = Active;
  if (!previous || previous == Active) return;
  // Once the activation is complete: minimising the window that still holds
  // the focus would hand the focus, and the activation, to yet another window.
  // Nor in the pass that runs what the activation queued, which builds the
  // new window's frame and paints it: the window left behind, covered by
  // then, is minimised in a pass of its own.
  QMetaObject::invokeMethod(
      this,
      [this, previous] {
        QMetaObject::invokeMethod(
            this, [this, previous] { if (previous) LimitVisibleWindows(previous->widget()); }, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void TFormPelora::LimitVisibleWindows(QWidget *Window) {
  const QList<QMdiSubWindow *> subs = MdiArea->subWindowList();
  if (QMdiSubWindow *sub = SubWindowOf(Window)) {
    const auto shown = std::count_if(subs.cbegin(), subs.cend(), [](const QMdiSubWindow *s) { return !s->isMinimized(); });
    if (shown > MaxMDIChildCount) {
      QMdiSubWindow *active = MdiArea->currentSubWindow();
      // Its frame goes first: minimising it would hide, disable and enable
      // every control of a frame that is freed right after.
      if (auto *window = dynamic_cast<TDeviceWindow *>(Window); window && window->Shell()) window->Shell()->FreeUIFrame();
      const QSignalBlocker quiet(MdiArea);
      // The MDI area activates a child it minimises, unless the child is
      // disabled: activating it would restore the maximised window of the
      // user's choice, and activating that again maximise it once more, each
      // time laying out its whole frame and moving the maximised window's
      // buttons out of and into the menu bar.
      sub->setEnabled(false);
      sub->showMinimized();
      sub->setEnabled(true);
      // The one the user chose stays active.
      if (active && active != sub && MdiArea->currentSubWindow() != active) MdiArea->setActiveSubWindow(active);
    }
  }
  for (QMdiSubWindow *sub : subs)
    if (sub->isMinimized())
      if (auto *window = dynamic_cast<TDeviceWindow *>(sub->widget()); window && window->Shell())
        window->Shell()->FreeUIFrame();
}

void TFormPelora::ApplyTextSize(QWidget *Frame) const {
  if (!Frame || TextSizeIndex < 1 || TextSizeIndex > int(kTextSizes.size())) return;
  const int size = kTextSizes[TextSizeIndex - 1];
  if (size != kDesignTextSize) {
    Frame->resize(Frame->width() * size / kDesignTextSize, Frame->height() * size / kDesignTextSize);
    ScaleChildren(Frame, size, kDesignTextSize);
  }
  // The desktop's own font stands for the design size, so Normal matches the rest of the program.
  QFont font = Frame->font();
  font.setPointSizeF(QApplication::font().pointSizeF() * size / kDesignTextSize);
  Frame->setFont(font);
}

namespace {
// What a device window adds to the four totals, one bit each.
enum TTotalsBit : quint8 { tbNormal = 1, tbFailure = 2, tbLogging = 4, tbLogFailure = 8 };

quint8 TotalsPart(const TDeviceWindow &Window) {
  quint8 part = 0;
  if (Window.GetCommStatus() == csNormal) part |= tbNormal;
  if (Window.GetCommStatus() == csFailure) part |= tbFailure;
  if (Window.GetMonEnabled() && Window.GetPort()) part |= tbLogging;
  if (LogFailing(Window)) part |= tbLogFailure;
  return part;
}
} // namespace

void TFormPelora::UpdateFailureTotals() {
  UpdateLoggingActions();
  NormalTotal = FailureTotal = LoggingTotal = LogFailureTotal = 0;
  deviceWindowList_.removeIf([](const TDeviceRef &Ref) { return !Ref; });
  totalsParts_.clear();
  for (TDeviceWindow *window : ListedDeviceWindows()) {
    const quint8 part = TotalsPart(*window);
    totalsParts_.insert(window->WindowObject(), part);
    NormalTotal += (part & tbNormal) != 0;
    FailureTotal += (part & tbFailure) != 0;
    LoggingTotal += (part & tbLogging) != 0;
    LogFailureTotal += (part & tbLogFailure) != 0;
  }
  totalsStale_ = false;
  ShowFailureTotals();
}

void TFormPelora::UpdateFailureTotals(TDeviceWindow &Window) {
  if (totalsStale_) return UpdateFailureTotals();
  const auto known = totalsParts_.find(Window.WindowObject());
  // A window that is not one of the main window's is not counted.
  if (known == totalsParts_.end() && !InMdiArea(MdiArea, &Window)) return ShowFailureTotals();
  const quint8 before = known == totalsParts_.end() ? 0 : *known;
  const quint8 part = TotalsPart(Window);
  if (part != before) {
    const auto change = [&](int &Total, quint8 Bit) { Total += int((part & Bit) != 0) - int((before & Bit) != 0); };
    change(NormalTotal, tbNormal);
    change(FailureTotal, tbFailure);
    change(LoggingTotal, tbLogging);
    change(LogFailureTotal, tbLogFailure);
    totalsParts_.insert(Window.WindowObject(), part);
  }
  ShowFailureTotals();
}

void TFormPelora::ShowFailureTotals() {
  if (FormDeviceManager) FormDeviceManager->ShowTotals();
  const QString text = AnyPortStarted() ? SComFailure.arg(FailureTotal).arg(LogFailureTotal) : QString();
  if (text == LabelError->text()) return;
  LabelError->setText(text);
  QPalette palette = statusBar()->palette();
  if (FailureTotal > 0 || LogFailureTotal > 0) palette.setColor(QPalette::WindowText, Qt::red);
  LabelError->setPalette(palette);
}
