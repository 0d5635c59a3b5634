// What a section row says besides its writes, declared on a small family in
// the test and sent through the driver as a page's writer and as the
// write-all: writes under facts and under the mirror, a write that reads
// back two blocks, a check that skips the section with its message, a
// costly change asked about, the notice before a group of sections, the
// command after a section, and the sections the write-all leaves to their
// pages by facts.
#include "framework/FamilyDriver.h"
#include "framework/SettingsSections.h"
#include "support/HeldSettings.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace FamilySectionRowsTest {
namespace {

// Sends a four-section family through the driver, either one section as its page would or all of
// them as the write-all, and compares the queued requests, the dialogs shown and the sections
// named sent or skipped. A test sets a fact or a record field in its own TRowWindow, queues the
// dialog answers in the order they will be asked for, then calls Send or SendAll. For Main, the
// check runs before its words are converted, the question about a costly change decides which
// words are written, and the restart follows the writes.
enum class TRowBlock { Main, Extra, Tail, Log1, Log2 };
enum TRowSection { rsMain, rsLog1, rsLog2, rsNewOnly };
enum TRowCommand { rcRestart };

struct TRowFacts {
  bool NewFirmware = false;
};
bool RowNew(const TRowFacts &Facts) { return Facts.NewFirmware; }

using TRowMap = TBlockMap<TRowBlock, 1, TRowFacts>;
// Extra and Tail are neighbours at 0x0102 and 0x0103, so a two-word write starting at Extra fills
// both. Tail is read only where RowNew holds.
const TRowMap &RowMap() {
  static const TRowMap map{
      TRowMap::Same(TRowBlock::Main, kReadHoldingRegisters, 0x0100, 2),
      TRowMap::Same(TRowBlock::Extra, kReadHoldingRegisters, 0x0102, 1),
      TRowMap::Same(TRowBlock::Tail, kReadHoldingRegisters, 0x0103, 1).ReadIf(RowNew),
      TRowMap::Same(TRowBlock::Log1, kReadHoldingRegisters, 0x0200, 1),
      TRowMap::Same(TRowBlock::Log2, kReadHoldingRegisters, 0x0300, 1),
  };
  return map;
}

struct TRowPart {
  QString A = QStringLiteral("1");
  QString B = QStringLiteral("2");
};
// The mirror: a section struct, what the meter holds, what the rows set.
struct TRowRecord {
  TRowPart Part;
  // Equal to Part.B at the start, so the costly change is not asked about until a test edits B.
  int MeterB = 2;
  bool Extra = true;
  bool Ok = true;
  int Agreed = 0;
  int Queued = 0;
};

const TSettingsTable<TRowPart> &RowPartTable() {
  static const TSettingsTable<TRowPart> table{
      2, {TSettingRow<TRowPart>::Integer(0, "A", &TRowPart::A, "A", {0, 100}),
          TSettingRow<TRowPart>::Integer(1, "B", &TRowPart::B, "B", {0, 100})}};
  return table;
}
const TSettingsTable<TRowPart> &RowOneTable() {
  static const TSettingsTable<TRowPart> table{1, {TSettingRow<TRowPart>::Integer(0, "A", &TRowPart::A, "A", {0, 100})}};
  return table;
}

using R = TRowRecord;
using B = TRowBlock;

// Kept supplies the words when the change is declined: A still comes from the record, B from
// MeterB. With A 1, B 9 and MeterB 2 the words are 1 and 2.
TTableWords<R> RowWords() {
  TTableWords<R> words = SectionTableWords(&R::Part, RowPartTable);
  // Declined: the meter's own B.
  words.Kept = [](const R &Record, const QString *, const TMeterRatios &, TSettingRefusals *) {
    return QVector<uint16_t>{uint16_t(Record.Part.A.toInt()), uint16_t(Record.MeterB)};
  };
  return words;
}

// Of Main's three writes the first has no condition, the second depends on the record through If
// and the third on the facts through When; the third sends A twice, once for Extra and once for
// Tail. Log 1 and Log 2 share notice group 1 and only Log 1 carries the question, so one answer
// settles both.
const TFamilyDescriptor<R, B, 1, TRowFacts> &RowFamily() {
  static const TFamilyDescriptor<R, B, 1, TRowFacts> family{
      .Map = RowMap(),
      .Sections = {{.Section = rsMain,
                    .Caption = QStringLiteral("Main"),
                    .Models = kAllModels,
                    .Writes = {{.Block = B::Main, .Words = RowWords()},
                               {.Block = B::Extra,
                                .Words = SectionTableWords(&R::Part, RowOneTable),
                                .If = [](const R &Record) { return Record.Extra; }},
                               {.Block = B::Extra,
                                .Words = JoinedWords(SectionTableWords(&R::Part, RowOneTable),
                                                     SectionTableWords(&R::Part, RowOneTable)),
                                .When = RowNew,
                                .ReadBacks = {B::Extra, B::Tail}}},
                    .Checks = {MessageCheck<R>([](const R &Record) { return Record.Ok; }, QStringLiteral("Not ready"))},
                    .Change = TSectionChange<R>{
                        .Differs = [](const R &Record) { return Record.Part.B.toInt() != Record.MeterB; },
                        .Question = QStringLiteral("Reset?"),
                        .Agreed = [](R &Record) { ++Record.Agreed; }},
                    .ThenCommand = rcRestart,
                    .Queued = [](R &Record) { ++Record.Queued; }},
                   {.Section = rsLog1,
                    .Caption = QStringLiteral("Log 1"),
                    .Models = kAllModels,
                    .Writes = {{.Block = B::Log1, .Words = SectionTableWords(&R::Part, RowOneTable)}},
                    .Notice = TSectionNotice{1, [] { return ConfirmYesNo(QStringLiteral("Erase?")); }}},
                   {.Section = rsLog2,
                    .Caption = QStringLiteral("Log 2"),
                    .Models = kAllModels,
                    .Writes = {{.Block = B::Log2, .Words = SectionTableWords(&R::Part, RowOneTable)}},
                    .Notice = TSectionNotice{1, {}}},
                   {.Section = rsNewOnly,
                    .Caption = QStringLiteral("New only"),
                    .Models = kAllModels,
                    .Writes = {{.Block = B::Log2, .Words = SectionTableWords(&R::Part, RowOneTable)}},
                    .InWriteAll = RowNew}},
      .Commands = {{rcRestart, kAllModels, QStringLiteral("Restart?"), SCaptionConfirm, QStringLiteral("01,06,00,09")}},
  };
  return family;
}

class TRowWindow : public TFamilyHost<TRowFacts> {
public:
  // The record's values as a loaded file gives them.
  TRowWindow() { Driver.NoteLoaded(Record, FileHeldEveryField); }
  int FamilyModel() const override { return 0; }
  int FamilyPageOnShow() const override { return -1; }
  TRowFacts FamilyFacts() const override { return Facts; }

