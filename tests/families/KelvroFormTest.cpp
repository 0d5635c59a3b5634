// The classic family's device window without a meter: the cyclic reads of
// every page in turn, the clock write, the decoder's effect on the settings
// mirror, the ratios and the logging arrays, and the identity check.
#include "comm/frmPModbus.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "shell/glbMain.h"
#include "support/FamilyLogicFixture.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Plays the meter for a device window: the tests hand register words to DecodeRegisters and take
// the window's own requests from NextRequest or the logging queue. Results depend on what came
// before. The CT ratio needs both the general block and the identity, logged values are stored
// only after StartLoggingCycle, and a block is decoded only with its expected word count. The word
// builders therefore return blocks of exactly the length the window asks for. PageIndexUI stands
// in for the pages, opening them by index and recording what is forwarded to them.
std::unique_ptr<TFormKelvroForm> KelvroFormNewWindow(int model) { return NewFamilyWindow<TFormKelvroForm>(model); }

// The next N requests the window hands out on page Page.
QStringList KelvroFormRequests(TFormKelvroForm &window, int page, int n) { return PageRequests(window, page, n); }

// Address 01, function 03, start register and register count. The counts fix the length of the
// test blocks below: 36 words for RT, 16 for EN, 8 for THD, 102 for VH, 99 for IH, 9 for ID and 19
// for GEN.
const QString KelvroFormRT = "01,03,01,30,00,24", KelvroFormEN = "01,03,01,56,00,10", KelvroFormTHD = "01,03,01,68,00,08",
              KelvroFormVH = "01,03,01,70,00,66", KelvroFormIH = "01,03,01,D6,00,63", KelvroFormID = "01,03,05,10,00,09",
              KelvroFormGEN = "01,03,01,00,00,13";

// NextRequest hands out one read a turn and starts over after the last. Each list is therefore
// longer than its page's rotation where that is to be shown: the THD page has three reads, and its
// fourth turn is the first read again.
TEST(KelvroForm, EachPageRotatesThroughItsReadsOnBothModels) {
  struct Case {
    int Page;
    QStringList Expected;
  };
  // An empty text means that the page has nothing to read cyclically. On the Digital I/O page
  // function 01 reads the outputs and 02 the inputs.
  const Case cases[] = {
      {KelvroPage::RealTime, {KelvroFormRT, KelvroFormRT}},
      {KelvroPage::DigitalIO, {"01,01,00,00,00,02", "01,02,00,00,00,04", "01,01,00,00,00,02"}},
      {KelvroPage::Energy, {KelvroFormEN, KelvroFormEN}},
      {KelvroPage::Thd, {KelvroFormTHD, KelvroFormVH, KelvroFormIH, KelvroFormTHD, KelvroFormVH}},
      {KelvroPage::VoltageSpectrum, {KelvroFormVH, KelvroFormVH}},
      {KelvroPage::CurrentSpectrum, {KelvroFormIH, KelvroFormIH}},
      {KelvroPage::PhaseAngles, {"01,03,03,9D,00,08"}},
      {KelvroPage::MaxMin, {"01,03,02,39,00,78", "01,03,02,B0,00,77", "01,03,02,39,00,78"}},
      {KelvroPage::AlarmLog, {"01,03,03,54,00,49"}},
      {KelvroPage::DeviceInformation, {KelvroFormID, "01,03,03,2A,00,06", KelvroFormID}},
      {KelvroPage::General, {"", ""}},
      {KelvroPage::Alarm, {""}},
  };
  for (const int model : {kmKelvro, kmKelvroPlus})
    for (const Case &c : cases) {
      auto window = KelvroFormNewWindow(model);
      // The page's one-shot reads go first; the rotation follows.
      ClearRequests(*window);
      PageIndexUI(*window)->ShowPage(c.Page);
      // Opening a page can queue reads of its own; they would take the first turns and shift the
      // comparison.
      ClearRequests(*window);
      QStringList texts;
      for (qsizetype i = 0; i < c.Expected.size(); ++i) {
        // A new, empty text each turn, so that a page without cyclic reads cannot show the request
        // of the turn before.
        QString request;
        window->NextRequest(request);
        texts << request;
      }
      EXPECT_EQ(texts, c.Expected) << "model " << model << " page " << c.Page;
    }
}

