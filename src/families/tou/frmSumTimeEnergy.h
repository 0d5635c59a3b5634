#pragma once
// The "Current Month TOU" page of both families with tariffs: the VQT
// edition's (page 2 of the VQ frame) and the SJ family's (page 3 of the SJ
// frame), each over its family's adapter (KelvroVQTariffEnergy,
// KelvroSJTariffEnergy): energy per tariff, maximum demands with their
// stamps, preset, Clear and Save (TTariffEnergyPage).
#include "families/tou/TariffEnergyPage.h"

class TFrameYQT_SumTimeEnergy : public TTariffEnergyPage {
  Q_OBJECT
public:
  TFrameYQT_SumTimeEnergy(TFormDeviceUI *AOwner, const TTariffEnergyFamily &Family);
};

class TFrameYJ_SumTimeEnergy : public TTariffEnergyPage {
  Q_OBJECT
public:
  TFrameYJ_SumTimeEnergy(TFormDeviceUI *AOwner, const TTariffEnergyFamily &Family);
};
