// The SJ family's device window without a meter: what creation sets up, the
// reads of each page in turn and when it opens (typed from the family's
// request tables), the clock write in a turn's place, the reads of a logging
// cycle and their count, the identity check, the General, Digital I/O and
// input blocks decoded into the settings mirror, the ratios and the
// channels, and the logging arrays. Replies are written out word by word as
// the meter's register tables give them.
#include "comm/frmPModbus.h"
#include "families/FamilyRegistry.h"
#include "families/sj/KelvroSJSettings.h"
#include "families/sj/frmKelvroSJForm.h"
#include "support/FamilyLogicFixture.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include <memory>

namespace {

namespace SJPage = KelvroSJPage;

// Model serves both as the constructor argument and as an offset from the family's first row in
// the device type table, so the model constants have to run in the same order as those rows. The
// row is dereferenced without a check, so it must exist.
std::unique_ptr<TFormKelvroSJForm> NewSJWindow(int Model) {
  auto window = NewFamilyWindow<TFormKelvroSJForm>(Model);
  window->SetDeviceType(*DeviceTypeRow(kKelvroSJFirstTypeIndex + Model));
  return window;
}

// Packs two characters into a word, the first in the high byte, so "FE" becomes 0x4645. The result
// has nine words whatever the text: a shorter text leaves zeros at the end, and characters past
// the eighteenth are dropped. The cast to uint8_t keeps a character above 0x7F from spreading its
// sign into the other byte.
QVector<uint16_t> SJIdentity(const QByteArray &Text) {
  QVector<uint16_t> words(9, 0);
  for (int i = 0; i < 18 && i < Text.size(); ++i) words[i / 2] |= uint16_t(uint8_t(Text[i]) << (i % 2 ? 0 : 8));
  return words;
}

// A General block: password 7, address 17, 9600 baud, 2LL, 3CT, PT1 480.0 V
// over PT2 120.0 V, CT1 200 A over CT2 5 A, VAR method 1, backlight 3,
// demand window 15, parity None 1, VAR/PF IEEE.
QVector<uint16_t> SJGeneral(int Words = 20) {
  // The block is always built with 20 words and cut afterwards, so a call with 19 loses just w[19]
  // and keeps every other word in its place. Words 13 to 17 stay zero.
  QVector<uint16_t> w(20, 0);
  w[0] = 7, w[1] = 17, w[2] = 9600, w[3] = 2, w[4] = 0;
  // PT1 takes two words, high word first, and is held in tenths: 0 * 65536 + 4800 gives 480.0. PT2
  // is a single word in tenths, 1200 for 120.0. The ratios the tests expect follow from these: 480
  // / 120 = 4 and 200 / 5 = 40.
  w[5] = 0, w[6] = 4800, w[7] = 1200, w[8] = 200, w[9] = 5;
  w[10] = 1, w[11] = 3, w[12] = 15, w[18] = 3, w[19] = 1;
  return w.mid(0, Words);
}

// The request is looked up by block and model because the same block can differ in length between
// the models. The lookup result is dereferenced directly, so each block passed in needs a request
// for that model.
QStringList SJTexts(const QVector<TKelvroSJBlock> &Blocks, int Model) {
  QStringList texts;
  for (const TKelvroSJBlock block : Blocks) texts << KelvroSJRead(block, Model)->RequestText();
  return texts;
}

TEST(KelvroSJForm, CreationSizesTheLogsAndTheChannels) {
  for (const int model : {sjKelvroSJ, sjKelvroSG}) {
    auto window = NewSJWindow(model);
    EXPECT_EQ(window->DevTypeName, model == sjKelvroSJ ? "Kelvro-SJ" : "Kelvro-SG");
    EXPECT_EQ(window->TemplateName, "Mon_Kelvro-SJ");
    // One size per log category, in the order of the category constants: 32 real-time values, 6
    // demands, 20 energies, 25 tariff energies and 4 each for pulse inputs and counters. The zeros
    // are the categories this family does not log.
    const int sizes[kLogCategoryCount] = {32, 6, 20, 25, 4, 4, 0, 0, 0, 0, 0, 0, 0};
    for (int category = 0; category < kLogCategoryCount; ++category)
      EXPECT_EQ(window->LogValues[category].size(), sizes[category]) << category;
    EXPECT_EQ(window->LogValues[lcRealTime], QVector<double>(32, 0.0));
    ASSERT_EQ(window->PulseChannels.size(), 4);
    for (const TLogChannel &channel : window->PulseChannels) EXPECT_EQ(channel.Ratio, "1");
    // A pulse ratio exists twice: as text in the logging channel and as a number in the pulse
    // input parameter. Both have to start at one, so that a count is logged unscaled until a ratio
    // is entered.
    for (const TKelvroSJPulseInput &input : window->PulseInputs) EXPECT_DOUBLE_EQ(input.Ratio, 1.0);
    EXPECT_DOUBLE_EQ(window->PtRatio, 1.0);
    EXPECT_DOUBLE_EQ(window->CtRatio, 1.0);
    EXPECT_EQ(window->HasDeviceClock(), model == sjKelvroSJ) << "the SG has no clock";
    // This is the word where SJGeneral puts the address 17, the second of the block at 0x0100.
    EXPECT_EQ(window->AddressRegister()->BlockStart, 0x0100);
    EXPECT_EQ(window->AddressRegister()->Word, 1);
  }
  // Built without the fixture and without SetDeviceType, so the caption seen here is the one the
  // constructor gives by itself.
  TFormKelvroSJForm bare(nullptr, sjKelvroSJ, nullptr);
  EXPECT_EQ(bare.Caption(), "(Kelvro SJ Series)");
}

// ---- Reads -----------------------------------------------------------------------

struct KelvroSJRotationCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and hold
  // nothing but letters, digits and underscores.
  const char *Name;
  int Model;
  int Page;
  // The length of this list is also the number of turns asked for. A list longer than the page's
  // rotation therefore shows where it starts again.
  QStringList Expected;
};

