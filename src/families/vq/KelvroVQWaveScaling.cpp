/*
 * Turns raw waveform samples, trigger words and event kinds into values and text. A sample carries
 * no unit of its own: its position in the record decides between voltage and current, so the page
 * text passes each word's position on to the scaling. The trigger reason is built from header
 * words in a fixed order, and words past the end of a short header read as 0, which adds no part.
 */
#include "families/vq/KelvroVQWaveScaling.h"

#include "families/common/WaveSample.h"

#include <QStringList>

#include <iterator>

namespace {

const QString SManualTrigger = QStringLiteral("Manual trigger");
const QString STriggerRising = QStringLiteral("Trigger by DI %1 from OFF to ON");
const QString STriggerFalling = QStringLiteral("Trigger by DI %1 from ON to OFF");
const QString STriggerSag = QStringLiteral("Trigger by Voltage Sag");
const QString STriggerSwell = QStringLiteral("Trigger by Voltage Swell");
const QString STriggerOverCurrent = QStringLiteral("Trigger by Over-Current");
const QString SReasonSeparator = QStringLiteral("; ");
const QString SEventSag = QStringLiteral("Voltage Sag");
const QString SEventSwell = QStringLiteral("Voltage Swell");

// Header words of the triggers.
namespace TriggerWord {
constexpr int Manual = 9, Inputs = 10, Sag = 13, Swell = 14, OverCurrent = 15;
} // namespace TriggerWord
// The inputs whose trigger pairs words 10, 11 and 12 hold: module, inputs.
struct TInputWord {
  int Module;
  int Inputs;
};
constexpr TInputWord kInputWords[] = {{11, 6}, {21, 4}, {31, 4}};
constexpr uint16_t kRising = 1, kFalling = 2;

// The meter's sample units: volts and amperes per count at ratio 1.
constexpr double kVoltsPerCount = 0.420675;
constexpr double kAmperesPerCount = 0.01463866;
constexpr uint16_t kEventSag = 1, kEventSwell = 2;

// Fifteen digits hide the binary tail of a rounded value, so 0.3 doesn't become
// 0.30000000000000004.
QString SampleText(double Value) { return QString::number(Value, 'g', 15); }

} // namespace

double KelvroVQWaveSample(int Position, uint16_t Raw, double PtRatio, double CtRatio) {
  const int run = Position / kKelvroVQWaveRun; // toward zero: positions below 0 are the first run
  switch (run) {
  // Runs 6 to 11 repeat the channel order of runs 0 to 5 for the second 256 samples: position 1600
  // is run 6, the first voltage again, sample 320. The cast makes the word signed, so 0xFFFF is -1
  // count.
  case 0: case 1: case 2: case 6: case 7: case 8: return WaveSampleValue(int16_t(Raw), PtRatio, kVoltsPerCount, 1);
  case 3: case 4: case 5: case 9: case 10: case 11: return WaveSampleValue(int16_t(Raw), CtRatio, kAmperesPerCount, 3);
  default: return 0;
  }
}

QString KelvroVQWavePageText(int Position, const QVector<uint16_t> &Words, double PtRatio, double CtRatio) {
  QString text;
  text.reserve(Words.size() * 8);
  // The first sample gets a comma too, so pages can be appended as they are; the leading comma
  // must be gone before KelvroVQWaveTexts splits the text, or each number moves one place.
  for (int k = 0; k < Words.size(); ++k)
    text += u',' + SampleText(KelvroVQWaveSample(Position + k, Words[k], PtRatio, CtRatio));
  return text;
}

QString KelvroVQWaveReason(const QVector<uint16_t> &Words) {
  QStringList parts;
  if (Words.value(TriggerWord::Manual) == 1) parts << SManualTrigger;
  for (int w = 0; w < int(std::size(kInputWords)); ++w) {
    const uint16_t pairs = Words.value(TriggerWord::Inputs + w);
    for (int input = 0; input < kInputWords[w].Inputs; ++input) {
      // Two bits per input, lowest input first; 0 and 3 add nothing. Word 10 = 0x0008 gives input
      // 1 the pair 2, reported as DI 112 from ON to OFF.
      const uint16_t pair = (pairs >> (2 * input)) & 0x3;
      const int number = kInputWords[w].Module * 10 + input + 1;
      if (pair == kRising) parts << STriggerRising.arg(number);
      else if (pair == kFalling) parts << STriggerFalling.arg(number);
    }
  }
  if (Words.value(TriggerWord::Sag) == 1) parts << STriggerSag;
  if (Words.value(TriggerWord::Swell) == 1) parts << STriggerSwell;
  if (Words.value(TriggerWord::OverCurrent) == 1) parts << STriggerOverCurrent;
  return parts.join(SReasonSeparator);
}

QString KelvroVQEventKindText(uint16_t Kind) {
  // An unknown kind gives an empty text, and KelvroVQEventWindow still keeps its row.
  return Kind == kEventSag ? SEventSag : Kind == kEventSwell ? SEventSwell : QString();
}
