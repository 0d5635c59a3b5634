/*
 * Lists event records that arrive as replies to queued read requests. ShowRegisters takes each
 * reply, stores the newest record number and hands event windows to ShowWindow. In the newest-ten
 * mode each reply queues the next request and the rows are overwritten in place; in the other
 * modes ButtonReadClick queues the first window, and ShowWindow appends its rows and queues the
 * following one. A read ends through the EventLogStop flag, which ShowRegisters checks after
 * ShowWindow and turns into FinishRead.
 */
#include "families/vq/frmYQF_EventLog.h"

#include "families/vq/KelvroVQWaveform.h"
#include "families/vq/frmKelvroVQForm.h"
#include "families/vq/frmYQF_RecordPanel.h"
#include "framework/LogWindows.h"
#include "framework/MaxMinList.h"
#include "framework/ValueText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using W = TFormKelvroVQForm;
using B = TKelvroVQBlock;

constexpr int kNewestShown = 10;
constexpr int kNewestRead = 50;
constexpr int kMostRead = 1000;
constexpr int kListRowsShown = 16;

// The log as a message names it.
const QString SEventLogName = QStringLiteral("event log");

} // namespace

TFrameYQF_EventLog::TFrameYQF_EventLog(TFormDeviceUI *AOwner) : TPageFrame(AOwner) {
  auto *layout = new QVBoxLayout(this);
  const TRecordPanel record = NewRecordPanel(this, QStringLiteral("Newest Event Record No."),
                                            QStringLiteral("LabelEventPointer"));
  QWidget *panel1 = record.Panel;
  QHBoxLayout *top = record.Row;
  LabelEventPointer = record.Pointer;
  ComboDataCount = new QComboBox(panel1);
  ComboDataCount->setObjectName(QStringLiteral("ComboDataCount"));
  // The order must match TReadMode, because the chosen index is stored directly as the read mode.
  ComboDataCount->addItems({QStringLiteral("Read newest 10 records"), QStringLiteral("Read newest 50 records"),
                            QStringLiteral("Read 1000 records")});
  top->addWidget(ComboDataCount);
  top->addWidget(new QLabel(QStringLiteral("Start Record No."), panel1));
  EditStartRecord = new QLineEdit(QStringLiteral("1"), panel1);
  EditStartRecord->setObjectName(QStringLiteral("EditStartRecord"));
  EditStartRecord->setToolTip(QStringLiteral("Range: 1~50000"));
  EditStartRecord->setMaximumWidth(EditStartRecord->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
  // The page starts in the newest-ten mode, which has no start record; ComboDataCountChange opens
  // the field for the 1000-record mode.
  SetRecordEditable(EditStartRecord, false);
  top->addWidget(EditStartRecord);
  ButtonRead = new QPushButton(QStringLiteral("Read"), panel1);
  ButtonRead->setObjectName(QStringLiteral("ButtonRead"));
  ButtonRead->setEnabled(false);
  top->addWidget(ButtonRead);
  ButtonStop = new QPushButton(QStringLiteral("Stop"), panel1);
  ButtonStop->setObjectName(QStringLiteral("ButtonStop"));
  ButtonStop->setEnabled(false);
  top->addWidget(ButtonStop);
  top->addStretch(1);
  layout->addWidget(panel1);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setMaximumWidth(kRecordPanelWidth);
  ProgressBar1->hide();
  layout->addWidget(ProgressBar1);

  List = new TMaxMinList(this,
                         {QStringLiteral("No."), QStringLiteral("Time Stamp"), QStringLiteral("ms"),
                          QStringLiteral("Reason"), QStringLiteral("Rating (V)"), QStringLiteral("Threshold (%)"),
                          QStringLiteral("Half-cycle")},
                         {}, QStringLiteral("Clear Log"), [this] { ButtonClearLogClick(); });
  List->setMaximumWidth(kRecordPanelWidth);
  ListViewEvent = List->ListViewMaxMin;
  ListViewEvent->setObjectName(QStringLiteral("ListViewEvent"));
  // Columns fit the rows in view and a few more: a read of a thousand
  // records must not measure every row again with each window it adds.
  ListViewEvent->header()->setResizeContentsPrecision(kListRowsShown);
  ListViewEvent->setUniformRowHeights(true);
  ListViewEvent->setMinimumHeight(ListViewEvent->fontMetrics().height() * (kListRowsShown + 2));
  ButtonSave = List->ButtonSave;
  // The list's own reset button serves as Clear Log; its click runs the callback passed to the
  // list above.
  ButtonClearLog = List->ButtonReset;
  ButtonClearLog->setObjectName(QStringLiteral("ButtonClearLog"));
  layout->addWidget(List, 1);

  connect(ComboDataCount, &QComboBox::currentIndexChanged, this, [this](int Index) { ComboDataCountChange(Index); });
  connect(ButtonRead, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonReadClick(); }); });
  connect(ButtonStop, &QPushButton::clicked, this, [this] { ButtonStopClick(); });

  // Opening the page selects the log again; a selection that fails ends the read running.
  W &window = WindowAs<W>();
  window.EventSelection.Resume();
  // The window keeps this callback and may call it when the page is gone. The QPointer is null by
  // then, so the read's state is still reset but no deleted widget is touched.
  window.EventSelection.Stopped = [&window, page = QPointer<TFrameYQF_EventLog>(this)] {
    window.EventLogStop = false;
    window.EventReadTarget = 0;
    if (page) page->FinishRead();
  };
}

