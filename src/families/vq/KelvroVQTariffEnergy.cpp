#include "families/vq/KelvroVQTariffEnergy.h"

#include "families/vq/KelvroVQTariffFormat.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/PageTable.h"

namespace {

using B = TKelvroVQBlock;

// The tariffs' demand reset registers, Sharp to Total.
constexpr std::array<uint16_t, kTariffCount> kVQTDemandResets{0x103A, 0x103B, 0x103C, 0x103D, 0x103E};

TRegisterRead VQTRead(B Block) { return *KelvroVQMap().Read(Block, vqVQT); }

TKelvroVQContext VQTContext(const TUIFrameOwner &Window) { return FamilyWindow<TFormKelvroVQForm>(Window).Context(); }

} // namespace

const TTariffEnergyFamily &KelvroVQTariffEnergy() {
  static const TTariffEnergyFamily family{
      .EnergyBase = VQTRead(B::TouEnergy).Start,
      .PriorEnergyBase = VQTRead(B::TouLastMonthEnergy).Start,
      .DemandRows = {{QStringLiteral("Watt (imp)"), TTariffDemandKind::ActivePower, TariffStems(QStringLiteral("labelWatt")),
                      QStringLiteral("_imp")},
                     {QStringLiteral("Watt (exp)"), TTariffDemandKind::ActivePower, TariffStems(QStringLiteral("labelWatt")),
                      QStringLiteral("_exp")},
                     {QStringLiteral("VAR (imp)"), TTariffDemandKind::ReactivePower, TariffVarStems(), QStringLiteral("_L")},
                     {QStringLiteral("VAR (exp)"), TTariffDemandKind::ReactivePower, TariffVarStems(), QStringLiteral("_C")},
                     {QStringLiteral("VA"), TTariffDemandKind::ApparentPower, TariffVaStems(), {}},
                     {QStringLiteral("I A "), TTariffDemandKind::Current, TariffIaStems(), {}},
                     {QStringLiteral("I B"), TTariffDemandKind::Current, TariffStems(QStringLiteral("labelIb")), {}},
                     {QStringLiteral("I C"), TTariffDemandKind::Current, TariffStems(QStringLiteral("labelIc")), {}}},
      // Sharp, Peak and Valley, then Normal and Total.
      .DemandBlocks = {TariffDemandBlockOf(VQTRead(B::TouEnergySums1), 0),
                       TariffDemandBlockOf(VQTRead(B::TouEnergySums2), 3)},
      .ResetRegisters = kVQTDemandResets,
      .EnergyText = [](const TUIFrameOwner &Window, int Quantity, uint16_t High,
                       uint16_t Low) { return KelvroVQ::FormatTariffEnergy(Quantity, High, Low, VQTContext(Window)); },
      .DemandText = [](const TUIFrameOwner &Window, TTariffDemandKind Kind,
                       uint16_t Raw) { return KelvroVQ::FormatTariffDemand(Kind, Raw, VQTContext(Window)); },
      .PresetFactor = [](const TUIFrameOwner &Window) {
        return KelvroVQ::TariffPresetFactor(FamilyWindow<TFormKelvroVQForm>(Window).MeterEnergyReadingType);
      }};
  return family;
}
