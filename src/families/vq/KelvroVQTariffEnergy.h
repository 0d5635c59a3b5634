#pragma once
// The VQT edition's side of the tariff-energy pages (families/tou/): its
// blocks from the register map, eight demand quantities in two reads, its
// reset registers, the VQ formatters (energy in thousandths while the
// energy reading type is 1) and the preset factor (1000 whenever the type
// is not 0, else 10); and the page factories its declaration names.
#include "families/tou/TariffEnergy.h"

class TFormDeviceUI;
class TPageFrame;

const TTariffEnergyFamily &KelvroVQTariffEnergy();
TPageFrame *NewYQTSumTimeEnergyPage(TFormDeviceUI *Frame);
TPageFrame *NewYQTUltimoTimeEnergyPage(TFormDeviceUI *Frame);
