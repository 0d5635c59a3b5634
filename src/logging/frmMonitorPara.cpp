/*
 * Edits the logging options of a list of devices in a dialog. Each device has a row in rows_, a
 * buffer filled from its options; the controls show the selected row, and their change handlers
 * write edits back to the buffer and to the list. The devices are not touched before OK, which
 * checks names and shared files, applies all rows, and puts the former options back if a
 * connection turns out overloaded. The flag loading_ keeps the handlers quiet while the dialog
 * itself fills the controls. While logging is active the options can be looked at but not changed.
 */
#include "logging/frmMonitorPara.h"

#include "comm/frmPModbus.h"
#include "logging/LogCycle.h"
#include "logging/LogScheduler.h"
#include "logging/LogSetPlace.h"
#include "logging/cstLogging.h"
#include "platform/Dialogs.h"
#include "platform/ListColumns.h"
#include "platform/SysUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Characters the name field refuses (they cannot stand in a file name), and
// those the folder field refuses; "/" is this system's folder separator.
const QString kRefusedNameChars = QStringLiteral("\"*/:<>?[\\]|");
// Lets "/", "\", ":" and the square brackets through, which the name field refuses, since a whole
// path is typed here.
const QString kRefusedPathChars = QStringLiteral("\"*<>?|");

constexpr int kIndentPx = 16;

const QColor kRowGrey(Qt::gray);
const QColor kRowRed(Qt::red);
const QColor kRowBlue(Qt::blue);
const QColor kRowBlack(Qt::black);

// The box is created without a parent; it gets one when its layout, directly or through the
// indented row, belongs to the group box.
QCheckBox *ItemBox(const QString &Caption, QVBoxLayout *Layout, bool Indented = false) {
  auto *box = new QCheckBox(Caption);
  if (Indented) {
    auto *row = new QHBoxLayout;
    row->addSpacing(kIndentPx);
    row->addWidget(box);
    Layout->addLayout(row);
  } else {
    Layout->addWidget(box);
  }
  return box;
}

} // namespace

// Walks the windows backwards: A, B, C become the rows C, B, A, and FormShow then selects the last
// row, A. Windows that are null or have no log device get no row. rows_ must be complete before
// FormShow, which fills the buffers in place by index.
TFormMonitorPara::TFormMonitorPara(const QList<TDeviceWindow *> &Windows, bool LoggingActive, int MonDataStartRow,
                                   QWidget *Parent)
    : QDialog(Parent), loggingActive_(LoggingActive), monDataStartRow_(MonDataStartRow) {
  setWindowTitle(QStringLiteral("Data Log Settings"));
  BuildControls();
  for (auto it = Windows.crbegin(); it != Windows.crend(); ++it)
    if (*it && (*it)->LogDevice()) rows_.append({*it, (*it)->LogDevice()});
  FormShow();
}

// The position in this array is the item's index in TRow::Items and the one ItemBoxClick compares
// with riTHD, riPulseInput and riAnalogInput, so a box must not be moved here alone.
std::array<QCheckBox *, kRowItemCount> TFormMonitorPara::ItemBoxes() const {
  return {CheckBase, CheckDemand, CheckRTEnergy, CheckCurrentTou, CheckPulseInput,
          CheckDI,   CheckAnalogInput, CheckTHD, CheckHD_U_I,     CheckPhase};
}

// The list is created first because the handlers connected later ask it for the selected row.
void TFormMonitorPara::BuildControls() {
  ListViewMeters = new QTreeWidget;
  ListViewMeters->setColumnCount(colCount);
  ListViewMeters->setHeaderLabels({QStringLiteral("Enabled"), QStringLiteral("Device Type"),
                                   QStringLiteral("Connection"), QStringLiteral("Address"),
                                   QStringLiteral("Description"), QStringLiteral("Log Interval *"),
                                   QStringLiteral("Log file duration *"), QStringLiteral("Log file format *"),
                                   QStringLiteral("Log file path *"), QStringLiteral("Log file name"),
                                   QStringLiteral("Column Display Name")});
  ListViewMeters->setRootIsDecorated(false);
  ListViewMeters->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewMeters->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewMeters->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every caption and text in full, the "Enabled" column's ten item digits
  // beside their check box included.
  FitColumnsToContents(ListViewMeters);
  connect(ListViewMeters, &QTreeWidget::itemSelectionChanged, this, &TFormMonitorPara::ListViewMetersSelectItem);
  // Ticks arrive here, but so do the captions and colours the dialog sets in this column. While
  // AddRow fills the list the handler must stay out: it asks for the item of each row in rows_,
  // and the later ones do not exist yet.
  connect(ListViewMeters, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int Column) {
    if (Column == colEnabled && !loading_) ListViewMetersMouseDown();
  });

  auto *settings = new QHBoxLayout;
  settings->addWidget(BuildItemsGroup());
  settings->addWidget(BuildOptionsGroup(), 1);

  ButtonOk = new QPushButton(QStringLiteral("OK"));
  ButtonOk->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"));
  connect(ButtonOk, &QPushButton::clicked, this, &TFormMonitorPara::ButtonOkClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(ListViewMeters, 1);
  layout->addLayout(settings);
  layout->addWidget(BuildFileGroup());
  layout->addLayout(buttons);
}