  TRowFacts Facts;
  TRowRecord Record;
  QStringList Queue;
  TFamilyDriver<R, B, 1, TRowFacts> Driver{RowFamily(), *this};
  TFamilyDriver<R, B, 1, TRowFacts>::TRequestSink Sink() {
    return [this](const QStringList &Requests) { Queue << Requests; };
  }
  bool Send(int Section) { return Driver.SendSection(*Driver.SectionOf(Section), Record, nullptr, Sink()); }
  TSettingsSend SendAll() {
    QString current;
    return QueuePlannedSections(PlanSettingsSections(Driver.WriteAllEntries(Record, nullptr, Sink()), current, {}));
  }
};

TEST(FamilySectionRows, WritesFollowFactsAndMirrorAndReadBackTheirBlocks) {
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes); // the restart
  TRowWindow window;
  ASSERT_TRUE(window.Send(rsMain));
  // Old firmware with Extra set: Main's 1 and 2, then A alone at 0x0102, each write followed by
  // its read, and the restart last. B equals the meter's value, so the single queued answer goes
  // to the restart.
  EXPECT_EQ(window.Queue, (QStringList{"01,10,01,00,00,02,04,00,01,00,02", "01,03,01,00,00,02",
                                       "01,10,01,02,00,01,02,00,01", "01,03,01,02,00,01", "01,06,00,09"}));
  EXPECT_EQ(window.Record.Queued, 1);

