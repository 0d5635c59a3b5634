/*
 * Builds the settings page of one data log, picked by the zero-based log_, and a slider that
 * paints a coloured range and number labels. LoadFromData copies the log's fields from the shared
 * window object into the controls and recounts its registers from the parameter list. The Add,
 * Remove and Clear handlers then edit the list widget and the register count, and ShowCounters
 * derives the byte figures from that count. Edits reach the window's log fields only through
 * SaveToData, which ButtonUpdateClick calls just before the write.
 */
#include "families/vq/frmYQD_DataLogSettings.h"

#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/RadioRule.h"
#include "framework/TablePage.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionSlider>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using W = TFormKelvroVQForm;

const QString SDataLogFull = QStringLiteral("Data Log Parameters are full.");
const QString SDataLogEraseNotice = QStringLiteral("Notice: Data Log 1, 2 and 3 will be erased!");
// The bar's range runs one position past the last sector. TrackBarChange pulls a drag to 64 back
// to 63, so 64 never stays as the chosen position.
constexpr int kLastSector = 63, kTrackBarMaximum = 64, kIntervalMaximum = 1440;
// A date no one set shows as the first day the meters keep.
const QDate kFirstLogDate{2000, 1, 1};

// Both an invalid date and the no-date marker are replaced; other dates pass unchanged. Loading
// and saving both use it, so the pickers and the log's fields agree on the same date.
QDate DataLogShownDate(const QDate &Date) { return !Date.isValid() || Date == kKelvroVQNoDate ? kFirstLogDate : Date; }

QLineEdit *DataLogReadOnlyEdit(const QString &Name, QWidget *Parent) {
  auto *edit = new QLineEdit(Parent);
  edit->setObjectName(Name);
  edit->setReadOnly(true);
  return edit;
}

// Reads the register address back out of a list entry: the text before the first colon is taken as
// hexadecimal, so "100A: Name" gives 0x100A. Text that is not a hexadecimal number gives 0,
// because toUInt returns 0 on failure.
uint16_t DataLogEntryRegister(const QString &Entry) {
  return uint16_t(Entry.section(u':', 0, 0).trimmed().toUInt(nullptr, 16));
}

} // namespace

// ---- TSelectionSlider -----------------------------------------------------------------
void TSelectionSlider::SetSelection(int Start, int End) {
  // Both ends are slider positions, not pixels. paintEvent draws the band only when the end is
  // greater than the start, so equal values hide it.
  selectionStart_ = Start;
  selectionEnd_ = End;
  update();
}

void TSelectionSlider::SetTickLabels(const QList<int> &Values) {
  tickLabels_ = Values;
  // The labels add to the size hints, so the layout has to ask for them again; a repaint alone
  // would leave the height as it was.
  updateGeometry();
  update();
}

// One line of text, or 0 without labels, in which case the size hints and the style rectangle stay
// those of a plain QSlider.
int TSelectionSlider::LabelsHeight() const { return tickLabels_.isEmpty() ? 0 : fontMetrics().height(); }

QSize TSelectionSlider::sizeHint() const { return QSlider::sizeHint() + QSize(0, LabelsHeight()); }

QSize TSelectionSlider::minimumSizeHint() const { return QSlider::minimumSizeHint() + QSize(0, LabelsHeight()); }

// The handle's centre travels the groove's width less one handle width, starting half a handle in.
// With a groove at x 0 of width 210 and a handle of 10, position 32 of 0 to 64 lands at 5 + 100 =
// 105. The span is held at 1 or more for a widget too narrow to hold the handle.
int TSelectionSlider::TickX(int Value) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  const int span = groove.width() - handle.width();
  return groove.x() + handle.width() / 2 +
         QStyle::sliderPositionFromValue(minimum(), maximum(), Value, std::max(span, 1));
}

// QSlider calls this virtual method for its own drawing and mouse handling, and TickX and
// paintEvent call it too, so they all work from the same shortened rectangle. With a height of 40
// and labels of 15, the bar gets rows 0 to 24 and the labels start at row 25.
void TSelectionSlider::initStyleOption(QStyleOptionSlider *Option) const {
  QSlider::initStyleOption(Option);
  Option->rect.setHeight(height() - LabelsHeight());
}