void TFrameYQF_EventLog::UpdatePageControls(bool Polling) {
  ButtonRead->setEnabled(Polling);
  ButtonClearLog->setEnabled(Polling);
  // Off whichever way polling goes: only ButtonReadClick enables Stop, once a read has been
  // queued.
  ButtonStop->setEnabled(false);
}

void TFrameYQF_EventLog::ComboDataCountChange(int Index) {
  ReadMode = Index;
  // The newest-ten mode overwrites rows by index, so after a read of 50 the rows past the tenth
  // would stay in the list if they were not cleared here.
  if (ReadMode == ReadNewest10 && ButtonRead->isEnabled()) List->ClearRows();
  SetRecordEditable(EditStartRecord, ReadMode == Read1000);
}

void TFrameYQF_EventLog::ButtonReadClick() {
  W &window = WindowAs<W>();
  List->ClearRows();
  window.EventSelection.Resume();
  // Without a known, non-empty log there is nothing to ask for. In the newest-ten mode the replies
  // fill the list by themselves, so a click only empties it and resumes the selection.
  if (window.EventRecordCount <= 0 || ReadMode == ReadNewest10) return;
  TLogRecordRange range = NewestLogRecords(window.EventRecordCount, kNewestRead);
  if (ReadMode == Read1000) {
    bool ok = false;
    // Text that is not a number, and numbers below 1, start the read at record 1. A start past the
    // newest record begins no read and leaves the list empty.
    int next = EditStartRecord->text().trimmed().toInt(&ok);
    if (!ok) next = 0;
    if (next > window.EventRecordCount) return;
    range = LogRecordsFrom(window.EventRecordCount, std::max(next, 1) - 1, kMostRead);
  }
  // These fields are set before the request is queued because ShowWindow checks each reply against
  // them. First counts from 0 and the records from 1, so a First of 70 asks for record 71.
  window.EventReadTarget = int(range.Count);
  window.EventNextRecord = int(range.First) + 1;
  window.EventReadProgress = 0;
  window.QueueReadPlan(KelvroVQRecordReads().EventWindow.Requests(
                           {uint16_t(window.EventNextRecord),
                            uint16_t(std::min(window.EventReadTarget, kKelvroVQEventWindowRecords))}),
                       window.EventSelection);
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  // The mode must not change during a read: ShowWindow picks overwriting or appending by the
  // current mode, so a switch would send the read's windows down the wrong path.
  ComboDataCount->setEnabled(false);
  EditStartRecord->setEnabled(false);
  ButtonRead->setEnabled(false);
  ButtonStop->setEnabled(true);
}

void TFrameYQF_EventLog::ButtonStopClick() {
  W &window = WindowAs<W>();
  // The controls stay in their reading state for now; FinishRead restores them when ShowRegisters
  // next finds the flag set.
  window.StopReadPlan(window.EventLogStop);
}

void TFrameYQF_EventLog::ButtonClearLogClick() {
  WindowAs<W>().RunCommand(TKelvroVQCommand::ClearEvents);
}

