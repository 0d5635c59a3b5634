#pragma once
// A family's logged values as runs over its metering blocks: Count values
// of a log category from index First, taken from word Word of a block and
// every Step words after it while the run's logging item is chosen, each the
// text its page shows parsed back (so a log keeps the page's scaling and
// digits), or without a text step the register / 100 (the harmonic spectra);
// a run over the pulse or analog inputs scales its values by their input
// channels (Channels) and leaves empty a column not headed by its input.
// A value whose text is empty (a float that is no finite number) is logged
// as NaN, an empty field, and the rest of the block is still taken. A run
// that Marks counts its category as received after it.
//   const TLogRun<B, TMeterRatios> kLogRuns[] = {
//       {B::RealTime, liRealTime, lcRealTime, 0, 8, 2, 2, FloatRunText<TQuantityKind::Voltage>},
//       {B::Thd, liTHD, lcTHD, 0, 8, 0, 1, WordRunText<TQuantityKind::HarmonicPercent>, true},
//   };
//   if (LoggingCyclePending) CaptureLogRuns(kLogRuns, Which, Values, Ratios, *this);
// C is what the family's formatters read besides the words (its ratios, a
// context of the window). Family-neutral.
#include "framework/DeviceLogging.h"
#include "platform/SysUtils.h"

#include <QString>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

// The text a page shows of the value at word Word of a block's words.
template <class C> using TLogText = QString (*)(const QVector<uint16_t> &Values, int Word, const C &Context);

// How a run's values follow the logging's input channels (TDeviceLogging's
// PulseChannels and AnalogChannels), value i by channel First + i. A value
// is logged only under a column the open set headed with its channel's
// name (PulseValueLogged, AnalogValueLogged); any other is empty (NaN).
enum class TLogChannels {
  None,
  // The value times its pulse channel's ratio.
  PulseRatio,
  // The analog channel's ratio times the register, less its offset.
  AnalogRatioOffset,
};

template <typename TBlock, class C> struct TLogRun {
  TBlock Block;
  TLogItem Item;
  TLogCategory Category;
  int First;
  int Count;
  int Word;
  int Step;
  TLogText<C> Text;
  bool Marks = false;
  TLogChannels Channels = TLogChannels::None;
};

// A family's formatter F as a run's text: F of the words and an index, of
// two words from Word (high first) or of the word at Word, each with or
// without the context.
template <auto F, class C> QString LogTextOf(const QVector<uint16_t> &Values, int Word, const C &Context) {
  using Fn = decltype(F);
  using Words = const QVector<uint16_t> &;
  if constexpr (std::is_invocable_v<Fn, Words, int, const C &>) return F(Values, Word, Context);
  else if constexpr (std::is_invocable_v<Fn, Words, int>) return F(Values, Word);
  else if constexpr (std::is_invocable_v<Fn, uint16_t, uint16_t, const C &>)
    return F(Values.at(Word), Values.at(Word + 1), Context);
  else if constexpr (std::is_invocable_v<Fn, uint16_t, const C &>) return F(Values.at(Word), Context);
  else if constexpr (std::is_invocable_v<Fn, uint16_t, uint16_t>) return F(Values.at(Word), Values.at(Word + 1));
  else return F(Values.at(Word));
}

// A formatter F whose first parameter is a kind (a quantity or an energy
// kind of the family) as a run's text for Kind: F(Kind, high, low, context)
// of two words from Word, or F(Kind, word, context).
//   {B::RealTime, liRealTime, lcRealTime, 0, 8, 2, 2, LogTextOfKind<FormatReading, TQuantityKind::Voltage, C>},
template <auto F, auto Kind, class C> QString LogTextOfKind(const QVector<uint16_t> &Values, int Word, const C &Context) {
  if constexpr (std::is_invocable_v<decltype(F), decltype(Kind), uint16_t, uint16_t, const C &>)
    return F(Kind, Values.at(Word), Values.at(Word + 1), Context);
  else return F(Kind, Values.at(Word), Context);
}