void TSelectionSlider::paintEvent(QPaintEvent *Event) {
  // The base class paints first, with a painter of its own that has finished before the one below
  // opens, since a widget takes only one active painter at a time. The band and labels therefore
  // lie on top of the bar.
  QSlider::paintEvent(Event);
  QStyleOptionSlider option;
  initStyleOption(&option);
  QPainter painter(this);
  if (selectionEnd_ > selectionStart_) {
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int middle = groove.center().y();
    // QRect's two corner points are both inside the rectangle, so the band is five pixels high,
    // centred on the groove.
    painter.fillRect(QRect(QPoint(TickX(selectionStart_), middle - 2), QPoint(TickX(selectionEnd_), middle + 2)),
                     QColor(0, 120, 215));
  }
  const int width = this->width();
  for (const int value : tickLabels_) {
    const QString text = QString::number(value);
    const int textWidth = fontMetrics().horizontalAdvance(text);
    // Centres the text under its tick but keeps it inside the widget: in a width of 200, a text 14
    // wide at tick 198 would start at 191 and is moved to 186. The inner max keeps the upper bound
    // from falling below 0, which std::clamp does not allow.
    const int left = std::clamp(TickX(value) - textWidth / 2, 0, std::max(0, width - textWidth));
    painter.drawText(QRect(left, option.rect.bottom() + 1, textWidth, LabelsHeight()), Qt::AlignCenter, text);
  }
}

