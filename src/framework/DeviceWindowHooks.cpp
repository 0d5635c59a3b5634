/*
 * Holds one process-wide handler per hook: a setter replaces the previous one, and each forwarding
 * function tests for an empty std::function first, because calling one throws.
 */
#include "framework/DeviceWindowHooks.h"

namespace {
TDeviceRowRefresh deviceRowRefresh;
TPageTextSizer pageTextSizer;
TChannelListSource channelListSource;
std::function<bool()> dataLoggingActive;
} // namespace

void SetDeviceRowRefresh(TDeviceRowRefresh refresh) { deviceRowRefresh = std::move(refresh); }

void RefreshDeviceRow(QObject *Window) {
  if (deviceRowRefresh) deviceRowRefresh(Window);
}

void SetPageTextSizer(TPageTextSizer Sizer) { pageTextSizer = std::move(Sizer); }

void ApplyPageTextSize(QWidget *Page) {
  if (pageTextSizer) pageTextSizer(Page);
}

void SetChannelListSource(TChannelListSource Source) { channelListSource = std::move(Source); }

TChannelLists ChannelLists(int ListMode) {
  if (channelListSource) return channelListSource(ListMode);
  // Static, so the pointers returned stay valid and later callers see edits made through them.
  static QStringList categories[2], units[2];
  // Mode 1 picks index 1; 0, 2 or -1 pick 0, keeping within both arrays.
  const int at = ListMode == kAnalogListMode ? 1 : 0;
  return {&categories[at], &units[at]};
}

void SetDataLoggingActive(std::function<bool()> Active) { dataLoggingActive = std::move(Active); }

bool DataLoggingActive() { return dataLoggingActive && dataLoggingActive(); }
