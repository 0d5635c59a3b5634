// The VQ family's device window without a meter: what creation sets up,
// the identity check, the General, single-register, status, I/O module and
// alarm blocks decoded into the settings mirror, the ratios and the logs'
// channel names, and the window's side of write acknowledgements. Replies
// are written out word by word as the meter's register tables give them.
#include "comm/frmPModbus.h"
#include "families/vq/KelvroVQSettings.h"
#include "families/vq/frmKelvroVQForm.h"
#include "support/FamilyLogicFixture.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using KelvroVQFormW = TFormKelvroVQForm;

// Packs the first 12 characters of the identity text two to a word, the first in the high byte, so
// "CB" becomes 0x4342 and the reply has six words. The loop does not look at the length: Code must
// have two characters and Version four, since "CB-1234-" already takes eight of the twelve and a
// shorter text would be indexed past its end.
QVector<uint16_t> KelvroVQFormIdentity(const QString &Code, const QString &Version) {
  const QByteArray text = (Code + "-1234-" + Version).toLatin1();
  QVector<uint16_t> words;
  for (int i = 0; i < 12; i += 2) words << uint16_t(uint8_t(text[i]) << 8 | uint8_t(text[i + 1]));
  return words;
}

// A General block: password 7, address 17, 9600 baud, 2LL, 3CT, PT1
// 10000.0 V over PT2 100.0 V, CT1 200 A over CT2 5 A.
QVector<uint16_t> KelvroVQFormGeneral() {
  // The block has 29 words, and index n is register 0x1000 + n. Words not set below stay 0, which
  // the write-back test relies on, because the writer gives 0 for a word that no setting names.
  QVector<uint16_t> w(29, 0);
  w[0] = 7, w[1] = 17, w[2] = 9600, w[3] = 2, w[4] = 0;
  // PT1 takes two words, high word first: 0x0001 and 0x86A0 make 100000, in tenths of a volt
  // 10000.0. PT2 is one word in the same unit, so 1000 is 100.0. The CT values are whole amperes.
  w[5] = 1, w[6] = 0x86A0, w[7] = 1000, w[8] = 200, w[9] = 5;
  w[10] = 3200, w[11] = 1600, w[12] = 3, w[13] = 15, w[14] = 2;
  w[18] = 1, w[21] = 1, w[23] = 1, w[24] = 1, w[25] = 1, w[27] = 4;
  return w;
}

// Fixes what a window holds before any reply has been decoded: empty records of the right size,
// and ratios and offsets that leave a reading as it is (1 and 0).
TEST(KelvroVQForm, CreationSizesTheLogsAndTheChannels) {
  auto window = NewFamilyWindowOfRow<KelvroVQFormW>(vqVQT);
  EXPECT_EQ(window->DevTypeName, "Kelvro VQT");
  EXPECT_EQ(window->TemplateName, "Mon_KelvroVQ");
  // Indexed by log category, so the order of the sizes is the order of the categories, and a new
  // category needs its size here or the loop reads past the array.
  const int sizes[] = {32, 6, 9, 25, 28, 28, 4, 29, 90, 90, 96, 96, 11};
  for (int category = 0; category < kLogCategoryCount; ++category)
    EXPECT_EQ(window->LogValues[category].size(), sizes[category]) << category;
  ASSERT_EQ(window->PulseChannels.size(), 28);
  ASSERT_EQ(window->AnalogChannels.size(), 4);
  EXPECT_EQ(window->PulseChannels[27].Ratio, "1");
  EXPECT_EQ(window->AnalogChannels[3].Ratio, "1");
  EXPECT_EQ(window->AnalogChannels[3].Offset, "0");
  EXPECT_DOUBLE_EQ(window->Inputs.Pulse[0].Ratio, 1.0);
  EXPECT_DOUBLE_EQ(window->Inputs.Analog[0].Offset, 0.0);
  EXPECT_DOUBLE_EQ(window->PtRatio, 1.0);
  EXPECT_FALSE(window->OldFirmware);
  // 30 December 1899 is day zero of a Delphi TDateTime, the date a log shows while no set-up has
  // been read.
  EXPECT_EQ(window->DataLogs[0].StartDate, QDate(1899, 12, 30));
  // A count of -1 differs from a meter that holds 0 records; a clear of the waveform records puts
  // the same -1 back.
  EXPECT_EQ(window->WaveformRecordCount, -1);
}

