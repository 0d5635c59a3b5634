#pragma once
// Start Data Logging's step in a device window of either kind: the Readings
// tab of its UI frame with the first leaf of the Readings tree selected (its
// page shown and its reads queued), whichever node was selected before.
class TFormDeviceUI;

void ShowFirstReadingsPage(TFormDeviceUI &Frame);
