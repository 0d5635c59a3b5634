// The VQ family's settings writers: the exact requests of the General
// writer by firmware and model, the I/O module pages below and from "1.40",
// the alarm and waveform blocks, the change-password writer; the address
// check, the energy-reading question, the parities a VQ from "2.21" must
// have read, and values that do not fit refused by name with nothing
// queued. The expected words are written out from the register tables.
#include "comm/frmPModbus.h"
#include "families/tou/TouWriters.h"
#include "families/vq/cstKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "support/HeldSettings.h"
#include "support/FamilyLogicFixture.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"
#include "support/TouSettingsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using VQWritersForm = TFormKelvroVQForm;

// The request texts as the meter's documentation spells them.
QString VQWrite(uint16_t Start, const QVector<uint16_t> &Words) {
  // Spells a function 10 request: address 01, start, word count, byte count, data. VQWrite(0x102F,
  // {19200}) gives 01,10,10,2F,00,01,02,4B,00. The high byte of the word count is fixed at 00, and
  // the byte count has a single byte, so a block may have at most 127 words.
  QString text = QString::asprintf("01,10,%02X,%02X,00,%02X,%02X", Start >> 8, Start & 0xFF, int(Words.size()),
                                   int(Words.size()) * 2);
  for (const uint16_t word : Words) text += QString::asprintf(",%02X,%02X", word >> 8, word & 0xFF);
  return text;
}
QString VQRead(uint16_t Start, int Count) {
  return QString::asprintf("01,03,%02X,%02X,00,%02X", Start >> 8, Start & 0xFF, Count);
}

QVector<uint16_t> VQWritersIdentity(const QString &Code, const QString &Version) {
  const QByteArray text = (Code + "-1234-" + Version).toLatin1();
  QVector<uint16_t> words;
  for (int i = 0; i < 12; i += 2) words << uint16_t(uint8_t(text[i]) << 8 | uint8_t(text[i + 1]));
  return words;
}

// A window of Model on firmware Version with every section filled.
std::unique_ptr<VQWritersForm> VQWritersWindow(int Model, const QString &Version) {
  auto w = NewFamilyWindow<VQWritersForm>(Model);
  static const char *const codes[] = {"CA", "CB", "CG", "CM"};
  if (!Version.isEmpty()) w->DecodeRegisters(0xF000, VQWritersIdentity(codes[Model], Version));
  // The meter answered the module block: the type bits no page shows come
  // from its reply alone, never from a file.
  w->DecodeRegisters(0x109E, QVector<uint16_t>(40, 0));
  // So did the alarm block, the mail block and the waveform block, for
  // their AND, mail-content and DI trigger words and the waveform word no
  // setting names.
  w->DecodeRegisters(0x1046, QVector<uint16_t>(88, 0));
  w->DecodeRegisters(0x0261, QVector<uint16_t>(63, 0));
  w->DecodeRegisters(0x8001, QVector<uint16_t>(13, 0));
  // The values are set after the zero blocks are decoded, since decoding fills the same sections
  // and would replace them with zeros.
  TKelvroVQGeneral &g = w->General;
  g.Password = "0042", g.Address = "17", g.Baudrate = "9600", g.VoltageWiring = 2, g.CurrentWiring = 0;
  g.PT1 = "10000.0", g.PT2 = "100.0", g.CT1 = "200", g.CT2 = "5", g.DOPulseConstP = "3200";
  g.DOPulseConstQ = "1600", g.BacklightTime = "3", g.DemandPeriod = "15", g.DemandCalculationMethod = 1;
  g.IaDirection = 1, g.VARPFConvention = 1, g.EnergyMode = 1, g.PowerQCalculationMethod = 1;
  g.EnergyReadingType = 0, g.ModuleSOEEnabled = 4, g.RTReadingFlag = 1, g.Baudrate2 = "19200";
  g.Parity1 = 1, g.Parity2 = 2;
  // Equal to the type in General, so a write raises no question about resetting the energy; the
  // test of that question sets another type.
  w->MeterEnergyReadingType = 0;
  TKelvroVQModules &m = w->Modules;
  // The leading flags become bits from the lowest up: M11's 1, 1, 0, 0, 0, 1 is 0x0023. The last
  // two numbers of M21 and M22 do not go out with their module's other words but to register pairs
  // of their own, 0x10C2 and 0x10C4.
  m.M11 = {{1, 1, 0, 0, 0, 1}, "10", 1, 1, "500"};
  m.M21 = {{1, 0, 0, 0}, "20", 0, "100", 1, 3, 1, 3, 4};
  m.M31 = {{0, 1, 0, 0}, "1", 0, 0, "50", 2};
  m.M12 = {{0, 0, 0, 0, 0, 0}, "65535", 0, 0, "3000"};
  m.M22 = {{0, 0, 0, 1}, "1", 1, "1000", 0, 4, 3, 29, 0};
  m.M32 = {{1, 1, 1, 1}, "2", 1, 1, "60", 0};
  for (TKelvroVQAlarmRule &rule : w->Alarm.Rules) rule.TargetValue = "0", rule.Delay = "0";
  TKelvroVQWaveform &f = w->Waveform;
  f.RatedUWave = "220", f.RatedIWave = "1", f.VSagLevel = "90", f.VSagHalfcycle = "4", f.VSwellValue = "110";
  f.OverCurrentValue = "120";
  ImportOwnSettings(*w);
  return w;
}

// The first layout's 29 words of the window above (0x1000 to 0x101C).
QVector<uint16_t> VQFirstLayout() {
  // The words follow register order. The password 0042 is 0x002A. PT1 takes two registers, high
  // word first, in tenths: 10000.0 is 100000 = 0x000186A0. PT2 is in tenths too, 1000 for 100.0,
  // while CT1 and CT2 go as whole numbers. Word 25 is the energy reading type, which another test
  // changes.
  return {0x002A, 17, 9600, 2, 0, 0x0001, 0x86A0, 1000, 200, 5, 3200, 1600, 3, 15, 2,
          0,      0,  0,    1, 0, 0, 1,      0,      1,    1,   0, 0,    4,    0};
}

