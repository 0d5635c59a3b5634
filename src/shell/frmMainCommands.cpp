// The main window's commands: Connect and Disconnect, the device commands,
// the parameter-file commands, text size, help, the LAN search, window
// arrangement and the start-up dialogs.
#include "shell/frmMain.h"

#include "comm/ConnectionRows.h"
#include "comm/SearchReply.h"
#include "comm/frmPModbus.h"
#include "comm/frmSearchDevice.h"
#include "comm/frmTestConnect.h"
#include "framework/ParameterImport.h"
#include "framework/PasswordGate.h"
#include "framework/DeviceWindowShell.h"
#include "platform/Dialogs.h"
#include "platform/ShowModal.h"
#include "platform/TMemIniFile.h"
#include "shell/AnyPort.h"
#include "shell/cstMain.h"
#include "shell/frmAbout.h"
#include "shell/frmDevice.h"
#include "shell/frmDeviceManager.h"
#include "shell/frmOptions.h"
#include "shell/frmPortManager.h"
#include "shell/glbMain.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

#include <algorithm>

namespace {
const QString SStopLoggingBeforeDisconnect = QStringLiteral("Please stop data logging before disconnecting.");
const QString SConfirmDeleteDevice = QStringLiteral("Are you sure you want to delete the device window '%1'?");
const QString SLoadSucceeded = QStringLiteral("Load the device settings successfully.");
// After SLoadSucceeded, on its own line: the file lacked some keys (a file of an older meter).
const QString SKeysNotInFile =
    QStringLiteral("The file held no value for %1 of the %2 settings; they keep the values the window had.");
// The chosen file holds none of the sections the window's family reads.
const QString SNoDeviceSettings = QStringLiteral("'%1' holds no settings for this device type.");
// The window took some sections of the file (%1, as "[KelvroVQT], [KelVro-SJ]"), none
// of them with the settings of its own meter (a rules-only file, a file of another model).
const QString SSectionsWithoutMeter =
    QStringLiteral("Loaded the sections %1 of '%2'. None of them holds the settings of this device.");
// After a message of Import and Update that ends it.
const QString SNothingSent = QStringLiteral("Nothing was sent to the device.");
// Import and Update on a window whose family has no settings writers.
const QString SNoSettingsWriters = QStringLiteral("This device window cannot send settings to the device.");
// After the write-all, once the meter acknowledged every write it sent: %1
// the settings pages sent; then those left out unheld and those skipped
// after their own message or question, each on the same line.
const QString SSectionsSent = QStringLiteral("Sent the settings of %1.");
const QString SSectionsNotHeld =
    QStringLiteral(" Not sent: %1, whose values were not read from the device on this connection nor loaded from a "
                   "file.");
const QString SSectionsSkipped = QStringLiteral(" Not sent: %1, left out after the message or question shown for it.");
// Sections of which the file held values but the device has yet to give the
// rest on this connection: settings the file lacks, values that stand for
// the device's own words, or bits no page shows.
const QString SSectionsUnread = QStringLiteral(
    " Not sent: %1, of which the file holds only some settings, or values that only the device's own words give "
    "(an empty number, no item chosen, a count a log cannot keep), or which also send bits of the device that no "
    "page shows and no file holds: the rest was not yet read from the device on this connection. Open the page "
    "to read them, then send again.");
const QString SConfirmExport = QStringLiteral(
    "Please make sure you have read and checked each device settings page. Otherwise, the export is only part of "
    "the device settings. \r\nAre you sure you want to continue?");
const QString SConfirmSendAll = QStringLiteral("Are you sure you want to send the parameters of all pages to the device?");
// After an export that left out settings pages (%1) the window neither read on
// this connection nor loaded whole.
const QString SExportLeftOut = QStringLiteral(
    "The file leaves out %1, whose values were not read from the device on this connection nor loaded whole from "
    "a file.");
const QString SHelpMissing = QStringLiteral("The help file '%1' was not found.");
const QString SHelpNotOpened = QStringLiteral("The help file '%1' could not be opened.");
const QString SCaptionOpen = QStringLiteral("Open");
const QString SCaptionSaveAs = QStringLiteral("Save As");
const QString SParameterFilter = QStringLiteral("Device Settings file (*.pmt *.txt);;Any file (*)");
const QString SParameterExtension = QStringLiteral("pmt");

TDeviceWindowShell *ShellOf(TDeviceWindow *Window) { return Window ? Window->Shell() : nullptr; }
QString PageNames(const QStringList &Names) { return Names.join(QStringLiteral(", ")); }
} // namespace

