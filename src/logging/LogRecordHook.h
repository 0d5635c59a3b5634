#pragma once
// How a device window tells the logging scheduler that its logging cycle has
// ended, without knowing the scheduler: the log record message, delivered
// later on the receiver's thread. The scheduler registers its handler; until
// then nothing happens.
#include <QObject>
#include <QPointer>

#include <functional>

// Row: the window's CurrentRow when the message was posted.
using TLogRecordReceiver = std::function<void(int Row, const QPointer<QObject> &Window)>;

// context: the receiving object (the main window); the receiver runs in its
// thread and is forgotten when it is destroyed. A null context unregisters.
void SetLogRecordReceiver(QObject *context, TLogRecordReceiver receiver);
// The logging cycle of Window has ended: its record is written after the
// current event has returned.
void LogRecordMessage(int Row, QObject *Window);