TEST(KelvroForm, ClockWriteTakesOneTurnOnceOnBothModels) {
  for (const int model : {kmKelvro, kmKelvroPlus}) {
    auto window = KelvroFormNewWindow(model);
    EXPECT_TRUE(window->HasDeviceClock());
    EXPECT_EQ(KelvroFormRequests(*window, KelvroPage::Thd, 1), QStringList{KelvroFormTHD});
    // Asked for after the rotation has moved one step, so that the test can see whether the clock
    // write resets it or skips a read.
    RequestClockSet(*window);
    const QDateTime before = QDateTime::currentDateTime();
    QString clock;
    window->NextRequest(clock);
    ASSERT_TRUE(clock.startsWith("01,10,03,2A,00,06,0C,")) << clock.toStdString();
    // The head is seven bytes of three characters each with their commas, so the data starts at
    // 21: six registers, 12 bytes.
    const QStringList bytes = clock.mid(21).split(',');
    ASSERT_EQ(bytes.size(), 12);
    // The year fills the first register, high byte first: 2026 is 07EA, so "07" and "EA" are
    // joined before the conversion.
    EXPECT_EQ((bytes[0] + bytes[1]).toInt(nullptr, 16), before.date().year());
    QString next;
    window->NextRequest(next);
    EXPECT_EQ(next, KelvroFormVH) << "the clock write took the turn's place and left the rotation";
    window->NextRequest(next);
    EXPECT_EQ(next, KelvroFormIH) << "and went once";
  }
}

// Each of the eight characters has a register of its own, in the low byte below a 0x20: '0'
// becomes 0x2030. The text must have at least eight characters, as the loop does not look for its
// end. The temperature is the ninth word and completes the block.
QVector<uint16_t> KelvroFormIdentity(const char *text, int16_t temperature = 253) {
  QVector<uint16_t> words;
  for (int i = 0; i < 8; ++i) words << uint16_t(0x2000 | uint8_t(text[i]));
  words << uint16_t(temperature);
  return words;
}

// PT1 10000 V over PT2 100 V, CT1 CT1 A.
QVector<uint16_t> General(uint16_t ct1, uint16_t pt2 = 100, uint16_t password = 42) {
  // Nineteen words, the count the window asks for; one fewer and the block would not be decoded.
  return {password, 17, 9600, 2, 1, 0, 10000, pt2, ct1, 1, 5, 8, 50, 10, 1, 500, 0, 1000, 3};
}

// The password number 42 is shown with leading zeros as "0042". The PT ratio is 10000 / 100 = 100
// and is known at once, while CT1 = 200 has no effect on the CT ratio until the identity tells the
// rated secondary current.
TEST(KelvroForm, GeneralBlockFillsTheMirrorAndTheRatios) {
  auto window = KelvroFormNewWindow(kmKelvroPlus);
  window->DecodeRegisters(0x0100, General(200));
  EXPECT_DOUBLE_EQ(window->CtRatio, 1.0) << "no identity yet: the CT ratio waits";
  EXPECT_DOUBLE_EQ(window->PtRatio, 100.0);
  EXPECT_EQ(window->General.Password, "0042");
  EXPECT_EQ(window->DevicePassword, "0042");
  EXPECT_EQ(window->General.Address, "17");
  EXPECT_EQ(window->General.Baudrate, "9600");
  EXPECT_EQ(window->General.VoltageWiring, 2);
  EXPECT_TRUE(window->LineLineWiring);
  EXPECT_EQ(window->General.PT1, "10000");
  EXPECT_EQ(window->General.PT2, "100");
  EXPECT_EQ(window->General.CT1, "200");
  EXPECT_EQ(window->General.DO2Output, 8);
  EXPECT_EQ(window->General.PulseWidth, "1000");
  EXPECT_EQ(window->General.RO1OnTime, "500");
  EXPECT_EQ(window->General.RO2OnTime, "1000");
  EXPECT_EQ(window->General.BacklightTime, "3");
  // A PT2 of 0 must not be divided by; the ratio from the block before stays in force.
  window->DecodeRegisters(0x0100, General(200, 0));
  EXPECT_DOUBLE_EQ(window->PtRatio, 100.0) << "PT2 = 0 keeps the PT ratio";
  // 0x0113 is the register right after the 19 of the general block and comes as a reply of its
  // own.
  window->DecodeRegisters(0x0113, {15});
  EXPECT_EQ(window->General.DemandWndInterval, "15");
}