TEST(KelvroVQWriters, TheGeneralRequestsFollowFirmwareAndModel) {
  const QVector<uint16_t> first = VQFirstLayout();
  // The second layout: the first port's parity, then the same words (the
  // energy mode 1 at 0x1017 as the window holds it).
  const QVector<uint16_t> second = QVector<uint16_t>{1} + first;
  const QStringList block{VQWrite(0x1000, first), VQRead(0x1000, 29), VQWrite(0x101D, {1}), VQRead(0x101D, 1)};
  const QStringList baud2{VQWrite(0x102F, {19200}), VQRead(0x102F, 1)};
  const QStringList parities{VQWrite(0x0FFF, {1}), VQRead(0x0FFF, 1), VQWrite(0x1030, {2}), VQRead(0x1030, 1)};
  struct Case {
    int Model;
    const char *Version;
    QStringList Requests;
  };
  // On 2.15 a VQD sends its parities as two writes of their own, and a VQ sends none. On 2.21 they
  // join their neighbours: 30 words from 0x0FFF replace the 29 from 0x1000, and 0x102F is written
  // together with 0x1030. The reads that follow stay split at the earlier borders.
  const Case cases[] = {
      {vqVQ, "2.00", block},
      {vqVQD, "2.00", block},
      {vqVQD, "2.05", block + baud2},
      {vqVQ, "2.15", block + baud2},
      {vqVQD, "2.15", block + baud2 + parities},
      {vqVQT, "2.20", block + baud2 + parities},
      {vqVQD, "2.21",
       {VQWrite(0x0FFF, second), VQRead(0x0FFF, 1), VQRead(0x1000, 29), VQWrite(0x101D, {1}), VQRead(0x101D, 1),
        VQWrite(0x102F, {19200, 2}), VQRead(0x102F, 1), VQRead(0x1030, 1)}},
  };
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    auto w = VQWritersWindow(c.Model, c.Version);
    ASSERT_TRUE(w->WriteGeneralSection(GatePassed())) << c.Version;
    EXPECT_EQ(QueuedRequests(*w), c.Requests) << c.Model << " " << c.Version;
    EXPECT_EQ(w->NewAddress, 17);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
  }
}

TEST(KelvroVQWriters, AVQFrom221WritesItsParitiesOnlyOnceRead) {
  ScriptedDialogs dialogs;
  // The helper fills both parities in General, but no reply has carried them, so the write is
  // refused with a prompt and the values set by hand are not sent.
  auto w = VQWritersWindow(vqVQ, "2.21");
  EXPECT_FALSE(w->WriteGeneralSection(GatePassed()));
  EXPECT_TRUE(QueuedRequests(*w).isEmpty());
  EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: " + SKelvroVQParitiesUnread});

  // Read from the meter, they go back as read, whatever a file set before.
  w->DecodeRegisters(0x0FFF, {3});
  w->DecodeRegisters(0x1030, {1});
  ASSERT_TRUE(w->WriteGeneralSection(GatePassed()));
  ASSERT_FALSE(QueuedRequests(*w).isEmpty());
  // 1E is 30 words and 3C is 60 bytes; then come the parity 3 just read, the password 0x002A and
  // the address 17 = 0x11.
  EXPECT_TRUE(QueuedRequests(*w)[0].startsWith("01,10,0F,FF,00,1E,3C,00,03,00,2A,00,11,"))
      << QueuedRequests(*w)[0].toStdString();
  // Index 5 comes after the first write with its two reads and the write and read of 0x101D. If
  // the queue were shorter, value would give an empty text and the comparison would fail without
  // an access out of range.
  EXPECT_EQ(QueuedRequests(*w).value(5), VQWrite(0x102F, {19200, 1}));
}

// A VQ's own file has no parity keys: loading it leaves the parities the
// window read, so the General write that follows sends them as read.
TEST(KelvroVQWriters, AVQFrom221SendsItsParitiesAsReadAfterLoadingItsOwnFile) {
  ScriptedDialogs dialogs;
  auto w = VQWritersWindow(vqVQ, "2.21");
  w->DecodeRegisters(0x0FFF, {1});
  w->DecodeRegisters(0x1030, {2});
  const QString file = TestDir() + QStringLiteral("/vq.pmt");
  w->SaveParameterFile(file, false);
  ASSERT_TRUE(w->LoadParameterFile(file));
  EXPECT_EQ(w->General.Parity1, 1);
  EXPECT_EQ(w->General.Parity2, 2);
  ASSERT_TRUE(w->WriteGeneralSection(GatePassed()));
  ASSERT_GE(QueuedRequests(*w).size(), 6);
  EXPECT_TRUE(QueuedRequests(*w)[0].startsWith("01,10,0F,FF,00,1E,3C,00,01,")) << QueuedRequests(*w)[0].toStdString();
  EXPECT_EQ(QueuedRequests(*w)[5], VQWrite(0x102F, {19200, 2}));
}

TEST(KelvroVQWriters, AnAddressOutside1To247IsRefusedWithNothingQueued) {
  // These are the nearest values outside the range; 247, the highest address a Modbus device may
  // have, has to pass below. F7 in that request is 247, after a head of 1D = 29 words and 3A = 58
  // bytes.
  for (const char *address : {"0", "248"}) {
    ScriptedDialogs dialogs;
    auto w = VQWritersWindow(vqVQ, "2.00");
    w->General.Address = address;
    EXPECT_FALSE(w->WriteGeneralSection(GatePassed()));
    EXPECT_TRUE(QueuedRequests(*w).isEmpty()) << address;
    EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: Invalid device address"});
  }
  auto w = VQWritersWindow(vqVQ, "2.00");
  w->General.Address = "247";
  ASSERT_TRUE(w->WriteGeneralSection(GatePassed()));
  EXPECT_TRUE(QueuedRequests(*w)[0].startsWith("01,10,10,00,00,1D,3A,00,2A,00,F7,"));
  EXPECT_EQ(w->NewAddress, 247);
}