class KelvroSJRotation : public testing::TestWithParam<KelvroSJRotationCase> {};

// Each case uses a new window, so the rotation starts at its first block whatever ran before.
TEST_P(KelvroSJRotation, PageReadsItsBlocksInTurn) {
  const KelvroSJRotationCase &c = GetParam();
  auto window = NewSJWindow(c.Model);
  EXPECT_EQ(PageRequests(*window, c.Page, int(c.Expected.size())), c.Expected);
}

// The texts are Modbus requests in hex bytes: device address, function, start register and count,
// with two bytes each for the last two. The real-time read asks for 0x25 = 37 registers from
// 0x0130, the length of SJRealTime below. Function 02 reads the four discrete inputs, function 03
// the holding registers.
const QString kSJRealTime = "01,03,01,30,00,25", kSJTotals = "01,03,01,56,00,0A", kSJPhases = "01,03,01,60,00,1E",
              kSJCounters = "01,03,03,A0,00,08", kSJInputs = "01,02,00,00,00,04", kSJClockRead = "01,03,01,84,00,07",
              kSJRunTimes = "01,03,01,80,00,04";

// Most lists run at least one turn past the end of the rotation to show the wrap: SJ energy has
// three blocks, and its fourth request is the totals again. The SG's energy and device information
// pages leave out blocks it does not have. An empty text means that the page has no cyclic read.
// In the SOE rotation the two long reads share register 0x0332, since 0x0300 plus 0x33 words ends
// there.
INSTANTIATE_TEST_SUITE_P(
    Pages, KelvroSJRotation,
    testing::Values(
        KelvroSJRotationCase{"SJRealTime", sjKelvroSJ, SJPage::Base, {kSJRealTime, kSJRealTime, kSJRealTime}},
        KelvroSJRotationCase{"SGRealTime", sjKelvroSG, SJPage::Base, {kSJRealTime, kSJRealTime}},
        KelvroSJRotationCase{"SJDigitalIO", sjKelvroSJ, SJPage::DigitalIO, {kSJInputs, kSJCounters, kSJInputs, kSJCounters}},
        KelvroSJRotationCase{"SJEnergy", sjKelvroSJ, SJPage::Energy, {kSJTotals, kSJPhases, kSJCounters, kSJTotals}},
        KelvroSJRotationCase{"SGEnergy", sjKelvroSG, SJPage::Energy, {kSJTotals, kSJTotals, kSJTotals}},
        KelvroSJRotationCase{"SJCurrentMonth", sjKelvroSJ, SJPage::SumTimeEnergy,
                             {"01,03,02,00,00,32", "01,03,05,00,00,78", "01,03,02,00,00,32"}},
        KelvroSJRotationCase{"SJPriorMonth", sjKelvroSJ, SJPage::UltimoTimeEnergy, {"01,03,02,32,00,32", "01,03,02,32,00,32"}},
        KelvroSJRotationCase{"SJMaxMin", sjKelvroSJ, SJPage::MaxMin, {"01,03,10,00,00,60", "01,03,10,00,00,60"}},
        KelvroSJRotationCase{"SJSOE", sjKelvroSJ, SJPage::SOE,
                             {"01,03,03,85,00,01", "01,03,03,00,00,33", "01,03,03,32,00,32", "01,03,03,85,00,01"}},
        KelvroSJRotationCase{"SJDeviceInformation", sjKelvroSJ, SJPage::MeterInfo, {kSJClockRead, kSJRunTimes, kSJClockRead}},
        KelvroSJRotationCase{"SGDeviceInformation", sjKelvroSG, SJPage::MeterInfo, {kSJRunTimes, kSJRunTimes}},
        KelvroSJRotationCase{"SJGeneral", sjKelvroSJ, SJPage::GeneralSettings, {"", ""}},
        KelvroSJRotationCase{"SJPulseInput", sjKelvroSJ, SJPage::PulseInputSettings, {""}}),
    [](const auto &info) { return std::string(info.param.Name); });

