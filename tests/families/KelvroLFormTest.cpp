// The -L family's device window without a meter: the cyclic reads of every
// page in turn, the clock write, the decoder's effect on the settings mirror,
// the ratios, the logging arrays and the identity check, and the reads of a
// logging cycle.
#include "comm/frmPModbus.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "shell/glbMain.h"
#include "support/FamilyLogicFixture.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The caller owns the window and gets a new one per call, so the rotation turn, ratios and mirror
// left by one test cannot reach another.
std::unique_ptr<TFormKelvroLForm> KelvroLFormNewWindow(int model) { return NewFamilyWindow<TFormKelvroLForm>(model); }

// The next N requests the window hands out on page Page.
QStringList KelvroLFormRequests(TFormKelvroLForm &window, int page, int n) { return PageRequests(window, page, n); }

// One page of one model. The length of Expected sets how many requests are drawn, and an empty
// string in it stands for a poll on which the window had nothing to read.
struct RotationCase {
  const char *Name;
  int Model;
  int Page;
  QStringList Expected;
};

class KelvroLRotation : public testing::TestWithParam<RotationCase> {};

TEST_P(KelvroLRotation, PageReadsItsBlocksInTurn) {
  const RotationCase &c = GetParam();
  auto window = KelvroLFormNewWindow(c.Model);
  EXPECT_EQ(KelvroLFormRequests(*window, c.Page, int(c.Expected.size())), c.Expected);
}

// Each text is a Modbus request in hex bytes without its checksum: device address, function, start
// register, count. KelvroLFormRT, for example, reads 0x25 = 37 words from 0x0130, and the decoding
// tests below feed blocks of these same addresses and sizes. The two identity reads differ in
// their count alone, 9 words against 10.
const QString KelvroLFormRT = "01,03,01,30,00,25", KelvroLFormDI = "01,02,00,00,00,04", KelvroLFormEN = "01,03,01,56,00,0A",
              KelvroLFormTHD = "01,03,04,00,00,06", KelvroLFormID9 = "01,03,F0,00,00,09", KelvroLFormID10 = "01,03,F0,00,00,0A";