// ---- TFrameYQD_DataLogSettings -----------------------------------------------------------
TFrameYQD_DataLogSettings::TFrameYQD_DataLogSettings(TFormDeviceUI *AOwner, int Log) : TPageFrame(AOwner), log_(Log) {
  auto *layout = new QVBoxLayout(this);
  auto *heading = new QLabel(QStringLiteral("  Data Log %1 Settings ").arg(Log + 1), this);
  heading->setObjectName(QStringLiteral("LabelHeading"));
  layout->addWidget(heading);

  auto *lists = new QHBoxLayout;
  auto *catalogue = new QVBoxLayout;
  ComboDataType = new QComboBox(this);
  ComboDataType->setObjectName(QStringLiteral("ComboDataType"));
  ComboDataType->addItems(KelvroVQ::DataLogCatalog().GroupTexts());
  catalogue->addWidget(ComboDataType);
  ListDataLog = new QListWidget(this);
  ListDataLog->setObjectName(QStringLiteral("ListDataLog"));
  ListDataLog->setSelectionMode(QAbstractItemView::ExtendedSelection);
  catalogue->addWidget(ListDataLog);
  lists->addLayout(catalogue);
  auto *buttons = new QVBoxLayout;
  buttons->addStretch(1);
  const auto button = [this, buttons](const QString &Name, const QString &Text) {
    auto *b = new QPushButton(Text, this);
    b->setObjectName(Name);
    buttons->addWidget(b);
    return b;
  };
  ButtonAdd = button(QStringLiteral("ButtonAdd"), QStringLiteral("Add >>"));
  ButtonRemove = button(QStringLiteral("ButtonRemove"), QStringLiteral("<< Remove"));
  ButtonClearAll = button(QStringLiteral("ButtonClearAll"), QStringLiteral("Clear All"));
  buttons->addStretch(1);
  lists->addLayout(buttons);
  ListDataLogSet = new QListWidget(this);
  ListDataLogSet->setObjectName(QStringLiteral("ListDataLogSet"));
  ListDataLogSet->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lists->addWidget(ListDataLogSet);
  layout->addLayout(lists, 1);

  auto *sectors = new QGroupBox(QStringLiteral("Registers and Sectors"), this);
  auto *sectorsGrid = new QGridLayout(sectors);
  sectorsGrid->addWidget(new QLabel(QStringLiteral("Registers"), sectors), 0, 0);
  EditRegisters = DataLogReadOnlyEdit(QStringLiteral("EditRegisters"), sectors);
  sectorsGrid->addWidget(EditRegisters, 0, 1);
  sectorsGrid->addWidget(new QLabel(QStringLiteral("Sectors"), sectors), 0, 2);
  EditSectors = DataLogReadOnlyEdit(QStringLiteral("EditSectors"), sectors);
  // Shown by no one for long: LoadFromData at the end of the constructor replaces it with the
  // log's own text.
  EditSectors->setText(QStringLiteral("10"));
  sectorsGrid->addWidget(EditSectors, 0, 3);
  TrackBar = new TSelectionSlider(Qt::Horizontal, sectors);
  TrackBar->setObjectName(QStringLiteral("TrackBar%1").arg(Log + 1));
  TrackBar->setRange(0, kTrackBarMaximum);
  TrackBar->setTickPosition(QSlider::TicksBelow);
  TrackBar->setTickInterval(10);
  sectorsGrid->addWidget(TrackBar, 1, 0, 1, 4);
  TrackBar->SetTickLabels({0, 10, 20, 30, 40, 50, 60, kLastSector});
  sectorsGrid->addWidget(new QLabel(QStringLiteral("(Drag the bar to control)"), sectors), 2, 0, 1, 4);
  layout->addWidget(sectors);

  auto *bottom = new QHBoxLayout;
  auto *bytes = new QGroupBox(QStringLiteral("Bytes"), this);
  auto *bytesGrid = new QGridLayout(bytes);
  bytesGrid->addWidget(new QLabel(QStringLiteral("Total Bytes Used"), bytes), 0, 0);
  EditBytesUsed = DataLogReadOnlyEdit(QStringLiteral("EditBytesUsed"), bytes);
  bytesGrid->addWidget(EditBytesUsed, 0, 1);
  bytesGrid->addWidget(new QLabel(QStringLiteral("Bytes Remaining"), bytes), 1, 0);
  EditBytesRemaining = DataLogReadOnlyEdit(QStringLiteral("EditBytesRemaining"), bytes);
  bytesGrid->addWidget(EditBytesRemaining, 1, 1);
  bottom->addWidget(bytes);
  auto *other = new QGroupBox(QStringLiteral("Other"), this);
  auto *otherRow = new QHBoxLayout(other);
  otherRow->addWidget(new QLabel(QStringLiteral("Logging Interval"), other));
  EditInterval = new TTextSpin(other);
  EditInterval->setObjectName(QStringLiteral("EditInterval"));
  EditInterval->setRange(0, kIntervalMaximum);
  // As wide as its range needs, whatever text it keeps.
  EditInterval->setMinimumWidth(EditInterval->sizeHint().width());
  EditInterval->setWrapping(true);
  EditInterval->setToolTip(QStringLiteral("Range: 0~1440"));
  otherRow->addWidget(EditInterval);
  otherRow->addWidget(new QLabel(QStringLiteral("min"), other));
  bottom->addWidget(other);
  auto *timer = new QGroupBox(QStringLiteral("Logging Timer"), this);
  auto *timerGrid = new QGridLayout(timer);
  RadioButtonDisable = new QRadioButton(QStringLiteral("Disable"), timer);
  RadioButtonDisable->setObjectName(QStringLiteral("RadioButtonDisable"));
  RadioButtonEnable = new QRadioButton(QStringLiteral("Enable"), timer);
  RadioButtonEnable->setObjectName(QStringLiteral("RadioButtonEnable"));
  timerGrid->addWidget(RadioButtonDisable, 0, 0);
  timerGrid->addWidget(RadioButtonEnable, 0, 1);
  // Date and Time are references to the page's member pointers, so each call fills in the two
  // members passed to it as well as placing the widgets in their row.
  const auto picker = [timer, timerGrid](int Row, const QString &Caption, const QString &Name, QDateEdit *&Date,
                                         TTextClockEdit<QTimeEdit> *&Time) {
    timerGrid->addWidget(new QLabel(Caption, timer), Row, 0);
    Date = new QDateEdit(timer);
    Date->setObjectName(QStringLiteral("DatePicker") + Name);
    Date->setCalendarPopup(true);
    Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    timerGrid->addWidget(Date, Row, 1);
    Time = new TTextClockEdit<QTimeEdit>(QStringLiteral("HH:mm:ss"), timer);
    Time->setObjectName(QStringLiteral("TimePicker") + Name);
    timerGrid->addWidget(Time, Row, 2);
  };
  picker(1, QStringLiteral("Start Time"), QStringLiteral("StartTime"), DatePickerStartTime, TimePickerStartTime);
  picker(2, QStringLiteral("End Time"), QStringLiteral("EndTime"), DatePickerEndTime, TimePickerEndTime);
  bottom->addWidget(timer);
  layout->addLayout(bottom);
  ButtonUpdate = new QPushButton(QStringLiteral("Update Device"), this);
  ButtonUpdate->setObjectName(QStringLiteral("ButtonUpdate"));
  layout->addWidget(ButtonUpdate, 0, Qt::AlignRight);

  connect(ComboDataType, &QComboBox::currentIndexChanged, this, [this](int Group) { FillDataLogParameterList(Group); });
  connect(TrackBar, &QSlider::valueChanged, this, [this](int Position) { TrackBarChange(Position); });
  connect(ButtonAdd, &QPushButton::clicked, this, [this] { ButtonAddClick(); });
  connect(ButtonRemove, &QPushButton::clicked, this, [this] { ButtonRemoveClick(); });
  connect(ButtonClearAll, &QPushButton::clicked, this, [this] { ButtonClearAllClick(); });
  connect(ButtonUpdate, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonUpdateClick(); }); });

  LoadFromData();
  // The combo box took its first entry before its signal was connected, so the handler has not run
  // yet and the first group has to be listed here.
  FillDataLogParameterList(ComboDataType->currentIndex());
}