// Opening reads are separate from the rotation. They are taken from the family's table by page and
// model, so no window is needed here. The order is compared as well as the content.
TEST(KelvroSJForm, OpeningReadsOfEachPage) {
  const auto &family = TFormKelvroSJForm::Family();
  const auto open = [&](int Page, int Model) { return SJTexts(family.OpenReads(Page, Model), Model); };
  EXPECT_EQ(open(SJPage::MeterInfo, sjKelvroSJ),
            (QStringList{"01,03,F1,00,00,03", "01,03,F0,40,00,10", "01,03,F0,00,00,09"}));
  EXPECT_EQ(open(SJPage::MeterInfo, sjKelvroSG), open(SJPage::MeterInfo, sjKelvroSJ));
  EXPECT_EQ(open(SJPage::GeneralSettings, sjKelvroSJ), QStringList{"01,03,01,00,00,14"});
  // One word less than on the SJ: 0x13 = 19 against 0x14 = 20. The General decoder compares the
  // word count with the model's own length, so this request and that length have to change
  // together.
  EXPECT_EQ(open(SJPage::GeneralSettings, sjKelvroSG), QStringList{"01,03,01,00,00,13"});
  // The General block comes first because the alarm setpoints in the block at 0x03C0 are converted
  // with the PT and CT ratios that General delivers.
  EXPECT_EQ(open(SJPage::OutputSettings, sjKelvroSJ),
            (QStringList{"01,03,01,00,00,14", "01,03,03,C0,00,0D", "01,03,03,CD,00,03", "01,03,03,D0,00,02"}));
  // From 0x0820 on the reads follow each other without a gap, and every second join overlaps by
  // one register: 0x0844 plus 0x2B words runs to 0x086E, where the next read starts, while 0x086E
  // plus 0x2A ends just before 0x0898. A changed length or start has to keep the whole range
  // covered.
  EXPECT_EQ(open(SJPage::TOUSettings, sjKelvroSJ),
            (QStringList{"01,03,F1,00,00,03", "01,03,07,00,00,18", "01,03,08,00,00,0F", "01,03,08,20,00,24",
                         "01,03,08,44,00,2B", "01,03,08,6E,00,2A", "01,03,08,98,00,2B", "01,03,08,C2,00,2A",
                         "01,03,08,EC,00,2B", "01,03,09,16,00,2A", "01,03,09,40,00,2B", "01,03,09,6A,00,2A",
                         "01,03,09,94,00,2B", "01,03,09,BE,00,2A", "01,03,09,E8,00,2B", "01,03,0A,12,00,2A",
                         "01,03,0A,3C,00,2B", "01,03,0A,66,00,2A", "01,03,0A,90,00,2E", "01,03,0A,BD,00,2D"}));
  // The blocks from 0x0B00 to 0x0E3C use the same pattern of alternating lengths: 0x5D words reach
  // one register into the next read, and 0x5C words end exactly before it.
  EXPECT_EQ(open(SJPage::TOUHolidaySettings, sjKelvroSJ),
            (QStringList{"01,03,0A,EA,00,03", "01,03,0B,00,00,5D", "01,03,0B,5C,00,5C", "01,03,0B,B8,00,5D",
                         "01,03,0C,14,00,5C", "01,03,0C,70,00,5D", "01,03,0C,CC,00,5C", "01,03,0D,28,00,5D",
                         "01,03,0D,84,00,5C", "01,03,0D,E0,00,5D", "01,03,0E,3C,00,5C", "01,03,F6,00,00,64",
                         "01,03,F6,64,00,32"}));
  EXPECT_EQ(open(SJPage::PulseInputSettings, sjKelvroSJ), QStringList{"01,03,03,D0,00,02"});
  // These pages live from their rotation alone, so opening one queues nothing extra. The device
  // information page is different: it has opening reads and a rotation as well.
  for (const int page : {SJPage::Base, SJPage::DigitalIO, SJPage::Energy, SJPage::SumTimeEnergy, SJPage::UltimoTimeEnergy,
                         SJPage::MaxMin, SJPage::SOE})
    EXPECT_TRUE(open(page, sjKelvroSJ).isEmpty()) << page;
  // The SJ's digital-input types name its pulse channels before any settings page opens; the SG has none.
  EXPECT_EQ(SJTexts(family.ConnectReadsOf(sjKelvroSJ), sjKelvroSJ),
            (QStringList{"01,03,F0,00,00,09", "01,03,01,00,00,14", "01,03,03,D0,00,02"}));
  // The shorter General block is asked for here too, and the input configuration at 0x03D0 is left
  // out.
  EXPECT_EQ(SJTexts(family.ConnectReadsOf(sjKelvroSG), sjKelvroSG), (QStringList{"01,03,F0,00,00,09", "01,03,01,00,00,13"}));
}

TEST(KelvroSJForm, TheClockWriteTakesATurnAndTheRotationGoesOnWhereItWas) {
  auto window = NewSJWindow(sjKelvroSJ);
  // A fixed clock makes the written words predictable; with the real time the expected text could
  // not be a constant.
  window->PcClock = [] { return QDateTime(QDate(2026, 3, 15), QTime(9, 5, 30)); };
  // Function 10 hex writes seven registers from 0x0184, announced as 0E = 14 data bytes. Then
  // follow year, month, day, hour, minute and second, one word each: 07EA is 2026 and 1E is 30.
  // The seventh word is zero.
  const QString clock = "01,10,01,84,00,07,0E,07,EA,00,03,00,0F,00,09,00,05,00,1E,00,00";
  // Two turns leave the rotation standing before its third block, the counters. That makes it
  // visible below whether the clock write has used up a page turn.
  EXPECT_EQ(PageRequests(*window, SJPage::Energy, 2), (QStringList{kSJTotals, kSJPhases}));
  RequestClockSet(*window);
  QString request;
  window->NextRequest(request);
  EXPECT_EQ(request, clock);
  // The request is a one-time flag that is cleared as the write is composed. If it stayed set,
  // every following turn would write the clock again and the page would never be read.
  EXPECT_FALSE(ClockSetRequested(*window));
  window->NextRequest(request);
  EXPECT_EQ(request, kSJCounters) << "the turn after the clock continues the page's rotation";

  // On a settings page the clock goes all the same.
  PageIndexUI(*window)->ShowPage(SJPage::GeneralSettings);
  RequestClockSet(*window);
  window->NextRequest(request);
  EXPECT_EQ(request, clock);

  // A window without its frame (minimised beyond the limit) sends the clock, and no cyclic read.
  TFormKelvroSJForm bare(nullptr, sjKelvroSJ, nullptr);
  // The same clock and device address as the first window's, so that the same request text can be
  // expected. The address has to be set by hand because the fixture did not prepare this window.
  bare.PcClock = window->PcClock;
  bare.DevAddr = 1;
  bare.NextRequest(request);
  // An empty request is the answer when there is nothing to send; without a frame there is no page
  // to take a read from.
  EXPECT_EQ(request, "");
  RequestClockSet(bare);
  bare.NextRequest(request);
  EXPECT_EQ(request, clock);
  bare.NextRequest(request);
  EXPECT_EQ(request, "");

  // The SG has no clock: its turn reads the page.
  auto sg = NewSJWindow(sjKelvroSG);
  // The flag is set on a model without a clock to show that NextRequest looks at the model as well
  // and does not give the turn away.
  RequestClockSet(*sg);
  EXPECT_EQ(PageRequests(*sg, SJPage::Base, 1), QStringList{kSJRealTime});
}