TEST(KelvroVQWriters, AnotherEnergyReadingTypeIsWrittenOnlyAfterYes) {
  // The write goes out and returns true with either answer. After No, word 25, register 0x1019,
  // carries the type the meter has, 0; after Yes it carries the new type 1, which the window then
  // also keeps as the meter's.
  for (const TMsgResult answer : {TMsgResult::No, TMsgResult::Yes}) {
    ScriptedDialogs dialogs;
    dialogs.Answer(answer);
    auto w = VQWritersWindow(vqVQ, "2.00");
    w->General.EnergyReadingType = 1;
    ASSERT_TRUE(w->WriteGeneralSection(GatePassed()));
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to reset energy?"});
    QVector<uint16_t> words = VQFirstLayout();
    words[25] = answer == TMsgResult::Yes ? 1 : 0;
    EXPECT_EQ(QueuedRequests(*w).value(0), VQWrite(0x1000, words));
    EXPECT_EQ(w->MeterEnergyReadingType, answer == TMsgResult::Yes ? 1 : 0);
  }
}

TEST(KelvroVQWriters, OnANetworkTheMetersOwnPasswordGoesBack) {
  auto w = VQWritersWindow(vqVQ, "2.00");
  TFormPModbus port;
  port.IsNetwork = true;
  w->Port = &port;
  // With the password field empty, the first word has to come from DevicePassword; 0042 there
  // gives the same 0x002A, so the request equals the one written with the password typed in.
  w->General.Password.clear();
  w->DevicePassword = "0042";
  ASSERT_TRUE(w->WriteGeneralSection(GatePassed()));
  EXPECT_EQ(QueuedRequests(*w).value(0), VQWrite(0x1000, VQFirstLayout()));
  // The port is a local declared after the window, so it is destroyed first; the pointer is
  // cleared before that happens.
  w->Port = nullptr;
}

TEST(KelvroVQWriters, TheModulePagesWriteTheirColumnByFirmware) {
  // A column is 18 words, and the second starts 18 registers after the first: 0x109E + 0x12 =
  // 0x10B0. Words 11 and 17 are the types. The pairs at 0x10C2 and 0x10C4 lie behind both columns,
  // and the read of 40 words covers everything: 18 + 18 + 4.
  const QVector<uint16_t> x1{0x0023, 10, 1, 1, 500, 0x0001, 20, 0, 100, 1, 3, 1, 0x0002, 1, 0, 0, 50, 2};
  const QVector<uint16_t> x2{0x0000, 65535, 0, 0, 3000, 0x0008, 1, 1, 1000, 0, 4, 3, 0x000F, 2, 1, 1, 60, 0};
  struct Case {
    const char *Version;
    int Column;
    QStringList Requests;
  };
  // On 1.39 a column goes out in two pieces that step over the types: words 0 to 10 at 0x109E and
  // words 12 to 16 at 0x10AA, leaving out 0x10A9 and 0x10AF. From 1.40 the 18 words are one write.
  const Case cases[] = {
      {"1.39", 0,
       {VQWrite(0x109E, x1.mid(0, 11)), VQWrite(0x10AA, x1.mid(12, 5)), VQWrite(0x10C2, {3, 4}),
        VQRead(0x109E, 40)}},
      {"1.39", 1,
       {VQWrite(0x10B0, x2.mid(0, 11)), VQWrite(0x10BC, x2.mid(12, 5)), VQWrite(0x10C4, {29, 0}),
        VQRead(0x109E, 40)}},
      {"1.40", 0, {VQWrite(0x109E, x1), VQWrite(0x10C2, {3, 4}), VQRead(0x109E, 40)}},
      {"2.21", 1, {VQWrite(0x10B0, x2), VQWrite(0x10C4, {29, 0}), VQRead(0x109E, 40)}},
  };
  for (const Case &c : cases) {
    auto w = VQWritersWindow(vqVQD, c.Version);
    ASSERT_TRUE(c.Column == 0 ? w->WriteIOModule1Section(GatePassed()) : w->WriteIOModule2Section(GatePassed()));
    EXPECT_EQ(QueuedRequests(*w), c.Requests) << c.Version << " " << c.Column;
  }
  // Below "1.40" the types are not written, so a type with no item chosen stops nothing.
  auto w = VQWritersWindow(vqVQD, "1.39");
  w->Modules.M21.AOType = -1;
  EXPECT_TRUE(w->WriteIOModule1Section(GatePassed()));
}

TEST(KelvroVQWriters, TheAlarmAndWaveformBlocks) {
  auto w = VQWritersWindow(vqVQF, "2.21");
  // Rule 16 is bit 15 of the enable word, 0x8000. The rules go first, 16 of 5 words = 80 = 0x50,
  // and the eight words with the enable bits follow at 0x1046, so a rule's data are written before
  // it is switched on. One read of 88 words covers both blocks.
  w->Alarm.Rules[15].Enabled = true;
  ASSERT_TRUE(w->WriteAlarmSection(GatePassed()));
  ASSERT_EQ(QueuedRequests(*w).size(), 3);
  EXPECT_TRUE(QueuedRequests(*w)[0].startsWith("01,10,10,4E,00,50,A0,00,00,00,00,00,00,00,00,00,00,"))
      << QueuedRequests(*w)[0].toStdString();
  EXPECT_EQ(QueuedRequests(*w)[1], VQWrite(0x1046, {0, 0, 0x8000, 0, 0, 0, 0, 0}));
  EXPECT_EQ(QueuedRequests(*w)[2], VQRead(0x1046, 88));

  ClearRequests(*w);
  w->Waveform.DIWave[2] = 3; // DI113
  w->Waveform.RatedIWave = "5";
  ASSERT_TRUE(w->WriteWaveformSection(GatePassed()));
  EXPECT_EQ(QueuedRequests(*w),
            (QStringList{VQWrite(0x8001, {0x0030, 0, 0, 220, 0, 90, 4, 0, 110, 0, 5000, 0, 120}), VQRead(0x8001, 13)}));
}

