/*
 * Shows the state of three on-board logs and reads the records of a chosen one into a grid. A
 * click on Read All checks the start record, has the window's DataLogRead plan the read, sizes the
 * grid and queues the first requests. Each reply then comes in through ShowRegisters: window
 * replies fill rows and status replies update the labels, and both hand the event to DataLogRead
 * and queue the requests it returns. The plan lives in the device window, not in the page, so
 * opening the page first stops what was running. The grid must be laid out before replies come,
 * because rows outside it are dropped.
 */
#include "families/vq/frmYQD_DataLog.h"

#include "families/vq/KelvroVQDataLogCatalog.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQF_RecordPanel.h"
#include "framework/ListExport.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;

// ButtonReadAllClick compares the window status label with this text, so it must match what
// DataLogWindowStatusText gives for that state; with any other wording the read would not be
// refused.
const QString SMemoryErasing = QStringLiteral("Memory is being erased");
const QString SConfirmEraseWait = QStringLiteral("Memory is being erased, please wait and try later.");
const QString SConfirmRead = QStringLiteral("Are you sure you want to read the Data Log?");
const QString SConfirmStop = QStringLiteral("Are you sure you want to stop reading Data Logs?");
const QString SBadStartRecord = QStringLiteral("Start Record Num must be a whole number from 1 to %1.");

// The grid's design sizes at 8 points; each point more widens a column by 6
// and heightens a row by 1.
constexpr int kDesignColumnWidth = 50, kDesignRowHeight = 18, kDesignPoints = 8;

// Gives the log's index from 0, or -1 for a block that is no log's status, which ShowRegisters
// then ignores.
int LogOfStatus(B Block) {
  switch (Block) {
  case B::DataLog1Status: return 0;
  case B::DataLog2Status: return 1;
  case B::DataLog3Status: return 2;
  default: return -1;
  }
}

} // namespace

// ---- TDataLogGridModel --------------------------------------------------------------
int TDataLogGridModel::rowCount(const QModelIndex &Parent) const { return Parent.isValid() ? 0 : int(grid_.size()); }

// The table is flat: a valid parent is a cell, and cells have no children, so both counts are 0
// for it.
int TDataLogGridModel::columnCount(const QModelIndex &Parent) const { return Parent.isValid() ? 0 : columns_; }

QVariant TDataLogGridModel::data(const QModelIndex &Index, int Role) const {
  if (!Index.isValid()) return {};
  const bool fixed = Index.row() == 0 || Index.column() == 0;
  switch (Role) {
  // Rows may hold fewer cells than the grid has columns; value() gives an empty string past their
  // end, so short and unread rows need no padding.
  case Qt::DisplayRole: return grid_[Index.row()].value(Index.column());
  case Qt::ForegroundRole: return QColor(fixed ? Qt::black : Qt::blue);
  case Qt::BackgroundRole: return fixed ? QVariant(QColor(0xF0, 0xF0, 0xF0)) : QVariant();
  default: return {};
  }
}

void TDataLogGridModel::Reset(int Rows, int Columns, const QStringList &Header) {
  beginResetModel();
  columns_ = Columns;
  // At least one row is kept, so the header row exists even when Rows is 0 and FilledRows can
  // start at the second row.
  grid_ = QVector<QStringList>(std::max(Rows, 1), QStringList());
  grid_[0] = Header.mid(0, Columns);
  endResetModel();
}

int TDataLogGridModel::FilledRows() const {
  // Needs a grid that Reset has sized, since it steps past row 0 without a check; the page's
  // constructor sees to that through LayOutGrid.
  return int(std::count_if(grid_.begin() + 1, grid_.end(), [](const QStringList &Row) { return !Row.value(0).isEmpty(); }));
}

void TDataLogGridModel::SetRow(int Row, const QStringList &Cells) {
  // A row outside the grid is dropped without a message, as is the header's negative side; the
  // caller ShowWindow also keeps row 0 from being overwritten.
  if (Row < 0 || Row >= grid_.size()) return;
  grid_[Row] = Cells.mid(0, columns_);
  emit dataChanged(index(Row, 0), index(Row, std::max(columns_ - 1, 0)));
}

