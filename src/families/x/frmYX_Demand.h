#pragma once
// The -X family's "Demand" page: a fixed list of the 26 demand channels
// (per phase delivered and received watt and VAR, the totals, the
// predicted totals, the currents) with their prior-period, current and peak
// demands and the peak's time stamp, and when the prior demand period
// ended. The list's commands (clearing, synchronising) are the page's
// buttons beside "Save".
#include "families/x/KelVroXRegisters.h"
#include "framework/ListPage.h"

class QLabel;
class QTreeWidget;

class TFrameYX_Demand : public TListPage {
  Q_OBJECT
public:
  explicit TFrameYX_Demand(TFormDeviceUI *AOwner);

  static const QStringList &Channels();

  QTreeWidget *ListViewDemand = nullptr;
  QLabel *LabelLastDemandRecTime = nullptr;

  // The prior period's end (0x411E), the per-phase demands (0x4124) and the
  // totals, predicted and current demands (0x4190).
  void ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) override;
};