// Clearing the flag keeps the next read from ending at its first reply, and a target of 0 makes
// ShowWindow drop a window that arrives late in the two longer modes.
void TFrameYQF_EventLog::FinishRead() {
  W &window = WindowAs<W>();
  window.EventLogStop = false;
  window.EventReadTarget = 0;
  ProgressBar1->hide();
  ComboDataCount->setEnabled(true);
  EditStartRecord->setEnabled(true);
  ButtonRead->setEnabled(true);
  ButtonStop->setEnabled(false);
}

void TFrameYQF_EventLog::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  W &window = WindowAs<W>();
  const auto block = window.ReplyBlock(StartAddr, Values);
  if (block != B::EventCount && block != B::EventWindow) return;
  // Both kinds of reply carry the newest record number in their first register, so either one
  // refreshes it.
  const int newest = Values[0];
  const QString text = QString::number(newest);
  if (LabelEventPointer->text() != text) LabelEventPointer->setText(text);
  // A negative count means the newest number was not yet known, so rows left from before are
  // dropped at the first reply.
  if (window.EventRecordCount < 0) List->ClearRows();
  window.EventRecordCount = newest;
  // Each reply queues the next request, which keeps the list refreshed: with 120 events it asks
  // for records 111 to 120. An empty log queues nothing here.
  if (ReadMode == ReadNewest10 && newest > 0) {
    const TLogRecordRange shown = NewestLogRecords(newest, kNewestShown);
    window.QueueReadPlan(
        KelvroVQRecordReads().EventWindow.Requests({uint16_t(int(shown.First) + 1), uint16_t(int(shown.Count))}),
        window.EventSelection);
  }
  if (block == B::EventWindow) ShowWindow(Values);
  // Has to follow ShowWindow, which may set the flag itself. A reply with only the event count
  // also ends a stopped read.
  if (window.EventLogStop) FinishRead();
}

void TFrameYQF_EventLog::ShowWindow(const QVector<uint16_t> &Values) {
  W &window = WindowAs<W>();
  const TKelvroVQEventWindow events = KelvroVQEventWindow(Values);
  if (ReadMode == ReadNewest10) {
    for (int e = 0; e < events.Rows.size(); ++e) {
      const QStringList &row = events.Rows[e];
      // A row the list does not have yet is appended; an existing one is rewritten cell by cell,
      // the record number in column 0 included.
      if (e >= List->RowCount()) {
        List->AppendRow(row[0], row.mid(1));
        continue;
      }
      for (int column = 0; column < row.size(); ++column) List->SetCell(e, column, row[column]);
    }
    return;
  }
  // Only the window the read asked for: a window the newest-ten mode asked
  // for before the read began would add records out of turn and count them.
  if (window.EventReadTarget <= 0 || events.First != window.EventNextRecord) return;
  for (const QStringList &row : events.Rows) List->AppendRow(row[0], row.mid(1));
  const int count = int(events.Rows.size());
  window.EventReadProgress += count;
  // Progress is the share of the target received, so 30 of 50 records show as 60.
  ProgressBar1->setValue(int(RoundHalfEven(100.0 * window.EventReadProgress / window.EventReadTarget)));
  const bool complete = window.EventReadProgress >= window.EventReadTarget;
  // A window without records, or a newest record before the next one the
  // read would ask for: the log was cleared while it was read, and holds
  // nothing more of it. The read ends with the records received instead of
  // asking for the same window again.
  const bool logEnded = count == 0 || events.Newest < window.EventNextRecord + count;
  if (window.EventLogStop || complete || logEnded) {
    // logEnded also holds when a full read reaches the newest record: with newest 120, next 111
    // and ten rows, 120 is below 121. Testing complete as well keeps the message to reads that
    // really fell short, and a read stopped by the user gives none.
    if (!window.EventLogStop && !complete) ShowLogReadCutShort(window, SEventLogName, window.EventReadProgress);
    // Setting the flag is enough, since ShowRegisters checks it as soon as this method returns and
    // calls FinishRead.
    window.EventLogStop = true;
    return;
  }
  // Moves on by the rows received, not by the number requested, so a short window leaves no gap.
  // The last request shrinks to what is left: with 45 of 50 received it asks for 5.
  window.EventNextRecord += count;
  window.QueueReadPlan(KelvroVQRecordReads().EventWindow.Requests(
                           {uint16_t(window.EventNextRecord),
                            uint16_t(std::min(window.EventReadTarget - window.EventReadProgress,
                                              kKelvroVQEventWindowRecords))}),
                       window.EventSelection);
}