// ---- TFrameYQD_DataLog ---------------------------------------------------------------
TFrameYQD_DataLog::TFrameYQD_DataLog(TFormDeviceUI *AOwner) : TPageFrame(AOwner) {
  auto *layout = new QVBoxLayout(this);
  // The status groups take the width their captions and time stamps need.
  auto *logs = new QWidget(this);
  auto *logRow = new QHBoxLayout(logs);
  logRow->setContentsMargins(0, 0, 0, 0);
  const QStringList captions{QStringLiteral("Max Records"),   QStringLiteral("Used Records"),
                             QStringLiteral("Record Size"),   QStringLiteral("Window Status"),
                             QStringLiteral("First Record Time Stamp"), QStringLiteral("Last Record Time Stamp")};
  const QStringList names{QStringLiteral("LabelMaxRecords"), QStringLiteral("LabelUsedRecord"),
                          QStringLiteral("LabelRecordSize"), QStringLiteral("LabelWindowStatus"),
                          QStringLiteral("LabelFirstRecord"), QStringLiteral("LabelLastRecord")};
  // Captions, names and labels run in the same order, as k picks from all three. With k = 1 and
  // log = 2 the value label is stored in LabelUsedRecord[2] and named "LabelUsedRecord3".
  std::array<std::array<QLabel *, 3> *, 6> labels{&LabelMaxRecords,   &LabelUsedRecord,  &LabelRecordSize,
                                                   &LabelWindowStatus, &LabelFirstRecord, &LabelLastRecord};
  for (int log = 0; log < kDataLogLogs; ++log) {
    auto *group = new QGroupBox(QStringLiteral("Data Log %1").arg(log + 1), logs);
    auto *grid = new QGridLayout(group);
    for (int k = 0; k < captions.size(); ++k) {
      grid->addWidget(new QLabel(captions[k], group), k, 0);
      auto *value = new QLabel(group);
      value->setObjectName(names[k] + QString::number(log + 1));
      QPalette blue = value->palette();
      blue.setColor(QPalette::WindowText, Qt::blue);
      value->setPalette(blue);
      grid->addWidget(value, k, 1);
      (*labels[size_t(k)])[size_t(log)] = value;
    }
    logRow->addWidget(group);
  }
  layout->addWidget(logs);

  auto *controls = new QWidget(this);
  controls->setMaximumWidth(kRecordPanelWidth);
  auto *row = new QHBoxLayout(controls);
  row->setContentsMargins(0, 0, 0, 0);
  ComboDataLog = new QComboBox(controls);
  ComboDataLog->setObjectName(QStringLiteral("ComboDataLog"));
  // The item's index is used directly as the index into Logs and DataLogLists, so the order must
  // stay. The texts end in a space, which is trimmed where they name a log in a message.
  ComboDataLog->addItems({QStringLiteral("Data Log 1 "), QStringLiteral("Data Log 2 "), QStringLiteral("Data Log 3 ")});
  row->addWidget(ComboDataLog);
  ComboDataCount = new QComboBox(controls);
  ComboDataCount->setObjectName(QStringLiteral("ComboDataCount"));
  // The item's index is cast to TDataLogReadMode, so the items must keep the order of that enum;
  // swapping two would start the wrong kind of read.
  ComboDataCount->addItems({QStringLiteral("Read newest 50 records"), QStringLiteral("Read one window"),
                            QStringLiteral("Read 1000 records")});
  row->addWidget(ComboDataCount);
  row->addWidget(new QLabel(QStringLiteral("Start Record Num"), controls));
  EditStartRecord = new QLineEdit(QStringLiteral("1"), controls);
  EditStartRecord->setObjectName(QStringLiteral("EditStartRecord"));
  EditStartRecord->setMaximumWidth(EditStartRecord->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
  // The combo takes its first index before its signal is connected below, so the field's opening
  // state has to be set here by hand.
  SetRecordEditable(EditStartRecord, false);
  row->addWidget(EditStartRecord);
  LabelRecords = new QLabel(controls);
  LabelRecords->setObjectName(QStringLiteral("LabelRecords"));
  row->addWidget(LabelRecords);
  ButtonReadAll = new QPushButton(QStringLiteral("Read All"), controls);
  ButtonReadAll->setObjectName(QStringLiteral("ButtonReadAll"));
  ButtonReadAll->setEnabled(false);
  row->addWidget(ButtonReadAll);
  ButtonStopReading = new QPushButton(QStringLiteral("Stop"), controls);
  ButtonStopReading->setObjectName(QStringLiteral("ButtonStopReading"));
  ButtonStopReading->setEnabled(false);
  row->addWidget(ButtonStopReading);
  ButtonSave = new QPushButton(QStringLiteral("Save to File"), controls);
  ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
  row->addWidget(ButtonSave);
  row->addStretch(1);
  layout->addWidget(controls);

  Grid = new TDataLogGridModel(this);
  StringGridDataLog = new QTableView(this);
  StringGridDataLog->setObjectName(QStringLiteral("StringGridDataLog"));
  StringGridDataLog->setModel(Grid);
  StringGridDataLog->horizontalHeader()->hide();
  StringGridDataLog->verticalHeader()->hide();
  StringGridDataLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const int points = std::max(font().pointSize(), 1);
  // At 10 points a column is 50 + 6 * 2 = 62 wide and a row 18 + 2 = 20 high. The width is set
  // before LayOutGrid, which derives its wider columns from it.
  defaultColumnWidth_ = kDesignColumnWidth + 6 * (points - kDesignPoints);
  StringGridDataLog->horizontalHeader()->setDefaultSectionSize(defaultColumnWidth_);
  StringGridDataLog->verticalHeader()->setDefaultSectionSize(kDesignRowHeight + (points - kDesignPoints));
  StringGridDataLog->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  layout->addWidget(StringGridDataLog, 1);
  LayOutGrid({}, 100);

  connect(ComboDataCount, &QComboBox::currentIndexChanged, this, [this](int Index) { ComboDataCountChange(Index); });
  connect(ButtonReadAll, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonReadAllClick(); }); });
  connect(ButtonStopReading, &QPushButton::clicked, this, [this] { ButtonStopReadingClick(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });

  // Opening the page stops every read and selects the logs again; a
  // selection that fails ends the read running.
  W &window = WindowAs<W>();
  window.DataLogRead.StopAll();
  window.DataLogSetupRead = false;
  window.DataLogSelection.Resume();
  // The callback stays in the window's selection after this page is gone, so the page is held by a
  // QPointer, which turns null when the page is destroyed. The read is stopped either way; the
  // controls are touched only while the page exists.
  window.DataLogSelection.Stopped = [&window, page = QPointer<TFrameYQD_DataLog>(this)] {
    window.DataLogRead.Stop();
    if (page) page->SetIdle();
  };
}

