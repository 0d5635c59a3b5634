#pragma once
// How the VQT edition shows the tariff-energy pages' values
// (families/tou/TariffEnergy.h): energies by quantity (Ep_imp, Ep_exp,
// Eq_imp, Eq_exp, Es) in tenths, or thousandths while the energy reading
// type is 1 (the demands are the quantity table's texts: FormatQuantity);
// and the factor an energy preset entry is multiplied by.
#include "families/tou/TariffEnergy.h"
#include "families/vq/KelvroVQFormat.h"

#include <cstdint>

namespace KelvroVQ {

QString FormatTariffEnergy(int Quantity, uint16_t High, uint16_t Low, const TKelvroVQContext &Context);
// 1000 whenever the energy reading type is not 0 (the page shows
// thousandths only for type 1), else 10.
double TariffPresetFactor(int EnergyReadingType);

} // namespace KelvroVQ