// Decodes one full block and follows it into three places: the texts and list indexes of the
// mirror, the window's own ratios, and the flags derived from them.
TEST(KelvroVQForm, GeneralBlockFillsTheMirrorAndTheRatios) {
  auto window = NewFamilyWindow<KelvroVQFormW>(vqVQ);
  window->DecodeRegisters(0x1000, KelvroVQFormGeneral());
  const TKelvroVQGeneral &g = window->General;
  EXPECT_EQ(g.PT1, "10000.0");
  EXPECT_EQ(g.PT2, "100.0");
  // 10000.0 V over 100.0 V gives 100, and 200 A over 5 A gives 40.
  EXPECT_DOUBLE_EQ(window->PtRatio, 100.0);
  EXPECT_DOUBLE_EQ(window->PtSecondary, 100.0);
  EXPECT_DOUBLE_EQ(window->CtRatio, 40.0);
  // The number 7 is padded to four digits. Both copies hold it here; the network test below shows
  // where they part.
  EXPECT_EQ(g.Password, "0007") << "serial: the password is kept";
  EXPECT_EQ(window->DevicePassword, "0007");
  EXPECT_EQ(g.Address, "17");
  EXPECT_EQ(g.Baudrate, "9600");
  EXPECT_EQ(g.VoltageWiring, 2);
  EXPECT_TRUE(window->LineLineWiring);
  EXPECT_EQ(g.CT1, "200");
  EXPECT_EQ(g.CT2, "5");
  EXPECT_EQ(g.DOPulseConstP, "3200");
  EXPECT_EQ(g.DOPulseConstQ, "1600");
  EXPECT_EQ(g.BacklightTime, "3");
  EXPECT_EQ(g.DemandPeriod, "15");
  EXPECT_EQ(g.DemandCalculationMethod, 1) << "the register counts from 1";
  EXPECT_EQ(g.IaDirection, 1);
  EXPECT_EQ(g.VARPFConvention, 1);
  EXPECT_EQ(g.EnergyMode, 1);
  EXPECT_EQ(g.PowerQCalculationMethod, 1);
  EXPECT_EQ(g.EnergyReadingType, 1);
  EXPECT_EQ(window->MeterEnergyReadingType, 1);
  EXPECT_EQ(g.ModuleSOEEnabled, 4);

  // Decoded into the same window on purpose: the ratios of 100 and 40 from the first block must
  // already be there to show that a zero divisor leaves them alone. A new window would only show
  // its initial 1.
  QVector<uint16_t> zeroSecondaries = KelvroVQFormGeneral();
  zeroSecondaries[7] = 0, zeroSecondaries[9] = 0;
  window->DecodeRegisters(0x1000, zeroSecondaries);
  EXPECT_DOUBLE_EQ(window->PtRatio, 100.0) << "PT2 = 0 keeps the PT ratio";
  EXPECT_DOUBLE_EQ(window->CtRatio, 40.0) << "CT2 = 0 keeps the CT ratio";
}

// With 28 words the block is one short of 29, and none of it is taken: the address stays empty and
// the PT ratio stays at 1. The page frame is still told of the reply, with its start register and
// word count.
TEST(KelvroVQForm, AShortGeneralBlockChangesNothingYetReachesTheFrame) {
  auto window = NewFamilyWindow<KelvroVQFormW>(vqVQD);
  window->DecodeRegisters(0x1000, KelvroVQFormGeneral().mid(0, 28));
  EXPECT_TRUE(window->General.Address.isEmpty());
  EXPECT_DOUBLE_EQ(window->PtRatio, 1.0);
  EXPECT_EQ(PageIndexUI(*window)->Shown, QStringList{"registers 1000 x28"});
}

// On a network port only the mirror's password, the one shown, is left empty. DevicePassword still
// receives it.
TEST(KelvroVQForm, PasswordIsHiddenOnANetworkConnection) {
  auto window = NewFamilyWindow<KelvroVQFormW>(vqVQ);
  TFormPModbus port;
  port.IsNetwork = true;
  window->Port = &port;
  window->DecodeRegisters(0x1000, KelvroVQFormGeneral());
  EXPECT_TRUE(window->General.Password.isEmpty());
  EXPECT_EQ(window->DevicePassword, "0007");
  // Locals are destroyed in reverse order, so the port goes before the window; without this line
  // the window would be left pointing at a destroyed object.
  window->Port = nullptr;
}

