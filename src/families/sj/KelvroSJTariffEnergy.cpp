/*
 * Supplies what the shared tariff energy pages need to show the Kelvro-SJ: its register blocks,
 * its demand rows and callbacks that turn raw registers into text. The pages receive this
 * description by reference and call back with their window, which formats the value through
 * ValueText. Energies arrive as two registers, demands as one. Both page factories pass the same
 * description, which is built once and lives until the program ends.
 */
#include "families/sj/KelvroSJTariffEnergy.h"

#include "families/sj/frmKelvroSJForm.h"
#include "families/tou/frmSumTimeEnergy.h"
#include "families/tou/frmUltimoTimeEnergy.h"
#include "framework/PageTable.h"

namespace {

// Energy quantity q's kind: Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es.
constexpr std::array<TQuantityKind, kTariffEnergyQuantities> kSJTariffEnergyKinds{
    TQuantityKind::ActiveEnergy, TQuantityKind::ActiveEnergy, TQuantityKind::ReactiveEnergy,
    TQuantityKind::ReactiveEnergy, TQuantityKind::ApparentEnergy};

// The map must have a read of Block for the Kelvro-SJ, because the result is dereferenced without
// a test. Check this before naming another block here.
TRegisterRead SJTariffRead(TKelvroSJBlock Block) { return *KelvroSJRead(Block, sjKelvroSJ); }

} // namespace

const TTariffEnergyFamily &KelvroSJTariffEnergy() {
  // The lambdas capture nothing and get the window as an argument, so one description can serve
  // several open windows.
  static const TTariffEnergyFamily family{
      .EnergyBlock = int(TKelvroSJBlock::TouEnergy),
      .PriorEnergyBlock = int(TKelvroSJBlock::TouLastMonthEnergy),
      .DemandRows = {{QStringLiteral("Watt Total"), TQuantityKind::ActivePower,
                      TariffStems(QStringLiteral("labelWatt")), {}},
                     {QStringLiteral("VAR Total"), TQuantityKind::ReactivePower, TariffVarStems(), {}},
                     {QStringLiteral("VA Total"), TQuantityKind::ApparentPower, TariffVaStems(), {}},
                     {QStringLiteral("I A "), TQuantityKind::Current, TariffIaStems(), {}},
                     {QStringLiteral("I B"), TQuantityKind::Current, TariffStems(QStringLiteral("labelIb")), {}},
                     {QStringLiteral("I C"), TQuantityKind::Current, TariffStems(QStringLiteral("labelIc")), {}}},
      .DemandBlocks = {TariffDemandBlockOf(int(TKelvroSJBlock::TouDemands), SJTariffRead(TKelvroSJBlock::TouDemands), 0)},
      .ResetRegisters = kKelvroSJTariffDemandResets,
      .EnergyText =
          [](const TUIFrameOwner &Window, int Quantity, uint16_t High, uint16_t Low) {
            // Quantity must be 0 to 4, as it indexes the kinds directly. High is widened before
            // the shift because a 16-bit value would be promoted to a signed int, which a high
            // word of 0x8000 or more would overflow. High 1 and Low 2 give 65538.
            return FamilyWindow<TFormKelvroSJForm>(Window).ValueText(kSJTariffEnergyKinds[Quantity],
                                                                     uint32_t(High) << 16 | Low);
          },
      .DemandText =
          [](const TUIFrameOwner &Window, TQuantityKind Kind, uint16_t Raw) {
            // A demand is a single word, and its row already names its kind, so no index is
            // needed.
            return FamilyWindow<TFormKelvroSJForm>(Window).ValueText(Kind, Raw);
          },
      .PresetFactor = [](const TUIFrameOwner &) { return 10.0; }};
  return family;
}

// Passes the family by reference; it is a static object, so it outlives the page.
TPageFrame *NewYJSumTimeEnergyPage(TFormDeviceUI *Frame) {
  return new TFrameYJ_SumTimeEnergy(Frame, KelvroSJTariffEnergy());
}

// Uses the same family as the other page, so a change to its texts or blocks reaches both.
TPageFrame *NewYJUltimoTimeEnergyPage(TFormDeviceUI *Frame) {
  return new TFrameYJ_UltimoTimeEnergy(Frame, KelvroSJTariffEnergy());
}