QWidget *TFormMonitorPara::BuildItemsGroup() {
  auto *group = new QGroupBox(QStringLiteral("Logging Items of Selection"));
  auto *layout = new QVBoxLayout(group);
  CheckBase = ItemBox(QStringLiteral("Real-Time Metering"), layout);
  CheckDemand = ItemBox(QStringLiteral("Demand"), layout);
  CheckRTEnergy = ItemBox(QStringLiteral("Energy (Real-Time)"), layout);
  CheckCurrentTou = ItemBox(QStringLiteral("Energy (TOU)"), layout);
  CheckPulseInput = ItemBox(QStringLiteral("Pulse Input"), layout);
  CheckDI = ItemBox(QStringLiteral("DI Counter"), layout, true);
  CheckAnalogInput = ItemBox(QStringLiteral("Analog Input"), layout);
  CheckTHD = ItemBox(QStringLiteral("Harmonics (THD)"), layout);
  CheckHD_U_I = ItemBox(QStringLiteral("Harmonic Spectrum"), layout, true);
  CheckPhase = ItemBox(QStringLiteral("Phase Angles"), layout);
  layout->addStretch(1);
  // Connected only once all ten boxes exist, since ItemBoxes reads every pointer. The signal is
  // toggled rather than clicked so that a box unticked by code also reaches its row's buffer.
  const auto boxes = ItemBoxes();
  for (int item = 0; item < kRowItemCount; ++item)
    connect(boxes[item], &QCheckBox::toggled, this, [this, item] { ItemBoxClick(item); });
  return group;
}

