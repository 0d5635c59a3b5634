#include "families/x/KelVroXWave.h"

#include "framework/LogWindows.h"

namespace {

constexpr uint16_t kXWaveSamplesStart = kXWaveLogStart + kXWaveHeaderWords;

} // namespace

TReadPlan KelVroXWaveReads(int Capture) {
  // A read of 80 words is one record of the capture's samples.
  const TRegisterLog samples{uint16_t(kXWaveSamplesStart + kXWaveCaptureWords * Capture), kXWaveReadWords, 1};
  return RegisterLogReads(samples, 0, kXWaveReads);
}

int KelVroXWaveSampleOffset(uint16_t Start) {
  return ((int(Start) - kXWaveSamplesStart) % kXWaveCaptureWords + kXWaveCaptureWords) % kXWaveCaptureWords;
}
