#pragma once
// The Kelvro-SJ's side of the tariff-energy pages (families/tou/): its
// blocks from the register map, six demand quantities in one read, its
// reset registers, the SJ value texts (kW, kvar and kVA become MW, Mvar and
// MVA from 1000) and the preset factor 10; and the page factories its
// declaration names.
#include "families/tou/TariffEnergy.h"

class TFormDeviceUI;
class TPageFrame;

const TTariffEnergyFamily &KelvroSJTariffEnergy();
TPageFrame *NewYJSumTimeEnergyPage(TFormDeviceUI *Frame);
TPageFrame *NewYJUltimoTimeEnergyPage(TFormDeviceUI *Frame);
