#include "families/x/KelVroXWave.h"

#include "platform/SysUtils.h"

namespace {

constexpr uint16_t kXWaveSamplesStart = kXWaveLogStart + kXWaveHeaderWords;

} // namespace

QStringList KelVroXWaveReads(int Capture) {
  QStringList reads;
  for (int i = 0; i < kXWaveReads; ++i)
    reads << QStringLiteral("00,03") +
                 WordToHexText(kXWaveSamplesStart + kXWaveCaptureWords * Capture + kXWaveReadWords * i) +
                 WordToHexText(kXWaveReadWords);
  return reads;
}

int KelVroXWaveSampleOffset(uint16_t Start) {
  return ((int(Start) - kXWaveSamplesStart) % kXWaveCaptureWords + kXWaveCaptureWords) % kXWaveCaptureWords;
}
