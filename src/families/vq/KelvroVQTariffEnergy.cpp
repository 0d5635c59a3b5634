/*
 * Fills the one record through which the shared tariff-energy pages reach this family: the energy
 * blocks, the demand rows with their label stems, the reset registers, and callbacks that format
 * values or give the preset factor. The eight demand quantities come in two block reads, the
 * second starting at tariff 3 (Normal). The record holds no window; each callback receives the
 * owner and looks up its form when called, so values follow that form's current state.
 */
#include "families/vq/KelvroVQTariffEnergy.h"

#include "families/vq/KelvroVQTariffFormat.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/PageTable.h"

namespace {

using B = TKelvroVQBlock;

TKelvroVQContext VQTContext(const TUIFrameOwner &Window) { return FamilyWindow<TFormKelvroVQForm>(Window).Context(); }

} // namespace

const TTariffEnergyFamily &KelvroVQTariffEnergy() {
  // Built on the first call and kept until the program ends, so the reference stays valid. The
  // register map must have a vqVQT read for both demand blocks, because both are dereferenced
  // here.
  static const TTariffEnergyFamily family{
      .EnergyBlock = int(B::TouEnergy),
      .PriorEnergyBlock = int(B::TouLastMonthEnergy),
      .DemandRows = {{QStringLiteral("Watt (imp)"), TQuantityKind::ActivePower, TariffStems(QStringLiteral("labelWatt")),
                      QStringLiteral("_imp")},
                     {QStringLiteral("Watt (exp)"), TQuantityKind::ActivePower, TariffStems(QStringLiteral("labelWatt")),
                      QStringLiteral("_exp")},
                     {QStringLiteral("VAR (imp)"), TQuantityKind::ReactivePower, TariffVarStems(), QStringLiteral("_L")},
                     {QStringLiteral("VAR (exp)"), TQuantityKind::ReactivePower, TariffVarStems(), QStringLiteral("_C")},
                     {QStringLiteral("VA"), TQuantityKind::ApparentPower, TariffVaStems(), {}},
                     {QStringLiteral("I A "), TQuantityKind::Current, TariffIaStems(), {}},
                     {QStringLiteral("I B"), TQuantityKind::Current, TariffStems(QStringLiteral("labelIb")), {}},
                     {QStringLiteral("I C"), TQuantityKind::Current, TariffStems(QStringLiteral("labelIc")), {}}},
      // Sharp, Peak and Valley, then Normal and Total.
      .DemandBlocks = {TariffDemandBlockOf(int(B::TouEnergySums1), *KelvroVQMap().Read(B::TouEnergySums1, vqVQT), 0),
                       TariffDemandBlockOf(int(B::TouEnergySums2), *KelvroVQMap().Read(B::TouEnergySums2, vqVQT), 3)},
      .ResetRegisters = kKelvroVQTariffDemandResets,
      .EnergyText = [](const TUIFrameOwner &Window, int Quantity, uint16_t High,
                       uint16_t Low) { return KelvroVQ::FormatTariffEnergy(Quantity, High, Low, VQTContext(Window)); },
      .DemandText = [](const TUIFrameOwner &Window, TQuantityKind Kind,
                       uint16_t Raw) { return KelvroVQ::FormatQuantity(Kind, Raw, VQTContext(Window)); },
      .PresetFactor = [](const TUIFrameOwner &Window) {
        // Uses the type the form holds for the meter, not the edited General.EnergyReadingType;
        // write-all copies that one over only after the user confirms the energy reset.
        return KelvroVQ::TariffPresetFactor(FamilyWindow<TFormKelvroVQForm>(Window).MeterEnergyReadingType);
      }};
  return family;
}
