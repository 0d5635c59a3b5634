/*
 * Builds the plans that select a log record and read it back, counts down the replies of a running
 * retrieval, and ends one that failed or stalled. The count lives in the window and is reached
 * through the reference in TLogRetrieval: TakeRetrievalReply lowers it, EndRetrieval zeroes it,
 * and a reply that comes after that is stray. Messages share one path, boxes queued on the
 * window's event loop.
 */
#include "framework/LogRetrieval.h"

#include "framework/PageFrame.h"
#include "platform/Dialogs.h"

#include <QMetaObject>

#include <algorithm>

namespace {

// The retrieval's count to 0 and its read button on Page as Enabled.
void EndRetrieval(TPageFrame *Page, const TLogRetrieval &Retrieval, bool Enabled) {
  // Pending is a reference member, so this clears the window's own count although Retrieval is
  // const.
  Retrieval.Pending = 0;
  if (auto *button = Page ? Page->findChild<QWidget *>(Retrieval.ReadButton) : nullptr) button->setEnabled(Enabled);
}

const QString SLogReadCutShort = QStringLiteral(
    "The meter's %1 holds fewer records than when the read began (it was cleared meanwhile): the read ended with "
    "the %2 records received.");

// Shows each of Texts under Caption with Icon once the exchange being handled is over.
void ShowBoxesAfterExchange(QObject &Window, const QStringList &Texts, const QString &Caption, TMsgIcon Icon) {
  // The lambda holds copies of the texts because it runs after the caller has returned; Qt drops
  // the queued call if Window is destroyed first.
  QMetaObject::invokeMethod(
      &Window,
      [Texts, Caption, Icon] {
        for (const QString &text : Texts) Dialogs().MessageBox(text, Caption, TMsgButtons::OK, Icon);
      },
      Qt::QueuedConnection);
}

} // namespace

TReadPlan TSelectedRead::Requests(const QVector<uint16_t> &Selection) const {
  return TReadPlan({WriteRegistersText(selectRegister_, Selection), read_.RequestText()}, 0);
}

TReadPlan TSelectedRead::NewRecordRequests(int Known, int Newest, int Kept) const {
  TReadPlan plan;
  // Known -1, Newest 3 and Kept 2 give records 1 and 2; a Newest at or below Known gives an empty
  // plan.
  for (int record = std::max(Known, 0) + 1; record <= std::min(Newest, Kept); ++record)
    plan = plan + Requests({uint16_t(record)});
  return plan;
}

TReadPlan ReadTexts(int Count, const std::function<TRegisterRead(int)> &Read) {
  QStringList texts;
  for (int k = 0; k < Count; ++k) texts << Read(k).RequestText();
  return TReadPlan(texts, int(texts.size()));
}

TRetrievalStep TakeRetrievalReply(int &Pending) {
  // Tested before the decrement, so a late reply cannot take the count below 0.
  if (Pending <= 0) return TRetrievalStep::Stray;
  return --Pending > 0 ? TRetrievalStep::More : TRetrievalStep::Last;
}

void FailLogRetrieval(QObject &Window, TPageFrame *Page, const TLogRetrieval &Retrieval, bool ButtonEnabled) {
  EndRetrieval(Page, Retrieval, ButtonEnabled);
  ShowAfterExchange(Window, {Retrieval.Failure});
}

void GiveUpLogRetrievals(bool QueueRanEmpty, QObject &Window, TPageFrame *Page,
                         std::initializer_list<TLogRetrieval> Retrievals) {
  if (!QueueRanEmpty) return;
  QStringList failures;
  for (const TLogRetrieval &retrieval : Retrievals) {
    // A retrieval with nothing pending is not running: its button stays as it is and no failure is
    // told.
    if (retrieval.Pending <= 0) continue;
    EndRetrieval(Page, retrieval, true);
    failures << retrieval.Failure;
  }
  if (!failures.isEmpty()) ShowAfterExchange(Window, failures);
}

void ShowAfterExchange(QObject &Window, const QStringList &Failures) {
  ShowBoxesAfterExchange(Window, Failures, SCaptionError, TMsgIcon::Error);
}

void ShowLogReadCutShort(QObject &Window, const QString &Log, int64_t Received) {
  ShowPromptAfterExchange(Window, SLogReadCutShort.arg(Log).arg(Received));
}

void ShowPromptAfterExchange(QObject &Window, const QString &Text) {
  ShowBoxesAfterExchange(Window, {Text}, SCaptionPrompt, TMsgIcon::Information);
}