// The AND word's bits past the eight rule pairs go back as read; a pair
// joined changes its own bit.
TEST(KelvroVQWriters, TheAndWordKeepsTheBitsNoPairNames) {
  auto w = VQWritersWindow(vqVQ, "2.21");
  QVector<uint16_t> block(88, 0);
  // Bit 0 belongs to the first rule pair and bit 8 lies beyond the eight pairs. Both have to come
  // back; joining the second pair then sets bit 1, and 0x0101 becomes 0x0103.
  block[3] = 0x0101;
  w->DecodeRegisters(0x1046, block);
  ASSERT_TRUE(w->WriteAlarmSection(GatePassed()));
  EXPECT_EQ(QueuedRequests(*w).value(1), VQWrite(0x1046, {0, 0, 0, 0x0101, 0, 0, 0, 0}));
  ClearRequests(*w);
  w->Alarm.RuleAnd[1] = true;
  ASSERT_TRUE(w->WriteAlarmSection(GatePassed()));
  EXPECT_EQ(QueuedRequests(*w).value(1), VQWrite(0x1046, {0, 0, 0, 0x0103, 0, 0, 0, 0}));
}

// The DI trigger words' bits past the inputs the page shows, and word 9,
// which no setting names, go back as read; an input's trigger changes its
// own two bits.
TEST(KelvroVQWriters, TheWaveformWordsKeepTheBitsNoInputNames) {
  auto w = VQWritersWindow(vqVQF, "2.21");
  // The inputs fill the low 12 bits of the first word and the low 8 of the next two, so F, FF and
  // AB are the bits to keep. Setting DI112 to 3 turns 0xF009 into 0xF00D, and setting DI314 to 2
  // adds 0x80 to 0xAB00. Word 9 holds 0x1234.
  const QVector<uint16_t> block{0xF009, 0xFF03, 0xAB00, 220, 1, 90, 4, 1, 110, 0x1234, 5000, 1, 120};
  w->DecodeRegisters(0x8001, block);
  ASSERT_TRUE(w->WriteWaveformSection(GatePassed()));
  EXPECT_EQ(QueuedRequests(*w).value(0), VQWrite(0x8001, block));
  ClearRequests(*w);
  w->Waveform.DIWave[1] = 3; // DI112, bits 2 and 3
  w->Waveform.DIWave[13] = 2; // DI314, bits 6 and 7
  ASSERT_TRUE(w->WriteWaveformSection(GatePassed()));
  EXPECT_EQ(QueuedRequests(*w).value(0),
            VQWrite(0x8001, {0xF00D, 0xFF03, 0xAB80, 220, 1, 90, 4, 1, 110, 0x1234, 5000, 1, 120}));
}

// The VQT's time-of-use rows on a firmware the meter named: the shared
// writers' requests at its blocks (TouWritersTest.cpp types each), the
// clock's neighbour read before daylight saving's, the holiday switch first.
TEST(KelvroVQWriters, TheTimeOfUseRowsSendTheSharedWritersRequests) {
  auto w = VQWritersWindow(vqVQT, "2.21");
  w->Tou = TouFilledSettings();
  ImportOwnSettings(*w);
  ASSERT_TRUE(w->WriteSection(GatePassed(), TKelvroVQSection::Tou));
  ASSERT_EQ(QueuedRequests(*w).size(), 39) << "19 writes, 20 reads";
  EXPECT_EQ(QueuedRequests(*w).first(), VQWrite(0x7800, TouWriteWords(TouProgrammeWrites().first(), w->Tou)));
  EXPECT_EQ(QueuedRequests(*w).mid(37), (QStringList{VQRead(0x7184, 7), VQRead(0x7700, 24)}));
  ClearRequests(*w);
  ASSERT_TRUE(w->WriteSection(GatePassed(), TKelvroVQSection::TouHoliday));
  // One write for the switch at 0x1039, then 13 writes and 13 reads. The block at 0x7AEA ends with
  // the first and last year, 2013 and 2022, which is ten years counting both.
  ASSERT_EQ(QueuedRequests(*w).size(), 1 + 13 + 13);
  EXPECT_EQ(QueuedRequests(*w).first(), VQWrite(0x1039, {1}));
  EXPECT_EQ(QueuedRequests(*w)[1], VQWrite(0x7AEA, {0, 2013, 2022}));
  EXPECT_EQ(QueuedRequests(*w).last(), VQRead(0xF764, 50));
}

