#pragma once
// The quantities of the summary log and what each member contributes to
// them: import, export and total energy from its Energy values, demand from
// its Demand values, picked by the member's family.
#include "logging/LogCategories.h"
#include "logging/LogFacts.h"
#include "logging/LogWriter.h"

#include <QString>

#include <array>

inline constexpr int kSumQuantityCount = 4;
enum TSumQuantity : int { sqEpImp, sqEpExp, sqEpTotal, sqDmdP };

// "EP_IMP", "EP_EXP", "EP_TOTAL", "DMD_P".
QString SumQuantity(int Quantity);
// The category a quantity is taken from: Energy or Demand.
int SumQuantityCategory(int Quantity);

// A member's field of one summary row.
struct TSumEntry {
  enum TKind { Missing, Zero, Value };
  TKind Kind = Missing;
  double Number = 0;
};

// The entry of a device window whose type has Facts: "0" when it does not
// log the quantity's category (or its demand does not count); its value (the
// demand: the sum of the type's Demand elements) when the category arrived
// in the cycle; missing otherwise, when the category holds too few values or
// a value is not a finite number.
TSumEntry SumEntryOf(const TLogFacts &Facts, int Quantity, const TLogItems &Items, const TLogValues &Values,
                     const TCategoryReceived &Received);