void TFrameYQD_DataLog::UpdatePageControls(bool Polling) {
  // Only the end of polling acts here. The buttons come back through SetIdle, the replies or a new
  // read, not through polling starting again.
  if (Polling) return;
  ButtonReadAll->setEnabled(false);
  ButtonStopReading->setEnabled(false);
}

void TFrameYQD_DataLog::LayOutGrid(const QStringList &List, int Records) {
  QStringList header{QStringLiteral("No."), QStringLiteral("Time Stamp")};
  // Takes what follows the first ": " of a list entry: "A: B: C" gives "B: C". An entry without
  // that separator gives an empty heading.
  for (const QString &entry : List) header << entry.section(QStringLiteral(": "), 1);
  const int columns = std::max(int(header.size()), 18);
  // An empty list gets 18 columns, of which two have headings; otherwise there is one column per
  // entry after the first two, so 20 entries make 22 columns. Records + 1 leaves room for the
  // header row.
  Grid->Reset(Records + 1, List.isEmpty() ? columns : int(header.size()), header);
  QHeaderView *columnsHeader = StringGridDataLog->horizontalHeader();
  // Sections can be resized once the model has these columns, hence after Reset. From a default of
  // 50, the time stamp gets 125 and each register column 75, or 50 when the list is empty.
  columnsHeader->resizeSection(1, defaultColumnWidth_ * 5 / 2);
  for (int c = 2; c < Grid->columnCount(); ++c)
    columnsHeader->resizeSection(c, List.isEmpty() ? defaultColumnWidth_ : defaultColumnWidth_ * 3 / 2);
}

void TFrameYQD_DataLog::SetIdle() {
  ButtonStopReading->setEnabled(false);
  ButtonReadAll->setEnabled(true);
  ComboDataLog->setEnabled(true);
  ComboDataCount->setEnabled(true);
}

void TFrameYQD_DataLog::ComboDataCountChange(int Index) {
  // The newest-50 mode needs no start record, so the field is locked for it and opened for the
  // other modes.
  SetRecordEditable(EditStartRecord, Index != int(TDataLogReadMode::Newest50));
  if (Index == int(TDataLogReadMode::OneWindow)) ButtonStopReading->setEnabled(false);
}

std::optional<int64_t> TFrameYQD_DataLog::StartRecord(int64_t Used) const {
  bool ok = false;
  const qlonglong start = EditStartRecord->text().trimmed().toLongLong(&ok);
  // With 200 used records, "1" and "200" pass, while "0", "201", an empty field and "1.5" are
  // refused with the message.
  if (ok && start >= 1 && start <= Used) return start;
  ShowPrompt(SBadStartRecord.arg(Used));
  return std::nullopt;
}

