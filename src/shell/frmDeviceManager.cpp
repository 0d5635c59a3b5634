/*
 * Lists each device window of an MDI area as a tree row, with rows_ held parallel to the tree so
 * that one row number addresses both. The first show builds the rows. After that, counter updates
 * arrive through the hook set with SetDeviceRowRefresh, and identity cells change when the
 * properties dialog is accepted. Cell texts pass through SetCell, which derives the colour from
 * the text. Totals are recounted from the window references, which read as null once a window is
 * gone, so their users test them first.
 */
#include "shell/frmDeviceManager.h"

#include "comm/PortHost.h"
#include "comm/frmPModbus.h"
#include "framework/DeviceWindowHooks.h"
#include "platform/Dialogs.h"
#include "platform/ListColumns.h"
#include "platform/ShowModal.h"
#include "shell/frmDevice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

TFormDeviceManager *FormDeviceManager = nullptr;

namespace {
const QString SCaption = QStringLiteral("Device Manager");
const QString SConfirmReset = QStringLiteral("Are you sure you want to reset all of the communication counter?");
const QString SYes = QStringLiteral("Yes");
const QString SNo = QStringLiteral("No");
const QString SStatusNormal = QStringLiteral("Normal");
const QString SStatusFailure = QStringLiteral("Failure");
const QString SStatusUnknown = QStringLiteral("Unknown");

// The captions are matched to TColumn by position alone, so both must keep the same order. An
// entry left out still compiles: it becomes a null pointer and gives an empty header.
const std::array<const char *, TFormDeviceManager::kColumnCount> kColumns{{
    "Device Type",
    "Connection",
    "Address",
    "Description",
    "Log Enabled",
    "Com Status",
    "Number of data sent",
    "Number of errors",
    "Number of no response",
    "Number of lost data",
    "Number of lost data (last log)",
}};

// Colours of the status texts (the VCL clLime and clRed).
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlack(0x00, 0x00, 0x00);

// A status other than csNormal and csFailure reads as Unknown. CellColor compares against these
// same strings, so the colours depend on them.
QString StatusText(int Status) {
  switch (Status) {
  case csNormal:
    return SStatusNormal;
  case csFailure:
    return SStatusFailure;
  default:
    return SStatusUnknown;
  }
}

// Chooses from the text shown, not from the number behind it: in the last column "0" is black and
// "3" is red. Columns other than the two tested here stay black.
QColor CellColor(int Column, const QString &Text) {
  if (Column == TFormDeviceManager::colComStatus)
    return Text == SStatusNormal ? kLime : Text == SStatusFailure ? kRed : kBlack;
  if (Column == TFormDeviceManager::colLostAtLastLog) return Text != QStringLiteral("0") ? kRed : kBlack;
  return kBlack;
}

QLabel *TotalLabel(QWidget *Parent, const QString &Name, const QColor &Color) {
  auto *label = new QLabel(QStringLiteral("0"), Parent);
  label->setObjectName(Name);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Color);
  label->setPalette(palette);
  return label;
}
} // namespace

// Builds only the empty controls; the rows wait for the first show event. BuildLayout has to run
// before FormDeviceManager is set, because the main window calls ShowTotals through that pointer
// and ShowTotals writes to the labels and reads the tree.
TFormDeviceManager::TFormDeviceManager(QWidget *Parent, QMdiArea &Area) : QDialog(Parent), area_(Area) {
  setWindowTitle(SCaption);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  BuildLayout();
  FormDeviceManager = this;
  SetDeviceRowRefresh([this](QObject *Window) { RefreshDeviceRow(Window); });
}

// The hook's lambda holds this dialog's address, so it is removed before the dialog goes; a later
// request from a device window would otherwise call into a destroyed object.
TFormDeviceManager::~TFormDeviceManager() {
  SetDeviceRowRefresh({});
  if (FormDeviceManager == this) FormDeviceManager = nullptr;
}