// A shown text as logged: the number without its unit, NaN for the empty text.
inline double LoggedText(const QString &Text) {
  return Text.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : TextToFloat(Text);
}

// The runs of Block whose item Log chose, into Log's values of the cycle,
// in run order. The caller calls it only while a logging cycle is pending.
template <typename TBlock, class C, class Runs>
void CaptureLogRuns(const Runs &LogRuns, TBlock Block, const QVector<uint16_t> &Values, const C &Context,
                    TDeviceLogging &Log) {
  for (const TLogRun<TBlock, C> &run : LogRuns) {
    if (run.Block != Block || !Log.LogItems[size_t(run.Item)]) continue;
    QVector<double> &values = Log.LogValues[size_t(run.Category)];
    for (int i = 0; i < run.Count; ++i) {
      const int word = run.Word + i * run.Step, at = run.First + i;
      if (run.Channels == TLogChannels::AnalogRatioOffset) {
        const TLogChannel &channel = Log.AnalogChannels[at];
        values[at] = Log.AnalogValueLogged(at)
                         ? TextToFloat(channel.Ratio) * Values.at(word) - TextToFloat(channel.Offset)
                         : std::numeric_limits<double>::quiet_NaN();
        continue;
      }
      if (run.Channels == TLogChannels::PulseRatio && !Log.PulseValueLogged(at)) {
        values[at] = std::numeric_limits<double>::quiet_NaN();
        continue;
      }
      const double value = run.Text ? LoggedText(run.Text(Values, word, Context)) : Values.at(word) / 100.0;
      values[at] = run.Channels == TLogChannels::PulseRatio ? value * TextToFloat(Log.PulseChannels[at].Ratio) : value;
    }
    if (run.Marks) Log.CategoryReceived[size_t(run.Category)] = true;
  }
}

// ---- Log values that stay empty until read ----------------------------------
// Count values of a log category from index First.
struct TLogValueRange {
  TLogCategory Category;
  int First;
  int Count;
};

// The values of each of Ranges in Log emptied (NaN, written as an empty
// field and missing in the summary), the category grown to hold them: the
// buffers' sizes when a window is built, or a cycle's values whose reads set
// no flag, so a lost read leaves no value of the cycle before.
template <class Ranges> void EmptyLogValues(const Ranges &LogRanges, TDeviceLogging &Log) {
  for (const TLogValueRange &range : LogRanges) {
    QVector<double> &values = Log.LogValues[size_t(range.Category)];
    if (values.size() < range.First + range.Count) values.resize(range.First + range.Count);
    std::fill_n(values.begin() + range.First, range.Count, std::numeric_limits<double>::quiet_NaN());
  }
}

// ---- A category two blocks complete together ---------------------------------
// A log category whose values come in two blocks of a cycle (the VQ's
// demand: the real-time block and the demand currents; the SJ's energy:
// totals and phases) counts as received once both came, or once First came
// where the meter has no Second (FirstAlone). The window keeps a
// TLogPairState per pair and empties it when a cycle starts.
//   const TLogPair<B> kDemandPair{B::RealTime, B::DemandCurrents, liDemand, lcDemand};
//   NoteLogPair(kDemandPair, Which, FirmwareBelow140, DemandBlocks, *this);
template <typename TBlock> struct TLogPair {
  TBlock First;
  TBlock Second;
  TLogItem Item;
  TLogCategory Category;
};

struct TLogPairState {
  bool First = false;
  bool Second = false;
};

// Block noted for Pair while its item is chosen; the caller calls it only
// while a logging cycle is pending. Other blocks change nothing.
template <typename TBlock>
void NoteLogPair(const TLogPair<TBlock> &Pair, TBlock Block, bool FirstAlone, TLogPairState &State,
                 TDeviceLogging &Log) {
  if (!Log.LogItems[size_t(Pair.Item)]) return;
  if (Block == Pair.First) State = {true, State.Second || FirstAlone};
  else if (Block == Pair.Second) State.Second = true;
  else return;
  if (State.First && State.Second) Log.CategoryReceived[size_t(Pair.Category)] = true;
}