// Only the write depends on polling; the other controls stay usable, so a set-up can be prepared
// without it.
void TFrameYQD_DataLogSettings::UpdatePageControls(bool Polling) { ButtonUpdate->setEnabled(Polling); }

// Rows are added in the catalogue's order and must stay so: ButtonAddClick passes the row number
// to RegisterOf as the item's index within the group.
void TFrameYQD_DataLogSettings::FillDataLogParameterList(int Group) {
  ListDataLog->clear();
  for (const KelvroVQ::TDataLogParameter &parameter : KelvroVQ::DataLogCatalog().Group(Group))
    ListDataLog->addItem(parameter.Name);
}

// Loading and saving both take this one list, so a button stands for the same timer value in both
// directions.
QList<QAbstractButton *> TFrameYQD_DataLogSettings::TimerButtons() const {
  return {RadioButtonDisable, RadioButtonEnable};
}

int TFrameYQD_DataLogSettings::Floor() const {
  // Log 0 has no log before it, and the test also keeps the index from going below 0. The position
  // comes from the previous log's field in the window, so a change on that log's page counts here
  // once that page has saved it.
  return log_ == 0 ? 0 : WindowAs<W>().DataLogs[size_t(log_ - 1)].TrackBar;
}

void TFrameYQD_DataLogSettings::LoadFromData() {
  W &window = WindowAs<W>();
  TKelvroVQDataLog &log = window.DataLogs[size_t(log_)];
  // The replacement is stored in the log as well as shown. The picker ignores an invalid date and
  // would otherwise keep whatever it showed before.
  log.StartDate = DataLogShownDate(log.StartDate);
  log.EndDate = DataLogShownDate(log.EndDate);
  EditRegisters->setText(log.Registers);
  EditSectors->setText(log.Sectors);
  EditInterval->SetText(log.Interval);
  EditBytesUsed->setText(log.BytesUsed);
  EditBytesRemaining->setText(log.BytesRemaining);
  {
    // With signals on, setValue would run TrackBarChange, which could move the bar and would
    // overwrite the sector text just loaded. The band is therefore set by hand after this block.
    const QSignalBlocker blocker(TrackBar);
    TrackBar->setValue(log.TrackBar);
  }
  TrackBar->SetSelection(Floor(), log.TrackBar);
  SelectRadio(TimerButtons(), log.LoggingTimer);
  DatePickerStartTime->setDate(log.StartDate);
  TimePickerStartTime->SetText(log.StartTime);
  DatePickerEndTime->setDate(log.EndDate);
  TimePickerEndTime->SetText(log.EndTime);
  QStringList &list = window.DataLogLists[size_t(log_)];
  // The window's list is rebuilt from the log's semicolon text, which is what counts on loading;
  // SaveToData does the reverse.
  list = KelvroVQ::SemicolonTextToStrings(log.DataLogSet);
  ListDataLogSet->clear();
  ListDataLogSet->addItems(list);
  // The working counters follow the list shown, wherever it came from (the
  // meter or a parameter file), so Add and Remove count from it.
  int registers = 0;
  for (const QString &entry : list) registers += KelvroVQ::GetDataLogRegisterWidth(DataLogEntryRegister(entry));
  // Each register takes two bytes: entries of 2, 2 and 1 registers make 5 registers and 10 bytes,
  // leaving 218 of 228. The text boxes keep the figures loaded from the log until ShowCounters
  // rewrites them.
  window.DataLogRegisterCount[size_t(log_)] = registers;
  window.DataLogRead.Logs[size_t(log_)].RecordValueBytes = 2 * registers;
  window.DataLogBytesFree[size_t(log_)] = kKelvroVQDataLogRecordBytes - 2 * registers;
}