void TFrameYQD_DataLog::ButtonReadAllClick() {
  W &window = WindowAs<W>();
  TKelvroVQDataLogRead &read = window.DataLogRead;
  // ShowWindow writes the same status to the labels of all three logs, so looking at one is enough
  // whichever log is chosen.
  if (LabelWindowStatus[2]->text() == SMemoryErasing) {
    Dialogs().MessageBox(SConfirmEraseWait, SCaptionConfirm, TMsgButtons::OK, TMsgIcon::None);
    return;
  }
  const int logIndex = ComboDataLog->currentIndex();
  const auto mode = TDataLogReadMode(ComboDataCount->currentIndex());
  TDataLogRetrieval &log = read.Logs[size_t(logIndex)];
  // A start record the log does not hold is refused before anything changes.
  int64_t start = 1;
  // An empty log skips the check, as no number lies between 1 and 0 and the user could never get
  // past the message; the start then stays 1.
  if (mode != TDataLogReadMode::Newest50 && log.UsedRecords != 0) {
    const std::optional<int64_t> chosen = StartRecord(log.UsedRecords);
    if (!chosen) return;
    start = *chosen;
  }
  if (!ConfirmYesNo(SConfirmRead)) return;

  LabelRecords->setText(ComboDataLog->currentText());
  ButtonStopReading->setEnabled(true);
  ButtonReadAll->setEnabled(false);
  ComboDataLog->setEnabled(false);
  ComboDataCount->setEnabled(false);
  // Cleared so that a window header arriving during this read does not enable Read All again in
  // ShowWindow before the flag is set anew.
  window.DataLogSetupRead = false;
  const QStringList &list = window.DataLogLists[size_t(logIndex)];
  // The record size is read back from its label; a label still empty converts to 0.
  const int perWindow =
      read.StartRead(logIndex, mode, start, LabelRecordSize[size_t(logIndex)]->text().trimmed().toInt());
  if (perWindow == 0) {
    LayOutGrid(list, 0);
    return;
  }
  // Laid out before the requests are queued: Reset empties the grid, and the replies need the
  // planned rows to land in.
  LayOutGrid(list, read.PlanRows());
  window.DataLogSelection.Log = ComboDataLog->currentText().trimmed();
  // Lifts a hold left by an earlier failed selection, so this read can select its log again. The
  // name set above is the one for the log now being read.
  window.DataLogSelection.Resume();
  window.QueueReadPlan(read.StartRequests(perWindow), window.DataLogSelection);
}

void TFrameYQD_DataLog::ButtonStopReadingClick() {
  if (!ConfirmYesNo(SConfirmStop)) return;
  W &window = WindowAs<W>();
  window.StopReadPlan(window.DataLogRead);
  SetIdle();
}

void TFrameYQD_DataLog::ButtonSaveClick() {
  const QVector<QStringList> &grid = Grid->Grid();
  // The rows are built once the extension is known: xlsx takes workbook rows, any other extension
  // takes text rows.
  SaveRowsAs([&grid](const QString &Extension) {
    return Extension == QStringLiteral("xlsx") ? LogGridWorkbookRows(grid, DataLogReads().Export)
                                               : LogGridTextRows(grid, DataLogReads().Export);
  });
}

void TFrameYQD_DataLog::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const auto block = WindowAs<W>().ReplyBlock(StartAddr, Values);
  if (!block) return;
  // Both blocks carry the window header, so they share ShowWindow, which tells a full window from
  // a lone header by its length.
  if (*block == B::DataLogStatus || *block == B::DataLogWindow) ShowWindow(Values);
  else if (const int log = LogOfStatus(*block); log >= 0) ShowStatus(log, Values);
}

