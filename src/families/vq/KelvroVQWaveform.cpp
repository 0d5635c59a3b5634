#include "families/vq/KelvroVQWaveform.h"

#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <QDate>
#include <QTime>

#include <algorithm>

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

// Header words: the record, the date and time, milliseconds, the triggers.
namespace HeaderWord {
constexpr int Record = 1, Year = 2, Milliseconds = 8, Manual = 9, Inputs = 10, Sag = 13, Swell = 14,
              OverCurrent = 15;
} // namespace HeaderWord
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
constexpr int kEventHeaderWords = 3;
constexpr int kEventYearBase = 2000;
constexpr uint16_t kEventSag = 1, kEventSwell = 2;

QString SampleText(double Value) { return QString::number(Value, 'g', 15); }

// Number n of the Data text (from 0): its channel and sample.
int ChannelOf(int n) { return (n / kKelvroVQWaveRun) % kKelvroVQWaveChannels; }
int SampleOf(int n) {
  return n / (kKelvroVQWaveRun * kKelvroVQWaveChannels) * kKelvroVQWaveRun + n % kKelvroVQWaveRun;
}

QString ReadOf(TKelvroVQBlock Block) { return KelvroVQMap().Read(Block, vqVQF)->RequestText(); }

} // namespace

QStringList KelvroVQWaveHeaderRequests(int Record) {
  return {WriteRegistersText(kKelvroVQWaveSelectRegister, {uint16_t(Record)}), ReadOf(TKelvroVQBlock::WaveformHeader)};
}

QStringList KelvroVQWaveNewRecordRequests(int Known, int Newest) {
  QStringList requests;
  for (int record = std::max(Known, 0) + 1; record <= std::min(Newest, kKelvroVQWaveRecords); ++record)
    requests << KelvroVQWaveHeaderRequests(record);
  return requests;
}

QStringList KelvroVQWaveRetrieveRequests(int Record) {
  QStringList requests = KelvroVQWaveHeaderRequests(Record);
  for (int page = 0; page < kKelvroVQWavePages; ++page) requests << KelvroVQWavePageRead(page).RequestText();
  return requests;
}

QString KelvroVQWaveReason(const QVector<uint16_t> &Words) {
  QStringList parts;
  if (Words.value(HeaderWord::Manual) == 1) parts << SManualTrigger;
  for (int w = 0; w < int(std::size(kInputWords)); ++w) {
    const uint16_t pairs = Words.value(HeaderWord::Inputs + w);
    for (int input = 0; input < kInputWords[w].Inputs; ++input) {
      const uint16_t pair = (pairs >> (2 * input)) & 0x3;
      const int number = kInputWords[w].Module * 10 + input + 1;
      if (pair == kRising) parts << STriggerRising.arg(number);
      else if (pair == kFalling) parts << STriggerFalling.arg(number);
    }
  }
  if (Words.value(HeaderWord::Sag) == 1) parts << STriggerSag;
  if (Words.value(HeaderWord::Swell) == 1) parts << STriggerSwell;
  if (Words.value(HeaderWord::OverCurrent) == 1) parts << STriggerOverCurrent;
  return parts.join(SReasonSeparator);
}

TKelvroVQWaveHeader KelvroVQWaveHeader(const QVector<uint16_t> &Words) {
  TKelvroVQWaveHeader header;
  const auto at = [&](int k) { return int(Words.value(HeaderWord::Year + k)); };
  header.Record = Words.value(HeaderWord::Record);
  header.Stamp = FormatDeviceDateTime(at(0), at(1), at(2), at(3), at(4), at(5));
  const int milliseconds = Words.value(HeaderWord::Milliseconds);
  header.Milliseconds = QString::number(milliseconds);
  header.Reason = KelvroVQWaveReason(Words);
  // The trigger at the header's own date and time, to the millisecond.
  const QDate date(at(0), at(1), at(2));
  const QTime time(at(3), at(4), at(5));
  if (date.isValid() && time.isValid())
    header.TriggerTime = EncodeDateTime(date, time) + milliseconds / kMSecsPerDay;
  return header;
}