QWidget *TFormMonitorPara::BuildOptionsGroup() {
  auto *group = new QGroupBox(QStringLiteral("Logging Options"));
  auto *layout = new QVBoxLayout(group);

  EditRecordInterval = new QLineEdit(QStringLiteral("1"));
  EditRecordInterval->setToolTip(QStringLiteral("Range: 1~1440"));
  // The filter catches the loss of focus, at which EditRecordIntervalExit puts the number right.
  EditRecordInterval->installEventFilter(this);
  UpDownIntervalUp = new QToolButton;
  UpDownIntervalUp->setArrowType(Qt::UpArrow);
  UpDownIntervalDown = new QToolButton;
  UpDownIntervalDown->setArrowType(Qt::DownArrow);
  auto *upDown = new QVBoxLayout;
  upDown->setSpacing(0);
  upDown->addWidget(UpDownIntervalUp);
  upDown->addWidget(UpDownIntervalDown);
  ComboIUnit = new QComboBox;
  ComboIUnit->addItems({QStringLiteral("min"), QStringLiteral("sec")});
  auto *interval = new QHBoxLayout;
  interval->addWidget(new QLabel(QStringLiteral("Logging Data Interval:")));
  interval->addWidget(EditRecordInterval);
  interval->addLayout(upDown);
  interval->addWidget(ComboIUnit);
  interval->addStretch(1);
  layout->addLayout(interval);
  // Number and unit share one handler because they are stored together. Both already have their
  // starting values, so setting those up calls nothing.
  connect(EditRecordInterval, &QLineEdit::textChanged, this, &TFormMonitorPara::EditRecordIntervalChange);
  connect(ComboIUnit, &QComboBox::currentIndexChanged, this, &TFormMonitorPara::EditRecordIntervalChange);
  connect(UpDownIntervalUp, &QToolButton::clicked, this, [this] { UpDownIntervalClick(1); });
  connect(UpDownIntervalDown, &QToolButton::clicked, this, [this] { UpDownIntervalClick(-1); });

  RBLogFileFull = new QRadioButton(QStringLiteral("Log data until file is full"));
  LabelUsingTime = new QLabel;
  LabelRemainTime = new QLabel;
  auto *times = new QGridLayout;
  times->setContentsMargins(kIndentPx, 0, 0, 0);
  times->addWidget(new QLabel(QStringLiteral("Monitoring Time Used:")), 0, 0);
  times->addWidget(LabelUsingTime, 0, 1);
  times->addWidget(new QLabel(QStringLiteral("Remaining Available Timespan:")), 1, 0);
  times->addWidget(LabelRemainTime, 1, 1);
  RBLogFileDuration = new QRadioButton(QStringLiteral("Specify log file duration"));
  ComboDays = new QComboBox;
  ComboDays->addItems(DurationTexts());
  auto *days = new QHBoxLayout;
  days->setContentsMargins(kIndentPx, 0, 0, 0);
  days->addWidget(new QLabel(QStringLiteral("Create a new file every ")));
  days->addWidget(ComboDays);
  days->addStretch(1);
  auto *durationButtons = new QButtonGroup(this);
  durationButtons->addButton(RBLogFileFull);
  durationButtons->addButton(RBLogFileDuration);
  layout->addWidget(RBLogFileFull);
  layout->addLayout(times);
  layout->addWidget(RBLogFileDuration);
  layout->addLayout(days);
  // A change of choice toggles both buttons, one off and one on; only the one switched on may
  // write the buffer.
  connect(RBLogFileFull, &QRadioButton::toggled, this, [this](bool On) {
    if (On) RBLogFileFullClick();
  });
  connect(RBLogFileDuration, &QRadioButton::toggled, this, [this](bool On) {
    if (On) RBLogFileDurationClick();
  });
  connect(ComboDays, &QComboBox::currentIndexChanged, this, &TFormMonitorPara::ComboDaysChange);

  RadioGroupFileFormat = new QGroupBox(QStringLiteral("Log file format"));
  auto *formats = new QHBoxLayout(RadioGroupFileFormat);
  auto *formatButtons = new QButtonGroup(this);
  const QStringList formatCaptions{QStringLiteral("Text"), QStringLiteral("CSV"), QStringLiteral("Excel")};
  for (int format = 0; format < int(FileFormatButtons.size()); ++format) {
    FileFormatButtons[format] = new QRadioButton(formatCaptions[format]);
    // The button's index is the format value kept in the buffer, so the captions above must stay
    // in the order of those values.
    formatButtons->addButton(FileFormatButtons[format], format);
    formats->addWidget(FileFormatButtons[format]);
  }
  connect(formatButtons, &QButtonGroup::idToggled, this, [this](int, bool On) {
    if (On) RadioGroupFileFormatClick();
  });
  auto *columnNames = new QGroupBox(QStringLiteral("Column Display Name"));
  auto *columnLayout = new QHBoxLayout(columnNames);
  ComboPulse = new QComboBox;
  ComboPulse->addItems({QStringLiteral("Name"), QStringLiteral("Name(Unit)")});
  columnLayout->addWidget(ComboPulse);
  connect(ComboPulse, &QComboBox::currentIndexChanged, this, &TFormMonitorPara::ComboPulseChange);
  auto *lower = new QHBoxLayout;
  lower->addWidget(RadioGroupFileFormat, 1);
  lower->addWidget(columnNames);
  layout->addLayout(lower);
  layout->addStretch(1);
  return group;
}

QWidget *TFormMonitorPara::BuildFileGroup() {
  auto *panel = new QWidget;
  auto *layout = new QGridLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  EditFilename = new QLineEdit;
  EditFilePath = new QLineEdit;
  ButtonBrower = new QPushButton(QStringLiteral("Browse"));
  ButtonDefault = new QPushButton(QStringLiteral("Default"));
  layout->addWidget(new QLabel(QStringLiteral("Log file name:")), 0, 0);
  layout->addWidget(EditFilename, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral(".YYYYMMDD")), 0, 2);
  layout->addWidget(new QLabel(QStringLiteral("Log file folder location:")), 1, 0);
  layout->addWidget(EditFilePath, 1, 1);
  layout->addWidget(ButtonBrower, 1, 2);
  layout->addWidget(ButtonDefault, 1, 3);
  layout->setColumnStretch(1, 1);
  // Both fields need the filter twice over: to refuse characters as they are typed, and to check
  // the entry when the field is left.
  for (QLineEdit *field : {EditFilename, EditFilePath}) field->installEventFilter(this);
  connect(EditFilename, &QLineEdit::textChanged, this, &TFormMonitorPara::EditFilenameChange);
  connect(EditFilePath, &QLineEdit::textChanged, this, &TFormMonitorPara::EditFilePathChange);
  connect(ButtonBrower, &QPushButton::clicked, this, &TFormMonitorPara::ButtonBrowerClick);
  connect(ButtonDefault, &QPushButton::clicked, this, &TFormMonitorPara::ButtonDefaultClick);
  return panel;
}

void TFormMonitorPara::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // Fitted again because the list had no rows yet when BuildControls did it. The dialog is widened
  // afterwards, from the final column widths.
  FitColumnsToContents(ListViewMeters);
  WidenToShowColumns(this, ListViewMeters);
}