struct KelvroSJLoggingCase {
  const char *Name;
  int Model;
  std::vector<TLogItem> Items;
  // The reads in queue order. An empty list also stands for a cycle that does not start.
  QStringList Reads;
};

class KelvroSJLogging : public testing::TestWithParam<KelvroSJLoggingCase> {};

TEST_P(KelvroSJLogging, CycleQueuesTheReadsOfTheChosenItems) {
  const KelvroSJLoggingCase &c = GetParam();
  auto window = NewSJWindow(c.Model);
  // The items must be chosen before the cycle starts, because the queue is built from them at that
  // moment.
  for (const TLogItem item : c.Items) window->LogItems[item] = true;
  // The count is asked for before the cycle is started, so it has to be worked out from the chosen
  // items and not from the queue. It must agree with what is queued afterwards.
  EXPECT_EQ(window->LoggingRequestCount(), c.Reads.size());
  EXPECT_EQ(window->StartLoggingCycle(), !c.Reads.isEmpty());
  EXPECT_EQ(LoggingQueue(*window), c.Reads);
  // A cycle is pending exactly when something was queued. A pending cycle without reads would wait
  // for replies that cannot come.
  EXPECT_EQ(window->LoggingCyclePending, !c.Reads.isEmpty());
}

// Items that share a block share its read: the six items give five reads, since demand comes with
// the real-time block and pulse inputs with the counters, while energy on the SJ needs two blocks.
// On the SG energy is one read. Items that the family has no block for add nothing.
INSTANTIATE_TEST_SUITE_P(
    Items, KelvroSJLogging,
    testing::Values(
        KelvroSJLoggingCase{"SJDemandAlone", sjKelvroSJ, {liDemand}, {kSJRealTime}},
        KelvroSJLoggingCase{"SJAllSix",
                            sjKelvroSJ,
                            {liRealTime, liDemand, liEnergy, liEnergyTou, liPulseInput, liCounter},
                            {kSJRealTime, kSJTotals, kSJPhases, "01,03,02,00,00,32", kSJCounters}},
        KelvroSJLoggingCase{"SJPulseInputAlone", sjKelvroSJ, {liPulseInput}, {kSJCounters}},
        KelvroSJLoggingCase{"SGRealTimeAndEnergy", sjKelvroSG, {liRealTime, liEnergy}, {kSJRealTime, kSJTotals}},
        KelvroSJLoggingCase{"NothingTheFamilyReads", sjKelvroSJ, {liTHD, liPhaseAngle}, {}}),
    [](const auto &info) { return std::string(info.param.Name); });

// ---- Identity -----------------------------------------------------------------------

TEST(KelvroSJForm, ModelCodesEachWindowAccepts) {
  // Declared ahead of the windows so that it is destroyed after them and is still there for a
  // message that a mismatch raises.
  ScriptedDialogs dialogs;
  // "Fe" differs from the accepted code by case alone, and "EF" has its letters the other way
  // round, which would also reveal swapped bytes in a word.
  const QByteArray codes[] = {"FE", "FL", "Fe", "FC", "EF"};
  for (const int model : {sjKelvroSJ, sjKelvroSG})
    for (const QByteArray &code : codes) {
      auto window = NewSJWindow(model);
      window->DecodeRegisters(0xF000, SJIdentity(code + "01V1.02V1.05SJ26"));
      // The SG window takes both codes, the SJ window takes just "FE".
      const bool accepted = code == "FE" || (model == sjKelvroSG && code == "FL");
      EXPECT_EQ(!window->ModelMismatch, accepted) << model << " " << code.constData();
    }
}