TEST(KelvroVQWriters, AValueThatDoesNotFitIsRefusedByNameWithNothingQueued) {
  struct Case {
    const char *What;
    std::function<void(VQWritersForm &)> Change;
    std::function<bool(VQWritersForm &)> Write;
    QString Named;
  };
  const auto general = [](VQWritersForm &w) { return w.WriteGeneralSection(GatePassed()); };
  const auto modules1 = [](VQWritersForm &w) { return w.WriteIOModule1Section(GatePassed()); };
  // Several bad values come late in what their section converts, such as the second port's rate or
  // the delay of rule 16. A writer that queued requests while still converting would already have
  // queued the earlier ones, which the check for an empty queue rules out.
  const Case cases[] = {
      {"a list with no item chosen", [](VQWritersForm &w) { w.Modules.M11.ROType = -1; }, modules1,
       SKelvroVQCaptionROType.arg("11")},
      {"a negative pulse constant", [](VQWritersForm &w) { w.Modules.M21.DIPulseConst = "-1"; }, modules1,
       SKelvroVQCaptionDIPulseConst.arg("21")},
      {"a pulse constant beyond 16 bits", [](VQWritersForm &w) { w.General.DOPulseConstP = "70000"; }, general,
       SKelvroVQCaptionPulseConstP},
      {"a bad text in the last write of General", [](VQWritersForm &w) { w.General.Baudrate2 = "fast"; }, general,
       SKelvroVQCaptionBaudRate2},
      {"a bad text late in a module page", [](VQWritersForm &w) { w.Modules.M31.ROMomentaryOnTime = "x5"; },
       modules1, SKelvroVQCaptionROOnTime.arg("31")},
      {"a bad delay of the last alarm rule", [](VQWritersForm &w) { w.Alarm.Rules[15].Delay = "soon"; },
       [](VQWritersForm &w) { return w.WriteAlarmSection(GatePassed()); }, SKelvroVQCaptionAlarmDelay.arg(16)},
      {"a setpoint beyond its register", [](VQWritersForm &w) { w.Alarm.Rules[15].TargetValue = "99999999"; },
       [](VQWritersForm &w) { return w.WriteAlarmSection(GatePassed()); }, SKelvroVQCaptionAlarmSetpoint.arg(16)},
      {"a trigger with no item chosen", [](VQWritersForm &w) { w.Waveform.DIWave[13] = -1; },
       [](VQWritersForm &w) { return w.WriteWaveformSection(GatePassed()); }, SKelvroVQCaptionDIWave.arg("314")},
  };
  for (const Case &c : cases) {
    auto w = VQWritersWindow(vqVQD, "2.15");
    c.Change(*w);
    QString message;
    // Both error types are accepted, as a text that is no number and a number out of range are
    // reported differently. If nothing is thrown, the message stays empty and the caption check
    // fails.
    try {
      c.Write(*w);
    } catch (const EConvertError &e) {
      message = e.Message();
    } catch (const ERangeError &e) {
      message = e.Message();
    }
    EXPECT_TRUE(message.contains(c.Named)) << c.What << ": " << message.toStdString();
    EXPECT_TRUE(QueuedRequests(*w).isEmpty()) << c.What;
  }
}

TEST(KelvroVQWriters, ThePasswordChangeWritesOneRegisterAndAsksForThePasswordAgain) {
  auto w = VQWritersWindow(vqVQ, "2.21");
  w->PasswordEntered = true;
  w->DevAddr = 17;
  // One word goes to 0x1000, and the block of 29 is read back. The flag is cleared, so the
  // password just replaced no longer counts as entered. NewAddress takes DevAddr, 17, since this
  // write does not change the address.
  w->WriteNewPassword("1234");
  EXPECT_EQ(QueuedRequests(*w), (QStringList{VQWrite(0x1000, {1234}), VQRead(0x1000, 29)}));
  EXPECT_FALSE(w->PasswordEntered);
  EXPECT_EQ(w->NewAddress, 17);

  ClearRequests(*w);
  // 70000 does not fit a register at all, while 10000 would fit and is still refused, as the
  // password has at most four digits.
  EXPECT_THROW(w->WriteNewPassword("70000"), ERangeError);
  EXPECT_THROW(w->WriteNewPassword("10000"), ERangeError);
  EXPECT_THROW(w->WriteNewPassword("12a"), EConvertError);
  EXPECT_TRUE(QueuedRequests(*w).isEmpty());
}

TEST(KelvroVQWriters, AnAlarmSetpointLeftAsReadGoesBackAsTheWordTheMeterHolds) {
  // Every item with words its text cannot give back exactly.
  for (int item = 0; item < 51; ++item)
    for (const uint16_t raw : {uint16_t(65535), uint16_t(19999), uint16_t(1)}) {
      auto w = VQWritersWindow(vqVQD, "2.21");
      // The ratios take part in scaling a setpoint between word and text, where the exact word can
      // be lost. A setpoint whose text is unchanged therefore has to go out as the word that was
      // read, not as the text converted again.
      w->PtRatio = 10, w->CtRatio = 40;
      QVector<uint16_t> block(88, 0);
      // The rules start eight words into the block, at 0x104E; the first has its item in word 8
      // and its setpoint in word 10.
      block[8] = uint16_t(item), block[9] = 1, block[10] = raw;
      w->DecodeRegisters(0x1046, block);
      ASSERT_TRUE(w->WriteAlarmSection(GatePassed()));
      // VQWrite spells the three words, and its head of 20 characters, seven byte pairs with six
      // commas, is cut off. What remains starts with a comma and so continues the head of the
      // 80-word request.
      const QString rule = VQWrite(0x104E, {uint16_t(item), 1, raw}).mid(20);
      EXPECT_TRUE(QueuedRequests(*w).value(0).startsWith("01,10,10,4E,00,50,A0" + rule))
          << item << " " << raw << " " << QueuedRequests(*w).value(0).toStdString();
    }
  // A changed text is parsed.
  auto w = VQWritersWindow(vqVQD, "2.21");
  QVector<uint16_t> block(88, 0);
  block[8] = 0, block[9] = 1, block[10] = 5000;
  w->DecodeRegisters(0x1046, block);
  w->Alarm.Rules[0].TargetValue = "0";
  ASSERT_TRUE(w->WriteAlarmSection(GatePassed()));
  EXPECT_TRUE(QueuedRequests(*w).value(0).startsWith("01,10,10,4E,00,50,A0,00,00,00,01,00,00,"));
}