// Starts with everything disabled, which is how the dialog stays when there are no rows and so no
// selection to enable anything. Filling and colouring are separate passes: colouring the Enabled
// column raises itemChanged, whose handler walks all rows and needs each of them to have its item.
void TFormMonitorPara::FormShow() {
  for (QCheckBox *box : ItemBoxes()) box->setEnabled(false);
  EnableControls(false);
  LabelUsingTime->setEnabled(false);
  LabelRemainTime->setEnabled(false);
  loading_ = true;
  ListViewMeters->clear();
  for (int row = 0; row < RowCount(); ++row) AddRow(rows_[row].Window.get());
  loading_ = false;
  for (int row = 0; row < RowCount(); ++row) ListViewMetersCustomDrawItem(row);
  // Making the item current also selects it, and ListViewMetersSelectItem then loads the controls.
  if (RowCount() > 0) ListViewMeters->setCurrentItem(ListViewMeters->topLevelItem(RowCount() - 1));
}

// Copies a device's options into its buffer and shows them in a new list item. The row is the
// number of items so far, so the index in the list and in rows_ is the same; the other methods
// rely on this.
void TFormMonitorPara::AddRow(TDeviceWindow *Window) {
  const int row = ListViewMeters->topLevelItemCount();
  TRow &buffer = rows_[row];
  const TDeviceLogOptions options = buffer.Log->GetLogOptions();
  buffer.Checked = options.MonEnabled;
  buffer.Items = RowItemsOf(options.LogItems);
  buffer.Interval = options.MonIntervalMin;
  buffer.UnitIsSec = options.MonUnitIsSec;
  buffer.DurationFlag = options.LogFileDurationFlag;
  buffer.Days = options.MonDays;
  buffer.Format = options.LogFileFormat;
  buffer.ColumnName = options.LogColumnName;
  // A name that is the default one follows the connection's current name.
  buffer.FileName = options.LogFileName == options.DefaultLogFileName ? DefaultName(buffer) : options.LogFileName;
  buffer.FilePath = options.LogFilePath;

  auto *item = new QTreeWidgetItem(ListViewMeters);
  // While logging is active the item gets no check state and therefore no check box; Checked then
  // keeps the value from the options.
  if (!loggingActive_) item->setCheckState(colEnabled, buffer.Checked ? Qt::Checked : Qt::Unchecked);
  item->setText(colDeviceType, Window->GetDevTypeName());
  item->setText(colConnection, Window->GetPort() ? Window->GetPort()->ConnectionName : QString());
  item->setText(colAddress, QString::number(Window->GetDevAddr()));
  item->setText(colDescription, Window->GetDevMemo());
  item->setText(colInterval, IntervalText(buffer.Interval, buffer.UnitIsSec));
  item->setText(colDuration, buffer.DurationFlag ? DurationText(buffer.Days) : QString());
  item->setText(colFormat, FormatText(buffer.Format));
  item->setText(colPath, buffer.FilePath);
  item->setText(colName, buffer.FileName);
  item->setText(colColumnName, ColumnNameText(buffer.ColumnName));
  item->setText(colEnabled, RowCaption(buffer.Checked, buffer.Items));
}

// An item can be current without being selected, for example after it was deselected with Ctrl and
// a click. That counts as no selection, and the handlers take -1 as a sign to do nothing.
int TFormMonitorPara::SelectedRow() const {
  QTreeWidgetItem *item = ListViewMeters->currentItem();
  if (!item || !item->isSelected()) return -1;
  return ListViewMeters->indexOfTopLevelItem(item);
}

void TFormMonitorPara::SetColumn(int Row, int Column, const QString &Text) {
  ListViewMeters->topLevelItem(Row)->setText(Column, Text);
}

// Built from what the window says at the moment of the call, so it follows a changed description,
// address or connection. Without a port the connection part is empty; without a window the whole
// name is.
QString TFormMonitorPara::DefaultName(const TRow &Row) const {
  TDeviceWindow *window = Row.Window.get();
  if (!window) return {};
  const QString connection = window->GetPort() ? window->GetPort()->ConnectionName : QString();
  return DefaultLogName(window->GetDevMemo(), window->GetDevTypeName(), connection, window->GetDevAddr());
}

bool TFormMonitorPara::RowHasConnection(int Row) const {
  TDeviceWindow *window = rows_[Row].Window.get();
  return window && window->GetPort();
}

bool TFormMonitorPara::IsSumMemberRow(int Row) const { return rows_[Row].Log && rows_[Row].Log->GetSumMember(); }

// Caption and colour are renewed together because the colour is worked out from the digits in the
// caption.
void TFormMonitorPara::UpdateRowCaption(int Row) {
  SetColumn(Row, colEnabled, RowCaption(rows_[Row].Checked, rows_[Row].Items));
  ListViewMetersCustomDrawItem(Row);
}

