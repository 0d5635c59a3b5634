#pragma once
// How device windows reach the main window and the Device Manager without
// knowing them: the log record message, delivered later on the receiver's
// thread, the refresh of a window's Device Manager row, and the text size
// every page takes. The main window and the Device Manager register their
// handlers; until then nothing happens.
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Row: the window's CurrentRow when the message was posted.
using TLogRecordReceiver = std::function<void(int Row, const QPointer<QObject> &Window)>;

// context: the receiving object (the main window); the receiver runs in its
// thread and is forgotten when it is destroyed. A null context unregisters.
void SetLogRecordReceiver(QObject *context, TLogRecordReceiver receiver);
// The logging cycle of Window has ended: its record is written after the
// current event has returned.
void LogRecordMessage(int Row, QObject *Window);

using TDeviceRowRefresh = std::function<void(QObject *Window)>;
// Set while the Device Manager is open; an empty function unregisters.
void SetDeviceRowRefresh(TDeviceRowRefresh refresh);
void RefreshDeviceRow(QObject *Window);

// The main window's ApplyTextSize: scales a page built for the design text
// size to the size the user chose. An empty function unregisters.
using TPageTextSizer = std::function<void(QWidget *Page)>;
void SetPageTextSizer(TPageTextSizer Sizer);
// Called by every page frame's constructor before it lays out its controls.
void ApplyPageTextSize(QWidget *Page);
