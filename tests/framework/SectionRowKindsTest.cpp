// The section row kinds of SectionRowKinds.h on a small family declared in
// the test and sent through the driver: the edits of a section's converted
// copy, a kept setting's change and Kept words, the same blocks under two
// gated write functions, the held texts of several tables, the checks of
// blocks read and of a count field, a row placed for a run of records with
// its notice asked once, and the new-password rule.
#include "framework/FamilyDriver.h"
#include "framework/SectionRowKinds.h"
#include "framework/SettingsSections.h"
#include "support/HeldSettings.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace SectionRowKindsTest {
namespace {

// These tests send sections of a small family through the driver and compare the request texts
// that come out with ones put together in the test. A send starts in TKindWindow::Send, which
// finds the section's row in KindFamily; the row's word functions turn the mirror into words
// through the setting tables, and the requests land in Queue, each write followed by the read of
// its block. The later tests call the row builders and checks directly, without a window. The
// order of the block enumerators matters, because a record's row reaches its blocks by adding a
// distance to their numbers.
enum class TKindBlock { Main, Other, Rec1A, Rec1B, Rec2A, Rec2B };
// ksRecord2 must directly follow ksRecord1: the record row is declared for ksRecord1 and placed
// one further on.
enum TKindSection { ksMain, ksFunctions, ksRecord1, ksRecord2 };

struct TKindFacts {
  bool Old = false;
};
// KindOld and KindNew are exact opposites, so one and only one of the two write functions applies
// to a given set of facts.
bool KindOld(const TKindFacts &Facts) { return Facts.Old; }
bool KindNew(const TKindFacts &Facts) { return !Facts.Old; }

using TKindMap = TBlockMap<TKindBlock, 2, TKindFacts>;
// A read-back asks for the address and count given here, whatever the write carried: Main gives
// "01,03,01,00,00,03", three registers from 0x0100, even after a write of one word.
const TKindMap &KindMap() {
  static const TKindMap map{
      TKindMap::Same(TKindBlock::Main, kReadHoldingRegisters, 0x0100, 3),
      TKindMap::Same(TKindBlock::Other, kReadHoldingRegisters, 0x0110, 1),
      TKindMap::Same(TKindBlock::Rec1A, kReadHoldingRegisters, 0x0200, 1),
      TKindMap::Same(TKindBlock::Rec1B, kReadHoldingRegisters, 0x0201, 1),
      TKindMap::Same(TKindBlock::Rec2A, kReadHoldingRegisters, 0x0300, 1),
      TKindMap::Same(TKindBlock::Rec2B, kReadHoldingRegisters, 0x0301, 1),
  };
  return map;
}

// The defaults are valid in both tables, so an untouched mirror can be sent: Password, Mode and
// Kept go out as 7, 2, 1. A test then changes just the field it is about.
struct TKindPart {
  QString Password = QStringLiteral("7");
  int Mode = 2;
  int Kept = 1;
  bool Auto = false;
  QString Address = QStringLiteral("5");
};
struct TKindMirror {
  TKindPart Part;
  // Starts equal to TKindPart::Kept, so a fresh mirror has no change to ask about. A new default
  // for one needs the same for the other.
  int MeterKept = 1;
  std::array<TKindPart, 2> Records;
};

using P = TKindPart;
using M = TKindMirror;
using B = TKindBlock;

// Three rows for words 0 to 2, as many as the Main block has registers.
const TSettingsTable<P> &KindTable() {
  static const TSettingsTable<P> table{
      3, {TSettingRow<P>::Integer(0, "Password", &P::Password, "Password", {0, 9999}),
          TSettingRow<P>::Code(1, "Mode", &P::Mode, "Mode", {0, 9}),
          TSettingRow<P>::Code(2, "Kept", &P::Kept, "Kept", {0, 9})}};
  return table;
}
// The one-word table is shared by both blocks of the functions section and by the record row. Its
// limit of 255 is what makes the address "300" a refusal.
const TSettingsTable<P> &KindAddressTable() {
  static const TSettingsTable<P> table{1, {TSettingRow<P>::Integer(0, "Address", &P::Address, "Address", {0, 255})}};
  return table;
}

// Ties the edited value to the one the meter holds. The main section uses it twice: for the words,
// which carry one or the other, and for the question asked when they differ.
const TKeptSetting<M, P, int> kKindKept{&M::Part, &P::Kept, &M::MeterKept};

// In the functions section both blocks take their word from the same Address, but only Other has
// the Auto condition: while Auto is set it sends "0" in the address's place, and Main still sends
// the address itself. The record row is written with record 1's section and blocks, then placed at
// index 1, so the family holds it as ksRecord2.
const TFamilyDescriptor<M, B, 2, TKindFacts> &KindFamily() {
  static const TFamilyDescriptor<M, B, 2, TKindFacts> family{
      .Map = KindMap(),
      .Sections =
          {{.Section = ksMain,
            .Caption = QStringLiteral("Main"),
            .Models = kAllModels,
            .Writes = {{.Block = B::Main,
                        .Words = kKindKept.Words(KindTable, SendsPassword<M>(&P::Password))}},
            .Change = kKindKept.Change(QStringLiteral("Reset?"))},
           {.Section = ksFunctions,
            .Caption = QStringLiteral("Functions"),
            .Models = kAllModels,
            .Writes = WritesUnderFunctions<M, B>(
                {{kWriteRegistersB0, KindOld}, {kWriteMultipleRegisters, KindNew}},
                {{B::Main, SectionTableWords(&M::Part, KindAddressTable)},
                 {B::Other, SectionTableWords(&M::Part, KindAddressTable,
                                              WrittenAsWhile<M>(&P::Auto, {&P::Address}, QStringLiteral("0")))}})},
           PlacedRecordSection<M, B>({.Section = ksRecord1,
                                      .Caption = QStringLiteral("Record %1"),
                                      .Models = kAllModels,
                                      .Writes = {{.Block = B::Rec1A, .Words = SectionTableWords(&M::Part, KindAddressTable)}},
                                      .ReadBacks = {B::Rec1A, B::Rec1B},
                                      .Notice = WarningNotice(1, QStringLiteral("Erase?"))},
                                     1, int(B::Rec2A) - int(B::Rec1A))},
  };
  return family;
}

class TKindWindow : public TFamilyHost<TKindFacts> {
public:
  // The mirror's values as a loaded file gives them.
  TKindWindow() { Driver.NoteLoaded(Mirror, FileHeldEveryField); }
  int FamilyModel() const override { return 0; }
  int FamilyPageOnShow() const override { return -1; }
  // Hands out the present Facts on each call, so a test may change them after the window is built
  // and before it sends.
  TKindFacts FamilyFacts() const override { return Facts; }