// The network module's first page: addresses in fixed columns, the ports.
void VQWritersNetModule(VQWritersForm &w) {
  TKelvroVQNetModule &n = w.NetModule;
  // Groups are padded with blanks to three characters, which the writer has to accept: the first
  // address becomes 0xC0A8 and 0x01FE.
  n.MNet_IPAddr = "192.168.  1.254", n.MNet_SubnetMask = "255.255.255.  0", n.MNet_Gateway = "192.168.  1.  1";
  n.MNet_DNS1 = "  8.  8.  8.  8", n.MNet_DNS2 = "  0.  0.  0.  0", n.MNet_ModbusPort = "502", n.MNet_WebPort = "80";
}

const QString kVQRestart = QStringLiteral("01,10,10,1A,00,01,02,00,01");

TEST(KelvroVQWriters, TheNetModuleWritesItsAddressesOrOneWordThenThePortsAndAsksToRestart) {
  const QStringList tail{VQWrite(0x010D, {502, 80}), VQRead(0x0102, 13)};
  struct Case {
    bool Auto;
    TMsgResult Restart;
    QStringList Requests;
  };
  // With automatic addressing the single word 1 goes out and the address registers are not
  // written. Otherwise it is 0 followed by five addresses of two words, 1 + 5 x 2 = 11 words,
  // which end right before the ports at 0x010D. Yes to the question adds the restart as the last
  // request.
  const Case cases[] = {
      {true, TMsgResult::No, QStringList{VQWrite(0x0102, {1})} + tail},
      {false, TMsgResult::Yes,
       QStringList{VQWrite(0x0102, {0, 0xC0A8, 0x01FE, 0xFFFF, 0xFF00, 0xC0A8, 0x0101, 0x0808, 0x0808, 0, 0})} + tail +
           QStringList{kVQRestart}},
  };
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    dialogs.Answer(c.Restart);
    auto w = VQWritersWindow(vqVQ, "2.21");
    VQWritersNetModule(*w);
    w->NetModule.MNet_AutoIP = c.Auto;
    if (c.Auto) w->NetModule.MNet_IPAddr = "no address"; // not sent, so not judged
    ImportOwnSettings(*w);
    ASSERT_TRUE(w->WriteNetModuleSection(GatePassed()));
    EXPECT_EQ(QueuedRequests(*w), c.Requests) << c.Auto;
    EXPECT_EQ(dialogs.Messages(), QStringList{"Confirm: Are you sure you want to restart ZEM-Net module?"});
  }
}

TEST(KelvroVQWriters, TheSecondNetModulePageWritesFourBlocksWithB0BelowFirmware210) {
  for (const char *version : {"2.05", "2.10"}) {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::No);
    auto w = VQWritersWindow(vqVQD, version);
    TKelvroVQNetModule2 &n = w->NetModule2;
    // The accented letter lies beyond ASCII and shows the encoding: it goes out as the single
    // Latin-1 byte E9, followed by zero bytes as filling.
    n.MNet2_DeviceDescription = QStringLiteral("Feeder é");
    n.MNet2_MailInterval = "60";
    n.MNet2_Mail_TOUBillEvent = true;
    ImportOwnSettings(*w);
    ASSERT_TRUE(w->WriteNetModule2Section(GatePassed()));
    // Below 2.10 the function byte is B0 in place of 10, and the layout behind it is the same. The
    // four blocks touch: 0x0200 + 15 = 0x020F, + 7 = 0x0216, + 75 = 0x0261.
    const QString f = QString::fromLatin1(QByteArray(version) == "2.05" ? "B0" : "10");
    const QStringList q = QueuedRequests(*w);
    ASSERT_EQ(q.size(), 8) << q.join('\n').toStdString();
    EXPECT_TRUE(q[0].startsWith("01," + f + ",02,00,00,0F,1E,46,65,65,64,65,72,20,E9,00,00")) << q[0].toStdString();
    EXPECT_TRUE(q[1].startsWith("01," + f + ",02,0F,00,07,0E,"));
    EXPECT_TRUE(q[2].startsWith("01," + f + ",02,16,00,4B,96,"));
    // An empty subject is 15 zero words; the interval, then only the billing event's bit.
    EXPECT_TRUE(q[3].startsWith("01," + f + ",02,61,00,3F,7E" + QString(",00").repeated(30)));
    EXPECT_TRUE(q[3].endsWith(",00,3C,00,01")) << q[3].toStdString();
    EXPECT_EQ(q.mid(4), (QStringList{VQRead(0x0200, 15), VQRead(0x020F, 7), VQRead(0x0216, 75), VQRead(0x0261, 63)}));
  }
}

TEST(KelvroVQWriters, ANetModuleValueThatDoesNotFitIsRefusedWithNothingQueued) {
  struct Case {
    const char *What;
    std::function<void(VQWritersForm &)> Change;
    bool Second;
  };
  // A subject has 15 words, which is 30 characters, and one more is refused, not cut. The euro
  // sign has no Latin-1 code. An address group has to fit a byte and a port a 16-bit word.
  const Case cases[] = {
      {"an address group above 255", [](VQWritersForm &w) { w.NetModule.MNet_Gateway = "192.168.  1.300"; }, false},
      {"a port above 65535", [](VQWritersForm &w) { w.NetModule.MNet_WebPort = "70000"; }, false},
      {"a character outside Latin-1", [](VQWritersForm &w) { w.NetModule2.MNet2_MailFrom = "a\u20AC@b"; }, true},
      {"a 31-character subject", [](VQWritersForm &w) { w.NetModule2.MNet2_MailSubject = QString(31, 's'); }, true},
  };
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    auto w = VQWritersWindow(vqVQD, "2.21");
    VQWritersNetModule(*w);
    w->NetModule2.MNet2_MailInterval = "0";
    c.Change(*w);
    EXPECT_ANY_THROW(c.Second ? w->WriteNetModule2Section(GatePassed()) : w->WriteNetModuleSection(GatePassed())) << c.What;
    EXPECT_TRUE(QueuedRequests(*w).isEmpty()) << c.What;
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << "no restart is offered: " << c.What;
  }
}