void TFrameYQD_DataLogSettings::SaveToData() {
  W &window = WindowAs<W>();
  TKelvroVQDataLog &log = window.DataLogs[size_t(log_)];
  log.Registers = EditRegisters->text();
  log.Sectors = EditSectors->text();
  log.Interval = EditInterval->Text();
  log.BytesUsed = EditBytesUsed->text();
  log.BytesRemaining = EditBytesRemaining->text();
  log.TrackBar = TrackBar->value();
  // The checked button is read only when the stored word no longer matches it; otherwise a word
  // with no button of its own would be lost on saving.
  if (!RadioKeepsValue(TimerButtons(), log.LoggingTimer)) log.LoggingTimer = ReadRadio(TimerButtons());
  log.StartDate = DataLogShownDate(DatePickerStartTime->date());
  log.StartTime = TimePickerStartTime->Text();
  log.EndDate = DataLogShownDate(DatePickerEndTime->date());
  log.EndTime = TimePickerEndTime->Text();
  QStringList &list = window.DataLogLists[size_t(log_)];
  // Add, Remove and Clear change only the list widget, so the window's list is refilled from it
  // before the semicolon text is made.
  list.clear();
  for (int i = 0; i < ListDataLogSet->count(); ++i) list << ListDataLogSet->item(i)->text();
  log.DataLogSet = KelvroVQ::StringsToSemicolonText(list);
}

// Derives every displayed and stored figure from the register count, so callers change that count
// first and call this afterwards. The count is a reference, so raising a negative value to 0 is
// kept in the window too.
void TFrameYQD_DataLogSettings::ShowCounters() {
  W &window = WindowAs<W>();
  int &registers = window.DataLogRegisterCount[size_t(log_)];
  registers = std::max(registers, 0);
  const int used = 2 * registers;
  window.DataLogRead.Logs[size_t(log_)].RecordValueBytes = used;
  window.DataLogBytesFree[size_t(log_)] = kKelvroVQDataLogRecordBytes - used;
  EditBytesUsed->setText(QString::number(used));
  EditBytesRemaining->setText(QString::number(window.DataLogBytesFree[size_t(log_)]));
  EditRegisters->setText(QString::number(registers));
}

