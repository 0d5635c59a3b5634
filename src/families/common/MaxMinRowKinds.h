#pragma once
// The quantity kind of each row of the -L and SJ max/min lists (the stamped
// layout of framework/MaxMinList.h and the -L's plain one): the six
// voltages, the currents, the three demand powers from the first demand
// row, then the demand currents.
#include "families/common/QuantityKind.h"
#include "framework/MaxMinList.h"

inline TQuantityKind MaxMinRowKind(int Row) {
  using K = TQuantityKind;
  constexpr K kDemandPowers[] = {K::ActivePower, K::ReactivePower, K::ApparentPower};
  if (Row < 6) return K::Voltage;
  const int demand = Row - StampedMaxMin::FirstDemandRow;
  return demand >= 0 && demand < 3 ? kDemandPowers[demand] : K::Current;
}
