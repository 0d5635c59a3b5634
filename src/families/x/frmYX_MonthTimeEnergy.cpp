/*
 * Defines eight tariff energy pages that differ only in their table and object name. Each
 * constructor hands its class's Table() to TYXReadoutPage, which is given everything the page
 * needs, so no page has code of its own beyond that. Totals pages use XTariffTotalsTable and phase
 * pages XTariffPhaseTable; the prefix "MT" or "MTF" and the block tell current from frozen values.
 */
#include "families/x/frmYX_MonthTimeEnergy.h"

#include "families/x/frmYX_EnergyLayouts.h"

// Table() is static, so it can be called here before any part of the object exists. The name is
// passed as text because, while the base constructor runs, the object is not yet of this class.
TFrameYX_MonthTimeEnergy::TFrameYX_MonthTimeEnergy(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_MonthTimeEnergy")) {}
const TXReadoutTable &TFrameYX_MonthTimeEnergy::Table() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for every page opened later.
  static const TXReadoutTable table = XTariffTotalsTable(QStringLiteral("MT"), TKelVroXBlock::CurrentMonthTou);
  return table;
}

TFrameYX_MonthTimeEnergy_A::TFrameYX_MonthTimeEnergy_A(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_MonthTimeEnergy_A")) {}
const TXReadoutTable &TFrameYX_MonthTimeEnergy_A::Table() {
  // The phase letter and the block must name the same phase; nothing here checks one against the
  // other.
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("MT"), QLatin1Char('A'), TKelVroXBlock::CurrentMonthTouA);
  return table;
}

TFrameYX_MonthTimeEnergy_B::TFrameYX_MonthTimeEnergy_B(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_MonthTimeEnergy_B")) {}
const TXReadoutTable &TFrameYX_MonthTimeEnergy_B::Table() {
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("MT"), QLatin1Char('B'), TKelVroXBlock::CurrentMonthTouB);
  return table;
}

TFrameYX_MonthTimeEnergy_C::TFrameYX_MonthTimeEnergy_C(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_MonthTimeEnergy_C")) {}
const TXReadoutTable &TFrameYX_MonthTimeEnergy_C::Table() {
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("MT"), QLatin1Char('C'), TKelVroXBlock::CurrentMonthTouC);
  return table;
}

TFrameYX_MonthTimeEnergyFreeze::TFrameYX_MonthTimeEnergyFreeze(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_MonthTimeEnergyFreeze")) {}
const TXReadoutTable &TFrameYX_MonthTimeEnergyFreeze::Table() {
  // The "MTF" prefix keeps the frozen page's names apart from those of the live page, which uses
  // "MT" with CurrentMonthTou.
  static const TXReadoutTable table = XTariffTotalsTable(QStringLiteral("MTF"), TKelVroXBlock::FrozenCurrentMonthTou);
  return table;
}

TFrameYX_MonthTimeEnergyFreeze_A::TFrameYX_MonthTimeEnergyFreeze_A(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_MonthTimeEnergyFreeze_A")) {}
const TXReadoutTable &TFrameYX_MonthTimeEnergyFreeze_A::Table() {
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("MTF"), QLatin1Char('A'), TKelVroXBlock::FrozenCurrentMonthTouA);
  return table;
}

TFrameYX_MonthTimeEnergyFreeze_B::TFrameYX_MonthTimeEnergyFreeze_B(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_MonthTimeEnergyFreeze_B")) {}
const TXReadoutTable &TFrameYX_MonthTimeEnergyFreeze_B::Table() {
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("MTF"), QLatin1Char('B'), TKelVroXBlock::FrozenCurrentMonthTouB);
  return table;
}

TFrameYX_MonthTimeEnergyFreeze_C::TFrameYX_MonthTimeEnergyFreeze_C(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_MonthTimeEnergyFreeze_C")) {}
const TXReadoutTable &TFrameYX_MonthTimeEnergyFreeze_C::Table() {
  // As on the other phase pages, prefix, letter and block change together: "MTF" goes with a
  // Frozen block, and 'C' with its C variant.
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("MTF"), QLatin1Char('C'), TKelVroXBlock::FrozenCurrentMonthTouC);
  return table;
}