void TFormDeviceManager::BuildLayout() {
  ListViewMeters = new QTreeWidget(this);
  ListViewMeters->setObjectName(QStringLiteral("ListViewMeters"));
  ListViewMeters->setRootIsDecorated(false);
  ListViewMeters->setItemsExpandable(false);
  ListViewMeters->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewMeters->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewMeters->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QPalette palette = ListViewMeters->palette();
  // A selected row keeps its full highlight colour while another window, such as the properties
  // dialog, is the active one.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  ListViewMeters->setPalette(palette);
  ListViewMeters->setColumnCount(kColumnCount);
  QStringList captions;
  for (const char *caption : kColumns) captions << QString::fromLatin1(caption);
  ListViewMeters->setHeaderLabels(captions);
  // Each column as wide as its caption or widest text, so no header is cut.
  FitColumnsToContents(ListViewMeters);

  auto *totals = new QGridLayout;
  const auto total = [&](int Row, const QString &Caption, QLabel *Value) {
    totals->addWidget(new QLabel(Caption, this), Row, 0);
    totals->addWidget(Value, Row, 1);
  };
  LabelDevTotalNum = TotalLabel(this, QStringLiteral("LabelDevTotalNum"), kBlack);
  LabelCommNormNum = TotalLabel(this, QStringLiteral("LabelCommNormNum"), kLime);
  LabelCommFailNum = TotalLabel(this, QStringLiteral("LabelCommFailNum"), kRed);
  LabelLoggingEnabledNum = TotalLabel(this, QStringLiteral("LabelLoggingEnabledNum"), kBlack);
  LabelLogFailNum = TotalLabel(this, QStringLiteral("LabelLogFailNum"), kRed);
  total(0, QStringLiteral("Devices Total:"), LabelDevTotalNum);
  total(1, QStringLiteral("Com Normal Total:"), LabelCommNormNum);
  total(2, QStringLiteral("Com Failure Total:"), LabelCommFailNum);
  total(3, QStringLiteral("Log Enabled Total:"), LabelLoggingEnabledNum);
  total(4, QStringLiteral("Log Failure Total:"), LabelLogFailNum);
  // The empty third column takes the spare width, which keeps each number next to its caption.
  totals->setColumnStretch(2, 1);

  ButtonReset = new QPushButton(QStringLiteral("Reset Counters"), this);
  ButtonReset->setObjectName(QStringLiteral("ButtonReset"));
  ButtonProperties = new QPushButton(QStringLiteral("Properties"), this);
  ButtonProperties->setObjectName(QStringLiteral("ButtonProperties"));
  // Properties and Select Window act on the selected row, so they stay disabled until
  // ListViewMetersSelectItem sees a selection.
  ButtonProperties->setEnabled(false);
  ButtonSelect = new QPushButton(QStringLiteral("Select Window"), this);
  ButtonSelect->setObjectName(QStringLiteral("ButtonSelect"));
  ButtonSelect->setEnabled(false);
  ButtonCancel = new QPushButton(QStringLiteral("Close"), this);
  ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton *button : {ButtonReset, ButtonProperties, ButtonSelect, ButtonCancel}) {
    // Push buttons in a QDialog are auto-default unless told otherwise, and the Enter key would
    // then press one of them, possibly Reset Counters.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }

  auto *outer = new QVBoxLayout(this);
  outer->addWidget(ListViewMeters, 1);
  outer->addLayout(totals);
  outer->addLayout(buttons);

  connect(ButtonReset, &QPushButton::clicked, this, [this] { ButtonResetClick(); });
  connect(ButtonProperties, &QPushButton::clicked, this, [this] { ButtonPropertiesClick(); });
  connect(ButtonSelect, &QPushButton::clicked, this, [this] { ButtonSelectClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Connected before any row exists, so the selection FormShow makes also enables the two buttons.
  connect(ListViewMeters, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewMetersSelectItem(); });
  connect(ListViewMeters, &QTreeWidget::itemDoubleClicked, this, [this] { ListViewMetersDblClick(); });
  resize(529, 464);
}

void TFormDeviceManager::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // Showing the dialog again after it was hidden keeps the rows already built.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TFormDeviceManager::FormShow() {
  // Tree and rows_ are emptied together; a leftover entry in either would shift every later row
  // number.
  ListViewMeters->clear();
  rows_.clear();
  // Stacking order ends with the top window, so the active window is the last row.
  for (QMdiSubWindow *sub : area_.subWindowList(QMdiArea::StackingOrder)) {
    // The area may hold windows of other kinds, and a sub-window without a widget casts to null as
    // well; neither gets a row.
    auto *window = dynamic_cast<TDeviceWindow *>(sub->widget());
    if (!window) continue;
    auto *item = new QTreeWidgetItem(ListViewMeters);
    // SetCell skips a cell whose text is already right, such as an empty description in a new row,
    // so the starting colour is set here.
    for (int c = 0; c < kColumnCount; ++c) item->setForeground(c, kBlack);
    rows_.append(window);
    const int row = int(rows_.size()) - 1;
    RefreshRowIdentity(row, window);
    RefreshCounters(row, window);
  }
  // In an empty list this asks for item -1, which Qt answers with null, so nothing is selected.
  if (QTreeWidgetItem *last = ListViewMeters->topLevelItem(ListViewMeters->topLevelItemCount() - 1))
    ListViewMeters->setCurrentItem(last);
  UpdateFailureTotals();
  FitColumnsToContents(ListViewMeters);
  WidenToShowColumns(this, ListViewMeters);
}

