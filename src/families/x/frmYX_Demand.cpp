/*
 * Shows demand registers in a fixed list of channels. ShowRegisters asks the driver which block a
 * reply belongs to, then writes the prior period's end, the phase rows, or the totals, predicted
 * totals and currents. Each block touches only its own rows, so the others keep their last values
 * until their own reply arrives. Row constants, Channels() and the group order in the registers
 * depend on each other and must be changed together.
 */
#include "families/x/frmYX_Demand.h"

#include "families/x/KelVroXScaling.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/MaxMinList.h"
#include "platform/SysUtils.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

using B = TKelVroXBlock;

// A demand group: prior-period, current and peak demand, then the peak's
// year, month, day, hour, minute and second.
constexpr int kDemandGroupWords = 9, kDemandStampWord = 3;
// The four parts add up to 12 + 5 + 5 + 4 = 26 rows, the number of names in Channels(). The totals
// therefore start at row 12, the predicted totals at 17 and the currents at 22.
constexpr int kPhaseRows = 12, kTotalRows = 5, kPredictedRows = 5, kCurrentRows = 4;
constexpr int kFirstTotalRow = kPhaseRows, kFirstPredictedRow = kFirstTotalRow + kTotalRows,
              kFirstCurrentRow = kFirstPredictedRow + kPredictedRows;
// 0x4190: the total groups from word 0, the current groups from 45, the
// predicted totals at 81 to 85.
constexpr int kCurrentGroupsWord = 45, kPredictedWord = 81;

using K = TQuantityKind;

// Uses the ratios held by the window at the time of the call, so a later change of ratios shows
// only when the next reply is drawn.
QString DemandText(const TFormKelVroXForm &Window, TQuantityKind Kind, uint16_t Raw) {
  return QuantityText(Kind, Raw, Window.Settings.Ratios());
}

// The totals and the predicted totals: delivered and received watt, delivered
// and received VAR, VA.
const TQuantityKind kTotalKinds[] = {K::ActivePower, K::ActivePower, K::ReactivePower, K::ReactivePower,
                                     K::ApparentPower};

// Row of the list from the group at word At: its three demands and the peak's
// time stamp.
void ShowDemandGroup(TMaxMinList &List, const TFormKelVroXForm &Window, int Row, TQuantityKind Kind,
                     const QVector<uint16_t> &Values, int At) {
  // List columns 1 to 3 are prior period, current and peak, the same order as the group's first
  // three words, so one offset serves both.
  for (int d = 0; d < 3; ++d)
    List.SetCell(Row, 1 + d, DemandText(Window, Kind, Values[At + d]));
  // The stamp follows the three demands: for a group at word 45 the demands are words 45 to 47 and
  // the stamp is words 48 to 53. Values must reach to At + 8, as nothing here tests the length.
  const uint16_t *stamp = Values.constData() + At + kDemandStampWord;
  List.SetCell(Row, 4, FormatDeviceDateTime(stamp[0], stamp[1], stamp[2], stamp[3], stamp[4], stamp[5]));
}

} // namespace

// The position of a name is its row number in ShowRegisters. The first twelve come four to a
// phase, which the row arithmetic there relies on.
const QStringList &TFrameYX_Demand::Channels() {
  static const QStringList channels{"Delivered Watt A",
                                    "Received Watt A",
                                    "Delivered VAR A",
                                    "Received VAR A",
                                    "Delivered Watt B",
                                    "Received Watt B",
                                    "Delivered VAR B",
                                    "Received VAR B",
                                    "Delivered Watt C",
                                    "Received Watt C",
                                    "Delivered VAR C",
                                    "Received VAR C",
                                    "Delivered Watt Total",
                                    "Received Watt Total",
                                    "Delivered VAR Total",
                                    "Received VAR Total",
                                    "VA Total",
                                    "Pred. Del. Watt Total",
                                    "Pred. Rec. Watt Total",
                                    "Pred. Del. VAR Total",
                                    "Pred. Rec. VAR Total",
                                    "Pred. VA Total",
                                    "I A",
                                    "I B",
                                    "I C",
                                    "I Average"};
  return channels;
}