// Takes over the check state of every row, as the signal's item is not passed on. Setting a
// caption or colour here raises itemChanged and leads back into this method; that ends by itself,
// since QTreeWidgetItem reports no change when the value stays the same.
void TFormMonitorPara::ListViewMetersMouseDown() {
  for (int row = 0; row < RowCount(); ++row) {
    if (!loggingActive_) rows_[row].Checked = ListViewMeters->topLevelItem(row)->checkState(colEnabled) == Qt::Checked;
    UpdateRowCaption(row);
  }
}

// The first case that fits wins. A row that is off or has no connection is grey; an enabled one
// whose item digits hold no 1, such as "0000000000", is red because it would log nothing; a member
// of the summary is blue while logging runs; the rest are black. The caption must therefore be up
// to date before this is called.
void TFormMonitorPara::ListViewMetersCustomDrawItem(int Row) {
  QTreeWidgetItem *item = ListViewMeters->topLevelItem(Row);
  const QString caption = item->text(colEnabled);
  const bool connected = RowHasConnection(Row);
  QColor colour = kRowBlack;
  if (!rows_[Row].Checked || !connected) colour = kRowGrey;
  else if (!caption.contains(QLatin1Char('1'))) colour = kRowRed;
  else if (IsSumMemberRow(Row) && loggingActive_) colour = kRowBlue;
  for (int column = 0; column < colCount; ++column) item->setForeground(column, colour);
  if (colour == kRowRed && connected) item->setForeground(colDeviceType, kRowBlack);
}

void TFormMonitorPara::ListViewMetersSelectItem() {
  const int row = SelectedRow();
  if (row >= 0) {
    const TRow &buffer = rows_[row];
    // Without this the handlers would store half-loaded controls: setting the unit alone, for
    // instance, would write the interval text of the row selected before into this row's buffer.
    loading_ = true;
    const auto boxes = ItemBoxes();
    for (int item = 0; item < kRowItemCount; ++item) boxes[item]->setChecked(buffer.Items[item]);
    ComboDays->setCurrentIndex(buffer.Days);
    RBLogFileFull->setChecked(!buffer.DurationFlag);
    RBLogFileDuration->setChecked(buffer.DurationFlag);
    ComboIUnit->setCurrentIndex(buffer.UnitIsSec ? 1 : 0);
    EditRecordInterval->setText(QString::number(buffer.Interval));
    EditFilename->setText(buffer.FileName);
    EditFilePath->setText(buffer.FilePath);
    // A format without a button leaves the buttons as they are; used as an index it would reach
    // past the array.
    if (buffer.Format >= 0 && buffer.Format < int(FileFormatButtons.size())) FileFormatButtons[buffer.Format]->setChecked(true);
    ComboPulse->setCurrentIndex(buffer.ColumnName);
    loading_ = false;
    // The values EditFilenameExit goes back to when it refuses an entry.
    acceptedName_ = buffer.FileName;
    acceptedPath_ = buffer.FilePath;
    ShowLogTimes();
  }
  const bool editable = row >= 0 && !loggingActive_;
  if (editable) EnableItemBoxes();
  else
    for (QCheckBox *box : ItemBoxes()) box->setEnabled(false);
  // Comes after the item boxes are loaded, because EnableControls looks at two of them to decide
  // about ComboPulse.
  EnableControls(editable);
  // The times come from a running log, so their labels are enabled just when the other controls
  // are not.
  LabelUsingTime->setEnabled(loggingActive_ && row >= 0);
  LabelRemainTime->setEnabled(loggingActive_ && row >= 0);
}

// Which boxes can be used depends on what the device offers and on the items already chosen in the
// row. With no row, or a window that is gone, the boxes stay as they are.
void TFormMonitorPara::EnableItemBoxes() {
  const int row = SelectedRow();
  if (row < 0 || !rows_[row].Window) return;
  const TRowItems enabled = ItemBoxesEnabled(rows_[row].Log->LogFacts(), rows_[row].Items);
  const auto boxes = ItemBoxes();
  for (int item = 0; item < kRowItemCount; ++item) boxes[item]->setEnabled(enabled[item]);
}

void TFormMonitorPara::EnableControls(bool Enabled) {
  for (QWidget *control : std::initializer_list<QWidget *>{
           EditRecordInterval, UpDownIntervalUp, UpDownIntervalDown, ComboIUnit, ComboDays, EditFilename, EditFilePath,
           RBLogFileFull, RBLogFileDuration, RadioGroupFileFormat, ButtonDefault, ButtonBrower})
    control->setEnabled(Enabled);
  // The column name style goes into the headers of the pulse and analog input logs, so the choice
  // is open only while one of the two is ticked.
  ComboPulse->setEnabled(Enabled && (CheckPulseInput->isChecked() || CheckAnalogInput->isChecked()));
}