// These registers lie outside the 29 words from 0x1000: 0x0FFF is just before them and 0x101D,
// which is 0x1000 + 29, just after. Each therefore arrives as a reply of its own with a single
// word.
TEST(KelvroVQForm, SingleRegistersBesideTheGeneralBlock) {
  auto window = NewFamilyWindow<KelvroVQFormW>(vqVQT);
  window->DecodeRegisters(0x0FFF, {2});
  window->DecodeRegisters(0x1030, {3});
  window->DecodeRegisters(0x102F, {19200});
  window->DecodeRegisters(0x101D, {1});
  EXPECT_EQ(window->General.Parity1, 2);
  EXPECT_EQ(window->General.Parity2, 3);
  EXPECT_EQ(window->General.Baudrate2, "19200");
  EXPECT_EQ(window->General.RTReadingFlag, 1);
  EXPECT_TRUE(window->ReadingsArePrimary);
  // A second reply must be able to take the flag back, so ReadingsArePrimary follows the register
  // both ways and is not merely set.
  window->DecodeRegisters(0x101D, {0});
  EXPECT_FALSE(window->ReadingsArePrimary);
}

TEST(KelvroVQForm, IdentityGivesTheFirmwareAndItsGates) {
  struct Case {
    QString Version;
    bool Old, Baudrate2;
  };
  // The three versions fall on different sides of two separate limits: 1.40 is old and has no
  // second baud rate, 2.05 is still old but has one, and 2.10 is no longer old.
  for (const Case &c : {Case{"1.40", true, false}, Case{"2.05", true, true}, Case{"2.10", false, true}}) {
    auto window = NewFamilyWindow<KelvroVQFormW>(vqVQD);
    window->DecodeRegisters(0xF000, KelvroVQFormIdentity("CB", c.Version));
    EXPECT_EQ(window->DeviceId, "CB-1234-" + c.Version);
    EXPECT_EQ(window->FirmwareVersion, c.Version);
    EXPECT_EQ(window->OldFirmware, c.Old) << c.Version.toStdString();
    EXPECT_EQ(window->Baudrate2Enabled, c.Baudrate2) << c.Version.toStdString();
    EXPECT_TRUE(window->NetModule2UpdateEnabled) << "a serial line takes the second page";
    EXPECT_FALSE(window->ModelMismatch);
  }
}

// Tries nine codes on each model. CE is in no list, so every window must refuse it, and a code
// such as CG is accepted by more than one model. The scripted dialogs take the messages that the
// refusals raise.
TEST(KelvroVQForm, ModelCodesEachWindowAccepts) {
  ScriptedDialogs dialogs;
  const char *codes[] = {"CA", "CB", "CC", "CD", "CG", "CH", "CM", "CN", "CE"};
  const QString accepted[kKelvroVQModels] = {"CA CD", "CB CC CG CH CM CN", "CG CH", "CM CN"};
  for (int model = 0; model < kKelvroVQModels; ++model)
    for (const char *code : codes) {
      // Each pair gets a new window, so that a mismatch left by one code cannot affect the result
      // of the next.
      auto window = NewFamilyWindow<KelvroVQFormW>(model);
      window->DecodeRegisters(0xF000, KelvroVQFormIdentity(code, "2.21"));
      EXPECT_EQ(!window->ModelMismatch, accepted[model].split(' ').contains(code)) << model << " " << code;
    }
}

// The order of the replies matters: a refused identity, a second refused one, then an accepted
// one. The message appears for the first only, while the question mark in the caption goes once
// AfterResponse runs after the accepted code.
TEST(KelvroVQForm, IdentityMismatchIsReportedOnceAndClearedByAnAcceptedCode) {
  ScriptedDialogs dialogs;
  auto window = NewFamilyWindow<KelvroVQFormW>(vqVQD);
  QVector<uint16_t> odd = KelvroVQFormIdentity("CA", "2.21");
  // Replaces the word "-1" (0x2D31), so the first four characters are C, A, 0x07 and 1. The
  // message leaves the control character out and names the type 'CA1'.
  odd[1] = uint16_t(0x0731); // a control character among the first four
  window->DecodeRegisters(0xF000, odd);
  EXPECT_TRUE(window->ModelMismatch);
  window->AfterResponse();
  EXPECT_EQ(window->Caption(), "Meter (1) ?");
  // The message does not appear within the decoding call but later, from the event loop, hence the
  // wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Shown.isEmpty(); }, 5000));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error: Unknown device type 'CA1' - Meter (1)"});
  window->DecodeRegisters(0xF000, KelvroVQFormIdentity("CA", "2.21"));
  // Lets the event loop run, so that a wrongly repeated message would have time to appear before
  // the count is checked.
  QTest::qWait(50);
  EXPECT_EQ(dialogs.Shown.size(), 1) << "once until an accepted identity";
  window->DecodeRegisters(0xF000, KelvroVQFormIdentity("CB", "2.21"));
  EXPECT_FALSE(window->ModelMismatch);
  window->AfterResponse();
  EXPECT_EQ(window->Caption(), "Meter (1)");
}