TFrameYX_Demand::TFrameYX_Demand(TFormDeviceUI *AOwner)
    : TListPage(AOwner,
                {QStringLiteral("Channel"), QStringLiteral("Prior Period"), QStringLiteral("Current"),
                 QStringLiteral("Peak"), QStringLiteral("Time Stamp")},
                Channels()) {
  setObjectName(QStringLiteral("TFrameYX_Demand"));
  // The list widget belongs to List; this member is a second pointer to it under the page's own
  // name.
  ListViewDemand = List->ListViewMaxMin;
  ListViewDemand->setObjectName(QStringLiteral("ListViewDemand"));
  LabelLastDemandRecTime =
      AddReadout(QStringLiteral("Prior Period ended at"), QStringLiteral("LabelLastDemandRecTime"));
  // The demand commands (frmYX_Commands.h).
  AddButton(QStringLiteral("ButtonClearDemandMemory"), QStringLiteral("Reset Demands (inc. Peak)"));
  AddButton(QStringLiteral("ButtonClearDemandPeak"), QStringLiteral("Reset Peak Demand"));
  AddButton(QStringLiteral("ButtonSyncDemand"), QStringLiteral("Synchronize Demand"));
}

void TFrameYX_Demand::ShowRegisters(uint16_t StartAddr, const QVector<uint16_t> &Values) {
  const auto &window = WindowAs<TFormKelVroXForm>();
  // A reply that matches no block is mapped to Identity, which has no case here and so falls to
  // the default and leaves the page unchanged.
  switch (window.Driver().ReplyBlock(StartAddr, Values).value_or(B::Identity)) {
  case B::DemandHead:
    ShowText(LabelLastDemandRecTime,
             FormatDeviceDateTime(Values[0], Values[1], Values[2], Values[3], Values[4], Values[5]), Qt::blue);
    break;
  case B::Demand:
    // Rows by phase (delivered watt, received watt, delivered VAR, received
    // VAR); the block's groups by quantity (delivered watt A, B, C, ...).
    for (int row = 0; row < kPhaseRows; ++row) {
      // Turns a row ordered by phase into a group ordered by quantity. Row 5, "Received Watt B",
      // gives (5 % 4) * 3 + 5 / 4 = 4, so its words start at 36. Groups 0 to 5 are watts and 6 to
      // 11 are VAR, which picks the kind on the next line.
      const int group = (row % 4) * 3 + row / 4;
      ShowDemandGroup(*List, window, row, group < 6 ? K::ActivePower : K::ReactivePower, Values,
                      group * kDemandGroupWords);
    }
    break;
  // Despite its name this block carries prior and current demands as well as peaks: totals in
  // words 0 to 44, currents in 45 to 80 and predicted totals in 81 to 85.
  case B::PeakDemand:
    for (int t = 0; t < kTotalRows; ++t)
      ShowDemandGroup(*List, window, kFirstTotalRow + t, kTotalKinds[t], Values, t * kDemandGroupWords);
    // A predicted total has a current value only.
    for (int p = 0; p < kPredictedRows; ++p) {
      const int row = kFirstPredictedRow + p;
      List->SetCell(row, 1, SNoValue);
      // Predicted totals are single words in the same order as the totals, so kTotalKinds serves
      // both. Row 18, "Pred. Rec. Watt Total", has p = 1 and reads word 82.
      List->SetCell(row, 2, DemandText(window, kTotalKinds[p], Values[kPredictedWord + p]));
      List->SetCell(row, 3, SNoValue);
      List->SetCell(row, 4, SNoValue);
    }
    // The last current group, "I Average", starts at 45 + 3 * 9 = 72 and ends at word 80, just
    // before the predicted totals.
    for (int c = 0; c < kCurrentRows; ++c)
      ShowDemandGroup(*List, window, kFirstCurrentRow + c, K::Current, Values,
                      kCurrentGroupsWord + c * kDemandGroupWords);
    break;
  default:
    break;
  }
}
