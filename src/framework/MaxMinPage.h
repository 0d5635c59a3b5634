#pragma once
// A "Max and Min" page: the shared list of channels with their maximum and
// minimum and the time stamps, "Reset Max and Min" (while polling) and
// "Save". A family gives its channels and what the reset does.
#include "framework/ListPage.h"

class QPushButton;
class QTreeWidget;

class TMaxMinPage : public TListPage {
  Q_OBJECT
public:
  QTreeWidget *ListViewMaxMin = nullptr;
  QPushButton *ButtonClearMaxMin = nullptr;

  void UpdatePageControls(bool Polling) override;

  // The channels every family's list begins with (the classic family's whole list).
  static const QStringList &CommonChannels();

protected:
  TMaxMinPage(TFormDeviceUI *AOwner, const QStringList &Channels, std::function<void()> Reset);
};
