#pragma once
// What a section's writer (TDriverWindow::WriteSection) takes beside the
// section: the proof that the questions before a page's settings go to a
// meter were asked and passed, the window's password gate and "Are you
// sure you want to send these parameters to the device?"
// (ConfirmSettingsWrite, TablePage.h). Only ConfirmSettingsWrite makes one,
// and lends it to the write it runs: a permit cannot be made, copied or
// kept, so a section written without the gate does not compile. Tests
// stand in for a page that asked through their accessor
// (tests/support/RequestQueueAccess.h), declared only for the test targets.
#include <functional>

class TUIFrameOwner;

class TWritePermit {
public:
  TWritePermit(const TWritePermit &) = delete;
  TWritePermit &operator=(const TWritePermit &) = delete;

private:
  TWritePermit() = default;

  friend bool ConfirmSettingsWrite(TUIFrameOwner &Window, const std::function<void(const TWritePermit &)> &Write);
#if __has_include(<support/RequestQueueAccess.h>)
  friend struct TRequestQueueAccess;
#endif
};