TEST(KelvroSJForm, AMismatchIsReportedOnceWithThePrintableCodeAndTheCaptionUpToItsParenthesis) {
  ScriptedDialogs dialogs;
  auto window = NewSJWindow(sjKelvroSJ);
  window->DevMemo = "Feeder 3";
  window->MonEnabled = true;
  // The caption is brought to its monitored form first, since the question mark is added to that
  // form and the message uses the part up to the closing parenthesis.
  window->SetCaption(window->BuildCaption(window->Caption()));
  ASSERT_EQ(window->Caption(), "Feeder 3 (1) *");
  // The code is the first four characters: X, a control character, Y and 1. Dropping the control
  // character leaves the "XY1" of the message. The 2 already belongs to the text behind the code.
  QByteArray odd("X\x01Y12");
  window->DecodeRegisters(0xF000, SJIdentity(odd + "V1.02V1.05SJ"));
  EXPECT_TRUE(window->ModelMismatch);
  // Decoding sets the mismatch flag; the caption is compared after this step, which follows a
  // response. The same holds for taking the question mark away again below.
  window->AfterResponse();
  EXPECT_EQ(window->Caption(), "Feeder 3 (1) *?");
  // The message arrives through the event loop and not within the call, so the test has to let
  // events run until it is there.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Shown.isEmpty(); }, 5000));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Unknown device type 'XY1' - Feeder 3 (1)"});
  // Another code that the SJ refuses, so the window is still mismatched and a second message would
  // be possible.
  window->DecodeRegisters(0xF000, SJIdentity("FL01V1.02V1.05SJ26"));
  // Gives a message that was posted by mistake the time to appear; counting at once would pass
  // even if one were under way.
  QTest::qWait(50);
  EXPECT_EQ(dialogs.Shown.size(), 1) << "once until an accepted identity";
  window->DecodeRegisters(0xF000, SJIdentity("FE01V1.02V1.05SJ26"));
  EXPECT_FALSE(window->ModelMismatch);
  window->AfterResponse();
  EXPECT_EQ(window->Caption(), "Feeder 3 (1) *");
  QTest::qWait(50);
  EXPECT_EQ(dialogs.Shown.size(), 1) << "an accepted identity shows nothing";
  // "FC" would be refused at full length. With eight words in place of nine the flag stays as the
  // accepted identity left it.
  window->DecodeRegisters(0xF000, SJIdentity("FC01V1.02V1.05SJ26").mid(0, 8));
  EXPECT_FALSE(window->ModelMismatch) << "an identity of another length is not compared";
}

// ---- Settings blocks -----------------------------------------------------------------

TEST(KelvroSJForm, GeneralBlockFillsTheMirrorTheRatiosAndThePassword) {
  for (const int model : {sjKelvroSJ, sjKelvroSG}) {
    auto window = NewSJWindow(model);
    // A marker that no reply could produce. If it survives, the decoder left the field alone,
    // which an empty text could not prove.
    window->General.DemandWndInterval = "keep";
    window->DecodeRegisters(0x0100, SJGeneral(model == sjKelvroSJ ? 20 : 19));
    const TKelvroSJGeneral &g = window->General;
    EXPECT_EQ(g.PT1, "480.0");
    EXPECT_EQ(g.PT2, "120.0");
    EXPECT_DOUBLE_EQ(window->PtSecondary, 120.0);
    EXPECT_DOUBLE_EQ(window->PtRatio, 4.0);
    EXPECT_DOUBLE_EQ(window->CtRatio, 40.0);
    EXPECT_TRUE(window->LineLineWiring);
    EXPECT_EQ(g.Password, "7") << "serial: the password is shown, without leading zeros";
    // The password kept for the device is padded to four digits, whereas the mirror holds the
    // plain number for display.
    EXPECT_EQ(window->DevicePassword, "0007");
    EXPECT_EQ(g.Address, "17");
    EXPECT_EQ(g.Baudrate, "9600");
    EXPECT_EQ(g.VoltageWiring, 2);
    EXPECT_EQ(g.CT1, "200");
    EXPECT_EQ(g.CT2, "5");
    EXPECT_EQ(g.PowerQCalculationMethod, 1);
    EXPECT_EQ(g.BacklightTime, "3");
    EXPECT_EQ(g.Parity, 3);
    // The SG's block carries the word 15 at the same place, yet the field is not taken over from
    // it.
    EXPECT_EQ(g.DemandWndInterval, model == sjKelvroSJ ? "15" : "keep");
    // This value comes from the twentieth word, which the SG's block does not have, so the field
    // keeps its initial zero.
    EXPECT_EQ(g.VARPF, model == sjKelvroSJ ? 1 : 0);
  }
}

TEST(KelvroSJForm, ASecondaryOfZeroKeepsItsRatioAndAWrongCountChangesNothing) {
  auto window = NewSJWindow(sjKelvroSJ);
  // A first valid block sets the ratios to 4 and 40. Without it, a kept ratio could not be told
  // from the initial 1.0.
  window->DecodeRegisters(0x0100, SJGeneral());
  QVector<uint16_t> zero = SJGeneral();
  // The changed primary shows that the rest of the block is still decoded when a secondary is
  // zero: the PT1 text changes while both ratios stay.
  zero[7] = 0, zero[9] = 0, zero[5] = 1, zero[6] = 0;
  window->DecodeRegisters(0x0100, zero);
  EXPECT_DOUBLE_EQ(window->PtRatio, 4.0) << "PT2 = 0 keeps the PT ratio";
  EXPECT_DOUBLE_EQ(window->CtRatio, 40.0) << "CT2 = 0 keeps the CT ratio";
  EXPECT_EQ(window->General.PT1, "6553.6") << "w5 = 1, w6 = 0 stand for 65536";

  auto sg = NewSJWindow(sjKelvroSG);
  sg->DecodeRegisters(0x0100, SJGeneral(20));
  EXPECT_TRUE(sg->General.Address.isEmpty()) << "the SG's General block has 19 words";
  EXPECT_DOUBLE_EQ(sg->PtRatio, 1.0);
  EXPECT_EQ(PageIndexUI(*sg)->Shown, QStringList{"registers 0100 x20"}) << "yet it reaches the frame";
}

