#pragma once
// The page classes of the -X family's page rows (KelVroXFamily.cpp). A page
// whose controls have not been built yet is an empty page of its own class,
// named after it, so its row (and the controls it lists) can already name
// it.
#include "families/x/frmYX_Base.h"
#include "families/x/frmYX_BaseSettings.h"
#include "families/x/frmYX_AlarmSettings.h"
#include "families/x/frmYX_DemandSettings.h"
#include "families/x/frmYX_EnergySettings.h"
#include "families/x/frmYX_OtherSettings.h"
#include "families/x/frmYX_OutputSettings.h"
#include "families/x/frmYX_TimeEnergyZone.h"
#include "families/x/frmYX_VEligibilitySettings.h"
#include "families/x/frmYX_Trend.h"
#include "families/x/frmYX_Wave.h"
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
using TFrameYX_THD_V = TFrameYX_Page<"TFrameYX_THD_V">;
using TFrameYX_THD_I = TFrameYX_Page<"TFrameYX_THD_I">;
using TFrameYX_PhaseSequence = TFrameYX_Page<"TFrameYX_PhaseSequence">;
using TFrameYX_PhaseAngle = TFrameYX_Page<"TFrameYX_PhaseAngle">;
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
using TFrameYX_SOE = TFrameYX_Page<"TFrameYX_SOE">;
using TFrameYX_Alarm = TFrameYX_Page<"TFrameYX_Alarm">;
using TFrameYX_SystemStatus = TFrameYX_Page<"TFrameYX_SystemStatus">;
using TFrameYX_MeterInfo = TFrameYX_Page<"TFrameYX_MeterInfo">;