TEST(KelvroForm, IdentityGivesTheCurrentRatingAndALateOneScalesAtOnce) {
  struct Case {
    const char *Identity;
    double Secondary;
    double Ratio; // with CT1 = 5 read before the identity
  };
  // The CT ratio is CT1 over the secondary current: 5 / 1 = 5 for the codes with AD and AB, 5 / 5
  // = 1 for AA. An unknown code falls back to 5 A, even if it ends in 2 as "0100XY 2" does.
  const Case cases[] = {{"0100AD 2", 1, 5}, {"0100AA 1", 5, 1}, {"0100AB 2", 1, 5}, {"0100XY 2", 5, 1}};
  for (const Case &c : cases) {
    auto window = KelvroFormNewWindow(kmKelvro);
    window->DecodeRegisters(0x0100, General(5));
    window->DecodeRegisters(0x0510, KelvroFormIdentity(c.Identity));
    EXPECT_DOUBLE_EQ(window->CtSecondary, c.Secondary) << c.Identity;
    EXPECT_DOUBLE_EQ(window->CtRatio, c.Ratio) << c.Identity << ": set without waiting for the next general block";
  }
}

TEST(KelvroForm, IdentityMismatchIsReportedOnceAndClearedByAnAcceptedCode) {
  // Declared before the window and so destroyed after it, which keeps the dialogs scripted for as
  // long as the window exists.
  ScriptedDialogs dialogs;
  auto window = KelvroFormNewWindow(kmKelvroPlus);
  window->DecodeRegisters(0x0510, KelvroFormIdentity("0100AB 1"));
  EXPECT_TRUE(window->ModelMismatch);
  window->AfterResponse();
  EXPECT_EQ(window->Caption(), "Meter (1) ?");
  // The message does not have to be there when DecodeRegisters returns, so the event loop runs
  // until it has been shown.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Shown.isEmpty(); }, 5000));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Unknown device type 'AB 1' - Meter (1)"});
  window->DecodeRegisters(0x0510, KelvroFormIdentity("0100AB 1"));
  // Gives a second message the time to appear; without the wait the count of 1 would prove
  // nothing.
  QTest::qWait(50);
  EXPECT_EQ(dialogs.Shown.size(), 1);
  // An accepted code has to undo the whole mismatch: the flag falls at once, and the question mark
  // is gone from the caption after the next AfterResponse.
  window->DecodeRegisters(0x0510, KelvroFormIdentity("0100AA 1"));
  EXPECT_FALSE(window->ModelMismatch);
  EXPECT_DOUBLE_EQ(window->CtSecondary, 5.0);
  window->AfterResponse();
  EXPECT_EQ(window->Caption(), "Meter (1)");
}

// The general block has 19 words and the alarm block 31; here come 18 and 32. Nothing may reach
// the settings from a reply of the wrong length, but the page still gets to see it.
TEST(KelvroForm, KnownStartWithAnotherCountIsOnlyForwarded) {
  auto window = KelvroFormNewWindow(kmKelvro);
  window->DecodeRegisters(0x0100, QVector<uint16_t>(18, 7));
  window->DecodeRegisters(0x0330, QVector<uint16_t>(32, 7));
  EXPECT_TRUE(window->General.Address.isEmpty());
  EXPECT_TRUE(window->Block(TKelvroBlock::AlarmSettings).isEmpty());
  EXPECT_EQ(PageIndexUI(*window)->Shown, (QStringList{"registers 0100 x18", "registers 0330 x32"}));
}

TEST(KelvroForm, PasswordIsHiddenOnANetworkConnection) {
  auto window = KelvroFormNewWindow(kmKelvro);
  TFormPModbus port;
  port.IsNetwork = true;
  window->Port = &port;
  window->DecodeRegisters(0x0100, General(5, 100, 7));
  EXPECT_TRUE(window->General.Password.isEmpty());
  // Only the shown password is blanked; the meter's own is kept, padded to four digits.
  EXPECT_EQ(window->DevicePassword, "0007");
  // The port goes out of scope before the window, which must not be left with a pointer to it.
  window->Port = nullptr;
}

