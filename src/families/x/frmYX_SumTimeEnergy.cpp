/*
 * Eight read-out pages differ only in the table they hand to the base class: totals or one phase,
 * live or frozen. Each Table() pairs a label tag and, for a phase, its letter with the block to
 * read, and the base class then writes the labels whenever that block arrives. To add a page, give
 * it its own static table, as the base class keeps a reference to it.
 */
#include "families/x/frmYX_SumTimeEnergy.h"

#include "families/x/frmYX_EnergyLayouts.h"

TFrameYX_SumTimeEnergy::TFrameYX_SumTimeEnergy(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_SumTimeEnergy")) {}
const TXReadoutTable &TFrameYX_SumTimeEnergy::Table() {
  // The live pages use the tag "ST" and the frozen ones "STF", in the totals table as in the phase
  // tables.
  static const TXReadoutTable table = XTariffTotalsTable(QStringLiteral("ST"), TKelVroXBlock::CumulativeTou);
  return table;
}

TFrameYX_SumTimeEnergy_A::TFrameYX_SumTimeEnergy_A(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_SumTimeEnergy_A")) {}
const TXReadoutTable &TFrameYX_SumTimeEnergy_A::Table() {
  // The letter and the block must name the same phase. Nothing checks this, and a mismatch would
  // show one phase's counters under another's labels.
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("ST"), QLatin1Char('A'), TKelVroXBlock::CumulativeTouA);
  return table;
}

TFrameYX_SumTimeEnergy_B::TFrameYX_SumTimeEnergy_B(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_SumTimeEnergy_B")) {}
const TXReadoutTable &TFrameYX_SumTimeEnergy_B::Table() {
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("ST"), QLatin1Char('B'), TKelVroXBlock::CumulativeTouB);
  return table;
}

TFrameYX_SumTimeEnergy_C::TFrameYX_SumTimeEnergy_C(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_SumTimeEnergy_C")) {}
const TXReadoutTable &TFrameYX_SumTimeEnergy_C::Table() {
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("ST"), QLatin1Char('C'), TKelVroXBlock::CumulativeTouC);
  return table;
}

TFrameYX_SumTimeEnergyFreeze::TFrameYX_SumTimeEnergyFreeze(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_SumTimeEnergyFreeze")) {}
const TXReadoutTable &TFrameYX_SumTimeEnergyFreeze::Table() {
  // Same builder as the live totals, so a change to its layout reaches both pages.
  static const TXReadoutTable table = XTariffTotalsTable(QStringLiteral("STF"), TKelVroXBlock::FrozenCumulativeTou);
  return table;
}

TFrameYX_SumTimeEnergyFreeze_A::TFrameYX_SumTimeEnergyFreeze_A(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_SumTimeEnergyFreeze_A")) {}
const TXReadoutTable &TFrameYX_SumTimeEnergyFreeze_A::Table() {
  // The frozen phase pages vary two arguments against the live ones, the tag and the block; the
  // phase letter stays the same.
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("STF"), QLatin1Char('A'), TKelVroXBlock::FrozenCumulativeTouA);
  return table;
}

TFrameYX_SumTimeEnergyFreeze_B::TFrameYX_SumTimeEnergyFreeze_B(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_SumTimeEnergyFreeze_B")) {}
const TXReadoutTable &TFrameYX_SumTimeEnergyFreeze_B::Table() {
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("STF"), QLatin1Char('B'), TKelVroXBlock::FrozenCumulativeTouB);
  return table;
}

TFrameYX_SumTimeEnergyFreeze_C::TFrameYX_SumTimeEnergyFreeze_C(TFormDeviceUI *AOwner)
    : TYXReadoutPage(AOwner, Table(), QStringLiteral("TFrameYX_SumTimeEnergyFreeze_C")) {}
const TXReadoutTable &TFrameYX_SumTimeEnergyFreeze_C::Table() {
  static const TXReadoutTable table =
      XTariffPhaseTable(QStringLiteral("STF"), QLatin1Char('C'), TKelVroXBlock::FrozenCumulativeTouC);
  return table;
}