TEST(KelvroSJForm, PasswordIsHiddenOnANetworkConnection) {
  auto window = NewSJWindow(sjKelvroSJ);
  TFormPModbus port;
  port.IsNetwork = true;
  window->Port = &port;
  window->DecodeRegisters(0x0100, SJGeneral());
  EXPECT_TRUE(window->General.Password.isEmpty());
  EXPECT_EQ(window->DevicePassword, "0007");
  // The port is declared after the window and so is destroyed before it. Clearing the pointer
  // keeps the window from holding a dead port while it is being destroyed.
  window->Port = nullptr;
}

TEST(KelvroSJForm, DigitalIOBlocksFillTheMirrorWithSetpointsAtTheRatiosOfTheMoment) {
  auto window = NewSJWindow(sjKelvroSJ);
  window->DecodeRegisters(0x0100, SJGeneral()); // CT ratio 40, PT ratio 4
  // Some words are scaled on the way into the mirror: the pulse width 5 becomes 100, a factor of
  // 20, and the alarm delay 250 becomes 75000, a factor of 300. The setpoints are in thousandths
  // and are multiplied by the ratios, so a change of ratio after this decode would no longer match
  // their texts.
  window->DecodeRegisters(0x03C0, {0, 1, 10, 5, 1, 2, 250, 7, 1, 5000, 14, 0, 1500});
  const TKelvroSJDigitalIO &d = window->DigitalIO;
  EXPECT_EQ(d.DO1Type, 0);
  EXPECT_EQ(d.DO2Type, 1);
  EXPECT_EQ(d.DOPulseConst, "10");
  EXPECT_EQ(d.DOPulseWidth, "100");
  EXPECT_EQ(d.DO1Output, 1);
  EXPECT_EQ(d.DO2Output, 2);
  EXPECT_EQ(d.DOAlarmDelay, "75000");
  EXPECT_EQ(d.DO1AlarmItems, 7);
  EXPECT_EQ(d.DO1AlarmOperator, 1);
  EXPECT_EQ(d.DO1AlarmSetpoint, "200.0") << "5.000 A x CT ratio 40";
  EXPECT_EQ(d.DO2AlarmItems, 14);
  EXPECT_EQ(d.DO2AlarmSetpoint, "240.0") << "1.500 kW x 4 x 40";
  window->DecodeRegisters(0x03CD, {19200, 1, 1});
  EXPECT_EQ(d.Baudrate2, "19200");
  EXPECT_EQ(d.Parity2, 1);
  EXPECT_EQ(d.AlarmBacklight, 1);
  // The table's words of the mirror are the words read.
  EXPECT_EQ(SettingsToWords(KelvroSJOutputSettings(), *window, window->Ratios()),
            (QVector<uint16_t>{0, 1, 10, 5, 1, 2, 250, 7, 1, 5000, 14, 0, 1500}));
}

TEST(KelvroSJForm, InputConfigurationNamesTheCountingChannelsOnly) {
  auto window = NewSJWindow(sjKelvroSJ);
  for (int k = 0; k < 4; ++k) {
    window->PulseInputs[size_t(k)].Name = QStringLiteral("Meter %1").arg(k + 1);
    window->PulseChannels[k].Unit = "m3";
    window->PulseChannels[k].Ratio = "2.5";
  }
  // The first word has one type bit per input, the lowest for DI1. 0x0005 sets bits 0 and 2, so
  // DI1 and DI3 count and the other two channels lose their names.
  window->DecodeRegisters(0x03D0, {0x0005, 100});
  EXPECT_EQ(window->DigitalIO.DIPulseConst, "100");
  QStringList names;
  for (const TLogChannel &channel : window->PulseChannels) names << channel.Name;
  EXPECT_EQ(names, (QStringList{"Meter 1", "", "Meter 3", ""}));
  EXPECT_EQ(window->PulseChannels[1].Unit, "m3") << "category, ratio and unit stay";
  EXPECT_EQ(window->PulseChannels[1].Ratio, "2.5");
  EXPECT_EQ(window->PulseInputs[1].Name, "Meter 2") << "the parameter keeps its name";
}

// ---- Logging arrays ------------------------------------------------------------------

// The simulator's real-time block: 230/400 V, about 100 A at CT ratio 20.
QVector<uint16_t> SJRealTime() {
  // The words are not in the order of the log: the first, 5002, is logged in place 25 as 50.02.
  // 0xFFF4 and 0xFC19 are negative numbers in two's complement, -12 and -999, and must come out as
  // -0.012 and -0.999. The letter among the numbers is not logged.
  return {5002, 2301, 2298, 2305, 3985, 3990, 3979, 5000, 4980, 5020, 120,  1093, 1090,
          1100, 3283, 359,  357,  0xFFF4, 704, 3455, 950, 951, 0xFC19, 950, 12, 25,
          'L',  1150, 1145, 1160, 0,    3400, 3230, 1060, 4900, 4890, 4950};
}

// Chooses the items and then opens the cycle, in that order, so the returned window logs the next
// matching block it decodes.
std::unique_ptr<TFormKelvroSJForm> SJLoggingWindow(int Model, std::initializer_list<TLogItem> Items) {
  auto window = NewSJWindow(Model);
  for (const TLogItem item : Items) window->LogItems[item] = true;
  window->StartLoggingCycle();
  return window;
}