TEST(KelvroForm, AlarmBlockFillsTheRulesWithTheSetpointsOfTheirItems) {
  auto window = KelvroFormNewWindow(kmKelvroPlus);
  // Four head words and nine rules of three words each (item, operator, setpoint) make 31. Rule n
  // starts at word 4 + 3 * (n - 1), so rule 9 starts at word 28.
  QVector<uint16_t> words(31, 0);
  // One bit per rule from the lowest up: 0x0101 has bits 0 and 8. Words 2 and 3 use the same order
  // for the two outputs, so 0x0002 is rule 2 on DO1 and 0x0100 is rule 9 on DO2.
  words[0] = 0x0101; // rules 1 and 9
  words[1] = 7;
  words[2] = 0x0002;
  words[3] = 0x0100;
  // Setpoints are signed and take the decimals of their item: 0xFE0C is -500 and reads "-0.500"
  // for item 14, 2300 reads "230.0" for item 1, and 1000 reads "100" for item 31. Rule 2 gets its
  // setpoint although it is not enabled.
  words[4] = 14, words[5] = 1, words[6] = 0xFE0C; // Watt A > -0.500
  words[7] = 1, words[8] = 0, words[9] = 2300;    // Volts AN < 230.0
  words[28] = 31, words[29] = 1, words[30] = 1000; // Unbalance I > 100
  window->DecodeRegisters(0x0330, words);
  const auto &r = window->Alarm.Rules;
  EXPECT_TRUE(r[0].Enabled);
  EXPECT_FALSE(r[1].Enabled);
  EXPECT_TRUE(r[8].Enabled);
  EXPECT_TRUE(r[1].ToDO1);
  EXPECT_TRUE(r[8].ToDO2);
  EXPECT_EQ(window->Alarm.Delay, 7);
  EXPECT_EQ(r[0].Items, 14);
  EXPECT_EQ(r[0].Operator, 1);
  EXPECT_EQ(r[0].TargetValue, "-0.500");
  EXPECT_EQ(r[1].TargetValue, "230.0");
  EXPECT_EQ(r[8].TargetValue, "100");
}

// Word i holds 1000 + i, so a decoded value tells which word it came from: 1.033 can only be word
// 33. Word 14 breaks the pattern with 0xFF38, or -200, to test the sign.
QVector<uint16_t> KelvroFormRealTimeBlock() {
  QVector<uint16_t> words(36);
  for (int i = 0; i < 36; ++i) words[i] = uint16_t(1000 + i);
  words[14] = 0xFF38; // Watt A -0.200 kW
  return words;
}

// Demand and real-time values arrive in the same block, demand in words 33 to 35. Only the
// category selected for logging may be filled and marked as received, and a block that comes
// before the cycle starts must leave the arrays at 0.
TEST(KelvroForm, OnlyDemandLoggedFillsDemandNotRealTime) {
  auto window = KelvroFormNewWindow(kmKelvro);
  window->LogItems[liDemand] = true;
  window->DecodeRegisters(0x0130, KelvroFormRealTimeBlock());
  EXPECT_EQ(window->LogValues[lcDemand], QVector<double>(3, 0.0)) << "no cycle pending";
  ASSERT_TRUE(window->StartLoggingCycle());
  EXPECT_EQ(LoggingQueue(*window), QStringList{KelvroFormRT});
  window->DecodeRegisters(0x0130, KelvroFormRealTimeBlock());
  EXPECT_EQ(window->LogValues[lcDemand], (QVector<double>{1.033, 1.034, 1.035}));
  EXPECT_TRUE(window->CategoryReceived[lcDemand]);
  EXPECT_FALSE(window->CategoryReceived[lcRealTime]);
  EXPECT_EQ(window->LogValues[lcRealTime], QVector<double>(32, 0.0));
}