  window.Queue.clear();
  window.Facts.NewFirmware = true;
  window.Record.Extra = false;
  dialogs.Answer(TMsgResult::No);
  ASSERT_TRUE(window.Send(rsMain));
  // When now lets the joined write through and If leaves out the single one, so the words 1 and 1
  // go to 0x0102 in one request. Declining the restart does not make Send return false.
  EXPECT_EQ(window.Queue, (QStringList{"01,10,01,00,00,02,04,00,01,00,02", "01,03,01,00,00,02",
                                       "01,10,01,02,00,02,04,00,01,00,01", "01,03,01,02,00,01", "01,03,01,03,00,01"}))
      << "the joined write reads back both its blocks, the restart declined";
}

TEST(FamilySectionRows, AFailedCheckShowsItsMessageAndTheWriteAllNamesTheSectionSkipped) {
  ScriptedDialogs dialogs;
  TRowWindow window;
  window.Record.Ok = false;
  window.Record.Part.A = QStringLiteral("not a number"); // never converted: the check comes first
  EXPECT_FALSE(window.Send(rsMain));
  EXPECT_TRUE(window.Queue.isEmpty());
  EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Not ready"});

  // The log sections write A as well and have no check in front, so it must be a number again
  // before the write-all.
  window.Record.Part.A = QStringLiteral("1");
  // One Yes covers both log sections. Main is skipped, so its restart is not asked and needs no
  // answer.
  dialogs.Answer(TMsgResult::Yes); // the notice
  const TSettingsSend send = window.SendAll();
  EXPECT_EQ(send.Skipped, QStringList{"Main"});
  EXPECT_EQ(send.Sent, (QStringList{"Log 1", "Log 2"})) << "\"New only\" is left to its page on this firmware";
  EXPECT_EQ(dialogs.Messages(), (QStringList{"Prompt: Not ready", "Prompt: Not ready", "Confirm: Erase?"}));
  EXPECT_EQ(window.Queue, (QStringList{"01,10,02,00,00,01,02,00,01", "01,03,02,00,00,01", "01,10,03,00,00,01,02,00,01",
                                       "01,03,03,00,00,01"}));
}

TEST(FamilySectionRows, ACostlyChangeIsAskedAndNoSendsTheMetersOwnValue) {
  struct Case {
    TMsgResult Answer;
    uint16_t WordB;
    int Agreed;
  };
  // No sends the meter's 2 and leaves Agreed at 0; Yes sends the record's 9 and counts one.
  // Dialogs and window are new for each case, so the counts and messages start from nothing.
  for (const Case c : {Case{TMsgResult::No, 2, 0}, Case{TMsgResult::Yes, 9, 1}}) {
    ScriptedDialogs dialogs;
    dialogs.Answer(c.Answer);
    dialogs.Answer(TMsgResult::No); // the restart
    TRowWindow window;
    window.Record.Part.B = QStringLiteral("9");
    // Declining the change does not cancel the section: Send returns true in both cases and only
    // the word for B differs.
    ASSERT_TRUE(window.Send(rsMain));
    EXPECT_EQ(window.Queue.first(), QString::asprintf("01,10,01,00,00,02,04,00,01,00,%02X", c.WordB));
    EXPECT_EQ(window.Record.Agreed, c.Agreed);
    EXPECT_EQ(dialogs.Messages(), (QStringList{"Confirm: Reset?", "Confirm: Restart?"}));
  }
}

TEST(FamilySectionRows, NoToTheNoticeLeavesItsGroupUnsent) {
  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::No); // the main section's restart
  dialogs.Answer(TMsgResult::No); // the notice
  TRowWindow window;
  const TSettingsSend send = window.SendAll();
  EXPECT_EQ(send.Sent, QStringList{"Main"});
  // New only is in neither list, since a section left out through InWriteAll does not count as
  // skipped.
  EXPECT_EQ(send.Skipped, (QStringList{"Log 1", "Log 2"}));
  // Main's two writes with their two reads; the declined restart and the unsent logs add nothing.
  EXPECT_EQ(window.Queue.size(), 4);
}

} // namespace
} // namespace FamilySectionRowsTest
