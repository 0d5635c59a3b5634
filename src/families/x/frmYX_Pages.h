#pragma once
// The page classes of the -X family's page table, one per page index. A page
// whose controls have not been built yet is an empty page of its own class,
// so the frame's routing and control tables can already name it.
#include "families/x/frmYX_Base.h"
#include "families/x/frmYX_BaseSettings.h"
#include "framework/PageFrame.h"

#include <QString>

class TFormDeviceUI;

// The class name of the page of Index in the frame's page table.
QString KelVroXPageClassName(int Index);

// The empty page of page index Index, named after its class.
template <int Index> class TFrameYX_Page : public TPageFrame {
public:
  explicit TFrameYX_Page(TFormDeviceUI *AOwner) : TPageFrame(AOwner) { setObjectName(KelVroXPageClassName(Index)); }
};

using TFrameYX_DIDO = TFrameYX_Page<1>;
using TFrameYX_Demand = TFrameYX_Page<2>;
using TFrameYX_THD_total = TFrameYX_Page<3>;
using TFrameYX_THD_V = TFrameYX_Page<4>;
using TFrameYX_THD_I = TFrameYX_Page<5>;
using TFrameYX_PhaseSequence = TFrameYX_Page<6>;
using TFrameYX_PhaseAngle = TFrameYX_Page<7>;
using TFrameYX_RTEnergy = TFrameYX_Page<8>;
using TFrameYX_MonthTimeEnergy = TFrameYX_Page<9>;
using TFrameYX_MonthTimeEnergy_A = TFrameYX_Page<10>;
using TFrameYX_MonthTimeEnergy_B = TFrameYX_Page<11>;
using TFrameYX_MonthTimeEnergy_C = TFrameYX_Page<12>;
using TFrameYX_UltimoTimeEnergy = TFrameYX_Page<13>;
using TFrameYX_UltimoTimeEnergy_A = TFrameYX_Page<14>;
using TFrameYX_UltimoTimeEnergy_B = TFrameYX_Page<15>;
using TFrameYX_UltimoTimeEnergy_C = TFrameYX_Page<16>;
using TFrameYX_SumTimeEnergy = TFrameYX_Page<17>;
using TFrameYX_SumTimeEnergy_A = TFrameYX_Page<18>;
using TFrameYX_SumTimeEnergy_B = TFrameYX_Page<19>;
using TFrameYX_SumTimeEnergy_C = TFrameYX_Page<20>;
using TFrameYX_RTEnergyFreeze = TFrameYX_Page<21>;
using TFrameYX_MonthTimeEnergyFreeze = TFrameYX_Page<22>;
using TFrameYX_MonthTimeEnergyFreeze_A = TFrameYX_Page<23>;
using TFrameYX_MonthTimeEnergyFreeze_B = TFrameYX_Page<24>;
using TFrameYX_MonthTimeEnergyFreeze_C = TFrameYX_Page<25>;
using TFrameYX_SumTimeEnergyFreeze = TFrameYX_Page<26>;
using TFrameYX_SumTimeEnergyFreeze_A = TFrameYX_Page<27>;
using TFrameYX_SumTimeEnergyFreeze_B = TFrameYX_Page<28>;
using TFrameYX_SumTimeEnergyFreeze_C = TFrameYX_Page<29>;
using TFrameYX_MaxMin = TFrameYX_Page<30>;
using TFrameYX_LastMaxMin = TFrameYX_Page<31>;
using TFrameYX_DayVEligibility = TFrameYX_Page<32>;
using TFrameYX_MonthVEligibility = TFrameYX_Page<33>;
using TFrameYX_YearVEligibility = TFrameYX_Page<34>;
using TFrameYX_SumVEligibility = TFrameYX_Page<35>;
using TFrameYX_VEligibilityFreeze = TFrameYX_Page<36>;
using TFrameYX_SOE = TFrameYX_Page<37>;
using TFrameYX_Alarm = TFrameYX_Page<38>;
using TFrameYX_Wave = TFrameYX_Page<39>;
using TFrameYX_Trend = TFrameYX_Page<40>;
using TFrameYX_SystemStatus = TFrameYX_Page<41>;
using TFrameYX_MeterInfo = TFrameYX_Page<42>;
using TFrameYX_OutputSettings = TFrameYX_Page<44>;
using TFrameYX_DemandSettings = TFrameYX_Page<45>;
using TFrameYX_EnergySettings = TFrameYX_Page<46>;
using TFrameYX_TimeEnergyZone = TFrameYX_Page<47>;
using TFrameYX_AlarmSettings = TFrameYX_Page<48>;
using TFrameYX_VEligibilitySettings = TFrameYX_Page<49>;
using TFrameYX_OtherSettings = TFrameYX_Page<50>;

// The number of -X page indexes (0 to 42 Readings, 43 to 50 Settings).
constexpr int kKelVroXPageCount = 51;