// Four items give five requests, because the spectrum needs one read for voltage and one for
// current.
TEST(KelvroForm, LoggingFillsEveryArrayFromItsBlocks) {
  auto window = KelvroFormNewWindow(kmKelvroPlus);
  for (const int item : {liRealTime, liEnergy, liTHD, liSpectrum}) window->LogItems[size_t(item)] = true;
  ASSERT_TRUE(window->StartLoggingCycle());
  EXPECT_EQ(LoggingQueue(*window), (QStringList{KelvroFormRT, KelvroFormEN, KelvroFormTHD, KelvroFormVH, KelvroFormIH}));
  EXPECT_EQ(window->LoggingRequestCount(), 5);
  window->DecodeRegisters(0x0130, KelvroFormRealTimeBlock());
  const QVector<double> &rt = window->LogValues[lcRealTime];
  EXPECT_DOUBLE_EQ(rt[0], 100.1) << "Va, word 1";
  EXPECT_DOUBLE_EQ(rt[8], 1.009) << "Ia, word 9";
  EXPECT_DOUBLE_EQ(rt[12], -0.2) << "kW A, word 14";
  EXPECT_DOUBLE_EQ(rt[28], 10.0) << "frequency, word 0";
  EXPECT_DOUBLE_EQ(rt[29], 1.013) << "I N, word 13";
  EXPECT_DOUBLE_EQ(rt[31], 103.1) << "current unbalance, word 31";
  // Eight counters of two words each, high word first, in tenths: 12345 gives 1234.5, and the last
  // pair, 0x0001 and 0, is 65536 and gives 6553.6.
  window->DecodeRegisters(0x0156, {0, 12345, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0x0001, 0});
  EXPECT_EQ(window->LogValues[lcEnergy], (QVector<double>{1234.5, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 6553.6}));
  window->DecodeRegisters(0x0168, {235, 10000, 0, 1, 2, 3, 4, 5});
  // Voltage has 34 words a phase and current 33; the first 30 are the harmonics from the 2nd to
  // the 31st, and the factors follow. The log arrays keep only the harmonics, 30 a phase. Phase
  // B's first voltage harmonic is thus word 34 but index 30, and phase C's last current harmonic
  // is word 66 + 29 = 95 but index 89. Starting at 100 and 500 keeps the two blocks' values apart.
  QVector<uint16_t> voltage(102), current(99);
  for (int i = 0; i < 102; ++i) voltage[i] = uint16_t(100 + i);
  for (int i = 0; i < 99; ++i) current[i] = uint16_t(500 + i);
  window->DecodeRegisters(0x0170, voltage);
  window->DecodeRegisters(0x01D6, current);
  const QVector<double> &thd = window->LogValues[lcTHD];
  EXPECT_DOUBLE_EQ(thd[1], 100.0);
  EXPECT_DOUBLE_EQ(thd[8], 1.30) << "odd THD Va, word 30";
  EXPECT_DOUBLE_EQ(thd[10], 1.33) << "THFF Va, word 33";
  EXPECT_DOUBLE_EQ(thd[11], 0.132) << "crest factor Va, word 32";
  EXPECT_DOUBLE_EQ(thd[19], 0.2) << "crest factor Vc, word 100";
  EXPECT_DOUBLE_EQ(thd[20], 5.30) << "odd THD Ia, word 30";
  EXPECT_DOUBLE_EQ(thd[28], 59.8) << "K factor Ic, word 98";
  EXPECT_DOUBLE_EQ(window->LogValues[lcVHS][30], 1.34) << "phase B 2nd, word 34";
  EXPECT_DOUBLE_EQ(window->LogValues[lcIHS][89], 5.95) << "phase C 31st, word 95";
  for (const int c : {lcRealTime, lcEnergy, lcTHD, lcVHS, lcIHS}) EXPECT_TRUE(window->CategoryReceived[c]) << c;
}

TEST(KelvroForm, ConnectAndPageOpenReads) {
  auto window = KelvroFormNewWindow(kmKelvro);
  // Empties the queue first, so that the identity and the general block are seen to come from the
  // connect itself. Just the first two places are compared; more reads may follow them.
  LoggingQueue(*window).clear();
  window->QueueConnectReads();
  EXPECT_EQ(LoggingQueue(*window).mid(0, 2), (QStringList{KelvroFormID, KelvroFormGEN}));
}

} // namespace