// The colour follows from column and text alone, so an unchanged text needs no new colour and the
// frequent refreshes cause no needless repainting. A row number outside the tree is ignored.
void TFormDeviceManager::SetCell(int Row, int Column, const QString &Text) {
  QTreeWidgetItem *item = ListViewMeters->topLevelItem(Row);
  if (!item || item->text(Column) == Text) return;
  item->setText(Column, Text);
  item->setForeground(Column, CellColor(Column, Text));
}

void TFormDeviceManager::RefreshRowIdentity(int Row, TDeviceWindow *Window) {
  if (!Window) return;
  const TFormPModbus *port = Window->GetPort();
  SetCell(Row, colDeviceType, Window->GetDevTypeName());
  SetCell(Row, colConnection, port ? port->ConnectionName : QString());
  SetCell(Row, colAddress, QString::number(Window->GetDevAddr()));
  SetCell(Row, colDescription, Window->GetDevMemo());
  // Logging shows as Yes only with a connection attached, the same condition ShowTotals uses for
  // its logging total.
  SetCell(Row, colLogEnabled, Window->GetMonEnabled() && port ? SYes : SNo);
}

// Window must not be null; the callers test their reference first. The four counts come from one
// copy of the counters.
void TFormDeviceManager::RefreshCounters(int Row, TDeviceWindow *Window) {
  const TCommCounters counters = Window->Counters();
  SetCell(Row, colComStatus, StatusText(Window->GetCommStatus()));
  SetCell(Row, colSent, QString::number(counters.SentCount));
  SetCell(Row, colErrors, QString::number(counters.ErrorCount));
  SetCell(Row, colNoResponse, QString::number(counters.NoResponseCount));
  SetCell(Row, colLost, QString::number(counters.LostDataCount));
  SetCell(Row, colLostAtLastLog, QString::number(Window->GetLostAtLastLog()));
}

// The hook passes a plain QObject, so rows are matched through WindowObject(). A window that has
// no row changes nothing, not even the totals.
void TFormDeviceManager::RefreshDeviceRow(QObject *Window) {
  for (int row = 0; row < rows_.size(); ++row) {
    TDeviceWindow *window = rows_[row].get();
    if (window && window->WindowObject() == Window) {
      RefreshCounters(row, window);
      // The totals move with the counters even before the main window recounts.
      ShowTotals();
      return;
    }
  }
}