// ---- Connect and Disconnect ------------------------------------------------

void TFormPelora::OperateStartCommExecute() {
  // The rule again: a shortcut may come before the next update.
  if (!AnyDeviceAttached() || AnyPortStarted()) return;
  for (const TFormPModbus *port : std::as_const(Ports)) {
    if (!port->AddressesUnique()) {
      ShowError(SDuplicateAddress.arg(port->ConnectionName));
      return;
    }
  }
  {
    TConnectionRowsOf rows(*PortManager);
    TFormTestConnnetion test(this, rows);
    if (test.Tested < test.Total && ShowModal(test) != QDialog::Accepted) return;
  }
  QStringList unavailable;
  for (TFormPModbus *port : QList<TFormPModbus *>(Ports)) {
    const bool attached = std::any_of(port->Devices.cbegin(), port->Devices.cend(), [](const TDeviceRef &w) { return bool(w); });
    if (!port->StartPolling() && attached && !port->Started) unavailable << port->ConnectionName;
  }
  // A connection whose test failed stays closed until it is tested again:
  // say so, or Connect would seem to do nothing.
  SetPanelText(0, unavailable.isEmpty() ? QString()
                                        : SConnectionsNotAvailable.arg(unavailable.join(QStringLiteral("\", \""))));
}

void TFormPelora::OperateStopCommExecute() {
  if (LoggingActive) {
    ShowPrompt(SStopLoggingBeforeDisconnect, TMsgIcon::Information);
    return;
  }
  for (TFormPModbus *port : QList<TFormPModbus *>(Ports)) port->StopPolling();
}

// ---- Devices -------------------------------------------------------------------

void TFormPelora::OperateAddDeviceExecute() {
  if (!AnyPortExists() || AnyPortStarted() || DeviceWindows().size() >= MaxDevices) return;
  ShowDeviceDialog(this);
  UpdateFailureTotals();
}

void TFormPelora::OperateDeleteDeviceExecute() {
  TDeviceWindow *window = ActiveDeviceWindow();
  if (!window || AnyPortStarted()) return;
  const TDeviceRef guarded(window);
  if (!ConfirmYesNo(SConfirmDeleteDevice.arg(window->Caption())) || !guarded) return;
  if (TFormPModbus *port = window->GetPort()) port->RemoveDevice(window);
  auto *widget = qobject_cast<QWidget *>(window->WindowObject());
  auto *sub = widget ? qobject_cast<QMdiSubWindow *>(widget->parentWidget()) : nullptr;
  if (sub) {
    // Out of the window list at once; freed once the current event is done.
    MdiArea->removeSubWindow(sub);
    DeviceWindowsChanged();
    sub->deleteLater();
  } else {
    window->WindowObject()->deleteLater();
  }
  UpdateFailureTotals();
}

void TFormPelora::SetDeviceManagerExecute() {
  if (DeviceWindows().isEmpty()) return;
  ShowDeviceManager(this, *MdiArea);
  UpdateFailureTotals();
}

void TFormPelora::SetMeterParaExecute() {
  if (TDeviceWindow *window = ActiveDeviceWindow()) ShowDeviceDialog(this, window);
}

// ---- Parameter files -----------------------------------------------------------

QString TFormPelora::ImportParameters(TDeviceWindow &Window, bool &Loaded, bool ForSend) {
  Loaded = false;
  const TDeviceRef guarded(&Window);
  const QString file = Dialogs().OpenFileName(SCaptionOpen, ParameterFolder(), SParameterFilter);
  if (file.isEmpty() || !guarded) return file;
  TParameterImportResult result;
  try {
    // Checked before anything changes: a refused file leaves the window as it was.
    result = ImportParameterFile(
        file, [&](const TParameterReading &Import) { return Window.LoadParameterFile(file, Import); });
    Loaded = result.Loaded;
  } catch (const std::exception &e) {
    ShowError(QString::fromUtf8(e.what()));
    return file;
  }
  const QString shownFile = QDir::toNativeSeparators(file);
  if (Loaded && result.Missing > 0) {
    ShowPrompt(SLoadSucceeded + QLatin1Char('\n') + SKeysNotInFile.arg(result.Missing).arg(result.Keys));
  } else if (Loaded) {
    ShowPrompt(SLoadSucceeded);
  } else if (result.Sections.isEmpty()) {
    ShowError(SNoDeviceSettings.arg(shownFile));
  } else {
    // The window did change: say what it took.
    const QString taken = QLatin1Char('[') + result.Sections.join(QStringLiteral("], [")) + QLatin1Char(']');
    const QString text = SSectionsWithoutMeter.arg(taken, shownFile);
    ShowPrompt(ForSend ? text + QLatin1Char('\n') + SNothingSent : text, TMsgIcon::Warning);
  }
  return file;
}

