// The decoders' shared walkers: logged-value runs with a kind formatter and
// with the input channels' scaling; settings-block rows over one record's
// table and words a page keeps; the select-then-read requests of an
// on-board log.
#include "framework/BlockMap.h"
#include "framework/DeviceLogging.h"
#include "framework/LogRuns.h"
#include "framework/LogRetrieval.h"
#include "framework/SettingsBlocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace DecoderRowsTest {
namespace {

enum class TBlock { Counters, Inputs, Readings, Angles, Header };
enum class TKind { Volts, Amps };

struct TContext {
  double Scale = 1;
};

// A kind formatter of two words: the kind's letter and high x 10 + low, scaled.
QString KindText(TKind Kind, uint16_t High, uint16_t Low, const TContext &Context) {
  // High 1 and low 2 at scale 2 give "24 V". The logged value is the number alone, so the unit
  // must not reach it.
  return QString::number((High * 10 + Low) * Context.Scale) + (Kind == TKind::Volts ? " V" : " A");
}
// A kind formatter of one word.
QString KindWordText(TKind Kind, uint16_t Word, const TContext &) {
  // The context is ignored, so a word of 50 stays 50 even where the scale is 2.
  return QString::number(Word) + (Kind == TKind::Volts ? " V" : " A");
}
QString WordText(uint16_t Word) { return QString::number(Word); }

struct TLog : TDeviceLogging {
  bool HasDeviceClock() const override { return false; }
  void RequestClockSet() override {}
  bool LogAttached() const override { return false; }
};

// Marks the given items as chosen and fills each category with eight values of -1, so that a slot
// no run has written can be told from one that was.
TLog LogOf(std::initializer_list<TLogItem> Items) {
  TLog log;
  for (const TLogItem item : Items) log.LogItems[size_t(item)] = true;
  for (QVector<double> &values : log.LogValues) values = QVector<double>(8, -1);
  return log;
}

TEST(LogRuns, AKindFormatterTakesItsKindBeforeTheWords) {
  // The four numbers are first slot, slot count, first word and words per value. The first run
  // turns words 0 to 3 into slots 0 and 1; the second puts word 4 into slot 2.
  const TLogRun<TBlock, TContext> runs[] = {
      {TBlock::Readings, liRealTime, lcRealTime, 0, 2, 0, 2, LogTextOfKind<KindText, TKind::Volts, TContext>},
      {TBlock::Readings, liRealTime, lcRealTime, 2, 1, 4, 1, LogTextOfKind<KindWordText, TKind::Amps, TContext>, true},
  };
  TLog log = LogOf({liRealTime});
  CaptureLogRuns(runs, TBlock::Readings, {1, 2, 3, 4, 50}, TContext{2}, log);
  // With scale 2, words 1, 2 give (10 + 2) x 2 = 24 and words 3, 4 give (30 + 4) x 2 = 68. Slot 3
  // belongs to no run and keeps its -1.
  EXPECT_EQ(log.LogValues[lcRealTime].mid(0, 4), (QVector<double>{24, 68, 50, -1}));
  EXPECT_TRUE(log.CategoryReceived[lcRealTime]);
}

TEST(LogRuns, InputRunsFollowTheirChannels) {
  // The analog run has no formatter, as its values come from the words and the channels' ratio and
  // offset. It starts at word 1, so the leading 99 of its block is passed over.
  const TLogRun<TBlock, TContext> runs[] = {
      {TBlock::Counters, liPulseInput, lcPulseInput, 0, 3, 0, 1, LogTextOf<WordText, TContext>, true,
       TLogChannels::PulseRatio},
      {TBlock::Inputs, liAnalogInput, lcAnalogInput, 0, 2, 1, 1, nullptr, true, TLogChannels::AnalogRatioOffset},
  };
  TLog log = LogOf({liPulseInput, liAnalogInput});
  // A channel without a name (a state input, a module not fitted) heads its
  // column "Unused": its value is empty, never the one before it.
  log.PulseChannels = {{.Name = "P1", .Ratio = "0.5"}, {.Ratio = "7"}, {.Name = "P3", .Ratio = "3"}};
  // The first channel has a ratio and an offset but no name, which is enough to leave its value
  // empty.
  log.AnalogChannels = {{.Ratio = "2", .Offset = "1"}, {.Name = "A2", .Ratio = "0.5", .Offset = "-4"}};
  CaptureLogRuns(runs, TBlock::Counters, {10, 20, 30}, TContext{}, log);
  CaptureLogRuns(runs, TBlock::Inputs, {99, 100, 8}, TContext{}, log);
  // Pulse values are word times ratio: 10 x 0.5 = 5 and 30 x 3 = 90. The unnamed channel between
  // them gives NaN rather than 20 x 7, and the -1 it started with is overwritten too.
  const QVector<double> &pulses = log.LogValues[lcPulseInput];
  EXPECT_EQ(pulses[0], 5);
  EXPECT_TRUE(std::isnan(pulses[1])) << pulses[1];
  EXPECT_EQ(pulses[2], 90);
  const QVector<double> &analog = log.LogValues[lcAnalogInput];
  EXPECT_TRUE(std::isnan(analog[0])) << analog[0];
  EXPECT_EQ(analog[1], 8);
  EXPECT_TRUE(log.CategoryReceived[lcPulseInput]);
  EXPECT_TRUE(log.CategoryReceived[lcAnalogInput]);
}

TEST(LogRuns, AnInputRunOfAnItemNotChosenTakesNothing) {
  const TLogRun<TBlock, TContext> runs[] = {
      {TBlock::Inputs, liAnalogInput, lcAnalogInput, 0, 1, 0, 1, nullptr, true, TLogChannels::AnalogRatioOffset}};
  TLog log = LogOf({liPulseInput});
  log.AnalogChannels = {{.Ratio = "2", .Offset = "1"}};
  CaptureLogRuns(runs, TBlock::Inputs, {5}, TContext{}, log);
  // The block arrives and the channel has a ratio, yet the slot keeps its starting -1: the choice
  // of item decides before any value is worked out.
  EXPECT_EQ(log.LogValues[lcAnalogInput][0], -1);
  EXPECT_FALSE(log.CategoryReceived[lcAnalogInput]);
}

// A mirror with an array of records, each with its own table.
struct TRecord {
  int Size = 0;
};
struct TMirror {
  std::array<TRecord, 2> Records;
  std::array<int, 3> Angles{};
  bool AnglesValid = false;
  int Derived = 0;
};

using TRecords = std::array<TRecord, 2>;

// Record n's table: its size from the block's first word.
const TSettingsTable<TRecords> &RecordTable(int Record) {
  // Built once, on the first call, and kept for the whole run, so the returned reference stays
  // valid. Each row's lambda captures r by value, since the loop variable is gone by the time the
  // row decodes. It reads Words[0], so the block must not be empty.
  static const std::array<TSettingsTable<TRecords>, 2> tables = [] {
    std::array<TSettingsTable<TRecords>, 2> all;
    for (int r = 0; r < 2; ++r) {
      TSettingRow<TRecords> row;
      row.DecodeWords = [r](TRecords &Records, const QVector<uint16_t> &Words) { Records[size_t(r)].Size = Words[0]; };
      all[size_t(r)] = {1, {row}};
    }
    return all;
  }();
  return tables[size_t(Record)];
}

TEST(SettingsBlocks, ARecordsTableFillsOnlyThatRecordAndKeptWordsAreSigned) {
  // The last template argument of SectionRecordRows picks the record, here record 1. The Header
  // entry also carries a step that needs this record's size already decoded.
  const TSettingsBlock<TMirror, TBlock> blocks[] = {
      {TBlock::Header, SectionRecordRows<&TMirror::Records, RecordTable, 1>, nullptr,
       [](const QVector<uint16_t> &, TMirror &Mirror) { Mirror.Derived = Mirror.Records[1].Size + 1; }},
      {TBlock::Angles, nullptr, KeepSignedWords<&TMirror::Angles, &TMirror::AnglesValid>},
  };
  TMirror mirror;
  EXPECT_TRUE(DecodeSettingsBlock(blocks, TBlock::Header, {41}, mirror));
  EXPECT_EQ(mirror.Records[0].Size, 0);
  EXPECT_EQ(mirror.Records[1].Size, 41);
  // 41 + 1 = 42; had the step run before the rows, it would have seen size 0 and left 1.
  EXPECT_EQ(mirror.Derived, 42) << "Then runs after the record's rows";
  // Three angles take the first three words and the trailing 9 is ignored. 0xFFFF becomes -1 and
  // 0x8000 becomes -32768.
  EXPECT_TRUE(DecodeSettingsBlock(blocks, TBlock::Angles, {1, 0xFFFF, 0x8000, 9}, mirror));
  EXPECT_EQ(mirror.Angles, (std::array<int, 3>{1, -1, -32768}));
  EXPECT_TRUE(mirror.AnglesValid);
}

// A window whose fields follow a block's words.
struct TFields {
  int Raw = -1;
  bool Flag = false;
  QString Text;
  std::array<uint16_t, 2> Picked{};
  std::array<int32_t, 1> Widened{};
  std::array<bool, 4> Bits{};
  bool Shown = false;
  int Steps = 0;
  int LastWord = -1;
  void Count() { ++Steps; }
  void Take(const QVector<uint16_t> &Values) { LastWord = Values.back(); }
};
QString WordsText(const QVector<uint16_t> &Values) { return QString::number(Values.size()) + " words"; }

TEST(SettingsBlocks, FieldRowsSetTheirFieldsFromTheWordsInTableOrder) {
  // Five entries name the same block and all of them run for one decode. The number in a field row
  // is the word it reads; Picked names words 3 and 0, in that order.
  const TSettingsBlock<TFields, TBlock> blocks[] = {
      {TBlock::Header, nullptr, WordField<&TFields::Raw, 1>, WordField<&TFields::Flag, 2, WordIs<7>>},
      {TBlock::Header, nullptr, BlockField<&TFields::Text, WordsText>, WindowStep<&TFields::Count>},
      {TBlock::Header, nullptr, WordsField<&TFields::Picked, 3, 0>, WordsField<&TFields::Widened, 3>},
      {TBlock::Header, nullptr, BitsField<&TFields::Bits, 0>, FieldSet<&TFields::Shown, true>},
      {TBlock::Header, nullptr, WindowStep<&TFields::Take>},
  };
  TFields fields;
  EXPECT_TRUE(DecodeSettingsBlock(blocks, TBlock::Header, {0b1010, 42, 7, 0xFFFF}, fields));
  EXPECT_EQ(fields.Raw, 42);
  EXPECT_TRUE(fields.Flag);
  EXPECT_EQ(fields.Text, "4 words");
  EXPECT_EQ(fields.Picked, (std::array<uint16_t, 2>{0xFFFF, 0b1010}));
  EXPECT_EQ(fields.Widened[0], 65535) << "a word into a wider field stays unsigned";
  // Word 0 is 0b1010 and its lowest bit fills the first element: false, true, false, true.
  EXPECT_EQ(fields.Bits, (std::array<bool, 4>{false, true, false, true}));
  EXPECT_TRUE(fields.Shown);
  EXPECT_EQ(fields.Steps, 1);
  EXPECT_EQ(fields.LastWord, 0xFFFF);
  // The second decode uses the same fields: word 2 is now 8, so Flag must be cleared and not just
  // left as it was, and Count runs once more.
  EXPECT_TRUE(DecodeSettingsBlock(blocks, TBlock::Header, {0, 0, 8, 0}, fields));
  EXPECT_FALSE(fields.Flag) << "WordIs: another word";
  EXPECT_EQ(fields.Steps, 2);
  // A block no entry names returns false and runs no step.
  EXPECT_FALSE(DecodeSettingsBlock(blocks, TBlock::Angles, {1, 2, 3, 4}, fields));
  EXPECT_EQ(fields.Steps, 2);
}

TEST(LogRuns, APairedCategoryIsReceivedOnlyWithBothBlocksOrTheFirstAlone) {
  // Readings is the first block of the pair and Counters the second. FirstAlone lets Readings
  // complete the category by itself; it does not do so for a block outside the pair.
  const TLogPair<TBlock> pair{TBlock::Readings, TBlock::Counters, liDemand, lcDemand};
  struct Case {
    std::vector<TBlock> Blocks;
    bool FirstAlone;
    bool Received;
  };
  const Case cases[] = {
      {{TBlock::Readings}, false, false},
      {{TBlock::Counters}, false, false},
      {{TBlock::Counters, TBlock::Readings}, false, true},
      {{TBlock::Readings, TBlock::Counters}, false, true},
      {{TBlock::Readings}, true, true},
      {{TBlock::Inputs, TBlock::Angles}, true, false},
  };
  for (const Case &c : cases) {
    TLog log = LogOf({liDemand});
    // The state remembers between calls which half has come, so each case starts with a fresh one.
    // That memory is what lets the two blocks arrive in either order.
    TLogPairState state;
    for (const TBlock block : c.Blocks) NoteLogPair(pair, block, c.FirstAlone, state, log);
    EXPECT_EQ(log.CategoryReceived[lcDemand], c.Received) << c.Blocks.size() << " " << c.FirstAlone;
  }
  TLog unchosen = LogOf({liRealTime});
  TLogPairState state;
  NoteLogPair(pair, TBlock::Readings, true, state, unchosen);
  EXPECT_FALSE(state.First) << "an item not chosen notes nothing";
  EXPECT_FALSE(unchosen.CategoryReceived[lcDemand]);
}

TEST(SelectedReads, ARecordIsSelectedThenReadAndOnlyNewRecordsAreAskedFor) {
  // The map makes a selected read of a row that names its select register,
  // for a model that reads the block, and of no other.
  using TMap = TBlockMap<TBlock, 2>;
  // Header is given for model 0 only, and Counters has no select register, so each of the two
  // refusals below has its own cause.
  const TMap map{TMap::On(TBlock::Header, {0}, kReadHoldingRegisters, 0x801E, 18).SelectedAt(0x8000),
                 TMap::Same(TBlock::Counters, kReadHoldingRegisters, 0x0100, 2)};
  EXPECT_FALSE(map.SelectedRead(TBlock::Counters, 0).has_value());
  EXPECT_FALSE(map.SelectedRead(TBlock::Header, 1).has_value());
  const TSelectedRead headers = *map.SelectedRead(TBlock::Header, 0);
  const QString select1 = "01,10,80,00,00,01,02,00,01", read = "01,03,80,1E,00,12";
  // The select writes the record number to 0x8000 and must come before the read of 0x12 = 18 words
  // at 0x801E, which would otherwise return whichever record was selected before.
  EXPECT_EQ(headers.Requests({1}).Reads(), (QStringList{select1, read}));
  // Two record numbers go into one write: two words, four bytes, 5 and then 10.
  EXPECT_EQ(headers.Requests({5, 10}).Reads().first(), "01,10,80,00,00,02,04,00,05,00,0A");
  struct Case {
    int Known, Newest;
    QVector<int> Records;
  };
  // Records count from 1, so a known -1 starts at 1, not 0. From 6 to 12 only 7 and 8 are asked
  // for: the 8 passed below limits the record number, not how many records are read.
  const Case cases[] = {{-1, 3, {1, 2, 3}}, {2, 4, {3, 4}}, {4, 4, {}}, {6, 12, {7, 8}}, {-1, 0, {}}};
  for (const Case &c : cases) {
    QStringList expected;
    for (const int record : c.Records) expected << headers.Requests({uint16_t(record)}).Reads();
    EXPECT_EQ(headers.NewRecordRequests(c.Known, c.Newest, 8).Reads(), expected) << c.Known << " to " << c.Newest;
  }
  // A record's pages after its header, 64 words apart.
  EXPECT_EQ(ReadTexts(2, [](int Page) { return TRegisterRead{kReadHoldingRegisters, uint16_t(0x8030 + 64 * Page), 64}; }).Reads(),
            (QStringList{"01,03,80,30,00,40", "01,03,80,70,00,40"}));
  EXPECT_TRUE(ReadTexts(0, [](int) { return TRegisterRead{}; }).IsEmpty());
  // A header's select and read count nothing; its pages after it are counted.
  const TReadPlan record =
      headers.Requests({1}) + ReadTexts(2, [](int Page) { return TRegisterRead{kReadHoldingRegisters, uint16_t(0x8030 + 64 * Page), 64}; });
  EXPECT_EQ(headers.Requests({1}).Counted(), 0);
  EXPECT_EQ(record.Reads().size(), 4);
  EXPECT_EQ(record.Counted(), 2);
}

} // namespace
} // namespace DecoderRowsTest
