#include "families/vq/KelvroVQTariffFormat.h"

#include <array>

namespace KelvroVQ {

namespace {
// Energy quantity q's kind: Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es.
constexpr std::array<TEnergyKind, kTariffEnergyQuantities> kVQTEnergyKinds{
    TEnergyKind::Active, TEnergyKind::Active, TEnergyKind::Reactive, TEnergyKind::Reactive, TEnergyKind::Apparent};
} // namespace

QString FormatTariffEnergy(int Quantity, uint16_t High, uint16_t Low, const TKelvroVQContext &Context) {
  return FormatMeterEnergy(kVQTEnergyKinds[Quantity], High, Low, Context);
}

QString FormatTariffDemand(TTariffDemandKind Kind, uint16_t Raw, const TKelvroVQContext &Context) {
  switch (Kind) {
  case TTariffDemandKind::ActivePower: return FormatActivePower(Raw, Context);
  case TTariffDemandKind::ReactivePower: return FormatReactivePower(Raw, Context);
  case TTariffDemandKind::ApparentPower: return FormatApparentPower(Raw, Context);
  case TTariffDemandKind::Current: break;
  }
  return FormatCurrent(Raw, Context);
}

double TariffPresetFactor(int EnergyReadingType) { return EnergyReadingType != 0 ? 1000.0 : 10.0; }

} // namespace KelvroVQ
