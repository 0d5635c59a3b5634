/*
 * Keeps one registered receiver and posts each ended cycle to it as a queued call in the context's
 * thread.
 */
#include "logging/LogRecordHook.h"

#include <QMetaObject>

namespace {
QPointer<QObject> receiverContext;
TLogRecordReceiver logRecordReceiver;
} // namespace

void SetLogRecordReceiver(QObject *context, TLogRecordReceiver receiver) {
  receiverContext = context;
  logRecordReceiver = context ? std::move(receiver) : TLogRecordReceiver();
}

void LogRecordMessage(int Row, QObject *Window) {
  if (!receiverContext || !logRecordReceiver) return;
  // The window travels as a QPointer: if it is destroyed before delivery, the receiver gets null.
  QMetaObject::invokeMethod(
      receiverContext.data(),
      [receiver = logRecordReceiver, Row, window = QPointer<QObject>(Window)] { receiver(Row, window); },
      Qt::QueuedConnection);
}
