/*
 * Picks the energy kind for a tariff quantity and hands its two words to the common meter energy
 * formatter; also gives the preset factor.
 */
#include "families/vq/KelvroVQTariffFormat.h"

#include <array>

namespace KelvroVQ {

namespace {
using K = TQuantityKind;
// Energy quantity q's kind: Ep_imp, Ep_exp, Eq_imp, Eq_exp, Es.
constexpr std::array<K, kTariffEnergyQuantities> kVQTEnergyKinds{K::ActiveEnergy, K::ActiveEnergy, K::ReactiveEnergy,
                                                                 K::ReactiveEnergy, K::ApparentEnergy};
} // namespace

QString FormatTariffEnergy(int Quantity, uint16_t High, uint16_t Low, const TKelvroVQContext &Context) {
  // Quantity indexes the table unchecked, so it must be 0 to kTariffEnergyQuantities - 1.
  return FormatMeterEnergy(kVQTEnergyKinds[Quantity], High, Low, Context);
}

// An entry of 12.5 becomes 125 at type 0.
double TariffPresetFactor(int EnergyReadingType) { return EnergyReadingType != 0 ? 1000.0 : 10.0; }

} // namespace KelvroVQ