// ---- The write-all ----

QStringList VQWriteAllNames(std::initializer_list<const char *> Sections) {
  QStringList names;
  for (const char *section : Sections) names << QStringLiteral("Power Meter > ") + section;
  return names;
}

// A window of Model on Version whose every section converts, data logs empty.
std::unique_ptr<VQWritersForm> VQWriteAllWindow(int Model, const QString &Version) {
  auto w = VQWritersWindow(Model, Version);
  VQWritersNetModule(*w);
  w->NetModule2.MNet2_MailInterval = "60", w->NetModule2.MNet2_DeviceDescription = "Feeder";
  // No registers, one sector and an interval of 15 make a log that converts; its header then goes
  // out as the words 1 and 15.
  for (TKelvroVQDataLog &log : w->DataLogs) log.Registers = "0", log.Sectors = "1", log.Interval = "15";
  w->Tou = TouFilledSettings();
  ImportOwnSettings(*w);
  return w;
}

TEST(KelvroVQWriters, TheWriteAllSendsTheSectionsOfModelAndFirmware) {
  {
    ScriptedDialogs dialogs;
    // One answer is enough here: without data logs or the second network page among the sections,
    // the restart is the one question that comes up.
    dialogs.Answer(TMsgResult::No); // the module restart
    auto w = VQWriteAllWindow(vqVQ, "2.00");
    const TSettingsSend sent = w->SendAllSettings();
    EXPECT_EQ(sent.Sent, VQWriteAllNames({"General", "I/O Modules *1", "I/O Modules *2", "Alarm", "Net Module"}));
    EXPECT_EQ(w->CurrentSection, "Power Meter > Net Module");
    EXPECT_EQ(QueuedRequests(*w).first(), VQWrite(0x1000, VQFirstLayout()));
  }
  {
    ScriptedDialogs dialogs;
    dialogs.Answer(TMsgResult::No); // Net Module restart
    dialogs.Answer(TMsgResult::No); // Net Module 2 restart
    // Answers are used in the order the questions come, so the third meets the notice, which is
    // Shown[2] below. No to it puts the three logs in Skipped, while LeftOut stays empty.
    dialogs.Answer(TMsgResult::No); // the data-log notice
    auto w = VQWriteAllWindow(vqVQT, "2.10");
    const TSettingsSend sent = w->SendAllSettings();
    EXPECT_EQ(sent.Sent, VQWriteAllNames({"General", "I/O Modules *1", "I/O Modules *2", "Alarm", "Net Module",
                                          "Net Module 2", "TOU", "Ten Years Holiday"}));
    EXPECT_EQ(sent.Skipped, VQWriteAllNames({"Data Log 1", "Data Log 2", "Data Log 3"})) << "No to the notice";
    EXPECT_TRUE(sent.LeftOut.isEmpty());
    ASSERT_EQ(dialogs.Shown.size(), 3);
    const auto &notice = dialogs.Shown[2];
    EXPECT_EQ(notice.Text, "Notice: Data Log 1, 2 and 3 will be erased!");
    EXPECT_EQ(notice.Caption, "Confirm");
    EXPECT_EQ(notice.Icon, TMsgIcon::Warning);
    EXPECT_EQ(notice.Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(notice.DefaultButton, TMsgResult::No);
    // After No nothing of the data logs is written or read; the time of use is, the programme first.
    const QString all = QueuedRequests(*w).join('\n');
    for (const char *start : {",11,00,", ",11,C0,", ",12,80,", ",11,B2,"})
      EXPECT_FALSE(all.contains(QStringLiteral("01,10") + start)) << start;
    // The positions in the joined text give the order of the writes. indexOf returns -1 for a
    // missing head, so the two checks below prove that both writes are there and that the
    // programme comes before the holidays.
    const qsizetype programme = all.indexOf("01,10,77,00,"), holiday = all.indexOf("01,10,10,39,");
    EXPECT_GE(programme, 0);
    EXPECT_GT(holiday, programme);
  }
}

TEST(KelvroVQWriters, TheWriteAllAsksTheNoticeOnceAndWritesTheLogsAfterYes) {
  ScriptedDialogs dialogs;
  // The first two answers decline the restarts and the third accepts the notice, which is asked
  // once for the three logs together.
  for (TMsgResult answer : {TMsgResult::No, TMsgResult::No, TMsgResult::Yes}) dialogs.Answer(answer);
  auto w = VQWriteAllWindow(vqVQF, "2.10");
  const TSettingsSend sent = w->SendAllSettings();
  EXPECT_EQ(sent.Sent.last(), "Power Meter > Waveform");
  EXPECT_FALSE(sent.Sent.contains("Power Meter > TOU"));
  EXPECT_EQ(dialogs.Shown.size(), 3);
  // Whole requests are compared: 2 words in 4 bytes, one sector and the interval 15. The headers
  // of the logs stand 0xC0 registers apart.
  for (const char *header : {"01,10,11,00,00,02,04,00,01,00,0F", "01,10,11,C0,00,02,04,00,01,00,0F",
                             "01,10,12,80,00,02,04,00,01,00,0F"})
    EXPECT_TRUE(QueuedRequests(*w).contains(header)) << header;
}

TEST(KelvroVQWriters, ARefusedValueStopsTheWriteAllAtItsSectionWithNothingQueued) {
  struct Case {
    const char *Name;
    std::function<void(VQWritersForm &)> Spoil;
    QString Section;
  };
  // In the second row General converts before the bad value is met, yet none of its requests may
  // be in the queue. CurrentSection stays at the section that threw, so a caller can name it.
  const Case cases[] = {
      {"a non-numeric address", [](VQWritersForm &w) { w.General.Address = "x1"; }, "Power Meter > General"},
      {"an unselected list index", [](VQWritersForm &w) { w.Modules.M11.ROType = -1; },
       "Power Meter > I/O Modules *1"},
  };
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    auto w = VQWriteAllWindow(vqVQT, "2.10");
    c.Spoil(*w);
    EXPECT_ANY_THROW(w->SendAllSettings()) << c.Name;
    EXPECT_EQ(w->CurrentSection, c.Section) << c.Name;
    EXPECT_TRUE(QueuedRequests(*w).isEmpty()) << c.Name;
    EXPECT_TRUE(dialogs.Shown.isEmpty()) << c.Name;
  }
}

