/*
 * Walks the connection rows on a single-shot timer, tests those whose status is empty, and accepts
 * once the tested count reaches the total or the rows run out. Each tick handles one row and
 * rearms the timer itself, so ticks do not pile up during a slow test. Ending the dialog sets a
 * flag that a test still under way checks when it returns.
 */
#include "comm/frmTestConnect.h"

#include "comm/ConnectionRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TFormTestConnnetion::TFormTestConnnetion(QWidget *parent, TConnectionRows &Rows) : QDialog(parent), rows_(Rows) {
  setWindowTitle(QStringLiteral("Testing Connection"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setMinimum(0);
  ProgressBar1->setTextVisible(false);
  LabelTested = new QLabel(this);
  LabelTested->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelProgress = new QLabel(this);
  LabelProgress->setMinimumWidth(320);
  TimerTest = new QTimer(this);
  TimerTest->setInterval(kTestIntervalMs);
  TimerTest->setSingleShot(true);
  connect(TimerTest, &QTimer::timeout, this, &TFormTestConnnetion::TimerTestTimer);

  auto *counts = new QHBoxLayout;
  counts->addStretch();
  counts->addWidget(LabelTested);
  counts->addWidget(new QLabel(QStringLiteral("have been tested."), this));
  counts->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(ProgressBar1);
  layout->addLayout(counts);
  layout->addWidget(LabelProgress);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Rows that already have a status count from the start: with 3 rows, 1 of them untested, the bar
  // opens at 2 of 3.
  Total = rows_.RowCount();
  for (int row = 0; row < Total; ++row)
    if (!rows_.RowStatus(row).isEmpty()) ++Tested;
}

void TFormTestConnnetion::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, such as a restore after minimizing, and must
  // not restart the walk.
  if (!event->spontaneous()) FormShow();
}

void TFormTestConnnetion::FormShow() {
  ended_ = false;
  RowIndex = 0;
  ProgressBar1->setMaximum(Total);
  LabelProgress->clear();
  ShowCounts();
  TimerTest->start();
}

void TFormTestConnnetion::ShowCounts() {
  ProgressBar1->setValue(Tested);
  LabelTested->setText(QStringLiteral("%1/%2").arg(Tested).arg(Total));
}

void TFormTestConnnetion::TimerTestTimer() {
  TimerTest->stop();
  if (ended_) return;
  if (RowIndex >= rows_.RowCount()) {
    accept();
    return;
  }
  if (rows_.RowStatus(RowIndex).isEmpty()) {
    LabelProgress->setText(STesting.arg(rows_.RowName(RowIndex)));
    ++Tested;
    // A network test waits for its connect in a local event loop, where the
    // user may close the dialog.
    const QPointer<TFormTestConnnetion> self(this);
    rows_.TestPort(RowIndex);
    // The pointer is checked first, because ended_ cannot be read once the dialog is deleted.
    if (!self || ended_) return;
  }
  // Counts decide the end, not the position: for rows tested, untested, tested, the walk ends at
  // row 1 and skips row 2.
  if (Tested < Total) {
    ++RowIndex;
    ShowCounts();
    TimerTest->start();
    return;
  }
  ProgressBar1->setValue(Total);
  ShowCounts();
  LabelProgress->setText(SAllTested);
  accept();
}

void TFormTestConnnetion::done(int Result) {
  // Set before the base call, so a test still waiting finds it on return and does not rearm the
  // timer.
  ended_ = true;
  TimerTest->stop();
  QDialog::done(Result);
}