// Stores the box in the row's buffer and keeps the indented boxes in line with the one above them.
// The caption is renewed last, when all the items it shows are settled.
void TFormMonitorPara::ItemBoxClick(int Item) {
  const int row = SelectedRow();
  if (loading_ || row < 0) return;
  rows_[row].Items[Item] = ItemBoxes()[Item]->isChecked();
  const auto dependent = [](QCheckBox *Box, bool Enabled) {
    // Unticking emits toggled and so calls ItemBoxClick again for the dependent box, which clears
    // its item in the buffer. Unticking THD while the spectrum is ticked thus clears both items.
    if (!Enabled) Box->setChecked(false);
    Box->setEnabled(Enabled);
  };
  if (Item == riTHD) dependent(CheckHD_U_I, CheckTHD->isChecked());
  if (Item == riPulseInput) dependent(CheckDI, CheckPulseInput->isChecked());
  if (Item == riPulseInput || Item == riAnalogInput)
    ComboPulse->setEnabled(CheckPulseInput->isChecked() || CheckAnalogInput->isChecked());
  UpdateRowCaption(row);
}

// Only the flag and the shown text change; Days keeps its value, so going back to a duration finds
// the earlier choice.
void TFormMonitorPara::RBLogFileFullClick() {
  const int row = SelectedRow();
  if (loading_ || row < 0) return;
  rows_[row].DurationFlag = false;
  SetColumn(row, colDuration, QString());
}

void TFormMonitorPara::RBLogFileDurationClick() {
  const int row = SelectedRow();
  if (loading_ || row < 0) return;
  rows_[row].DurationFlag = true;
  // Stores the days shown in the combo box and fills the column; the button already counts as
  // checked when its toggled signal arrives.
  ComboDaysChange();
}

void TFormMonitorPara::ComboDaysChange() {
  const int row = SelectedRow();
  if (loading_ || row < 0) return;
  rows_[row].Days = ComboDays->currentIndex();
  // The days are stored in either mode, but the column stays empty while the file is to run until
  // it is full.
  if (RBLogFileDuration->isChecked()) SetColumn(row, colDuration, DurationText(rows_[row].Days));
}

void TFormMonitorPara::RadioGroupFileFormatClick() {
  const int row = SelectedRow();
  if (loading_ || row < 0) return;
  for (int format = 0; format < int(FileFormatButtons.size()); ++format)
    if (FileFormatButtons[format]->isChecked()) rows_[row].Format = format;
  SetColumn(row, colFormat, FormatText(rows_[row].Format));
}

void TFormMonitorPara::ComboPulseChange() {
  const int row = SelectedRow();
  if (loading_ || row < 0) return;
  rows_[row].ColumnName = ComboPulse->currentIndex();
  SetColumn(row, colColumnName, ColumnNameText(rows_[row].ColumnName));
}

// Stores each keystroke as typed. The buffer can therefore hold a name that is not acceptable
// until EditFilenameExit or OK checks it; the same goes for the folder in EditFilePathChange.
void TFormMonitorPara::EditFilenameChange() {
  const int row = SelectedRow();
  if (loading_ || row < 0) return;
  rows_[row].FileName = EditFilename->text();
  SetColumn(row, colName, rows_[row].FileName);
}

void TFormMonitorPara::EditFilePathChange() {
  const int row = SelectedRow();
  if (loading_ || row < 0) return;
  rows_[row].FilePath = EditFilePath->text();
  SetColumn(row, colPath, rows_[row].FilePath);
}

// Puts folder and name into the form OK would apply, so that rows leading to the same files give
// equal strings however they were typed.
QString TFormMonitorPara::RowPlace(const TRow &Row) const {
  return LogSetPlace(AppliedLogFilePath(Row.FilePath), AppliedLogFileName(Row.FileName, DefaultName(Row)));
}

// Rows that are off or have no connection are left out, as they write no files. EditFilenameExit
// is stricter and compares with every other row.
QList<TLogSetOwner> TFormMonitorPara::LoggingRowOwners() const {
  QList<TLogSetOwner> owners;
  for (int row = 0; row < RowCount(); ++row)
    if (rows_[row].Checked && RowHasConnection(row))
      owners.append({DefaultName(rows_[row]), AppliedLogFilePath(rows_[row].FilePath),
                     AppliedLogFileName(rows_[row].FileName, DefaultName(rows_[row]))});
  return owners;
}