  TKindFacts Facts;
  TKindMirror Mirror;
  QStringList Queue;
  TFamilyDriver<M, B, 2, TKindFacts> Driver{KindFamily(), *this};
  // Section must have a row in KindFamily, since the lookup's result is dereferenced at once. A
  // null Password leaves the mirror's own to be sent. Requests are appended, so Queue also keeps
  // those of earlier sends.
  bool Send(int Section, const QString *Password = nullptr) {
    return Driver.SendSection(*Driver.SectionOf(Section), Mirror, Password,
                              [this](const QStringList &Requests) { Queue << Requests; });
  }
};

TEST(SectionRowKinds, AnEditSendsThePasswordAndADeclinedChangeKeepsTheMetersValue) {
  struct Case {
    TMsgResult Answer;
    uint16_t Kept;
    int MeterAfter;
  };
  for (const Case c : {Case{TMsgResult::No, 1, 1}, Case{TMsgResult::Yes, 4, 4}}) {
    ScriptedDialogs dialogs;
    dialogs.Answer(c.Answer);
    TKindWindow window;
    // 4 against the meter's 1 is the change that brings up the question. After No the third word
    // is 1 and MeterKept stays 1; after Yes both are 4.
    window.Mirror.Part.Kept = 4;
    const QString password = QStringLiteral("1234");
    ASSERT_TRUE(window.Send(ksMain, &password));
    EXPECT_EQ(window.Queue, (QStringList{WriteRegistersText(0x0100, {1234, 2, c.Kept}), "01,03,01,00,00,03"}));
    EXPECT_EQ(window.Mirror.MeterKept, c.MeterAfter);
    EXPECT_EQ(window.Mirror.Part.Password, "7") << "the edit changes the converted copy only";
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Reset?"});
  }
  // The same value asks nothing; without a password to send, the mirror's goes.
  ScriptedDialogs dialogs;
  TKindWindow window;
  ASSERT_TRUE(window.Send(ksMain));
  EXPECT_EQ(window.Queue.first(), WriteRegistersText(0x0100, {7, 2, 1}));
  EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST(SectionRowKinds, TheSameBlocksGoWithTheFunctionTheFactsChoose) {
  for (const bool old : {true, false}) {
    TKindWindow window;
    window.Facts.Old = old;
    window.Mirror.Part.Address = QStringLiteral("300"); // unsent under Auto, so not judged
    window.Mirror.Part.Auto = true;
    // Main has no Auto condition, so 300 is judged against 0 to 255 there and the send is refused.
    // The comparison of Queue below also shows that this refused send queued nothing, as it lists
    // the second send's four requests alone.
    EXPECT_THROW(window.Send(ksFunctions), ERangeError) << "the first block sends the address";
    window.Mirror.Part.Address = QStringLiteral("9");
    ASSERT_TRUE(window.Send(ksFunctions));
    const uint8_t function = old ? kWriteRegistersB0 : kWriteMultipleRegisters;
    // With Auto still set, the address 9 goes out in the first block and 0 in the second. Both
    // writes use the chosen function, while the reads stay on function 03.
    EXPECT_EQ(window.Queue, (QStringList{WriteRegistersText(function, 0x0100, {9}), "01,03,01,00,00,03",
                                         WriteRegistersText(function, 0x0110, {0}), "01,03,01,10,00,01"}));
  }
}

TEST(SectionRowKinds, AHeldSectionIsOneWithTextsInAnyOfItsTables) {
  // The two checks differ in their tables alone. With Address cleared the address table has no
  // text left, but the password "7" still counts when KindTable is included. The four places are
  // KindTable's three rows and the address row.
  const auto byAddress = HeldByTables(&M::Part, {KindAddressTable});
  const auto byBoth = HeldByTables(&M::Part, {KindTable, KindAddressTable});
  TKindMirror mirror;
  mirror.Part.Address.clear();
  EXPECT_FALSE(byAddress(mirror).HeldIn(FileHeldEveryField));
  EXPECT_TRUE(byBoth(mirror).HeldIn(FileHeldEveryField));
  EXPECT_EQ(byBoth(mirror).Places.size(), 4u);
}

// A window-like mirror for the blocks-read check: its model, facts and the
// blocks answered on the present connection.
struct TReadMirror {
  int Model = 0;
  TKindFacts Facts;
  std::map<B, QVector<uint16_t>> Replies;
  int FamilyModel() const { return Model; }
  TKindFacts FamilyFacts() const { return Facts; }
  // An entry in Replies is enough, even one with no words.
  bool BlockRead(B Which) const { return Replies.count(Which) > 0; }
};

TEST(SectionRowKinds, BlocksMustBeReadOnlyOnTheModelsAndFactsNamed) {
  // The steps below meet the conditions one at a time: model 1, then old facts, then Main read,
  // then Other. The check fails only once model and facts both match and a named block is still
  // missing.
  const TSectionCheck<TReadMirror> check =
      BlocksReadCheck<TReadMirror, B>({B::Main, B::Other}, OnlyModel(1), KindOld, QStringLiteral("Read first"));
  TReadMirror mirror;
  EXPECT_TRUE(check.Passes(mirror)) << "another model";
  mirror.Model = 1;
  EXPECT_TRUE(check.Passes(mirror)) << "other facts";
  mirror.Facts.Old = true;
  mirror.Replies[B::Main] = {1};
  EXPECT_FALSE(check.Passes(mirror));
  ScriptedDialogs dialogs;
  // Accepted shows the message when the check fails; Passes only gives the result.
  EXPECT_FALSE(check.Accepted(mirror));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Read first"});
  mirror.Replies[B::Other] = {2};
  EXPECT_TRUE(check.Passes(mirror));
}

TEST(SectionRowKinds, ACountFieldMustAgreeWithTheCountOfItsRule) {
  struct TList {
    QString Field;
    int Count;
  };
  const TSectionCheck<TList> check = CountAgreesCheck<TList>([](const TList &List) { return List.Field; },
                                                             [](const TList &List) { return List.Count; },
                                                             QStringLiteral("Registers"), {0, 10}, QStringLiteral("Wrong"),
                                                             QStringLiteral("Not the list's"),
                                                             QStringLiteral("Log1_Registers"));
  EXPECT_TRUE(check.Passes({"3", 3}));
  EXPECT_FALSE(check.Passes({"2", 3}));
  // Text that is no number raises instead of returning false, so a caller of Passes must expect
  // both outcomes.
  EXPECT_THROW(check.Passes({"x", 3}), EConvertError);
  // A count out of its range fails as one that differs does, whatever the list counts.
  EXPECT_FALSE(check.Passes({"11", 11}));
  EXPECT_FALSE(check.Passes({"11", 3}));
  ScriptedDialogs dialogs;
  EXPECT_FALSE(check.Accepted({"2", 3}));
  EXPECT_FALSE(check.Accepted({"11", 11}));
  // Stops the test here if a message is missing, because the next lines index the list.
  ASSERT_EQ(dialogs.Messages().size(), 2);
  EXPECT_EQ(dialogs.Messages()[0], "Prompt: Wrong");
  EXPECT_TRUE(dialogs.Messages()[1].startsWith("Prompt: Registers must be")) << dialogs.Messages()[1].toStdString();
  // An import names the count's key: for a count that differs (with the
  // file's own reason, not the page's), one out of its range, and one it
  // cannot convert.
  EXPECT_EQ(check.Refusal({"2", 3}).Key, "Log1_Registers");
  EXPECT_EQ(check.Refusal({"2", 3}).Reason, "Not the list's");
  EXPECT_EQ(check.Refusal({"11", 11}).Key, "Log1_Registers");
  EXPECT_TRUE(check.Refusal({"11", 11}).Reason.startsWith("Registers must be")) << check.Refusal({"11", 11}).Reason.toStdString();
  // The same refusal was caught above as EConvertError; here it is caught by its key, so the
  // exception has to be both.
  try {
    check.Passes({"x", 3});
    ADD_FAILURE() << "a count that is no number was judged";
  } catch (const ERefusedSettingKey &e) {
    EXPECT_EQ(e.Key(), "Log1_Registers");
  }
}

TEST(SectionRowKinds, ARecordsRowIsPlacedAtItsBlocksAndOnlyTheFirstAsksTheNotice) {
  const TSectionWrite<M, B> &second = *KindFamily().SectionOf(ksRecord2, 0);
  EXPECT_EQ(second.Section, ksRecord2);
  EXPECT_EQ(second.Caption, "Record 2");
  // Blocks move by index times distance: Rec1A is 2, and 2 + 1 * 2 gives 4, Rec2A. The read-backs
  // 2 and 3 become 4 and 5 in the same way.
  EXPECT_EQ(second.Writes.front().Block, B::Rec2A);
  EXPECT_EQ(second.ReadBacks, (QVector<B>{B::Rec2A, B::Rec2B}));
  ASSERT_TRUE(second.Notice.has_value());
  EXPECT_EQ(second.Notice->Group, 1);
  // The placed copy keeps the notice with its group number but has no question of its own.
  EXPECT_FALSE(second.Notice->Ask);

  ScriptedDialogs dialogs;
  dialogs.Answer(TMsgResult::Yes);
  // Index 0 leaves section and blocks where they are and keeps the question. The caption counts
  // from 1, hence "R1".
  const TSectionWrite<M, B> asking = PlacedRecordSection<M, B>(
      {.Section = ksRecord1, .Caption = "R%1", .Models = kAllModels, .Notice = WarningNotice(1, "Erase?")}, 0, 2);
  EXPECT_EQ(asking.Caption, "R1");
  ASSERT_TRUE(asking.Notice->Ask);
  EXPECT_TRUE(asking.Notice->Ask());
  EXPECT_EQ(dialogs.Shown.front().Icon, TMsgIcon::Warning);
  // The default button is No, so the true result above came from the scripted Yes.
  EXPECT_EQ(dialogs.Shown.front().DefaultButton, TMsgResult::No);
}

TEST(SectionRowKinds, ANewPasswordIsDigitsOnlyWithinItsRange) {
  // Converts the typed text to the password's word alone, though KindTable has three rows. Leading
  // zeros are accepted and add nothing: "0042" is 42.
  const auto words = RuledPasswordWords(KindTable, &P::Password, {QStringLiteral("Password"), 0, 9999});
  EXPECT_EQ(words(QStringLiteral("0042")), QVector<uint16_t>{42});
  EXPECT_EQ(words(QStringLiteral("9999")), QVector<uint16_t>{9999});
  // The digits are checked before the range: "-1" is below 0 yet raises the conversion error, and
  // "+12" is refused although 12 would fit. "10000" is all digits, so it gets as far as the range.
  for (const char *refused : {"", "12a", "+12", "-1", "1.5"}) EXPECT_THROW(words(refused), EConvertError) << refused;
  EXPECT_THROW(words(QStringLiteral("10000")), ERangeError);
  try {
    words(QStringLiteral("12a"));
  } catch (const EConvertError &e) {
    EXPECT_TRUE(e.Message().startsWith("Password: ")) << e.Message().toStdString();
  }
}

} // namespace
} // namespace SectionRowKindsTest
