/*
 * Defines four tariff energy pages that differ only in the block they read and, for three of them,
 * in the phase letter. Each constructor passes its own Table() to the shared readout page, and
 * each table is built on the first call and then reused.
 */
#include "families/x/frmYX_UltimoTimeEnergy.h"

#include "families/x/frmYX_EnergyLayouts.h"

TFrameYX_UltimoTimeEnergy::TFrameYX_UltimoTimeEnergy(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_UltimoTimeEnergy")) {}
const TXReadoutTable &TFrameYX_UltimoTimeEnergy::Table() {
  static const TXReadoutTable table = XTariffTotalsTable(QStringLiteral("UT"), TKelVroXBlock::PriorMonthTou);
  return table;
}

TFrameYX_UltimoTimeEnergy_A::TFrameYX_UltimoTimeEnergy_A(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_UltimoTimeEnergy_A")) {}
// The letter and the block must name the same phase, here and in the B and C pages, or a page
// would show another phase's energy under its labels.
const TXReadoutTable &TFrameYX_UltimoTimeEnergy_A::Table() {
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("UT"), QLatin1Char('A'), TKelVroXBlock::PriorMonthTouA);
  return table;
}

TFrameYX_UltimoTimeEnergy_B::TFrameYX_UltimoTimeEnergy_B(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_UltimoTimeEnergy_B")) {}
const TXReadoutTable &TFrameYX_UltimoTimeEnergy_B::Table() {
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("UT"), QLatin1Char('B'), TKelVroXBlock::PriorMonthTouB);
  return table;
}

TFrameYX_UltimoTimeEnergy_C::TFrameYX_UltimoTimeEnergy_C(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_UltimoTimeEnergy_C")) {}
const TXReadoutTable &TFrameYX_UltimoTimeEnergy_C::Table() {
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("UT"), QLatin1Char('C'), TKelVroXBlock::PriorMonthTouC);
  return table;
}
