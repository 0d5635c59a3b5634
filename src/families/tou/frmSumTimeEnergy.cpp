/*
 * Ties both current-month tariff pages to TTariffMonth::Current; the constructors add nothing else
 * to what TTariffEnergyPage does.
 */
#include "families/tou/frmSumTimeEnergy.h"

TFrameYQT_SumTimeEnergy::TFrameYQT_SumTimeEnergy(TFormDeviceUI *AOwner, const TTariffEnergyFamily &Family)
    : TTariffEnergyPage(AOwner, Family, TTariffMonth::Current) {}

TFrameYJ_SumTimeEnergy::TFrameYJ_SumTimeEnergy(TFormDeviceUI *AOwner, const TTariffEnergyFamily &Family)
    : TTariffEnergyPage(AOwner, Family, TTariffMonth::Current) {}
