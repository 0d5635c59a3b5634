#pragma once
// The -X family's voltage eligibility pages under "Voltage Eligibility
// Ratio": TFrameYX_DayVEligibility ("Daily": current and prior day),
// TFrameYX_MonthVEligibility ("Monthly"), TFrameYX_YearVEligibility
// ("Yearly"), TFrameYX_SumVEligibility ("Cumulative": the accumulation) and
// TFrameYX_VEligibilityFreeze ("Frozen": day, month, year and accumulation
// as the meter froze them). A period's panel shows its run time and the
// eligible times of each phase voltage and of the three together (a time
// block of five float pairs of milliseconds: a day's as "hh:mm:ss" up to
// "24:00:00", the others as days and time of day), their ratios (signed
// pairs of 10^-7 percent) and, for a prior period, when it ended.
#include "families/x/frmYX_ReadoutPage.h"

class TFrameYX_DayVEligibility : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_DayVEligibility(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_MonthVEligibility : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_MonthVEligibility(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_YearVEligibility : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_YearVEligibility(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_SumVEligibility : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_SumVEligibility(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};

class TFrameYX_VEligibilityFreeze : public TYXReadoutPage {
  Q_OBJECT
public:
  explicit TFrameYX_VEligibilityFreeze(TFormDeviceUI *AOwner);
  static const TXReadoutTable &Table();
};
