#pragma once
// The VQT edition's side of the tariff-energy pages (families/tou/): its
// blocks from the register map, eight demand quantities in two reads, its
// reset registers, and its value rules (KelvroVQTariffFormat.h); the page
// rows name NewTariffEnergyPage over it.
#include "families/tou/TariffEnergy.h"

const TTariffEnergyFamily &KelvroVQTariffEnergy();
