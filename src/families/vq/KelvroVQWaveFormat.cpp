// The waveform and event records' value rules: a header's texts and
// trigger time, the "Data" text laid out by channel and sample and read as
// numbers, the lines of a saved record, the rows of an event window
// (declared in KelvroVQWaveform.h; the samples' scaling and the trigger
// reason are KelvroVQWaveScaling.cpp's).
#include "families/vq/KelvroVQWaveform.h"

#include "framework/ValueText.h"
#include "platform/SysUtils.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace {

// Header words: the record, the date and time, milliseconds.
namespace HeaderWord {
constexpr int Record = 1, Year = 2, Milliseconds = 8;
} // namespace HeaderWord
constexpr int kEventHeaderWords = 3;
constexpr int kEventYearBase = 2000;

// Number n of the Data text (from 0): its channel and sample.
int ChannelOf(int n) { return (n / kKelvroVQWaveRun) % kKelvroVQWaveChannels; }
int SampleOf(int n) {
  return n / (kKelvroVQWaveRun * kKelvroVQWaveChannels) * kKelvroVQWaveRun + n % kKelvroVQWaveRun;
}

} // namespace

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
                               KelvroVQEventKindText(kind),
                               QString::number(word(5)), QString::number(word(6)), QString::number(word(7))};
  }
  return window;
}