// Lists longer than a page's set of blocks prove that the turn wraps: the PY device information
// page has four reads, so its fifth request is the first again. The PY voltage spectrum takes 0x49
// = 73 words from 0x0406, one more than three phases of 24, so its last word is register 0x044E,
// where the current spectrum starts. The case names become part of the test names, so they must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pages, KelvroLRotation,
    testing::Values(RotationCase{"PyRealTime", kmKelvroPY, kpRealTime, {KelvroLFormRT, KelvroLFormDI, KelvroLFormRT, KelvroLFormDI, KelvroLFormRT}},
                    RotationCase{"PjRealTime", kmKelvroPJ, kpRealTime, {KelvroLFormRT, KelvroLFormRT, KelvroLFormRT}},
                    RotationCase{"PyEnergy", kmKelvroPY, kpEnergyThd, {KelvroLFormEN, KelvroLFormTHD, KelvroLFormEN, KelvroLFormTHD}},
                    RotationCase{"PjEnergy", kmKelvroPJ, kpEnergyThd, {KelvroLFormEN, KelvroLFormTHD, KelvroLFormEN}},
                    RotationCase{"PyVoltageSpectrum", kmKelvroPY, kpVoltageSpectrum, {"01,03,04,06,00,49"}},
                    RotationCase{"PjVoltageSpectrum", kmKelvroPJ, kpVoltageSpectrum, {"01,03,04,06,00,2B"}},
                    RotationCase{"PyCurrentSpectrum", kmKelvroPY, kpCurrentSpectrum, {"01,03,04,4E,00,48"}},
                    RotationCase{"PjCurrentSpectrum", kmKelvroPJ, kpCurrentSpectrum, {"01,03,04,30,00,2A"}},
                    RotationCase{"PyMaxMin", kmKelvroPY, kpMaxMin, {"01,03,10,00,00,60", "01,03,10,00,00,60"}},
                    RotationCase{"PjMaxMin", kmKelvroPJ, kpMaxMin, {"01,03,04,60,00,19"}},
                    RotationCase{"PyDeviceInformation",
                                 kmKelvroPY,
                                 kpDeviceInformation,
                                 {KelvroLFormID9, "01,03,01,80,00,04", "01,03,01,84,00,06", "01,03,F0,40,00,10", KelvroLFormID9,
                                  "01,03,01,80,00,04"}},
                    RotationCase{"PjDeviceInformation", kmKelvroPJ, kpDeviceInformation, {KelvroLFormID10, "01,03,04,7C,00,02", KelvroLFormID10}},
                    RotationCase{"PyGeneral", kmKelvroPY, kpGeneral, {"", ""}},
                    RotationCase{"PyDigitalIO", kmKelvroPY, kpDigitalIO, {""}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(KelvroLForm, AnotherPageStartsItsTurnFromTheFirstRead) {
  auto window = KelvroLFormNewWindow(kmKelvroPY);
  // Two of the four reads are taken, so the turn stands in mid-cycle when the page changes.
  EXPECT_EQ(KelvroLFormRequests(*window, kpDeviceInformation, 2), (QStringList{KelvroLFormID9, "01,03,01,80,00,04"}));
  EXPECT_EQ(KelvroLFormRequests(*window, kpEnergyThd, 1), QStringList{KelvroLFormEN});
  // The turn now points at the THD read. The queued request is handed out ahead of the page's
  // reads, and what follows it is the energy read again, not the THD read.
  QueueRequests(*window, QStringList() << "01,03,F1,00,00,03");
  EXPECT_EQ(KelvroLFormRequests(*window, kpEnergyThd, 2), (QStringList{"01,03,F1,00,00,03", KelvroLFormEN})) << "a one-shot request resets the turn";
}

TEST(KelvroLForm, ClockWriteGoesFirstOnlyOnTheModelWithAClock) {
  auto py = KelvroLFormNewWindow(kmKelvroPY);
  EXPECT_TRUE(py->HasDeviceClock());
  // Taking one read first moves the turn to the digital inputs, which the check after the clock
  // write relies on.
  EXPECT_EQ(KelvroLFormRequests(*py, kpRealTime, 1), QStringList{KelvroLFormRT});
  RequestClockSet(*py);
  const QDateTime before = QDateTime::currentDateTime();
  QString clock;
  py->NextRequest(clock);
  // Function 0x10 writes 6 registers from 0x0184, and 0x0C announces the 12 data bytes that
  // follow.
  ASSERT_TRUE(clock.startsWith("01,10,01,84,00,06,0C,")) << clock.toStdString();
  // The seven header bytes take three characters each with their commas, so the data starts at
  // character 21.
  const QStringList bytes = clock.mid(21).split(',');
  ASSERT_EQ(bytes.size(), 12);
  // Each clock field fills a whole register, high byte first: 07,E8 reads as 0x07E8 = 2024.
  EXPECT_EQ((bytes[0] + bytes[1]).toInt(nullptr, 16), before.date().year());
  EXPECT_EQ((bytes[2] + bytes[3]).toInt(nullptr, 16), before.date().month());
  // Handing out the write consumes the request, so the clock is set once and not on each poll.
  EXPECT_FALSE(ClockSetRequested(*py));
  QString next;
  py->NextRequest(next);
  EXPECT_EQ(next, KelvroLFormDI) << "the clock write left the turn where it was";

  auto pj = KelvroLFormNewWindow(kmKelvroPJ);
  EXPECT_FALSE(pj->HasDeviceClock());
  RequestClockSet(*pj);
  EXPECT_EQ(KelvroLFormRequests(*pj, kpRealTime, 1), QStringList{KelvroLFormRT}) << "a Kelvro-PJ has no clock register";
  // The request is dropped even though nothing was written; otherwise it would stay pending on a
  // model that can never serve it.
  EXPECT_FALSE(ClockSetRequested(*pj));
}

// Builds the 13 words of the block at 0x0100 in register order: password, address, baud rate,
// voltage wiring, current wiring, PT1 high and low word, PT2, CT1, CT2, reactive power method,
// backlight time and demand interval. PT1 and PT2 are in tenths of a volt, while CT1 and CT2 are
// whole amperes.
QVector<uint16_t> SettingsBlock(uint16_t password, uint16_t pt2x10, uint16_t ct2, uint16_t wiring = 0) {
  // PT1 400.0 V (two words), CT1 100 A.
  return {password, 17, 19200, wiring, 2, 0, 4000, pt2x10, 100, ct2, 1, 30, 15};
}

TEST(KelvroLForm, SettingsBlockFillsTheMirrorAndTheRatios) {
  auto window = KelvroLFormNewWindow(kmKelvroPY);
  // PT1 spans two words, high word first: 0x000186A0 = 100000 tenths, or 10000.0 V. With PT2 at
  // 100.0 V the voltage ratio is 100, and 400 A over 5 A gives a current ratio of 80.
  window->DecodeRegisters(0x0100, {42, 17, 19200, 2, 1, 0x0001, 0x86A0, 1000, 400, 5, 1, 30, 15});
  EXPECT_EQ(window->General.Password, "0042");
  EXPECT_EQ(window->DevicePassword, "0042");
  EXPECT_EQ(window->General.Address, "17");
  EXPECT_EQ(window->General.Baudrate, "19200");
  EXPECT_EQ(window->General.VoltageWiring, 2);
  EXPECT_TRUE(window->LineLineWiring);
  EXPECT_EQ(window->General.CurrentWiring, 1);
  EXPECT_EQ(window->General.PT1, "10000.0");
  EXPECT_EQ(window->General.PT2, "100.0");
  EXPECT_EQ(window->General.CT1, "400");
  EXPECT_EQ(window->General.CT2, "5");
  EXPECT_EQ(window->General.PowerQCalculationMethod, 1);
  EXPECT_EQ(window->General.BacklightTime, "30");
  EXPECT_EQ(window->General.DemandWndInterval, "15");
  EXPECT_DOUBLE_EQ(window->PtRatio, 100.0);
  EXPECT_DOUBLE_EQ(window->CtRatio, 80.0);
  EXPECT_DOUBLE_EQ(window->PtSecondary, 100.0);
  EXPECT_DOUBLE_EQ(window->CtSecondary, 5.0);
  // The raw voltage is in tenths and is scaled by the ratio just decoded: 2301 is 230.1 V on the
  // secondary side, times 100 gives 23010 V.
  EXPECT_EQ(window->ValueText(TQuantityKind::Voltage, 2301), "23010 V");
  EXPECT_EQ(PageIndexUI(*window)->Shown, QStringList{"registers 0100 x13"});
}

TEST(KelvroLForm, ZeroSecondaryKeepsTheRatioAndZeroPrimaryNeverDivides) {
  auto window = KelvroLFormNewWindow(kmKelvroPJ);
  // 400.0 V over 100.0 V gives 4, and 100 A over 5 A gives 20. These are the values the next block
  // must leave alone.
  window->DecodeRegisters(0x0100, SettingsBlock(0, 1000, 5));
  EXPECT_DOUBLE_EQ(window->PtRatio, 4.0);
  EXPECT_DOUBLE_EQ(window->CtRatio, 20.0);
  window->DecodeRegisters(0x0100, SettingsBlock(0, 0, 0));
  EXPECT_DOUBLE_EQ(window->PtRatio, 4.0) << "PT2 of 0";
  EXPECT_DOUBLE_EQ(window->CtRatio, 20.0) << "CT2 of 0";
  // The mirror still takes the zero as the device sent it; it is the ratio that keeps its last
  // usable value.
  EXPECT_EQ(window->General.PT2, "0.0");
  // A meter set up with a PT1 of 0: values show as 0, and a setpoint cannot be converted.
  window->DecodeRegisters(0x0100, {0, 17, 19200, 0, 0, 0, 0, 1000, 100, 5, 0, 5, 15});
  EXPECT_DOUBLE_EQ(window->PtRatio, 0.0);
  EXPECT_EQ(window->ValueText(TQuantityKind::Voltage, 2301), "0.0 V");
  // Turning a setpoint back into a register value reverses the scaling, which has no answer for a
  // ratio of 0, so the conversion throws instead of yielding a meaningless register.
  EXPECT_THROW(ParseAlarmItem(1, QStringLiteral("230"), window->Ratios()), EConvertError);
}

TEST(KelvroLForm, BlockOfAnotherCountIsOnlyForwarded) {
  auto window = KelvroLFormNewWindow(kmKelvroPJ);
  // The settings block has 13 words and a Kelvro-PJ voltage spectrum 43, so 12 and 73 fit neither.
  // A block is recognised by address and count together; decoding by address alone would read
  // fields from the wrong words.
  window->DecodeRegisters(0x0100, QVector<uint16_t>(12, 7));
  window->DecodeRegisters(0x0406, QVector<uint16_t>(73, 7));
  EXPECT_TRUE(window->General.Address.isEmpty());
  EXPECT_TRUE(window->Block(TKelvroLBlock::VoltageHarmonics).isEmpty());
  EXPECT_EQ(PageIndexUI(*window)->Shown, (QStringList{"registers 0100 x12", "registers 0406 x73"}));
}

TEST(KelvroLForm, DigitalIOBlockFillsTheMirrorWithTheSetpointsOfTheirItems) {
  auto window = KelvroLFormNewWindow(kmKelvroPY);
  // The 14 words are not in the order of the mirror's fields: the pulse constant comes before the
  // pulse width. The width is scaled by 20 (50 gives 1000) and the alarm delay by 300 (250 gives
  // 75000). Each setpoint is formatted by the item chosen two words before it, and as a signed
  // value: 0xFE0C is -500, shown as -0.500 for item 20. No settings block was decoded, so the
  // ratios do not alter the setpoints.
  window->DecodeRegisters(0x03C0, {1, 0, 6000, 50, 2, 4, 250, 14, 1, 1500, 20, 0, 0xFE0C, 38400});
  EXPECT_EQ(window->DigitalIO.DO1Type, 1);
  EXPECT_EQ(window->DigitalIO.DO2Type, 0);
  EXPECT_EQ(window->DigitalIO.DOPulseConst, "6000");
  EXPECT_EQ(window->DigitalIO.DOPulseWidth, "1000");
  EXPECT_EQ(window->DigitalIO.DO1Output, 2);
  EXPECT_EQ(window->DigitalIO.DO2Output, 4);
  EXPECT_EQ(window->DigitalIO.DOAlarmDelay, "75000");
  EXPECT_EQ(window->DigitalIO.DO1AlarmItems, 14);
  EXPECT_EQ(window->DigitalIO.DO1AlarmOperator, 1);
  EXPECT_EQ(window->DigitalIO.DO1AlarmSetpoint, "1.500");
  EXPECT_EQ(window->DigitalIO.DO2AlarmItems, 20);
  EXPECT_EQ(window->DigitalIO.DO2AlarmSetpoint, "-0.500");
  EXPECT_EQ(window->DigitalIO.Baudrate2, "38400");
}

TEST(KelvroLForm, PasswordIsHiddenOnANetworkConnection) {
  auto window = KelvroLFormNewWindow(kmKelvroPY);
  TFormPModbus port;
  port.IsNetwork = true;
  window->Port = &port;
  window->DecodeRegisters(0x0100, SettingsBlock(7, 1000, 5));
  EXPECT_TRUE(window->General.Password.isEmpty());
  // The password is kept in DevicePassword although the mirror's field stays empty, so the two
  // must not be treated as interchangeable.
  EXPECT_EQ(window->DevicePassword, "0007");
  // The port is declared after the window and so is destroyed first; without this line the window
  // would be torn down holding a pointer to a dead port.
  window->Port = nullptr;
}

// Word i holds 1000 + i, so an expected value tells which word it came from: 1.027 can only be
// word 27. The exceptions are two negative values, which check the sign handling, and word 26,
// which holds a character code instead of a measurement.
QVector<uint16_t> KelvroLFormRealTimeBlock() {
  QVector<uint16_t> words(37);
  for (int i = 0; i < 37; ++i) words[i] = uint16_t(1000 + i);
  words[11] = 0xFF38; // Watt A -0.200 kW
  words[20] = 0xFC18; // PF A -1.000
  words[26] = 'L';
  return words;
}

TEST(KelvroLForm, LoggingArraysChangeOnlyWhileACycleIsPending) {
  auto window = KelvroLFormNewWindow(kmKelvroPY);
  window->LogItems[liRealTime] = window->LogItems[liDemand] = window->LogItems[liEnergy] = true;
  // The same block is decoded before and after the cycle starts, so the pending cycle is the one
  // difference between the two results.
  window->DecodeRegisters(0x0130, KelvroLFormRealTimeBlock());
  EXPECT_EQ(window->LogValues[lcRealTime], QVector<double>(29, 0.0)) << "no cycle pending";
  EXPECT_FALSE(window->CategoryReceived[lcRealTime]);

  ASSERT_TRUE(window->StartLoggingCycle());
  window->DecodeRegisters(0x0130, KelvroLFormRealTimeBlock());
  const QVector<double> &rt = window->LogValues[lcRealTime];
  ASSERT_EQ(rt.size(), 29);
  // The log order is not the register order. Total VA is word 19 but is logged after the phase
  // values from word 27 on, and the frequency in word 0 lands in slot 25. Copying the block
  // straight across would put values under the wrong headings.
  EXPECT_DOUBLE_EQ(rt[0], 100.1) << "Volts AN, word 1";
  EXPECT_DOUBLE_EQ(rt[5], 100.6) << "Volts CA, word 6";
  EXPECT_DOUBLE_EQ(rt[6], 1.007) << "I A";
  EXPECT_DOUBLE_EQ(rt[9], -0.2) << "Watt A";
  EXPECT_DOUBLE_EQ(rt[17], 1.027) << "VA A, word 27";
  EXPECT_DOUBLE_EQ(rt[20], 1.019) << "VA Total, word 19";
  EXPECT_DOUBLE_EQ(rt[21], -1.0) << "PF A";
  EXPECT_DOUBLE_EQ(rt[25], 10.0) << "frequency";
  EXPECT_DOUBLE_EQ(rt[26], 1.01) << "I N";
  EXPECT_DOUBLE_EQ(rt[28], 102.5) << "current unbalance";
  // The demand values sit in words 31 to 36 of the real-time block, so one response completes two
  // categories. Their order changes too: word 31 is logged third.
  EXPECT_EQ(window->LogValues[lcDemand], (QVector<double>{1.032, 1.033, 1.031, 1.034, 1.035, 1.036}));
  EXPECT_TRUE(window->CategoryReceived[lcRealTime]);
  EXPECT_TRUE(window->CategoryReceived[lcDemand]);
  EXPECT_FALSE(window->CategoryReceived[lcEnergy]);
  // Energies are 32-bit counters in tenths, high word first: the pair 0x0001, 0 is 65536, logged
  // as 6553.6.
  window->DecodeRegisters(0x0156, {0, 12345, 0, 1, 0, 2, 0, 3, 0x0001, 0});
  EXPECT_EQ(window->LogValues[lcEnergy], (QVector<double>{1234.5, 0.1, 0.2, 0.3, 6553.6}));
}

TEST(KelvroLForm, LoggedValuesKeepThePrecisionOfTheDisplay) {
  auto window = KelvroLFormNewWindow(kmKelvroPJ);
  // These ratios do not divide evenly (9.0909... and 2.3333...), so a logged value that skipped
  // the rounding of the display would differ from it. The settings must be decoded before the
  // measurements, which are scaled with the ratios held at that moment.
  window->DecodeRegisters(0x0100, {0, 1, 9600, 0, 0, 0, 10000, 1100, 7, 3, 0, 5, 15}); // PT 1000/110, CT 7/3
  window->LogItems[liTHD] = window->LogItems[liRealTime] = true;
  ASSERT_TRUE(window->StartLoggingCycle());
  window->DecodeRegisters(0x0130, KelvroLFormRealTimeBlock());
  window->DecodeRegisters(0x0400, {235, 10000, 0, 1, 2, 3});
  EXPECT_EQ(window->RealTimeText(1), "910.0 V");
  EXPECT_DOUBLE_EQ(window->LogValues[lcRealTime][0], 910.0);
  EXPECT_EQ(window->RealTimeText(7), "2.350 A");
  // Word 7 is 1.007 A, times 7/3 gives 2.34966... A. The display rounds this to 2.350, and the log
  // must hold 2.35, not the unrounded product.
  EXPECT_DOUBLE_EQ(window->LogValues[lcRealTime][6], 2.35);
  EXPECT_EQ(window->LogValues[lcTHD], (QVector<double>{2.35, 100, 0, 0.01, 0.02, 0.03}));
}

TEST(KelvroLForm, SpectraFillTwentyFourOrdersAPhaseAndAKelvroPjFourteen) {
  for (const int model : {kmKelvroPJ, kmKelvroPY}) {
    auto window = KelvroLFormNewWindow(model);
    window->LogItems[liSpectrum] = true;
    ASSERT_TRUE(window->StartLoggingCycle());
    const int orders = model == kmKelvroPY ? 24 : 14;
    // The voltage block is one word longer than its three phases. The loop below runs to the size
    // of the current block, so that extra word stays 0 and must not turn up in the log.
    QVector<uint16_t> voltage(model == kmKelvroPY ? 73 : 43), current(model == kmKelvroPY ? 72 : 42);
    for (int i = 0; i < current.size(); ++i) {
      voltage[i] = uint16_t(100 + i);
      current[i] = uint16_t(500 + i);
    }
    window->DecodeRegisters(0x0406, voltage);
    window->DecodeRegisters(model == kmKelvroPY ? 0x044E : 0x0430, current);
    const QVector<double> &vhs = window->LogValues[lcVHS];
    const QVector<double> &ihs = window->LogValues[lcIHS];
    ASSERT_EQ(vhs.size(), 72);
    for (int phase = 0; phase < 3; ++phase)
      for (int k = 0; k < 24; ++k) {
        // The device packs the phases by its own number of orders, while the log gives each phase
        // 24 slots for both models. On a Kelvro-PJ the second phase starts at word 14, value 1.14,
        // but is logged from slot 24, and slots 14 to 23 of each phase stay 0. The first slot is
        // order 2, hence k + 2 in the messages.
        const double v = k < orders ? (100 + phase * orders + k) / 100.0 : 0.0;
        const double i = k < orders ? (500 + phase * orders + k) / 100.0 : 0.0;
        EXPECT_DOUBLE_EQ(vhs[phase * 24 + k], v) << "model " << model << " phase " << phase << " order " << k + 2;
        EXPECT_DOUBLE_EQ(ihs[phase * 24 + k], i) << "model " << model << " phase " << phase << " order " << k + 2;
      }
    EXPECT_TRUE(window->CategoryReceived[lcVHS]);
    EXPECT_TRUE(window->CategoryReceived[lcIHS]);
  }
}

TEST(KelvroLForm, LoggingCycleQueuesTheReadsOfTheChosenItems) {
  struct Case {
    int Model;
    std::vector<int> Items;
    QStringList Reads;
  };
  // The third case names its items out of order to show that the window decides the order of the
  // reads. Its five items also need five reads only because real-time and demand share one block
  // while the spectrum takes two.
  const Case cases[] = {
      {kmKelvroPY, {}, {}},
      {kmKelvroPY, {liDemand}, {KelvroLFormRT}},
      {kmKelvroPY, {liSpectrum, liTHD, liEnergy, liRealTime, liDemand},
       {KelvroLFormRT, KelvroLFormEN, KelvroLFormTHD, "01,03,04,06,00,49", "01,03,04,4E,00,48"}},
      {kmKelvroPJ, {liSpectrum}, {"01,03,04,06,00,2B", "01,03,04,30,00,2A"}},
      {kmKelvroPJ, {liPulseInput, liAnalogInput}, {}},
  };
  for (const Case &c : cases) {
    auto window = KelvroLFormNewWindow(c.Model);
    for (const int item : c.Items) window->LogItems[size_t(item)] = true;
    // Items that need no read from this family, or no items at all, must not start a cycle: no
    // response would ever arrive to complete it.
    EXPECT_EQ(window->StartLoggingCycle(), !c.Reads.isEmpty());
    EXPECT_EQ(window->LoggingCyclePending, !c.Reads.isEmpty());
    EXPECT_EQ(LoggingQueue(*window), c.Reads);
    EXPECT_EQ(window->LoggingRequestCount(), c.Reads.size());
  }
  auto window = KelvroLFormNewWindow(kmKelvroPY);
  window->LogItems[liRealTime] = window->LogItems[liDemand] = window->LogItems[liSpectrum] = true;
  // The count is available before a cycle is started: one shared read for real-time and demand,
  // plus two for the spectrum.
  EXPECT_EQ(window->LoggingRequestCount(), 3);
}

TEST(KelvroLForm, IdentityMismatchIsReportedOncePerEpisode) {
  ScriptedDialogs dialogs;
  auto window = KelvroLFormNewWindow(kmKelvroPY);
  // Each word holds two ASCII characters, high byte first: 0x4643, 0x3130 spells FC10, the type
  // code in the message below, and the block after it starts with FD10.
  const QVector<uint16_t> pj{0x4643, 0x3130, 0x5631, 0x2E30, 0x5632, 0x2E31, 0x2020, 0x2020, 0x2020};
  const QVector<uint16_t> py{0x4644, 0x3130, 0x5631, 0x2E30, 0x5633, 0x2E30, 0x3233, 0x3034, 0x3135};
  window->DecodeRegisters(0xF000, pj + QVector<uint16_t>{312});
  EXPECT_FALSE(window->ModelMismatch) << "a Kelvro-PY checks the 9-word block only";
  window->DecodeRegisters(0xF000, pj);
  EXPECT_TRUE(window->ModelMismatch);
  EXPECT_TRUE(window->CaptionRefreshPending);
  // Decoding merely marks the caption as due for a refresh; it is this call that applies it, both
  // here and after the match further down.
  window->AfterResponse();
  EXPECT_EQ(window->Caption(), "Meter (1) ?");
  // The message appears from the event loop and not inside the decode call, so the test has to let
  // events run until it shows.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Shown.isEmpty(); }, 5000));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Unknown device type 'FC10' - Meter (1)"});
  EXPECT_EQ(dialogs.Shown.first().Icon, TMsgIcon::Error);
  window->DecodeRegisters(0xF000, pj);
  // Gives a second message time to appear; checking at once would pass even if one were on its
  // way.
  QTest::qWait(50);
  EXPECT_EQ(dialogs.Shown.size(), 1) << "shown once per mismatch episode";
  // A matching block ends the episode: the flag clears, and the next AfterResponse removes the
  // question mark from the caption.
  window->DecodeRegisters(0xF000, py);
  EXPECT_FALSE(window->ModelMismatch);
  window->AfterResponse();
  EXPECT_EQ(window->Caption(), "Meter (1)");
  EXPECT_EQ(window->TypeCode(), "FD10");
}

TEST(KelvroLForm, MismatchWithoutAUIFrameSetsTheFlagSilently) {
  ScriptedDialogs dialogs;
  auto window = KelvroLFormNewWindow(kmKelvroPJ);
  window->FreeUIFrame();
  // Ten words, because that is the length a Kelvro-PJ reads for its identity. The first word
  // spells FD, the start of the other model's code.
  window->DecodeRegisters(0xF000, {0x4644, 0x0131, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(window->ModelMismatch);
  QTest::qWait(50);
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

} // namespace