TEST(KelvroVQWriters, TheWriteAllsOwnSkipsShowTheirMessageAndTheRestGoOn) {
  ScriptedDialogs dialogs;
  for (int i = 0; i < 3; ++i) dialogs.Answer(TMsgResult::No);
  auto w = VQWriteAllWindow(vqVQT, "2.10");
  // Unlike a text that is no number, these two values make their section show a message and end
  // without a write, so the run goes on. 2013 to 2023 is eleven years, one above the ten allowed.
  w->General.Address = "0";
  w->Tou.HolidayEndYear = "2023";
  const TSettingsSend sent = w->SendAllSettings();
  // The sections that showed their message are named as skipped, not as sent.
  EXPECT_EQ(sent.Sent, VQWriteAllNames({"I/O Modules *1", "I/O Modules *2", "Alarm", "Net Module", "Net Module 2",
                                        "TOU"}));
  EXPECT_EQ(sent.Skipped,
            VQWriteAllNames({"General", "Data Log 1", "Data Log 2", "Data Log 3", "Ten Years Holiday"}));
  const QStringList messages = dialogs.Messages();
  ASSERT_EQ(messages.size(), 5);
  EXPECT_TRUE(messages.first().contains("Invalid device address")) << messages.first().toStdString();
  EXPECT_TRUE(messages.last().contains("The scope of Holiday-setting is more than 10!"))
      << messages.last().toStdString();
  EXPECT_FALSE(QueuedRequests(*w).join('\n').contains("01,10,10,00,")) << "no General write";
  EXPECT_FALSE(QueuedRequests(*w).join('\n').contains("01,10,10,39,")) << "no holiday write";
  EXPECT_TRUE(QueuedRequests(*w).join('\n').contains("01,10,77,00,")) << "the programme still goes";
}

// A data log's count above what a log keeps, in a window that loaded its
// logs from a file and read none of them on this connection, is the
// meter's own word it cannot send: the log is left out as one to be read
// first whether or not its list has that length, and the rest goes on,
// the other logs too.
TEST(KelvroVQWriters, ADataLogCountTheLogCannotKeepLeavesItsLogOutAndTheRestGoOn) {
  // 58 entries would match a count of 116 at two registers each, and a single entry would not; the
  // outcome has to be the same.
  for (const int listed : {58, 1}) {
    SCOPED_TRACE(listed);
    ScriptedDialogs dialogs;
    for (TMsgResult answer : {TMsgResult::No, TMsgResult::No, TMsgResult::Yes}) dialogs.Answer(answer);
    auto w = VQWriteAllWindow(vqVQT, "2.10");
    w->DataLogs[1].Registers = "116";
    w->DataLogs[1].DataLogSet = QStringLiteral("4002: Volts AN;").repeated(listed);
    const TSettingsSend sent = w->SendAllSettings();
    EXPECT_EQ(sent.Unread, VQWriteAllNames({"Data Log 2"}));
    EXPECT_EQ(sent.Skipped, QStringList());
    EXPECT_TRUE(sent.Sent.contains("Power Meter > Data Log 1") && sent.Sent.contains("Power Meter > Data Log 3"));
    EXPECT_EQ(dialogs.Messages().filter("Registers").size(), 0) << dialogs.Messages().join('\n').toStdString();
    EXPECT_FALSE(QueuedRequests(*w).join('\n').contains("01,10,11,C0,")) << "no header of log 2";
  }
}

// Held means read: the second network page that the meter answered with its
// description and mail texts all empty is sent with the rest, as read.
TEST(KelvroVQWriters, ASecondNetworkPageReadWithItsTextsEmptyGoesWithTheWriteAll) {
  ScriptedDialogs dialogs;
  for (int i = 0; i < 3; ++i) dialogs.Answer(TMsgResult::No); // the two restarts, the data-log notice
  auto w = VQWriteAllWindow(vqVQT, "2.10");
  w->NetModule2 = {};
  ImportOwnSettings(*w); // as a file of a window that never read the page
  EXPECT_EQ(w->CheckAllSettings().LeftOut, VQWriteAllNames({"Net Module 2"}));
  // The four replies carry zeros, so the texts stay as empty as before. What changes is that the
  // meter has answered, and that moves the page from LeftOut to Sent.
  w->DecodeRegisters(0x0200, QVector<uint16_t>(15, 0));
  w->DecodeRegisters(0x020F, QVector<uint16_t>(7, 0));
  w->DecodeRegisters(0x0216, QVector<uint16_t>(75, 0));
  w->DecodeRegisters(0x0261, QVector<uint16_t>(63, 0));
  ASSERT_TRUE(w->NetModule2.MNet2_DeviceDescription.isEmpty() && w->NetModule2.MNet2_MailFrom.isEmpty());
  const TSettingsSend sent = w->SendAllSettings();
  EXPECT_TRUE(sent.LeftOut.isEmpty()) << sent.LeftOut.join('|').toStdString();
  EXPECT_TRUE(sent.Sent.contains(QStringLiteral("Power Meter > Net Module 2"))) << sent.Sent.join('|').toStdString();
  EXPECT_TRUE(QueuedRequests(*w).join('\n').contains("01,10,02,00,00,0F,1E,00,00")) << "its description as read";
}

} // namespace
