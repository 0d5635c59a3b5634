#include "framework/DeviceWindowHooks.h"

namespace {
TDeviceRowRefresh deviceRowRefresh;
TPageTextSizer pageTextSizer;
} // namespace

void SetDeviceRowRefresh(TDeviceRowRefresh refresh) { deviceRowRefresh = std::move(refresh); }

void RefreshDeviceRow(QObject *Window) {
  if (deviceRowRefresh) deviceRowRefresh(Window);
}

void SetPageTextSizer(TPageTextSizer Sizer) { pageTextSizer = std::move(Sizer); }

void ApplyPageTextSize(QWidget *Page) {
  if (pageTextSizer) pageTextSizer(Page);
}