// Takes the selected rows from top to bottom, skipping names already in the set. The first one
// that does not fit ends the loop with a message; those added before it stay.
void TFrameYQD_DataLogSettings::ButtonAddClick() {
  W &window = WindowAs<W>();
  const int group = ComboDataType->currentIndex();
  for (int item = 0; item < ListDataLog->count(); ++item) {
    if (!ListDataLog->item(item)->isSelected()) continue;
    const QString name = ListDataLog->item(item)->text();
    bool present = false;
    // Compares the catalogue name with all the text after the entry's first ": ", so a name that
    // contains ": " itself still matches.
    for (int i = 0; i < ListDataLogSet->count() && !present; ++i)
      present = ListDataLogSet->item(i)->text().section(QStringLiteral(": "), 1) == name;
    if (present) continue;
    const uint16_t reg = KelvroVQ::DataLogCatalog().RegisterOf(group, item);
    const int registers = KelvroVQ::GetDataLogRegisterWidth(reg);
    // An exact fit is allowed: with 2 bytes free, one register goes in and two registers (4 bytes)
    // are refused. An empty remaining text skips the test, but ShowCounters fills that text after
    // the first addition, so later rows are tested.
    if (!EditBytesRemaining->text().isEmpty() && 2 * registers > window.DataLogBytesFree[size_t(log_)]) {
      Dialogs().MessageBox(SDataLogFull, SCaptionConfirm, TMsgButtons::OK, TMsgIcon::None);
      return;
    }
    ListDataLogSet->addItem(KelvroVQ::DataLogCatalog().Entry(reg));
    window.DataLogRegisterCount[size_t(log_)] += registers;
    // Must run inside the loop: the next selected row is tested against the free bytes that this
    // call updates.
    ShowCounters();
  }
}

void TFrameYQD_DataLogSettings::ButtonRemoveClick() {
  W &window = WindowAs<W>();
  // Runs from the last row up, because taking a row out shifts the ones below it and a forward
  // loop would skip the next row.
  for (int i = ListDataLogSet->count() - 1; i >= 0; --i) {
    if (!ListDataLogSet->item(i)->isSelected()) continue;
    const uint16_t reg = DataLogEntryRegister(ListDataLogSet->item(i)->text());
    // takeItem hands the item over to the caller, so it has to be deleted here. Its register was
    // read above, while the text still existed.
    delete ListDataLogSet->takeItem(i);
    window.DataLogRegisterCount[size_t(log_)] -= KelvroVQ::GetDataLogRegisterWidth(reg);
  }
  ShowCounters();
}

void TFrameYQD_DataLogSettings::ButtonClearAllClick() {
  ListDataLogSet->clear();
  WindowAs<W>().DataLogRegisterCount[size_t(log_)] = 0;
  ShowCounters();
}

// The bar's position is a running total over the logs, and the sectors are its distance from the
// floor. With a floor of 20, position 35 gives 15 sectors, a drag to 12 goes back to 20 and gives
// 0, and a drag to 64 goes back to 63 and gives 43.
void TFrameYQD_DataLogSettings::TrackBarChange(int Position) {
  const int position = std::clamp(Position, Floor(), kLastSector);
  if (position != Position) {
    // setValue emits valueChanged, which calls this method again with a position that is already
    // in range. That inner call updates the band and the text, so this one has nothing left to do.
    TrackBar->setValue(position);
    return;
  }
  TrackBar->SetSelection(Floor(), position);
  EditSectors->setText(QString::number(position - Floor()));
}

void TFrameYQD_DataLogSettings::ButtonUpdateClick() {
  W &window = WindowAs<W>();
  ConfirmSettingsWrite(window, [&](const TWritePermit &Permit) {
    if (Dialogs().MessageBox(SDataLogEraseNotice, SCaptionConfirm, TMsgButtons::YesNo, TMsgIcon::Warning,
                             TMsgResult::No) != TMsgResult::Yes)
      return;
    // Saving waits for the Yes, so a refusal leaves the log's fields as they were. It has to come
    // before the write, which is given only the permit and the log's number and no values from the
    // controls.
    SaveToData();
    window.WriteDataLogSection(Permit, log_);
  });
}