// Checks name and folder when either field is left, and returns whether they were accepted. The
// prompts and the setFocus calls move the focus and can bring the filter back here; exiting_ turns
// such a nested call into a plain true, so no second prompt appears.
bool TFormMonitorPara::EditFilenameExit(QLineEdit *Field) {
  const int row = SelectedRow();
  if (row < 0 || exiting_) return true;
  exiting_ = true;
  // The blanks are filled in before the comparison. Setting the fields runs their change handlers,
  // which bring the buffer up to date for RowPlace to read.
  if (CleanLogFileName(EditFilename->text()).isEmpty()) ButtonDefaultClick();
  if (!IsLogFolder(EditFilePath->text())) EditFilePath->setText(DefaultLogFolder());
  const QString nameFault = LogNameFault(CleanLogFileName(EditFilename->text()));
  // Compared as OK applies them: "Meter " and "Meter", or a folder with and
  // without a trailing separator, are the same files.
  const QString place = RowPlace(rows_[row]);
  bool duplicate = false;
  for (int other = 0; other < RowCount() && !duplicate; ++other)
    duplicate = other != row && RowPlace(rows_[other]) == place;
  // A faulty name sends the user to the name field even if the folder field was the one left.
  // Setting duplicate here only serves to make the result false.
  if (!nameFault.isEmpty()) {
    ShowPrompt(nameFault);
    EditFilename->setText(acceptedName_);
    EditFilename->setFocus();
    duplicate = true;
  } else if (duplicate) {
    ShowPrompt(SFileAlreadyExists);
    // Only the field just left is undone; the other one keeps its text.
    Field->setText(Field == EditFilename ? acceptedName_ : acceptedPath_);
    Field->setFocus();
  } else {
    // Both entries passed, so they become the ones a later refusal returns to.
    acceptedName_ = rows_[row].FileName;
    acceptedPath_ = rows_[row].FilePath;
  }
  exiting_ = false;
  return !duplicate;
}

void TFormMonitorPara::EditRecordIntervalChange() {
  const int row = SelectedRow();
  if (loading_ || row < 0) return;
  const int interval = IntervalValue(EditRecordInterval->text());
  // A text that gives no usable number, as can happen halfway through typing, leaves the last good
  // interval and its unit in the buffer.
  if (interval < 0) return;
  rows_[row].Interval = interval;
  rows_[row].UnitIsSec = ComboIUnit->currentIndex() == 1;
  SetColumn(row, colInterval, IntervalText(interval, rows_[row].UnitIsSec));
  // The remaining time is worked out from the interval, so it has to be shown anew.
  ShowLogTimes();
}

// Replaces the text by the nearest thing FixedInterval makes of it. The direct call stores the
// value also when the text stays the same and the field emits no signal.
void TFormMonitorPara::EditRecordIntervalExit() {
  EditRecordInterval->setText(QString::number(FixedInterval(EditRecordInterval->text())));
  EditRecordIntervalChange();
}

// Steps wrap round at the ends: with the range 1 to 1440, one up from 1440 gives 1441 and becomes
// 1, and one down from 1 gives 0 and becomes 1440. The new text reaches the buffer through the
// field's change signal.
void TFormMonitorPara::UpDownIntervalClick(int Step) {
  int interval = FixedInterval(EditRecordInterval->text()) + Step;
  if (interval > kGreatestInterval) interval = kLeastInterval;
  if (interval < kLeastInterval) interval = kGreatestInterval;
  EditRecordInterval->setText(QString::number(interval));
}

void TFormMonitorPara::ButtonBrowerClick() {
  const QString folder = Dialogs().BrowseFolder(SChooseFolder, EditFilePath->text());
  // An empty result changes nothing. Otherwise the folder reaches the buffer through the field's
  // change signal, and with the focus back in the field, leaving it runs the check on the new
  // folder.
  if (!folder.isEmpty()) EditFilePath->setText(QDir::toNativeSeparators(folder));
  EditFilePath->setFocus();
}

// Serves the button and also EditFilenameExit, for a name left empty. A row without a connection
// keeps its text, since the default name is made from the connection.
void TFormMonitorPara::ButtonDefaultClick() {
  const int row = SelectedRow();
  if (row >= 0 && RowHasConnection(row)) EditFilename->setText(DefaultName(rows_[row]));
  EditFilename->setFocus();
}

void TFormMonitorPara::ShowLogTimes() {
  const int row = SelectedRow();
  if (row < 0) return;
  // Without a running log the count starts just before the first data row, as a new log set does:
  // with a start row of 3 it is 2, and the remaining time is that of an empty file.
  int currentRow = monDataStartRow_ - 1;
  qint64 seconds = 0;
  if (loggingActive_ && rows_[row].Log) {
    currentRow = rows_[row].Log->GetCurrentRow();
    seconds = rows_[row].Log->GetSecondsElapsed();
  }
  LabelUsingTime->setText(TimeUsedText(seconds));
  LabelRemainTime->setText(TimeRemainingText(rows_[row].Interval, rows_[row].UnitIsSec, currentRow, MaxSheetRow));
}

