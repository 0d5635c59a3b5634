#include "framework/LogRetrieval.h"

#include "framework/PageFrame.h"
#include "platform/Dialogs.h"

#include <QMetaObject>

#include <algorithm>

namespace {

// The retrieval's count to 0 and its read button on Page as Enabled.
void EndRetrieval(TPageFrame *Page, const TLogRetrieval &Retrieval, bool Enabled) {
  Retrieval.Pending = 0;
  if (auto *button = Page ? Page->findChild<QWidget *>(Retrieval.ReadButton) : nullptr) button->setEnabled(Enabled);
}

} // namespace

TReadPlan TSelectedRead::Requests(const QVector<uint16_t> &Selection) const {
  return TReadPlan({WriteRegistersText(selectRegister_, Selection), read_.RequestText()}, 0);
}

TReadPlan TSelectedRead::NewRecordRequests(int Known, int Newest, int Kept) const {
  TReadPlan plan;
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
    if (retrieval.Pending <= 0) continue;
    EndRetrieval(Page, retrieval, true);
    failures << retrieval.Failure;
  }
  if (!failures.isEmpty()) ShowAfterExchange(Window, failures);
}

void ShowAfterExchange(QObject &Window, const QStringList &Failures) {
  QMetaObject::invokeMethod(
      &Window,
      [Failures] {
        for (const QString &failure : Failures)
          Dialogs().MessageBox(failure, SCaptionError, TMsgButtons::OK, TMsgIcon::Error);
      },
      Qt::QueuedConnection);
}