TEST(KelvroVQForm, AlarmBlockFillsTheRules) {
  auto window = NewFamilyWindow<KelvroVQFormW>(vqVQD);
  window->DecodeRegisters(0xF000, KelvroVQFormIdentity("CB", "2.21"));
  // Eight words of switches and masks, then five for each of the 16 rules: 8 + 16 * 5 = 88. Rule
  // r, counted from 0, starts at word 8 + 5 * r with item, operator, setpoint, delay and relay.
  QVector<uint16_t> w(88, 0);
  w[0] = 1, w[1] = 1;
  // Bit r stands for rule r + 1, so 0x8001 enables the first and the last rule.
  w[2] = 0x8001; // rules 1 and 16
  // Here a bit stands for a pair of neighbouring rules: bit k joins rules 2k + 1 and 2k + 2, so
  // bit 7 joins 15 and 16.
  w[3] = 0x0080; // rules 15 and 16 joined
  // Word 4 is the rule mask of DO1 and word 7 that of DO4: bit 1 sends rule 2 to DO1 and bit 15
  // sends rule 16 to DO4.
  w[4] = 0x0002, w[7] = 0x8000;
  // The operator register counts from 1 and the mirror from 0, so 3 becomes 2. The delay is in
  // steps of 10 ms: 150 gives 1500.
  w[8] = 48, w[9] = 3, w[10] = 10000, w[11] = 150, w[12] = 8; // rule 1: item 48 < 10.00, 1500 ms, relay 322
  w[8 + 5 * 15] = 0, w[9 + 5 * 15] = 1;                         // rule 16: item 0, greater than
  window->DecodeRegisters(0x1046, w);
  const TKelvroVQAlarm &a = window->Alarm;
  EXPECT_TRUE(a.AlarmEnabled);
  EXPECT_TRUE(a.BacklightFlickerEnabled);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(a.Rules[size_t(r)].Enabled, r == 0 || r == 15) << r;
  for (int k = 0; k < 8; ++k) EXPECT_EQ(a.RuleAnd[size_t(k)], k == 7) << k;
  EXPECT_TRUE(a.Rules[1].ToDO1);
  EXPECT_FALSE(a.Rules[0].ToDO1);
  EXPECT_TRUE(a.Rules[15].ToDO4);
  EXPECT_EQ(a.Rules[0].Items, 48);
  EXPECT_EQ(a.Rules[0].Operator, 2);
  EXPECT_EQ(a.Rules[0].TargetValue, "10.00");
  EXPECT_EQ(a.Rules[0].Delay, "1500");
  EXPECT_EQ(a.Rules[0].ToRO, 8);
  EXPECT_EQ(a.Rules[15].Operator, 0);
}