void TFrameYQD_DataLog::ShowWindow(const QVector<uint16_t> &Values) {
  W &window = WindowAs<W>();
  TKelvroVQDataLogRead &read = window.DataLogRead;
  TDataLogPlan &plan = read.Plan;
  const TDataLogWindowHeader header = DataLogWindowHeader(Values);
  // A header that names no log leaves WindowOf at the log named before.
  if (header.Log >= 0) plan.WindowOf = header.Log;
  // The meter's one window header is copied to all three logs, whichever log it belongs to.
  for (TDataLogRetrieval &log : read.Logs) {
    log.WindowSize = header.Records;
    log.WindowStatus = header.Status;
  }
  const QString statusText = DataLogWindowStatusText(header.Status);
  for (QLabel *label : LabelWindowStatus)
    if (label->text() != statusText) label->setText(statusText);
  // In such a state the selectors are released and the reply goes no further: no rows are drawn
  // and no next request is queued. The Stop button is left as it is.
  if (DataLogStatusStopsRead(header.Status)) {
    ButtonReadAll->setEnabled(true);
    ComboDataLog->setEnabled(true);
    ComboDataCount->setEnabled(true);
    return;
  }
  if (window.DataLogSetupRead) ButtonReadAll->setEnabled(true);
  for (TDataLogRetrieval &log : read.Logs) log.WindowStart = header.First;
  // A lone header ends here. Only a reply of full window length, for a known log, holds records to
  // draw.
  if (Values.size() != kDataLogWindowWords || plan.WindowOf < 0) return;

  TDataLogRetrieval &log = read.Logs[size_t(plan.WindowOf)];
  // The plan takes the reply before the rows are drawn, so the lines below work with the log and
  // plan as WindowArrived left them.
  window.QueueReadPlan(read.WindowArrived(plan.WindowOf), window.DataLogSelection);
  plan.WindowRecords = log.WindowSize;
  plan.WindowFirst = log.WindowStart;
  const QStringList &list = window.DataLogLists[size_t(plan.WindowOf)];
  if (plan.Mode == TDataLogReadMode::OneWindow) {
    // ShowStatus looks at this flag: the controls disabled here come back when a status reply
    // finds no status request outstanding for its log.
    plan.OneWindowDone = true;
    ButtonReadAll->setEnabled(false);
    ComboDataLog->setEnabled(false);
    ComboDataCount->setEnabled(false);
  }
  plan.ColumnCount = int(std::min<qsizetype>(list.size(), KelvroVQ::kDataLogMaxRegisters));
  // The last window of a partial plan can hold more records than were asked for. With WindowCount
  // 3 and LastWindowRecords 10, the window with index 3 passes on 10 records.
  if (plan.Partial && log.WindowIndex == plan.WindowCount)
    plan.WindowRecords = plan.LastWindowRecords;
  const QVector<QStringList> rows =
      DataLogWindowRows(Values, plan.WindowRecords, list, window.DataLogFormatContext());
  // GridRow turns a position in the window into a grid row. Row 0 is the header and must not be
  // overwritten, and rows beyond the layout are skipped.
  for (int r = 0; r < rows.size(); ++r)
    if (const int64_t row = read.GridRow(r); row > 0 && row < Grid->rowCount()) Grid->SetRow(int(row), rows[r]);
}

void TFrameYQD_DataLog::ShowStatus(int Log, const QVector<uint16_t> &Values) {
  W &window = WindowAs<W>();
  TKelvroVQDataLogRead &read = window.DataLogRead;
  TDataLogRetrieval &log = read.Logs[size_t(Log)];
  const TDataLogStatus status = DataLogStatus(Values);
  const auto show = [](QLabel *Label, const QString &Text) {
    if (Label->text() != Text) Label->setText(Text);
  };
  show(LabelMaxRecords[size_t(Log)], QString::number(status.MaxRecords));
  show(LabelUsedRecord[size_t(Log)], QString::number(status.UsedRecords));
  // Must stay a plain number, because ButtonReadAllClick converts this label's text back to start
  // a read.
  show(LabelRecordSize[size_t(Log)], QString::number(status.RecordSize));
  show(LabelFirstRecord[size_t(Log)], status.FirstStamp);
  show(LabelLastRecord[size_t(Log)], status.LastStamp);
  log.MaxRecords = status.MaxRecords;
  log.UsedRecords = status.UsedRecords;
  // The record size includes a fixed overhead, taken off here to leave the bytes of the values.
  // The three fields are stored before StatusArrived is asked, so its decision rests on the new
  // status.
  log.RecordValueBytes = status.RecordSize - kDataLogRecordOverheadBytes;

  const TDataLogStep step = read.StatusArrived(Log);
  if (step.ReleaseControls) SetIdle();
  if (step.StopDisabled) ButtonStopReading->setEnabled(false);
  // The message gets the count of rows filled so far, so the user learns how much of the read
  // arrived.
  if (step.LogEnded) ShowLogReadCutShort(window, ComboDataLog->itemText(Log).trimmed(), Grid->FilledRows());
  window.QueueReadPlan(step.Requests, window.DataLogSelection);
  // Ends a one-window read: its window has been drawn and this log's status is no longer awaited,
  // so another read may be chosen.
  if (!log.StatusRequested && read.Plan.OneWindowDone) {
    ButtonReadAll->setEnabled(true);
    ComboDataLog->setEnabled(true);
    ComboDataCount->setEnabled(true);
  }
}