// Each condition adds 0 or 1. A window of unknown status counts as neither normal nor failed: with
// 3 normal, 1 failed and 1 unknown, the labels read 5, 3 and 1. The device total is the number of
// tree rows.
void TFormDeviceManager::ShowTotals() {
  int normal = 0;
  int failure = 0;
  int logging = 0;
  int logFailure = 0;
  for (const TDeviceRef &ref : std::as_const(rows_)) {
    const TDeviceWindow *window = ref.get();
    if (!window) continue;
    normal += window->GetCommStatus() == csNormal;
    failure += window->GetCommStatus() == csFailure;
    logging += window->GetMonEnabled() && window->GetPort();
    logFailure += LogFailing(*window);
  }
  LabelDevTotalNum->setText(QString::number(ListViewMeters->topLevelItemCount()));
  LabelCommNormNum->setText(QString::number(normal));
  LabelCommFailNum->setText(QString::number(failure));
  LabelLoggingEnabledNum->setText(QString::number(logging));
  LabelLogFailNum->setText(QString::number(logFailure));
}

// With TMainPortHost the recount already reaches ShowTotals through FormDeviceManager; the direct
// call updates the labels under any other host too.
void TFormDeviceManager::UpdateFailureTotals() {
  PortHost().RecountFailureTotals();
  ShowTotals();
}

// Also answers nullptr when the row is still there but its window is gone.
TDeviceWindow *TFormDeviceManager::SelectedWindow() const {
  const QList<QTreeWidgetItem *> selected = ListViewMeters->selectedItems();
  if (selected.isEmpty()) return nullptr;
  const int row = ListViewMeters->indexOfTopLevelItem(selected.first());
  return row >= 0 && row < rows_.size() ? rows_[row].get() : nullptr;
}

int TFormDeviceManager::RowOfWindow(const TDeviceWindow *Window) const {
  for (int row = 0; row < rows_.size(); ++row)
    if (rows_[row] == Window) return row;
  return -1;
}

void TFormDeviceManager::ButtonResetClick() {
  if (!ConfirmYesNo(SConfirmReset)) return;
  for (int row = 0; row < rows_.size(); ++row) {
    TDeviceWindow *window = rows_[row].get();
    if (!window) continue;
    window->ResetCounters();
    RefreshCounters(row, window);
  }
  // One recount after the loop covers all windows, instead of one for each reset.
  UpdateFailureTotals();
}

void TFormDeviceManager::ButtonPropertiesClick() {
  TDeviceWindow *window = SelectedWindow();
  if (!window) return;
  const int row = RowOfWindow(window);
  // The modal dialog processes events, so the window may be destroyed before it returns. The
  // guarded reference shows that; the raw pointer would dangle.
  const TDeviceRef guarded(window);
  if (ShowDeviceDialog(this, window) == QDialog::Accepted && guarded) RefreshRowIdentity(row, guarded.get());
}

void TFormDeviceManager::ButtonSelectClick() {
  TDeviceWindow *window = SelectedWindow();
  if (!window) return;
  // TDeviceWindow is not itself a QWidget here, so the widget comes from WindowObject(), and its
  // parent is the MDI frame to activate.
  auto *widget = qobject_cast<QWidget *>(window->WindowObject());
  if (auto *sub = widget ? qobject_cast<QMdiSubWindow *>(widget->parentWidget()) : nullptr) {
    // A minimised window is brought back, so the user sees the device chosen.
    if (sub->isMinimized()) sub->showNormal();
    area_.setActiveSubWindow(sub);
  }
  accept();
}

void TFormDeviceManager::ListViewMetersDblClick() {
  // The button's enabled state stands for having a selection, so a double-click follows the same
  // rule as the button.
  if (ButtonProperties->isEnabled()) ButtonPropertiesClick();
}

void TFormDeviceManager::ListViewMetersSelectItem() {
  const bool selected = !ListViewMeters->selectedItems().isEmpty();
  ButtonProperties->setEnabled(selected);
  ButtonSelect->setEnabled(selected);
}

void ShowDeviceManager(QWidget *Parent, QMdiArea &Area) {
  // The manager lives on the stack: its destructor clears the hook and FormDeviceManager as soon
  // as the modal run ends.
  TFormDeviceManager manager(Parent, Area);
  ShowModal(manager);
}