void TFormPelora::ToolsImportDeviceParaExecute() {
  bool loaded = false;
  if (TDeviceWindow *window = ActiveDeviceWindow()) ImportParameters(*window, loaded, false);
}

void TFormPelora::ToolsExportDeviceParaExecute() {
  TDeviceWindow *window = ActiveDeviceWindow();
  if (!window) return;
  const TDeviceRef guarded(window);
  if (!ConfirmYesNo(SConfirmExport)) return;
  const QString proposed = QDir(ParameterFolder()).filePath(QFileInfo(ParameterFilePath(window->Caption())).fileName());
  int filterIndex = 1;
  QString file = Dialogs().SaveFileName(SCaptionSaveAs, proposed, SParameterFilter, filterIndex);
  if (file.isEmpty() || !guarded) return;
  if (QFileInfo(file).suffix().isEmpty()) file += QLatin1Char('.') + SParameterExtension;
  try {
    const QStringList leftOut = window->SaveParameterFile(file, true);
    if (!leftOut.isEmpty()) ShowPrompt(SExportLeftOut.arg(PageNames(leftOut)), TMsgIcon::Information);
  } catch (const std::exception &e) {
    ShowError(QString::fromUtf8(e.what()));
  }
}

namespace {
void ShowNothingSent(const std::exception &Error) {
  ShowError(QString::fromUtf8(Error.what()) + QLatin1Char('\n') + SNothingSent);
}
} // namespace

void TFormPelora::ToolsDeviceAllParaExecute() {
  TDeviceWindow *window = ActiveDeviceWindow();
  if (!window) return;
  const TDeviceRef guarded(window);
  bool loaded = false;
  if (ImportParameters(*window, loaded, true).isEmpty()) return;
  // Only settings read from the file go to the meter: after a load that found
  // none, the window would send whatever it held before, or its defaults.
  if (!loaded || !guarded) return;
  // Every value is checked before anything is asked: a refusal, or a window
  // with nothing to send, ends here without a question or a password. What
  // was checked is what is sent, not converted again.
  TSettingsPlan plan;
  try {
    plan = window->PlanAllSettings();
  } catch (const std::exception &e) {
    ShowNothingSent(e);
    return;
  }
  const TSettingsSend &planned = plan.Planned;
  if (planned.Sent.isEmpty()) {
    QStringList why;
    if (!planned.LeftOut.isEmpty()) why << SSectionNotHeld.arg(PageNames(planned.LeftOut));
    if (!planned.Unread.isEmpty()) why << SSectionsUnread.arg(PageNames(planned.Unread)).trimmed();
    if (why.isEmpty()) why << SNoSettingsWriters;
    ShowPrompt(why.join(QLatin1Char(' ')) + QLatin1Char('\n') + SNothingSent, TMsgIcon::Information);
    return;
  }
  // The question before the password, as the write-all always asked them,
  // through the window's one gate (which asks nothing more of a window
  // deleted while its question was open).
  const TWriteQuestion question{SConfirmSendAll, SCaptionConfirm, TGateOrder::QuestionFirst};
  TDeviceWindowShell *shell = ShellOf(window);
  if (!(shell ? shell->AskWriteGate(question) : ConfirmYesNo(question.Text, question.Caption)) || !guarded) return;
  TSettingsSend sent;
  try {
    sent = plan.Send();
  } catch (const std::exception &e) {
    ShowNothingSent(e);
    return;
  }
  // What the write-all left out is told with what it sent, once the meter
  // has acknowledged every write of it; a write that failed first is
  // reported with these remarks at its end.
  QString remarks;
  if (!sent.LeftOut.isEmpty()) remarks += SSectionsNotHeld.arg(PageNames(sent.LeftOut));
  if (!sent.Unread.isEmpty()) remarks += SSectionsUnread.arg(PageNames(sent.Unread));
  if (!sent.Skipped.isEmpty()) remarks += SSectionsSkipped.arg(PageNames(sent.Skipped));
  if (!sent.Sequel) {
    if (!remarks.isEmpty()) ShowPrompt(SNothingSent + remarks, TMsgIcon::Information);
    return;
  }
  sent.Sequel->Remarks = remarks;
  sent.Sequel->WhenStored = [text = SSectionsSent.arg(PageNames(sent.Sent)) + remarks] {
    ShowPrompt(text, TMsgIcon::Information);
  };
}

