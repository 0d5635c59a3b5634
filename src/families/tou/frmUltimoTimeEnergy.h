#pragma once
// The "Prior Month TOU" page of both families with tariffs: the VQT
// edition's (page 3 of the VQ frame) and the SJ family's (page 4 of the SJ
// frame), each over its family's adapter: the prior month's energy per
// tariff, preset and Save (TTariffEnergyPage).
#include "families/tou/TariffEnergyPage.h"

class TFrameYQT_UltimoTimeEnergy : public TTariffEnergyPage {
  Q_OBJECT
public:
  TFrameYQT_UltimoTimeEnergy(TFormDeviceUI *AOwner, const TTariffEnergyFamily &Family);
};

class TFrameYJ_UltimoTimeEnergy : public TTariffEnergyPage {
  Q_OBJECT
public:
  TFrameYJ_UltimoTimeEnergy(TFormDeviceUI *AOwner, const TTariffEnergyFamily &Family);
};
