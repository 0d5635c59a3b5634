#include "families/vq/KelvroVQTariffEnergy.h"

#include "families/tou/frmSumTimeEnergy.h"
#include "families/tou/frmUltimoTimeEnergy.h"
#include "families/vq/KelvroVQFormat.h"
#include "families/vq/frmKelvroVQForm.h"
#include "framework/PageTable.h"

namespace {

using B = TKelvroVQBlock;

// The tariffs' demand reset registers, Sharp to Total.
constexpr std::array<uint16_t, kTariffCount> kVQTDemandResets{0x103A, 0x103B, 0x103C, 0x103D, 0x103E};
// Energy quantity q's kind: Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es.
using TVQTEnergyKind = KelvroVQ::TEnergyKind;
constexpr std::array<TVQTEnergyKind, kTariffEnergyQuantities> kVQTEnergyKinds{
    TVQTEnergyKind::Active, TVQTEnergyKind::Active, TVQTEnergyKind::Reactive, TVQTEnergyKind::Reactive,
    TVQTEnergyKind::Apparent};

TRegisterRead VQTRead(B Block) { return *KelvroVQMap().Read(Block, vqVQT); }

TTariffDemandBlock VQTDemandBlock(B Block, int FirstTariff) {
  const TRegisterRead read = VQTRead(Block);
  return {read.Start, read.Count, FirstTariff};
}

QString VQTDemandText(const TUIFrameOwner &Window, TTariffDemandKind Kind, uint16_t Raw) {
  const TKelvroVQContext context = FamilyWindow<TFormKelvroVQForm>(Window).Context();
  switch (Kind) {
  case TTariffDemandKind::ActivePower: return KelvroVQ::FormatActivePower(Raw, context);
  case TTariffDemandKind::ReactivePower: return KelvroVQ::FormatReactivePower(Raw, context);
  case TTariffDemandKind::ApparentPower: return KelvroVQ::FormatApparentPower(Raw, context);
  case TTariffDemandKind::Current: break;
  }
  return KelvroVQ::FormatCurrent(Raw, context);
}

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
      .DemandBlocks = {VQTDemandBlock(B::TouEnergySums1, 0), VQTDemandBlock(B::TouEnergySums2, 3)},
      .ResetRegisters = kVQTDemandResets,
      .EnergyText =
          [](const TUIFrameOwner &Window, int Quantity, uint16_t High, uint16_t Low) {
            return KelvroVQ::FormatMeterEnergy(kVQTEnergyKinds[Quantity], High, Low,
                                               FamilyWindow<TFormKelvroVQForm>(Window).Context());
          },
      .DemandText = VQTDemandText,
      .PresetFactor =
          // Thousandths whenever the reading type is not 0 (the page shows them only for type 1).
          [](const TUIFrameOwner &Window) {
            return FamilyWindow<TFormKelvroVQForm>(Window).MeterEnergyReadingType != 0 ? 1000.0 : 10.0;
          }};
  return family;
}

TPageFrame *NewYQTSumTimeEnergyPage(TFormDeviceUI *Frame) {
  return new TFrameYQT_SumTimeEnergy(Frame, KelvroVQTariffEnergy());
}

TPageFrame *NewYQTUltimoTimeEnergyPage(TFormDeviceUI *Frame) {
  return new TFrameYQT_UltimoTimeEnergy(Frame, KelvroVQTariffEnergy());
}
