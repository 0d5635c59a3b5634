#pragma once
// How device windows reach the main window and the Device Manager without
// knowing them: the refresh of a window's Device Manager row and the text
// size every page takes (the log record message is logging's,
// LogRecordHook.h). The main window and the Device Manager register their
// handlers; until then nothing happens.
#include "logging/LogRecordHook.h"

#include <QStringList>

#include <functional>

class QObject;
class QWidget;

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

// The main window's category and unit lists that the input pages offer
// and the Advanced Options dialog edits: list mode 1 the analog inputs',
// any other the pulse inputs'. Until the main window registers, a pair of
// lists of the process stands in (a window built without a main window).
struct TChannelLists {
  QStringList *Categories = nullptr;
  QStringList *Units = nullptr;
};
inline constexpr int kPulseListMode = 0;
inline constexpr int kAnalogListMode = 1;
using TChannelListSource = std::function<TChannelLists(int ListMode)>;
// An empty function unregisters.
void SetChannelListSource(TChannelListSource Source);
TChannelLists ChannelLists(int ListMode);

// Whether data logging runs (the main window's LoggingActive); false until registered.
void SetDataLoggingActive(std::function<bool()> Active);
bool DataLoggingActive();