TEST(KelvroSJForm, RealTimeBlockLogsTheShownValuesInTheirOrder) {
  auto window = SJLoggingWindow(sjKelvroSJ, {liRealTime, liDemand});
  window->DecodeRegisters(0x0130, SJRealTime());
  // One block feeds two categories. Voltages are scaled by 10, currents, powers and factors by
  // 1000, and the frequency by 100. The demand values are reordered too: 3400 comes before 3230 in
  // the block but third in the log.
  const QVector<double> expected{230.1, 229.8, 230.5, 398.5, 399.0, 397.9, 5.000, 4.980, 5.020, 1.093, 1.090,
                                 1.100, 3.283, 0.359, 0.357, -0.012, 0.704, 1.150, 1.145, 1.160, 3.455, 0.950,
                                 0.951, -0.999, 0.950, 50.02, 0.120, 1.2, 2.5, 0, 0, 0};
  EXPECT_EQ(window->LogValues[lcRealTime], expected);
  EXPECT_EQ(window->LogValues[lcDemand], (QVector<double>{3.230, 1.060, 3.400, 4.900, 4.890, 4.950}));
  EXPECT_TRUE(window->CategoryReceived[lcRealTime]);
  EXPECT_TRUE(window->CategoryReceived[lcDemand]);

  // From 1000 V the log takes kilovolts, as the page shows them.
  QVector<uint16_t> high = SJRealTime();
  // 12340 tenths are 1234.0 V, above the limit, so 1.234 is logged. The other voltages in the
  // block stay below it.
  high[1] = 12340;
  window->DecodeRegisters(0x0130, high);
  EXPECT_DOUBLE_EQ(window->LogValues[lcRealTime][0], 1.234);
}

TEST(KelvroSJForm, SGLogsOnlyTheReadingsItsPageShows) {
  auto window = SJLoggingWindow(sjKelvroSG, {liRealTime});
  window->DecodeRegisters(0x0130, SJRealTime());
  const QVector<double> &values = window->LogValues[lcRealTime];
  // Places 6 to 20 are the ones the SG logs. The block carries data for others as well, so the
  // zeros show that these are left out on purpose and that the places do not move up.
  for (int i = 0; i < 32; ++i)
    if (i < 6 || i > 20) {
      EXPECT_EQ(values[i], 0.0) << i;
    }
  EXPECT_DOUBLE_EQ(values[6], 5.0);
  EXPECT_DOUBLE_EQ(values[20], 3.455);
  EXPECT_FALSE(window->CategoryReceived[lcDemand]) << "Demand is not logged";
}

TEST(KelvroSJForm, AShortRealTimeBlockLogsNothingYetReachesTheFrame) {
  auto window = SJLoggingWindow(sjKelvroSJ, {liRealTime});
  // One word short of the 37 that the read asks for.
  window->DecodeRegisters(0x0130, SJRealTime().mid(0, 36));
  EXPECT_FALSE(window->CategoryReceived[lcRealTime]);
  EXPECT_EQ(window->LogValues[lcRealTime], QVector<double>(32, 0.0));
  EXPECT_EQ(PageIndexUI(*window)->Shown, QStringList{"registers 0130 x36"});
}