void TFormPelora::ToolsSearchDeviceExecute() {
  TFormSearchDevice search(this, ReadSearchSettings(*IniFile));
  ShowModal(search);
}

// ---- Text size -----------------------------------------------------------------

void TFormPelora::SetTextSizeExecute(int Index) {
  QAction *action = TextSizeAction(Index);
  if (!action) return;
  action->setChecked(true);
  TextSizeIndex = Index;
  NextTextSize = Index % int(kTextSizes.size()) + 1;
  RefreshAllPages();
}

void TFormPelora::SetTextSizeButtonExecute() { SetTextSizeExecute(NextTextSize); }

void TFormPelora::RefreshAllPages() {
  for (TDeviceWindow *window : DeviceWindows())
    if (TDeviceWindowShell *shell = ShellOf(window)) shell->PageControlIndexChange();
}

// ---- Windows -------------------------------------------------------------------

void TFormPelora::WindowCascadeExecute() {
  QList<QMdiSubWindow *> windows = MdiArea->subWindowList(QMdiArea::StackingOrder);
  std::reverse(windows.begin(), windows.end());
  const int limit = std::min(MaxMDIChildCount, int(windows.size()));
  int shown = int(std::count_if(windows.cbegin(), windows.cend(), [](const QMdiSubWindow *s) { return !s->isMinimized(); }));
  for (int i = 0; i < limit && shown < limit; ++i) {
    if (!windows[i]->isMinimized()) continue;
    windows[i]->showNormal();
    ++shown;
  }
  MdiArea->cascadeSubWindows();
}

void TFormPelora::WindowMinimizeAllExecute() {
  for (QMdiSubWindow *sub : MdiArea->subWindowList()) sub->showMinimized();
}

namespace {
// Bands across the whole area: one above the other (Horizontal) or side by side.
void TileBands(QMdiArea &Area, bool Horizontal) {
  QList<QMdiSubWindow *> windows;
  for (QMdiSubWindow *sub : Area.subWindowList())
    if (!sub->isMinimized()) windows.append(sub);
  if (windows.isEmpty()) return;
  const QRect area = Area.viewport()->rect();
  const int n = int(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow *sub = windows[i];
    if (sub->isMaximized()) sub->showNormal();
    if (Horizontal) {
      const int top = area.height() * i / n;
      sub->setGeometry(0, top, area.width(), area.height() * (i + 1) / n - top);
    } else {
      const int left = area.width() * i / n;
      sub->setGeometry(left, 0, area.width() * (i + 1) / n - left, area.height());
    }
  }
}
} // namespace

void TFormPelora::WindowTileHorizontalExecute() { TileBands(*MdiArea, true); }

void TFormPelora::WindowTileVerticalExecute() { TileBands(*MdiArea, false); }

void TFormPelora::WindowExplorerBarExecute() {
  const bool visible = WindowExplorerBar->isChecked();
  for (TDeviceWindow *window : DeviceWindows())
    if (TDeviceWindowShell *shell = ShellOf(window)) shell->SetExplorerBarVisible(visible);
}

// ---- Dialogs -------------------------------------------------------------------

void TFormPelora::SetPortManagerExecute() { ShowModal(*PortManager); }

void TFormPelora::SetOptionsExecute() {
  TFormOptions options(*this);
  ShowModal(options);
}

void TFormPelora::HelpContentsExecute() {
  const QString shown = QDir::toNativeSeparators(HelpFile);
  if (!QFileInfo(HelpFile).isFile()) {
    ShowError(SHelpMissing.arg(shown));
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFile))) ShowError(SHelpNotOpened.arg(shown));
}

void TFormPelora::HelpAboutExecute() {
  TFormAbout about(this);
  ShowModal(about);
}

// The first start: no device window came back from the configuration, so the
// user is led through creating a connection and adding a device.
void TFormPelora::TimerShowDialogTimer() {
  TimerShowDialog->stop();
  if (!DeviceWindows().isEmpty()) return;
  if (PortManager->RowCount() == 0) {
    PortManager->ButtonNewClick();
  } else if (PortManager->RowCount() == 1) {
    PortManager->SelectRow(0);
    PortManager->ButtonEditClick();
  }
  if (PortManager->RowCount() > 0) OperateAddDeviceExecute();
}
