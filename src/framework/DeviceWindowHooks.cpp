#include "framework/DeviceWindowHooks.h"

#include <QMetaObject>

namespace {
QPointer<QObject> receiverContext;
TLogRecordReceiver logRecordReceiver;
TDeviceRowRefresh deviceRowRefresh;
TPageTextSizer pageTextSizer;
} // namespace

void SetLogRecordReceiver(QObject *context, TLogRecordReceiver receiver) {
  receiverContext = context;
  logRecordReceiver = context ? std::move(receiver) : TLogRecordReceiver();
}

void LogRecordMessage(int Row, QObject *Window) {
  if (!receiverContext || !logRecordReceiver) return;
  QMetaObject::invokeMethod(
      receiverContext.data(),
      [receiver = logRecordReceiver, Row, window = QPointer<QObject>(Window)] { receiver(Row, window); },
      Qt::QueuedConnection);
}

void SetDeviceRowRefresh(TDeviceRowRefresh refresh) { deviceRowRefresh = std::move(refresh); }

void RefreshDeviceRow(QObject *Window) {
  if (deviceRowRefresh) deviceRowRefresh(Window);
}

void SetPageTextSizer(TPageTextSizer Sizer) { pageTextSizer = std::move(Sizer); }

void ApplyPageTextSize(QWidget *Page) {
  if (pageTextSizer) pageTextSizer(Page);
}