double KelvroVQWaveSample(int Position, uint16_t Raw, double PtRatio, double CtRatio) {
  const int run = Position / kKelvroVQWaveRun; // toward zero: positions below 0 are the first run
  const double value = int16_t(Raw);
  switch (run) {
  case 0: case 1: case 2: case 6: case 7: case 8:
    return double(RoundHalfEven(value * PtRatio * kVoltsPerCount * 10)) / 10;
  case 3: case 4: case 5: case 9: case 10: case 11:
    return double(RoundHalfEven(value * CtRatio * kAmperesPerCount * 1000)) / 1000;
  default: return 0;
  }
}

QString KelvroVQWavePageText(int Position, const QVector<uint16_t> &Words, double PtRatio, double CtRatio) {
  QString text;
  text.reserve(Words.size() * 8);
  for (int k = 0; k < Words.size(); ++k)
    text += u',' + SampleText(KelvroVQWaveSample(Position + k, Words[k], PtRatio, CtRatio));
  return text;
}

TKelvroVQWaveTexts KelvroVQWaveTexts(const QString &Data) {
  TKelvroVQWaveTexts texts;
  for (QStringList &channel : texts) channel = QStringList(kKelvroVQWaveSamples);
  if (Data.isEmpty()) return texts;
  const QStringList numbers = Data.split(u',');
  for (int n = 0; n < std::min<int>(numbers.size(), kKelvroVQWaveWords); ++n)
    texts[size_t(ChannelOf(n))][SampleOf(n)] = numbers[n];
  return texts;
}

TKelvroVQWaveValues KelvroVQWaveValues(const QString &Data) {
  const TKelvroVQWaveTexts texts = KelvroVQWaveTexts(Data);
  TKelvroVQWaveValues values;
  for (size_t channel = 0; channel < values.size(); ++channel) {
    values[channel].resize(kKelvroVQWaveSamples);
    for (int s = 0; s < kKelvroVQWaveSamples; ++s) {
      bool ok = false;
      const double value = texts[channel][s].toDouble(&ok);
      values[channel][s] = ok ? value : 0;
    }
  }
  return values;
}

TExportRows KelvroVQWaveExportRows(const QString &Stamp, const QString &Milliseconds, const QString &Reason,
                                   const QString &Data) {
  TExportRows rows{{QStringLiteral("Time of capturing waveform: ") + Stamp + u'.' + Milliseconds},
                   {QStringLiteral("Reason of capturing waveform: ") + Reason},
                   {u'\'' + QString(72, u'-')},
                   {QStringLiteral("No."), QStringLiteral("Volts A"), QStringLiteral("Volts B"),
                    QStringLiteral("Volts C"), QStringLiteral("I A"), QStringLiteral("I B"), QStringLiteral("I C")}};
  const TKelvroVQWaveTexts texts = KelvroVQWaveTexts(Data);
  for (int s = 0; s < kKelvroVQWaveSamples; ++s) {
    QStringList row{QString::number(s - kKelvroVQWavePreTrigger)};
    for (const QStringList &channel : texts) row << channel[s];
    rows << row;
  }
  return rows;
}

QStringList KelvroVQEventWindowRequests(int First, int Count) {
  return {WriteRegistersText(kKelvroVQEventSelectRegister, {uint16_t(First), uint16_t(Count)}),
          ReadOf(TKelvroVQBlock::EventWindow)};
}

TKelvroVQEventWindow KelvroVQEventWindow(const QVector<uint16_t> &Words) {
  TKelvroVQEventWindow window;
  window.Newest = Words.value(0);
  window.First = Words.value(1);
  const int held = std::max<int>(0, int(Words.size()) - kEventHeaderWords) / kKelvroVQEventRecordWords;
  const int count = std::min<int>({int(Words.value(2)), held, kKelvroVQEventWindowRecords});
  for (int e = 0; e < count; ++e) {
    const auto word = [&](int k) { return Words[kEventHeaderWords + e * kKelvroVQEventRecordWords + k]; };
    const uint16_t kind = word(4);
    window.Rows << QStringList{QString::number(window.First + e),
                               FormatDeviceDateTime(kEventYearBase + (word(0) >> 8), word(0) & 0xFF, word(1) >> 8,
                                                    word(1) & 0xFF, word(2) >> 8, word(2) & 0xFF),
                               QString::number(word(3)),
                               kind == kEventSag ? SEventSag : kind == kEventSwell ? SEventSwell : QString(),
                               QString::number(word(5)), QString::number(word(6)), QString::number(word(7))};
  }
  return window;
}