// While logging is active OK just closes the dialog and applies nothing. Otherwise every check
// that needs no change to the devices comes first: the names of all rows, also of those switched
// off, then files shared between rows that would log. A refusal leaves the dialog open.
void TFormMonitorPara::ButtonOkClick() {
  if (loggingActive_) {
    accept();
    return;
  }
  for (const TRow &row : std::as_const(rows_)) {
    if (const QString fault = LogNameFault(CleanLogFileName(row.FileName)); !fault.isEmpty()) {
      ShowPrompt(fault);
      return;
    }
  }
  if (const QString refusal = SharedLogSetRefusal(LoggingRowOwners()); !refusal.isEmpty()) {
    ShowError(refusal);
    return;
  }
  QList<TDeviceLogOptions> before;
  for (const TRow &row : std::as_const(rows_)) {
    // A row whose window is gone gets an empty entry, so that before keeps the same indexes as
    // rows_ for the way back.
    before << (row.Window ? row.Log->GetLogOptions() : TDeviceLogOptions());
    if (row.Window) ApplyOptions(row, RowOptions(row));
  }
  // OverloadedPorts is given no rows and has to find the new options at the devices, which is why
  // they are applied before the load is known to fit.
  const QList<TFormPModbus *> overloaded = OverloadedPorts();
  if (overloaded.isEmpty()) {
    accept();
    return;
  }
  // A refused set-up is not left behind: the devices keep the options they
  // had, and the rows keep the edits for the user to change.
  for (int row = 0; row < RowCount(); ++row)
    if (rows_[row].Window) ApplyOptions(rows_[row], before[row]);
  // One message for each overloaded connection; without accept the dialog stays open.
  for (TFormPModbus *port : overloaded) ShowError(LoadRefusalText(*port));
}

// Starts from the device's present options, so whatever the dialog does not edit is carried over
// unchanged.
TDeviceLogOptions TFormMonitorPara::RowOptions(const TRow &Row) const {
  TDeviceLogOptions options = Row.Log->GetLogOptions();
  options.MonEnabled = Row.Checked;
  options.LogItems = LogItemsOf(Row.Items, Row.Log->LogFacts());
  options.MonIntervalMin = Row.Interval;
  options.MonUnitIsSec = Row.UnitIsSec;
  options.LogFileDurationFlag = Row.DurationFlag;
  options.MonDays = Row.Days;
  options.LogFileFormat = Row.Format;
  options.LogColumnName = Row.ColumnName;
  // Stored beside the name so that AddRow can tell a default name from a chosen one next time: if
  // the two are equal, the name follows a renamed connection. It must be set before the next line,
  // which uses it.
  options.DefaultLogFileName = DefaultName(Row);
  options.LogFileName = AppliedLogFileName(Row.FileName, options.DefaultLogFileName);
  options.LogFilePath = AppliedLogFilePath(Row.FilePath);
  return options;
}

// The row's window must still exist, which the callers check. If any port is polling, not just
// this device's own, the new caption is only marked as pending; otherwise it is built at once.
void TFormMonitorPara::ApplyOptions(const TRow &Row, const TDeviceLogOptions &Options) {
  TDeviceWindow *window = Row.Window.get();
  Row.Log->SetLogOptions(Options);
  const bool polling =
      std::any_of(Ports.cbegin(), Ports.cend(), [](const TFormPModbus *port) { return port->IsPolling(); });
  if (polling) window->SetCaptionRefreshPending(true);
  else window->SetCaption(window->BuildCaption(window->Caption()));
}

bool TFormMonitorPara::eventFilter(QObject *Watched, QEvent *Event) {
  auto *field = qobject_cast<QLineEdit *>(Watched);
  if (field && Event->type() == QEvent::KeyPress && (field == EditFilename || field == EditFilePath)) {
    const QString text = static_cast<QKeyEvent *>(Event)->text();
    const QString &refused = field == EditFilename ? kRefusedNameChars : kRefusedPathChars;
    // Arrow keys and the like carry no text and pass. A refused character is swallowed by
    // returning true, so it never reaches the field.
    if (!text.isEmpty() && std::any_of(text.cbegin(), text.cend(), [&](QChar c) { return refused.contains(c); })) {
      QApplication::beep();
      return true;
    }
  }
  // The event is still handed on afterwards, so the field can do its own work on losing the focus.
  // The result of EditFilenameExit is not needed, as it has already restored the entry itself.
  if (field && Event->type() == QEvent::FocusOut) {
    if (field == EditRecordInterval) EditRecordIntervalExit();
    else if (field == EditFilename || field == EditFilePath) EditFilenameExit(field);
  }
  return QDialog::eventFilter(Watched, Event);
}
