/*
 * Two read-out pages, live and frozen, get their grids from the same table builder and differ in
 * the block they read and in the label suffix; the base class does all showing.
 */
#include "families/x/frmYX_RTEnergy.h"

#include "families/x/frmYX_EnergyLayouts.h"

TFrameYX_RTEnergy::TFrameYX_RTEnergy(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_RTEnergy")) {}
const TXReadoutTable &TFrameYX_RTEnergy::Table() {
  static const TXReadoutTable table = XRealTimeEnergyTable(TKelVroXBlock::EnergyRealTime, QString());
  return table;
}

TFrameYX_RTEnergyFreeze::TFrameYX_RTEnergyFreeze(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_RTEnergyFreeze")) {}
const TXReadoutTable &TFrameYX_RTEnergyFreeze::Table() {
  // The suffix goes to the builder with the frozen block, so both must stay a pair.
  static const TXReadoutTable table = XRealTimeEnergyTable(TKelVroXBlock::FrozenRealTime, QStringLiteral("_frz"));
  return table;
}
