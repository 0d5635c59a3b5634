#pragma once
// The page classes of the -X family's page rows (KelVroXFamily.cpp). A page
// whose controls have not been built yet is an empty page of its own class,
// named after it, so its row (and the controls it lists) can already name
// it.
#include "families/x/frmYX_Base.h"
#include "families/x/frmYX_Alarm.h"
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
#include "families/x/frmYX_Demand.h"
#include "families/x/frmYX_MaxMin.h"
#include "families/x/frmYX_MeterInfo.h"
#include "families/x/frmYX_MonthTimeEnergy.h"
#include "families/x/frmYX_PhaseAngle.h"
#include "families/x/frmYX_PhaseSequence.h"
#include "families/x/frmYX_RTEnergy.h"
#include "families/x/frmYX_SumTimeEnergy.h"
#include "families/x/frmYX_SystemStatus.h"
#include "families/x/frmYX_THD.h"
#include "families/x/frmYX_UltimoTimeEnergy.h"
#include "families/x/frmYX_VEligibility.h"
#include "families/x/frmYX_SOE.h"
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
