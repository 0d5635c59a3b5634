// The waveform log's value rules: a sample as volts or amperes, the trigger
// reason of a header, the samples' text and the lines of a saved capture
// (declared in KelVroXWave.h).
#include "families/x/KelVroXWave.h"

#include "families/common/WaveSample.h"
#include "families/x/KelVroXTrend.h"
#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <cmath>

namespace {

const QString SXWaveSource = QStringLiteral("Data from Veltrix V2.x");
const QString SXWaveTime = QStringLiteral("Time of capturing waveform: ");
const QString SXWaveReason = QStringLiteral("Reason of capturing waveform: ");
const QString SXWaveDIOn = QStringLiteral("Trigger by DI %1 from OFF to ON");
const QString SXWaveDIOff = QStringLiteral("Trigger by DI %1 from ON to OFF");
const QString SXWaveAlarm = QStringLiteral("Trigger by Alarm ID %1");
const QString SXWaveManual = QStringLiteral("Manual trigger");
// A voltage sample in volts and a current sample in amperes of the secondary, by one.
constexpr double kXWaveVoltsPerStep = 0.3571;
constexpr double kXWaveAmperesPerStep = 0.004343;

QString WaveRule() { return QLatin1Char('\'') + QString(72, QLatin1Char('-')); }

} // namespace

double KelVroXWaveValue(int Channel, int16_t Value, double PtRatio, double CtRatio) {
  if (Channel < 0 || Channel >= kXWaveChannels) return 0;
  return Channel % 2 == 0 ? WaveSampleValue(Value, PtRatio, kXWaveVoltsPerStep, 1)
                          : WaveSampleValue(Value, CtRatio, kXWaveAmperesPerStep, 3);
}

QString KelVroXWaveReason(const QVector<uint16_t> &Header) {
  QStringList parts;
  const uint16_t inputs = Header.value(7), alarms = Header.value(8);
  for (int n = 1; n <= 4; ++n) {
    const int change = (inputs >> (2 * (n - 1))) & 3;
    if (change == 1) parts << SXWaveDIOn.arg(n);
    else if (change == 2) parts << SXWaveDIOff.arg(n);
  }
  for (int j = 0; j < 16; ++j)
    if (alarms & (1u << j)) parts << SXWaveAlarm.arg(j + 1);
  if (Header.value(9) == 1) parts << SXWaveManual;
  return parts.join(QStringLiteral("; "));
}

QString KelVroXWaveDataText(const QVector<double> &Samples) {
  QStringList texts;
  texts.reserve(Samples.size());
  for (const double value : Samples) texts << KelVroXTrendText(value);
  return texts.join(QLatin1Char(','));
}

TExportRows KelVroXWaveExportRows(const QString &Stamp, const QString &Milliseconds, const QString &Reason,
                                  const QVector<double> &Samples) {
  TExportRows rows{{SXWaveSource},
                   {WaveRule()},
                   {SXWaveTime + Stamp + QLatin1Char('.') + Milliseconds},
                   {SXWaveReason + Reason},
                   {WaveRule()},
                   {"No.", "Volts A", "Volts B", "Volts C", "I A", "I B", "I C"}};
  // The channels in the columns' order: Volts A, B, C, then I A, B, C.
  constexpr int kColumnChannels[] = {0, 2, 4, 1, 3, 5};
  for (int i = 0; i < kXWaveSamples; ++i) {
    QStringList row{QString::number(i - kXWavePreTrigger)};
    for (const int channel : kColumnChannels) {
      const qsizetype s = qsizetype(channel) * kXWaveSamples + i;
      row << (s < Samples.size() ? KelVroXTrendText(Samples[s]) : QString());
    }
    rows << row;
  }
  return rows;
}
