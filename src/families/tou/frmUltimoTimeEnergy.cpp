/*
 * Fixes the tariff energy page of both families to the prior month; owner and adapter pass through
 * unchanged.
 */
#include "families/tou/frmUltimoTimeEnergy.h"

TFrameYQT_UltimoTimeEnergy::TFrameYQT_UltimoTimeEnergy(TFormDeviceUI *AOwner, const TTariffEnergyFamily &Family)
    : TTariffEnergyPage(AOwner, Family, TTariffMonth::Prior) {}

TFrameYJ_UltimoTimeEnergy::TFrameYJ_UltimoTimeEnergy(TFormDeviceUI *AOwner, const TTariffEnergyFamily &Family)
    : TTariffEnergyPage(AOwner, Family, TTariffMonth::Prior) {}
