#pragma once
// What the logging needs to know of a device's type: the logging items it
// offers and the facts the summary log takes its values by. Each row of the
// family registry holds them; a device answers them through TLogDevice, so
// the logging never tests type numbers.
#include <array>

// The dialog's ten item boxes, in the order of its row buffers: the logging
// items without the 32nd-order spectrum (which follows the spectrum item).
inline constexpr int kRowItemCount = 10;
using TRowItems = std::array<bool, kRowItemCount>;

enum TRowItem : int {
  riRealTime,
  riDemand,
  riEnergy,
  riEnergyTou,
  riPulseInput,
  riCounter,
  riAnalogInput,
  riTHD,
  riSpectrum,
  riPhaseAngle,
};

// Consecutive elements of a category's values, from First.
struct TLogElements {
  int First = 0;
  int Count = 1;
};

struct TLogFacts {
  // The item boxes the Data Log Settings dialog offers (the -X, -L and
  // classic families' set unless the row says otherwise).
  TRowItems ItemBoxes{true, true, true, false, false, false, false, true, true, false};
  // The 32nd-order spectrum is logged with the spectrum item.
  bool Spectrum32FollowsSpectrum = false;
  // The Energy element that holds the total, from 0; -1 where the total is
  // the sum of import and export.
  int TotalEnergyIndex = -1;
  // The device's demand counts in the summary log (else its entry is 0).
  bool SumsDemand = true;
  // The Demand elements whose sum is the summary's demand (DMD_P).
  TLogElements DemandElements;
};
