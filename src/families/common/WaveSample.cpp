/*
 * Turns a raw waveform sample into a scaled, rounded value.
 */
#include "families/common/WaveSample.h"

#include "framework/ValueText.h"

double WaveSampleValue(int16_t Steps, double Ratio, double UnitsPerStep, int Decimals) {
  static constexpr double kScales[] = {1, 10, 100, 1000};
  // Decimals is clamped to the table: -1 acts as 0, 5 as 3.
  const double scale = kScales[Decimals < 0 ? 0 : Decimals > 3 ? 3 : Decimals];
  return double(RoundHalfEven(Steps * Ratio * UnitsPerStep * scale)) / scale;
}
