#pragma once
// The page classes of the -X family's page rows (KelVroXFamily.cpp). A page
// whose controls have not been built yet is an empty page of its own class,
// named after it, so its row (and the controls it lists) can already name
// it.
#include "families/x/frmYX_Base.h"
#include "families/x/frmYX_Alarm.h"
#include "families/x/frmYX_BaseSettings.h"
#include "families/x/frmYX_PhaseAngle.h"
#include "families/x/frmYX_SOE.h"
#include "families/x/frmYX_THD.h"
#include "framework/PageFrame.h"

#include <QString>

#include <algorithm>
#include <cstddef>

class TFormDeviceUI;

// A class name as a template argument.
template <std::size_t N> struct TYXPageName {
  char Text[N];
  constexpr TYXPageName(const char (&Name)[N]) { std::copy_n(Name, N, Text); }
};

// The empty page of class Name.
template <TYXPageName Name> class TFrameYX_Page : public TPageFrame {
public:
  explicit TFrameYX_Page(TFormDeviceUI *AOwner) : TPageFrame(AOwner) { setObjectName(QString::fromLatin1(Name.Text)); }
};

using TFrameYX_DIDO = TFrameYX_Page<"TFrameYX_DIDO">;
using TFrameYX_Demand = TFrameYX_Page<"TFrameYX_Demand">;
using TFrameYX_THD_total = TFrameYX_Page<"TFrameYX_THD_total">;
using TFrameYX_RTEnergy = TFrameYX_Page<"TFrameYX_RTEnergy">;
using TFrameYX_MonthTimeEnergy = TFrameYX_Page<"TFrameYX_MonthTimeEnergy">;
using TFrameYX_MonthTimeEnergy_A = TFrameYX_Page<"TFrameYX_MonthTimeEnergy_A">;
using TFrameYX_MonthTimeEnergy_B = TFrameYX_Page<"TFrameYX_MonthTimeEnergy_B">;
using TFrameYX_MonthTimeEnergy_C = TFrameYX_Page<"TFrameYX_MonthTimeEnergy_C">;
using TFrameYX_UltimoTimeEnergy = TFrameYX_Page<"TFrameYX_UltimoTimeEnergy">;
using TFrameYX_UltimoTimeEnergy_A = TFrameYX_Page<"TFrameYX_UltimoTimeEnergy_A">;
using TFrameYX_UltimoTimeEnergy_B = TFrameYX_Page<"TFrameYX_UltimoTimeEnergy_B">;
using TFrameYX_UltimoTimeEnergy_C = TFrameYX_Page<"TFrameYX_UltimoTimeEnergy_C">;
using TFrameYX_SumTimeEnergy = TFrameYX_Page<"TFrameYX_SumTimeEnergy">;
using TFrameYX_SumTimeEnergy_A = TFrameYX_Page<"TFrameYX_SumTimeEnergy_A">;
using TFrameYX_SumTimeEnergy_B = TFrameYX_Page<"TFrameYX_SumTimeEnergy_B">;
using TFrameYX_SumTimeEnergy_C = TFrameYX_Page<"TFrameYX_SumTimeEnergy_C">;
using TFrameYX_RTEnergyFreeze = TFrameYX_Page<"TFrameYX_RTEnergyFreeze">;
using TFrameYX_MonthTimeEnergyFreeze = TFrameYX_Page<"TFrameYX_MonthTimeEnergyFreeze">;
using TFrameYX_MonthTimeEnergyFreeze_A = TFrameYX_Page<"TFrameYX_MonthTimeEnergyFreeze_A">;
using TFrameYX_MonthTimeEnergyFreeze_B = TFrameYX_Page<"TFrameYX_MonthTimeEnergyFreeze_B">;
using TFrameYX_MonthTimeEnergyFreeze_C = TFrameYX_Page<"TFrameYX_MonthTimeEnergyFreeze_C">;
using TFrameYX_SumTimeEnergyFreeze = TFrameYX_Page<"TFrameYX_SumTimeEnergyFreeze">;
using TFrameYX_SumTimeEnergyFreeze_A = TFrameYX_Page<"TFrameYX_SumTimeEnergyFreeze_A">;
using TFrameYX_SumTimeEnergyFreeze_B = TFrameYX_Page<"TFrameYX_SumTimeEnergyFreeze_B">;
using TFrameYX_SumTimeEnergyFreeze_C = TFrameYX_Page<"TFrameYX_SumTimeEnergyFreeze_C">;
using TFrameYX_MaxMin = TFrameYX_Page<"TFrameYX_MaxMin">;
using TFrameYX_LastMaxMin = TFrameYX_Page<"TFrameYX_LastMaxMin">;
using TFrameYX_DayVEligibility = TFrameYX_Page<"TFrameYX_DayVEligibility">;
using TFrameYX_MonthVEligibility = TFrameYX_Page<"TFrameYX_MonthVEligibility">;
using TFrameYX_YearVEligibility = TFrameYX_Page<"TFrameYX_YearVEligibility">;
using TFrameYX_SumVEligibility = TFrameYX_Page<"TFrameYX_SumVEligibility">;
using TFrameYX_VEligibilityFreeze = TFrameYX_Page<"TFrameYX_VEligibilityFreeze">;
using TFrameYX_Wave = TFrameYX_Page<"TFrameYX_Wave">;
using TFrameYX_Trend = TFrameYX_Page<"TFrameYX_Trend">;
using TFrameYX_SystemStatus = TFrameYX_Page<"TFrameYX_SystemStatus">;
using TFrameYX_MeterInfo = TFrameYX_Page<"TFrameYX_MeterInfo">;
using TFrameYX_OutputSettings = TFrameYX_Page<"TFrameYX_OutputSettings">;
using TFrameYX_DemandSettings = TFrameYX_Page<"TFrameYX_DemandSettings">;
using TFrameYX_EnergySettings = TFrameYX_Page<"TFrameYX_EnergySettings">;
using TFrameYX_TimeEnergyZone = TFrameYX_Page<"TFrameYX_TimeEnergyZone">;
using TFrameYX_AlarmSettings = TFrameYX_Page<"TFrameYX_AlarmSettings">;
using TFrameYX_VEligibilitySettings = TFrameYX_Page<"TFrameYX_VEligibilitySettings">;
using TFrameYX_OtherSettings = TFrameYX_Page<"TFrameYX_OtherSettings">;