// A channel gets its name only when its module is fitted, and a pulse channel only when its input
// is also set to count. The two facts come in separate replies, so the names are looked at after
// each.
TEST(KelvroVQForm, ChannelNamesFollowTheModulesFittedAndTheirInputTypes) {
  auto window = NewFamilyWindow<KelvroVQFormW>(vqVQD);
  for (int i = 0; i < 28; ++i) window->Inputs.Pulse[size_t(i)].Name = QStringLiteral("P%1").arg(i);
  for (int i = 0; i < 4; ++i) window->Inputs.Analog[size_t(i)].Name = QStringLiteral("A%1").arg(i);
  QVector<uint16_t> status(10, 0);
  // Bits 0 and 4 of this word stand for modules 11 and 31.
  status[8] = 0x0011; // modules 11 and 31 fitted
  window->DecodeRegisters(0x102E, status);
  EXPECT_TRUE(window->ModulePresent[vqSlot11]);
  EXPECT_FALSE(window->ModulePresent[vqSlot12]);
  EXPECT_TRUE(window->ModulePresent[vqSlot31]);
  EXPECT_EQ(window->AnalogChannels[0].Name, "A0");
  EXPECT_EQ(window->AnalogChannels[1].Name, "A1");
  EXPECT_EQ(window->AnalogChannels[2].Name, "") << "module 32 is not fitted";
  EXPECT_EQ(window->PulseChannels[0].Name, "") << "no input counts yet";

  // Modules 11, 21 and 31 start at words 0, 5 and 12, and their partners 12, 22 and 32 lie 18
  // words further on: the AO type of 21 is word 11 and that of 22 word 29. The objects of the
  // analog outputs follow from word 36.
  QVector<uint16_t> m(40, 0);
  m[0] = 0x0021;  // module 11: DI1 and DI6 count
  m[5] = 0x0001;  // module 21 (not fitted): DI1 counts
  m[12] = 0x0008; // module 31: DI4 counts
  m[1] = 100, m[2] = 1, m[3] = 1, m[4] = 500;
  m[11] = 1, m[17] = 3, m[29] = 2, m[35] = 1, m[36] = 7, m[39] = 9;
  window->DecodeRegisters(0x109E, m);
  EXPECT_EQ(window->Modules.M11.DIType, (std::array<int, 6>{1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(window->Modules.M11.DIPulseConst, "100");
  EXPECT_EQ(window->Modules.M11.ROOutput, 1);
  EXPECT_EQ(window->Modules.M11.ROMomentaryOnTime, "500");
  EXPECT_EQ(window->Modules.M21.DIType[0], 1);
  EXPECT_EQ(window->Modules.M21.AOType, 1);
  EXPECT_EQ(window->Modules.M21.AO1Object, 7);
  EXPECT_EQ(window->Modules.M31.AIType, 3);
  EXPECT_EQ(window->Modules.M22.AOType, 2);
  EXPECT_EQ(window->Modules.M22.AO2Object, 9);
  // The masks are kept in the order of the block, 11, 21 and 31 first, and are stored for module
  // 21 although it is not fitted. The analog types below run 21, 31, 22, 32.
  EXPECT_EQ(window->DiTypeMasks, (std::array<uint16_t, 6>{0x0021, 0x0001, 0x0008, 0, 0, 0}));
  EXPECT_EQ(window->ModuleAnalogTypes, (std::array<int32_t, 4>{1, 3, 2, 1}));
  QStringList names;
  for (const TLogChannel &channel : window->PulseChannels) names << channel.Name;
  // Module 11 has channels 0 to 5 and module 21 the next four, so module 31 starts at 10 and its
  // DI4 is channel 13. DI1 of module 21 would be channel 6.
  QStringList expected(28);
  expected[0] = "P0", expected[5] = "P5"; // 11 DI1, DI6
  expected[13] = "P13";                   // 31 DI4
  EXPECT_EQ(names, expected) << "a DI of module 21, not fitted, stays nameless";
}

// A write to 0x800E or 0x800F makes the matching count unknown again and takes the queued reads of
// those records out, since they were asked for before the clear. The frame is told of each write,
// 0x8010 included.
TEST(KelvroVQForm, AClearOfTheRecordsDropsTheOneShotReads) {
  auto window = NewFamilyWindow<KelvroVQFormW>(vqVQF);
  window->WaveformRecordCount = 12;
  window->EventRecordCount = 30;
  QueueRequests(*window, QStringList() << "01,03,80,1E,00,01" << "01,03,80,20,00,10");
  window->OnWriteDone(0x800E, 1);
  EXPECT_EQ(window->WaveformRecordCount, -1);
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  QueueRequests(*window, QStringList() << "01,03,8C,FD,00,01");
  window->OnWriteDone(0x800F, 1);
  EXPECT_EQ(window->EventRecordCount, -1);
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  QueueRequests(*window, QStringList() << "01,03,8C,FD,00,01");
  window->OnWriteDone(0x8010, 1);
  EXPECT_EQ(QueuedRequests(*window).size(), 1) << "another write leaves the queue";
  EXPECT_EQ(PageIndexUI(*window)->Shown,
            (QStringList{"written 800E x1", "written 800F x1", "written 8010 x1"}));
}

// Both layouts lead to the same register, 0x1001: word 1 of a block from 0x1000 or word 2 of one
// from 0x0FFF. The longer block applies from firmware 2.21; 2.20, or a window that has read no
// identity, uses the shorter.
TEST(KelvroVQForm, TheAddressRegisterFollowsTheGeneralWritersLayout) {
  struct Case {
    int Model;
    QString Version;
    uint16_t Start, Word;
  };
  for (const Case &c : {Case{vqVQ, "2.20", 0x1000, 1}, Case{vqVQ, "2.21", 0x0FFF, 2}, Case{vqVQD, "2.21", 0x0FFF, 2}, Case{vqVQD, "2.20", 0x1000, 1},
                        Case{vqVQ, "", 0x1000, 1}}) {
    auto window = NewFamilyWindowOfRow<KelvroVQFormW>(c.Model);
    // The code must be one the model accepts, CA for vqVQ and CB for vqVQD, so that no mismatch
    // comes into play.
    if (!c.Version.isEmpty())
      window->DecodeRegisters(0xF000, KelvroVQFormIdentity(c.Model == vqVQ ? "CA" : "CB", c.Version));
    const auto address = window->AddressRegister();
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(address->BlockStart, c.Start) << c.Model << " " << c.Version.toStdString();
    EXPECT_EQ(address->Word, c.Word);
  }
}

// ResetRequests has to end reads in any state, so one log is already stopped while the others are
// still running. The flags end up opposite: ReadStopped is true for each data log, EventLogStop is
// false and the event counters are 0.
TEST(KelvroVQForm, PollingStopEndsTheLogReads) {
  auto window = NewFamilyWindow<KelvroVQFormW>(vqVQF);
  for (TDataLogRetrieval &log : window->DataLogRead.Logs) log.ReadStopped = false;
  window->DataLogRead.Logs[2].ReadStopped = true;
  window->EventLogStop = true;
  window->EventReadProgress = 5;
  window->EventReadTarget = 50;
  QueueRequests(*window, QStringList() << "01,03,8C,FD,00,01");
  window->ResetRequests();
  for (const TDataLogRetrieval &log : window->DataLogRead.Logs) EXPECT_TRUE(log.ReadStopped);
  EXPECT_FALSE(window->EventLogStop);
  EXPECT_EQ(window->EventReadProgress, 0);
  EXPECT_EQ(window->EventReadTarget, 0);
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
}

TEST(KelvroVQForm, TheWritersWordsAreTheWordsTheMeterSent) {
  // What the decoder made of a block, written back, gives the block again
  // (the words no row names as 0); the layout from 0x0FFF is the same one
  // word on, after the first port's parity.
  auto window = NewFamilyWindow<KelvroVQFormW>(vqVQ);
  QVector<uint16_t> general = KelvroVQFormGeneral();
  window->DecodeRegisters(0x1000, general);
  // The parity is not part of the block from 0x1000, so it is decoded by itself; the longer layout
  // then gives it as the first of 30 words. The password comes back as 7 only because this window
  // has no network port, which would have left it empty.
  window->DecodeRegisters(0x0FFF, {3});
  EXPECT_EQ(SettingsToWords(KelvroVQGeneralSettings(), window->General), general);
  EXPECT_EQ(SettingsToWords(KelvroVQGeneralFrom0FFFSettings(), window->General), QVector<uint16_t>{3} + general);

  QVector<uint16_t> alarm(88, 0);
  // A rule that is not in use still needs a valid operator to come back unchanged, because 0 lies
  // below the first choice.
  for (int r = 0; r < 16; ++r) alarm[9 + 5 * r] = 1; // every operator "greater than", counted from 1
  alarm[0] = 1, alarm[2] = 0x8001, alarm[3] = 0x0080, alarm[4] = 0x0003, alarm[7] = 0x8000;
  alarm[8] = 5, alarm[9] = 2, alarm[11] = 150, alarm[12] = 3;
  // Word 19 is the operator of rule 3 (9 + 5 * 2), so a rule other than the first also carries a
  // value of its own.
  alarm[9 + 10] = 3;
  window->DecodeRegisters(0x1046, alarm);
  alarm[10] = 0; // the setpoint is the alarm writer's to convert
  QVector<uint16_t> written = SettingsToWords(KelvroVQAlarmSettings(), window->Alarm);
  EXPECT_EQ(written, alarm);

  QVector<uint16_t> modules(40, 0);
  // 0x0025 sets DI1, DI3 and DI6 of module 11 and 0x000F all four inputs of module 21. Words 30
  // and 35 are the mask and the AI type of module 32, so the second half of the block is covered
  // as well.
  modules[0] = 0x0025, modules[1] = 100, modules[4] = 500, modules[5] = 0x000F, modules[11] = 2, modules[36] = 7;
  modules[30] = 0x0009, modules[35] = 3;
  window->DecodeRegisters(0x109E, modules);
  EXPECT_EQ(SettingsToWords(KelvroVQModuleSettings(), window->Modules), modules);
}

} // namespace
