#pragma once
// A raw waveform sample of the VQF and the -X as volts or amperes.
#include <cstdint>

// Steps counts of a sample times Ratio (the PT ratio for a voltage, the CT
// ratio for a current) and the meter's UnitsPerStep, in that order,
// rounded halves to even to Decimals (0 to 3) decimals.
double WaveSampleValue(int16_t Steps, double Ratio, double UnitsPerStep, int Decimals);