TEST(KelvroSJForm, NoBlockLogsOutsideACycleOrForAnItemNotChosen) {
  auto window = NewSJWindow(sjKelvroSJ);
  window->LogItems[liRealTime] = true;
  // The item is chosen but no cycle has been started, so choosing alone must not be enough to log.
  window->DecodeRegisters(0x0130, SJRealTime());
  EXPECT_EQ(window->LogValues[lcRealTime], QVector<double>(32, 0.0)) << "no cycle open";
  window->StartLoggingCycle();
  // The reverse case: a cycle is open and the block is complete, but its item is not chosen.
  window->DecodeRegisters(0x03A0, {0, 1000, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(window->CategoryReceived[lcCounter]);
  EXPECT_EQ(window->LogValues[lcCounter], QVector<double>(4, 0.0));
}

// Splits each value into two words, high word first: 12345678 is 0x00BC614E and becomes 0x00BC,
// 0x614E.
QVector<uint16_t> SJDwords(std::initializer_list<uint32_t> Values) {
  QVector<uint16_t> words;
  for (const uint32_t value : Values) words << uint16_t(value >> 16) << uint16_t(value & 0xFFFF);
  return words;
}

TEST(KelvroSJForm, EnergyIsReceivedOnSJOnlyWithBothBlocksInEitherOrder) {
  // Five values make the ten words of the totals read, and the fifteen below make the thirty of
  // the phases read. The largest 32-bit value shows that energies are unsigned: in tenths it is
  // 429496729.5, whereas the counters would read it as -1.
  const QVector<uint16_t> totals = SJDwords({12345678, 1234, 456789, 2345, 0xFFFFFFFF});
  const QVector<uint16_t> phases =
      SJDwords({1, 2, 3, 10, 20, 30, 100, 200, 300, 1000, 2000, 3000, 10000, 20000, 30000});
  for (const bool totalsFirst : {true, false}) {
    auto window = SJLoggingWindow(sjKelvroSJ, {liEnergy});
    window->DecodeRegisters(totalsFirst ? 0x0156 : 0x0160, totalsFirst ? totals : phases);
    EXPECT_FALSE(window->CategoryReceived[lcEnergy]) << totalsFirst;
    window->DecodeRegisters(totalsFirst ? 0x0160 : 0x0156, totalsFirst ? phases : totals);
    EXPECT_TRUE(window->CategoryReceived[lcEnergy]) << totalsFirst;
    const QVector<double> &e = window->LogValues[lcEnergy];
    EXPECT_EQ(e.mid(0, 5), (QVector<double>{1234567.8, 123.4, 45678.9, 234.5, 429496729.5}));
    EXPECT_EQ(e.mid(5, 15), (QVector<double>{0.1, 0.2, 0.3, 1, 2, 3, 10, 20, 30, 100, 200, 300, 1000, 2000, 3000}));
  }
  // A new cycle needs both again.
  auto window = SJLoggingWindow(sjKelvroSJ, {liEnergy});
  window->DecodeRegisters(0x0156, totals);
  window->DecodeRegisters(0x0160, phases);
  // Starting a cycle has to forget which energy blocks have come. Otherwise the totals alone would
  // complete this one, with phase values left from the cycle before.
  window->StartLoggingCycle();
  window->DecodeRegisters(0x0156, totals);
  EXPECT_FALSE(window->CategoryReceived[lcEnergy]);

  auto sg = SJLoggingWindow(sjKelvroSG, {liEnergy});
  sg->DecodeRegisters(0x0156, totals);
  EXPECT_TRUE(sg->CategoryReceived[lcEnergy]) << "the SG's totals alone complete it";
}

TEST(KelvroSJForm, TariffEnergiesLogFiveAQuantityPerTariff) {
  auto window = SJLoggingWindow(sjKelvroSJ, {liEnergyTou});
  QVector<uint16_t> words;
  // Twenty-five values of two words fill the 50 words of the block. Each is 10 * i + 5 tenths and
  // so logs as i + 0.5, which ties every value to its place.
  for (uint32_t i = 0; i < 25; ++i) words += SJDwords({10 * i + 5});
  window->DecodeRegisters(0x0200, words);
  ASSERT_TRUE(window->CategoryReceived[lcEnergyTou]);
  EXPECT_DOUBLE_EQ(window->LogValues[lcEnergyTou][0], 0.5);
  EXPECT_DOUBLE_EQ(window->LogValues[lcEnergyTou][24], 24.5);
}

// A counting input's pulse value is its count times its channel's ratio;
// an input that reads states (DI4 here, by the type word 0x0007) has no
// channel name and logs no pulse value, an empty field under "Unused".
TEST(KelvroSJForm, CountersAreSignedAndPulsesTheCountTimesTheChannelRatio) {
  auto window = SJLoggingWindow(sjKelvroSJ, {liCounter, liPulseInput});
  for (int k = 0; k < 4; ++k) window->PulseInputs[size_t(k)].Name = QStringLiteral("DI %1").arg(k + 1);
  // The names must be set before this decode, because it copies them to the channels of the
  // counting inputs. 0x0007 makes the first three count.
  window->DecodeRegisters(0x03D0, {0x0007, 1});
  window->PulseChannels[0].Ratio = "2.5";
  window->PulseChannels[1].Ratio = "3";
  window->DecodeRegisters(0x03A0, SJDwords({1000, 0xFFFFFFFF, 42, 7}));
  EXPECT_EQ(window->LogValues[lcCounter], (QVector<double>{1000, -1, 42, 7}));
  // 1000 * 2.5 = 2500 and -1 * 3 = -3, so the sign carries over into the pulse value. The third
  // channel keeps its initial ratio of 1.
  EXPECT_EQ(window->LogValues[lcPulseInput].mid(0, 3), (QVector<double>{2500, -3, 42}));
  // Tested apart from the other three because NaN is not equal to itself, so comparing the whole
  // vector would fail.
  EXPECT_TRUE(std::isnan(window->LogValues[lcPulseInput][3])) << window->LogValues[lcPulseInput][3];
  EXPECT_TRUE(window->CategoryReceived[lcCounter]);
  EXPECT_TRUE(window->CategoryReceived[lcPulseInput]);

  auto pulsesOnly = SJLoggingWindow(sjKelvroSJ, {liPulseInput});
  pulsesOnly->PulseInputs[0].Name = QStringLiteral("Water");
  pulsesOnly->DecodeRegisters(0x03D0, {0x0001, 1});
  pulsesOnly->PulseChannels[0].Ratio = "2.5";
  pulsesOnly->DecodeRegisters(0x03A0, SJDwords({10, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(pulsesOnly->LogValues[lcPulseInput][0], 25);
  // The same block holds the counters, but their item was not chosen for this cycle.
  EXPECT_FALSE(pulsesOnly->CategoryReceived[lcCounter]);
}

TEST(KelvroSJForm, ARatioThatIsNoNumberStopsTheBlockWhichStillReachesTheFrame) {
  auto window = SJLoggingWindow(sjKelvroSJ, {liPulseInput});
  window->PulseInputs[2].Name = QStringLiteral("Gas");
  window->DigitalIO.DI3Type = 1;
  // Sets the input type directly and rebuilds the channels by hand, in place of decoding the block
  // at 0x03D0. The third channel needs its name, as an unnamed one logs no pulse value.
  window->RebuildPulseChannels();
  window->PulseChannels[2].Ratio = "x";
  // The exception leaves DecodeRegisters, so the caller has to deal with it. The category is not
  // marked as received, while the frame has been given the block despite the throw.
  EXPECT_THROW(window->DecodeRegisters(0x03A0, SJDwords({1, 2, 3, 4})), EConvertError);
  EXPECT_FALSE(window->CategoryReceived[lcPulseInput]);
  EXPECT_EQ(PageIndexUI(*window)->Shown, QStringList{"registers 03A0 x8"});
}

} // namespace
