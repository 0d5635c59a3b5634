// The classic family's writers, commands and parameter file: the exact
// request texts, the refusal of values that do not fit their registers with
// nothing queued, and the "KelVro" section.
#include "comm/frmPModbus.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "framework/AddressAdoption.h"
#include "platform/TMemIniFile.h"
#include "shell/glbMain.h"
#include "support/HeldSettings.h"
#include "support/FamilyLogicFixture.h"
#include "support/PageIndexUI.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The texts are Modbus RTU frames in hex without the checksum: unit, function, start register,
// register count. Function 03 here reads 0x13 = 19 registers from 0x0100, the same block that
// kGeneralWrite fills, so a write is followed by a read of everything it wrote.
const QString kGeneralRead = QStringLiteral("01,03,01,00,00,13");
// Function 10 carries a byte count after the register count: 19 registers give 0x26 = 38 bytes.
// The words follow the settings of KelvroWritersNewWindow: 00,2A is password 42, 00,11 address 17,
// 25,80 baud rate 9600. PT1 takes two registers, high word first, so 10000 goes out as
// 00,00,27,10. Pulse width 1000 ms goes out as 00,32, which is 50 steps of 20 ms.
const QString kGeneralWrite = QStringLiteral(
    "01,10,01,00,00,13,26,00,2A,00,11,25,80,00,02,00,01,00,00,27,10,00,64,00,C8,00,01,00,05,00,08,00,32,00,0A,"
    "00,01,01,F4,00,00,03,E8,00,03");
// Register 0x0113 comes right after the general block (0x0100 plus 19 registers) but has its own
// write and read. The value 00,0F is the 15 of DemandWndInterval.
const QString kDemandWrite = QStringLiteral("01,10,01,13,00,01,02,00,0F");
const QString kDemandRead = QStringLiteral("01,03,01,13,00,01");
// The write-all sends PT 10000 / 100 V with the alarm: rule 1 (Watt A > -0.5 kW) and rule 2
// (230.0 V) are written for PT 100 (CT 1 while no identity gave the rating).
const QString kAlarmWrite1 = QStringLiteral("01,10,03,30,00,10,20,00,03,00,07,00,01,01,00,00,0E,00,01,FF,FB,00,01,"
                                            "00,00,00,17,00,00,00,00,00,00,00,00,00,00,00,00");
// The remaining fifteen registers hold rules 5 to 9. Rule 9 ends the frame: item 0x1F = 31,
// operator 1 and 03,E8 = 1000, which is 100 % in tenths. It is sent in full although the rule is
// disabled.
const QString kAlarmWrite2 = QStringLiteral("01,10,03,40,00,0F,1E,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00"
                                            ",00,1F,00,01,03,E8");
// One read of 0x1F = 31 registers covers both alarm writes, 16 and 15 registers long.
const QString kAlarmRead = QStringLiteral("01,03,03,30,00,1F");

// Builds the valid window that most tests start from; a test then changes one setting, so a
// refusal can be traced to that change. The values here are what the request texts above encode,
// so changing one means changing those texts too.
std::unique_ptr<TFormKelvroForm> KelvroWritersNewWindow(int model) {
  auto window = NewFamilyWindow<TFormKelvroForm>(model);
  // The meter answered the alarm block: its mask bits past the nine rules
  // come from its reply alone, never from a file.
  if (model == kmKelvroPlus) window->DecodeRegisters(0x0330, QVector<uint16_t>(31, 0));
  // The present address (5) differs from the address to be written (17), so a test can tell
  // whether a write has already changed DevAddr.
  window->DevAddr = 5;
  window->General.Password = "0042";
  window->General.Address = "17";
  window->General.Baudrate = "9600";
  window->General.VoltageWiring = 2;
  window->General.CurrentWiring = 1;
  window->General.PT1 = "10000";
  window->General.PT2 = "100";
  window->General.CT1 = "200";
  window->General.DOWorking = 1;
  window->General.DO1Output = 5;
  window->General.DO2Output = 8;
  window->General.PulseWidth = "1000";
  window->General.PulseConst = "10";
  window->General.RO1Output = 1;
  window->General.RO1OnTime = "500";
  window->General.RO2Output = 0;
  window->General.RO2OnTime = "1000";
  window->General.BacklightTime = "3";
  window->General.DemandWndInterval = "15";
  // Fields in order: enabled, item, operator, setpoint text, to DO1, to DO2. These assignments
  // must come after the alarm block is decoded, because decoding fills the same rules from the
  // registers.
  auto &r = window->Alarm.Rules;
  r[0] = {true, 14, 1, "-0.5", true, false};   // Watt A > -0.5 kW
  r[1] = {true, 1, 0, "230.0 V", false, false}; // a setpoint with its unit
  // Disabled but routed to DO2: its bit 8 is set in the DO2 mask (0100) and clear in the enable
  // mask (0003), which shows that the masks are built independently of each other.
  r[8] = {false, 31, 1, "100", false, true};    // Unbalance I > 100 %
  window->Alarm.Delay = 7;
  ImportOwnSettings(*window);
  return window;
}

// The plain Kelvro gets no demand request, even though DemandWndInterval is set in the window.
TEST(KelvroWriters, GeneralSectionOnAKelvroWritesOnlyTheGeneralBlock) {
  auto window = KelvroWritersNewWindow(kmKelvro);
  ASSERT_TRUE(window->WriteSection(GatePassed(), TKelvroSection::General));
  EXPECT_EQ(QueuedRequests(*window), (QStringList{kGeneralWrite, kGeneralRead}));
  EXPECT_EQ(window->DevAddr, 5) << "the address changes with the acknowledgement";
}

// The seven are write and read for the general block, write and read for the demand window, then
// the alarm block as two writes and one read. The order is part of the check, since whole lists
// are compared.
TEST(KelvroWriters, SendAllQueuesTwoOnAKelvroAndSevenOnAKelvroPlus) {
  auto kelvro = KelvroWritersNewWindow(kmKelvro);
  kelvro->SendAllSettings();
  EXPECT_EQ(QueuedRequests(*kelvro), (QStringList{kGeneralWrite, kGeneralRead}));
  auto plus = KelvroWritersNewWindow(kmKelvroPlus);
  plus->SendAllSettings();
  EXPECT_EQ(QueuedRequests(*plus), (QStringList{kGeneralWrite, kGeneralRead, kDemandWrite, kDemandRead, kAlarmWrite1,
                                             kAlarmWrite2, kAlarmRead}));
}

// Modbus unit addresses run from 1 to 247, so 0 and 248 are the nearest values outside either end.
TEST(KelvroWriters, AnInvalidAddressIsRefusedAndTheWriteAllSendsNothing) {
  for (const char *address : {"0", "248"}) {
    ScriptedDialogs dialogs;
    auto window = KelvroWritersNewWindow(kmKelvroPlus);
    window->General.Address = address;
    EXPECT_THROW(window->SendAllSettings(), ERangeError) << address;
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << "the caller shows the refusal";
    EXPECT_TRUE(QueuedRequests(*window).isEmpty()) << address;
  }
}

// The general section comes first in the queue, yet a fault in the alarm, which comes last, must
// leave the queue empty. This holds only if all sections are converted before the first request is
// queued; otherwise the meter would receive half of the settings.
TEST(KelvroWriters, ARefusedAlarmSendsNothingOfTheGeneralSectionEither) {
  auto window = KelvroWritersNewWindow(kmKelvroPlus);
  window->Alarm.Delay = -1; // nothing selected
  try {
    window->SendAllSettings();
    ADD_FAILURE() << "the delay was not refused";
  } catch (const ERangeError &e) {
    EXPECT_TRUE(e.Message().startsWith("Alarm: ")) << e.Message().toStdString();
  }
  EXPECT_TRUE(QueuedRequests(*window).isEmpty());
  // CurrentSection stays at the section that failed, so it can be read after the exception.
  EXPECT_EQ(window->CurrentSection, "Alarm");
}

// Integer division by 20: 30 ms gives 1, 1000 ms gives 50 (0x32) and 19 ms gives 0, which is
// accepted. The trailing 00,0A in each pattern is the pulse constant 10 in the next register; it
// ties the match to the right place in the frame.
TEST(KelvroWriters, PulseWidthCountsTwentyMillisecondsDroppingTheRemainder) {
  const std::pair<const char *, const char *> cases[] = {{"30", ",00,01,00,0A,"}, {"1000", ",00,32,00,0A,"},
                                                         {"19", ",00,00,00,0A,"}};
  for (const auto &[width, words] : cases) {
    auto window = KelvroWritersNewWindow(kmKelvro);
    window->General.PulseWidth = width;
    ASSERT_TRUE(window->WriteSection(GatePassed(), TKelvroSection::General));
    EXPECT_TRUE(QueuedRequests(*window).first().contains(words)) << width << " " << QueuedRequests(*window).first().toStdString();
  }
}

TEST(KelvroWriters, NetworkConnectionSendsTheMetersOwnPassword) {
  auto window = KelvroWritersNewWindow(kmKelvro);
  TFormPModbus port;
  port.IsNetwork = true;
  window->Port = &port;
  // With the password setting empty, the 00,2A expected in the frame can come only from
  // DevicePassword.
  window->General.Password.clear();
  window->DevicePassword = "0042";
  ASSERT_TRUE(window->WriteSection(GatePassed(), TKelvroSection::General));
  EXPECT_EQ(QueuedRequests(*window).first(), kGeneralWrite);
  // The port is declared after the window and so is destroyed before it; clearing the pointer
  // keeps the window from holding a dangling one while it is destroyed.
  window->Port = nullptr;
}

// A current setpoint of 12346 shows rounded ("12.35" at the ratios here),
// and its text converts to another word: the setpoint read goes back as its
// word while its item and text stand; a text the user gave converts.
TEST(KelvroWriters, AnAlarmSetpointGoesBackAsItsWordWhileItsTextStands) {
  auto window = NewFamilyWindow<TFormKelvroForm>(kmKelvroPlus);
  const int current = int(KelvroAlarmItemListTexts().indexOf("I A (A)"));
  ASSERT_GE(current, 0);
  QVector<uint16_t> general(19, 0);
  // Word 6 is the low half of PT1, word 7 PT2 and word 8 CT1, so the PT ratio is 400 / 100 = 4.
  general[1] = 5, general[2] = 9600, general[6] = 400, general[7] = 100, general[8] = 100;
  window->DecodeRegisters(0x0100, general);
  QVector<uint16_t> alarm(31, 0);
  // Rules 1 and 2 get the same item, operator and word, so the only difference between them later
  // is the text given to rule 2.
  alarm[4] = uint16_t(current), alarm[5] = 1, alarm[6] = 12346;
  alarm[7] = uint16_t(current), alarm[8] = 1, alarm[9] = 12346;
  window->DecodeRegisters(0x0330, alarm);
  const QString shown = window->Alarm.Rules[0].TargetValue;
  // Guards the test itself: if the shown text converted back to 12346, the final checks could not
  // tell a kept word from a converted one.
  ASSERT_NE(KelvroParseAlarmItem(current, shown, window->Ratios()), 12346) << shown.toStdString() << " converts to another word";
  window->Alarm.Rules[1].TargetValue = "12.5";
  ClearRequests(*window);
  window->WriteSection(GatePassed(), TKelvroSection::Alarm);
  ASSERT_FALSE(QueuedRequests(*window).isEmpty());
  // Seven bytes precede the data: unit, function, two each for start and count, and the byte
  // count. What follows are single bytes, so register n sits at 2n and 2n + 1: rule 1's setpoint,
  // register 6, is at 12 and 13, and rule 2's, register 9, at 18 and 19.
  const QStringList words = QueuedRequests(*window).first().split(',').mid(7);
  ASSERT_GE(words.size(), 20);
  EXPECT_EQ((words[12] + words[13]).toUInt(nullptr, 16), 12346u) << "rule 1 as read";
  EXPECT_EQ((words[18] + words[19]).toUInt(nullptr, 16), KelvroParseAlarmItem(current, "12.5", window->Ratios())) << "rule 2 as given";
}

// Each value that does not fit its register is refused before anything is
// queued; the first column changes one setting of a valid mirror.
TEST(KelvroWriters, ValuesThatDoNotFitTheirRegistersAreRefused) {
  struct Case {
    const char *What;
    std::function<void(TFormKelvroForm &)> Change;
    // Picks the section to write. Each section checks its own values, so the changed setting must
    // belong to the one written.
    bool Alarm;
  };
  // Most numbers are the first past a limit. A pulse width of 1310720 ms is 65536 steps of 20 ms.
  // Power setpoints are signed words in watts here, so 32.768 kW (32768) and -32.769 kW are just
  // outside. Voltage setpoints are unsigned tenths, so 6553.6 V is 65536 and -0.1 V is negative.
  const Case cases[] = {
      {"password 65536", [](auto &w) { w.General.Password = "65536"; }, false},
      {"password -1", [](auto &w) { w.General.Password = "-1"; }, false},
      {"password 12a", [](auto &w) { w.General.Password = "12a"; }, false},
      {"no voltage wiring", [](auto &w) { w.General.VoltageWiring = -1; }, false},
      {"voltage wiring 65536", [](auto &w) { w.General.VoltageWiring = 65536; }, false},
      {"DO2 output 65536", [](auto &w) { w.General.DO2Output = 65536; }, false},
      {"relay mode -1", [](auto &w) { w.General.RO2Output = -1; }, false},
      {"CT1 65536", [](auto &w) { w.General.CT1 = "65536"; }, false},
      {"baud rate 76800", [](auto &w) { w.General.Baudrate = "76800"; }, false},
      {"PT1 2^32", [](auto &w) { w.General.PT1 = "4294967296"; }, false},
      {"PT2 65536", [](auto &w) { w.General.PT2 = "65536"; }, false},
      {"pulse width 1310720 ms", [](auto &w) { w.General.PulseWidth = "1310720"; }, false},
      {"demand window 65536", [](auto &w) { w.General.DemandWndInterval = "65536"; }, false},
      {"PT1 not a number", [](auto &w) { w.General.PT1 = "ten"; }, false},
      {"alarm item -1", [](auto &w) { w.Alarm.Rules[3].Items = -1; }, true},
      {"alarm item 65536", [](auto &w) { w.Alarm.Rules[3].Items = 65536; }, true},
      {"operator 65536", [](auto &w) { w.Alarm.Rules[3].Operator = 65536; }, true},
      {"alarm delay 65536", [](auto &w) { w.Alarm.Delay = 65536; }, true},
      {"alarm delay -1", [](auto &w) { w.Alarm.Delay = -1; }, true},
      {"kW setpoint 32.768", [](auto &w) { w.Alarm.Rules[0].TargetValue = "32.768"; }, true},
      {"kW setpoint -32.769", [](auto &w) { w.Alarm.Rules[0].TargetValue = "-32.769"; }, true},
      {"voltage setpoint 6553.6", [](auto &w) { w.Alarm.Rules[1].TargetValue = "6553.6"; }, true},
      {"voltage setpoint -0.1", [](auto &w) { w.Alarm.Rules[1].TargetValue = "-0.1"; }, true},
  };
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    // A fresh window for each case keeps one bad value from hiding the next. The Kelvro+ is needed
    // because the general section checks the demand window as well.
    auto window = KelvroWritersNewWindow(kmKelvroPlus);
    c.Change(*window);
    if (c.Alarm) EXPECT_ANY_THROW(window->WriteSection(GatePassed(), TKelvroSection::Alarm)) << c.What;
    else EXPECT_ANY_THROW(window->WriteSection(GatePassed(), TKelvroSection::General)) << c.What;
    EXPECT_TRUE(QueuedRequests(*window).isEmpty()) << c.What;
    EXPECT_TRUE(dialogs.Shown.isEmpty()) << c.What;
  }
  // The widest values that fit go out.
  auto window = KelvroWritersNewWindow(kmKelvroPlus);
  window->General.PT1 = "4294967295";
  window->General.Password = "9999";
  window->Alarm.Delay = 65535;
  // Goes out as 80,00 = -32768, undivided: writing the alarm section alone uses the ratios in
  // force, which no general block has changed here, not the PT1 just typed. SendAllSettings
  // instead scales by the new PT.
  window->Alarm.Rules[0].TargetValue = "-32.768";
  ASSERT_TRUE(window->WriteSection(GatePassed(), TKelvroSection::General));
  EXPECT_TRUE(QueuedRequests(*window).first().startsWith("01,10,01,00,00,13,26,27,0F,00,11,25,80,00,02,00,01,FF,FF,FF,FF,"));
  window->WriteSection(GatePassed(), TKelvroSection::Alarm);
  // Index 4 because the general section queued four requests on a Kelvro+: write and read of the
  // general block, then of the demand window.
  EXPECT_TRUE(QueuedRequests(*window)[4].contains(",FF,FF,00,01,01,00,00,0E,00,01,80,00,"));
}

// The enable and DO masks' bits past the nine rules and a delay code past
// the list's 256 steps go back as read; a rule ticked changes its own bit.
TEST(KelvroWriters, AlarmWordsNoRuleOrStepNamesGoBackAsRead) {
  auto window = NewFamilyWindow<TFormKelvroForm>(kmKelvroPlus);
  QVector<uint16_t> alarm(31, 0);
  // Rules 1 to 9 own bits 0 to 8. The enable mask 0x8201 is rule 1 plus bits 9 and 15, the DO1
  // mask 0x8001 is rule 1 plus bit 15, and the DO2 mask 0xFE00 has only bits that belong to no
  // rule.
  alarm[0] = 0x8201, alarm[1] = 256, alarm[2] = 0x8001, alarm[3] = 0xFE00;
  window->DecodeRegisters(0x0330, alarm);
  EXPECT_EQ(window->Alarm.Delay, 256);
  ImportOwnSettings(*window);
  // Writes the alarm section and returns its first four registers: enable mask, delay, DO1 mask,
  // DO2 mask. The queue is cleared first so that entry 0 is the new write; if nothing was queued,
  // the result is an empty list and the comparison fails without an invalid index.
  const auto maskWords = [&] {
    ClearRequests(*window);
    window->WriteSection(GatePassed(), TKelvroSection::Alarm);
    const QStringList bytes = QueuedRequests(*window).value(0).split(',').mid(7, 8);
    QVector<uint16_t> words;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
      words << uint16_t(bytes[i].toUInt(nullptr, 16) << 8 | bytes[i + 1].toUInt(nullptr, 16));
    return words;
  };
  EXPECT_EQ(maskWords(), (QVector<uint16_t>{0x8201, 256, 0x8001, 0xFE00}));
  window->Alarm.Rules[1].Enabled = true;
  window->Alarm.Rules[0].ToDO1 = false;
  window->Alarm.Rules[8].ToDO2 = true;
  // Enabling rule 2 sets bit 1 (8201 to 8203), taking DO1 from rule 1 clears bit 0 (8001 to 8000),
  // and giving DO2 to rule 9 sets bit 8 (FE00 to FF00). The unowned bits and the delay are
  // unchanged.
  EXPECT_EQ(maskWords(), (QVector<uint16_t>{0x8203, 256, 0x8000, 0xFF00}));
}

// A setpoint is divided by the ratio before it is sent, so a ratio of 0 has no valid result and
// must be refused.
TEST(KelvroWriters, ZeroRatiosRefuseScaledSetpoints) {
  for (const bool zeroPt : {true, false}) {
    auto window = KelvroWritersNewWindow(kmKelvroPlus);
    // A general block with PT1 = 0 or CT1 = 0 and a known rating.
    window->DecodeRegisters(0x0510, {'0', '1', '0', '0', 'A', 'A', ' ', '1', 0});
    window->DecodeRegisters(0x0100, {42, 17, 9600, 0, 0, 0, zeroPt ? uint16_t(0) : uint16_t(400), 100,
                                     zeroPt ? uint16_t(5) : uint16_t(0), 0, 0, 0, 1, 1, 0, 0, 0, 0, 1});
    EXPECT_DOUBLE_EQ(zeroPt ? window->PtRatio : window->CtRatio, 0.0);
    ClearRequests(*window);
    window->Alarm.Rules[1].TargetValue.clear(); // an empty setpoint needs no ratio
    // Item 1 is scaled by the PT ratio and item 9 by the CT ratio, so each pass meets the ratio
    // that is zero in it.
    window->Alarm.Rules[0] = {true, zeroPt ? 1 : 9, 1, "10", false, false};
    EXPECT_THROW(window->WriteSection(GatePassed(), TKelvroSection::Alarm), EConvertError) << (zeroPt ? "PT" : "CT");
    EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    window->Alarm.Rules[0] = {true, 0, 1, "50.00", false, false};
    window->WriteSection(GatePassed(), TKelvroSection::Alarm);
    // Two writes and one read. The same zero ratio is still in force, so the refusal depends on
    // the rule's item and not on the ratio alone.
    EXPECT_EQ(QueuedRequests(*window).size(), 3) << "a frequency setpoint needs no ratio";
  }
}

// Relays use function 05, where FF,00 switches a coil on and 00,00 switches it off; relay 1 is
// coil 0 and relay 2 is coil 1. The energy reset writes zeros to 16 registers from 0x0156, which
// are the eight two-register counters that AskPresetEnergy sets singly.
TEST(KelvroWriters, CommandsQueueTheirRequestsAfterTheirQuestions) {
  struct Case {
    TKelvroCommand Command;
    const char *Message;
    const char *Request;
  };
  const Case cases[] = {
      {TKelvroCommand::Relay1On, "Prompt: Are you sure you want to switch Relay 1 on?", "01,05,00,00,FF,00"},
      {TKelvroCommand::Relay1Off, "Prompt: Are you sure you want to switch Relay 1 off?", "01,05,00,00,00,00"},
      {TKelvroCommand::Relay2On, "Prompt: Are you sure you want to switch Relay 2 on?", "01,05,00,01,FF,00"},
      {TKelvroCommand::Relay2Off, "Prompt: Are you sure you want to switch Relay 2 off?", "01,05,00,01,00,00"},
      {TKelvroCommand::ResetEnergy, "Confirm: Are you sure you want to reset energy?",
       "01,10,01,56,00,10,20,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,"
       "00,00,00,00"},
      {TKelvroCommand::ResetMaxMin, "Prompt: Are you sure you want to reset maximum and minimum registers?",
       "01,10,01,14,00,01,02,00,0A"},
  };
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    auto window = KelvroWritersNewWindow(kmKelvro);
    // Refused first, then accepted, on the same window: a No must leave nothing behind that the
    // Yes would send twice. The question is asked both times, hence two equal messages.
    dialogs.Answer(TMsgResult::No);
    EXPECT_FALSE(window->RunCommand(c.Command));
    EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    dialogs.Answer(TMsgResult::Yes);
    EXPECT_TRUE(window->RunCommand(c.Command));
    EXPECT_EQ(QueuedRequests(*window), QStringList{c.Request});
    EXPECT_EQ(dialogs.Messages(), (QStringList{c.Message, c.Message}));
  }
}

TEST(KelvroWriters, ClockPasswordAndEnergyPreset) {
  ScriptedDialogs dialogs;
  auto window = KelvroWritersNewWindow(kmKelvro);
  dialogs.Answer(TMsgResult::Yes);
  ASSERT_TRUE(window->SetDeviceClock(false, QDateTime(QDate(2026, 12, 15), QTime(13, 4, 5))));
  dialogs.Answer(TMsgResult::Yes);
  ASSERT_TRUE(window->SetDeviceClock(true, {}));
  EXPECT_TRUE(ClockSetRequested(*window));
  // Six words from 0x032A: year 07EA = 2026, month 12, day 15, hour 13, minute 4, second 5. The
  // call without a time adds no text to this list; ClockSetRequested is what shows it.
  EXPECT_EQ(QueuedRequests(*window), QStringList{"01,10,03,2A,00,06,0C,07,EA,00,0C,00,0F,00,0D,00,04,00,05"});

  ClearRequests(*window);
  window->PasswordEntered = true;
  window->ChangePassword("0007");
  // Only the first register of the general block is written, then the whole block is read back.
  // The other general settings in the window are not sent along.
  EXPECT_EQ(QueuedRequests(*window), (QStringList{"01,10,01,00,00,01,02,00,07", kGeneralRead}));
  EXPECT_FALSE(window->PasswordEntered);
  EXPECT_ANY_THROW(window->ChangePassword("65536")) << "four digits are the Change Password dialog's check";

  struct Case {
    int Counter;
    const char *Entered;
    const char *Request; // nullptr: refused
  };
  // The register is 0x0156 plus twice the counter, so counter 7 is at 0x0164. The value is in
  // tenths, high word first: 1234.5 is 12345 = 0x3039. The largest that fits 32 bits is
  // 429496729.5; one tenth more, or any negative value, is refused.
  const Case cases[] = {{0, "1234.5", "01,10,01,56,00,02,04,00,00,30,39"},
                        {7, "0.25", "01,10,01,64,00,02,04,00,00,00,02"}, // 2.5 to the even neighbour
                        {4, "429496729.5", "01,10,01,5E,00,02,04,FF,FF,FF,FF"},
                        {2, "-0.1", nullptr},
                        {3, "429496729.6", nullptr}};
  for (const Case &c : cases) {
    ClearRequests(*window);
    dialogs.AnswerText(c.Entered);
    if (c.Request) {
      EXPECT_TRUE(window->AskPresetEnergy(c.Counter, "12345.6 kWh"));
      EXPECT_EQ(QueuedRequests(*window), QStringList{c.Request});
    } else {
      EXPECT_THROW(window->AskPresetEnergy(c.Counter, "12345.6 kvarh"), ERangeError) << c.Entered;
      EXPECT_TRUE(QueuedRequests(*window).isEmpty());
    }
  }
}

// ---- Parameter file ------------------------------------------------------------

QString KelvroWritersParameterFile() { return TestDir() + QStringLiteral("/classic.pmt"); }

// 74 is 19 general and demand keys, six keys for each of nine rules (54), and AlarmDelay. The
// plain Kelvro writes the alarm keys as well, so the file has the same shape for both models.
TEST(KelvroParameters, SeventyFourKeysInOrderRoundTripOnBothModels) {
  for (const int model : {kmKelvro, kmKelvroPlus}) {
    // Without this, keys from an earlier run could remain and spoil the count or the order.
    QFile::remove(KelvroWritersParameterFile());
    auto saved = KelvroWritersNewWindow(model);
    saved->SaveParameterFile(KelvroWritersParameterFile(), false);
    const TMemIniFile ini(KelvroWritersParameterFile());
    const QStringList keys = ini.ReadSection("KelVro");
    ASSERT_EQ(keys.size(), 74);
    EXPECT_EQ(keys.mid(0, 3), (QStringList{"Password", "Address", "Baudrate"}));
    EXPECT_EQ(keys.mid(17, 9), (QStringList{"BacklightTime", "DemandWndInterval", "AlarmRule1Enabled",
                                            "AlarmRule1Items", "AlarmRule1Operator", "AlarmRule1TargetValue",
                                            "AlarmRule1ToDO1", "AlarmRule1ToDO2", "AlarmRule2Enabled"}));
    EXPECT_EQ(keys.last(), "AlarmDelay");
    EXPECT_EQ(ini.ReadString("KelVro", "AlarmRule1Enabled", ""), "1");
    EXPECT_EQ(ini.ReadString("KelVro", "AlarmRule2ToDO1", ""), "0");
    // The setpoint is stored as the text entered, unit included, not as the register value.
    EXPECT_EQ(ini.ReadString("KelVro", "AlarmRule2TargetValue", ""), "230.0 V");

    auto loaded = NewFamilyWindow<TFormKelvroForm>(model);
    EXPECT_TRUE(loaded->LoadParameterFile(KelvroWritersParameterFile()));
    loaded->SaveParameterFile(TestDir() + "/again.pmt", false);
    QFile first(KelvroWritersParameterFile()), second(TestDir() + "/again.pmt");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    // Comparing bytes covers every key at once: a setting that was lost or reformatted while
    // loading would show in the second file.
    EXPECT_EQ(first.readAll(), second.readAll());
    // Import and update sends what was imported; the Kelvro+'s alarm section
    // waits for the meter's alarm block (its mask bits past the nine rules
    // come from no file).
    loaded->DevAddr = 5;
    loaded->SendAllSettings();
    saved->SendAllSettings();
    // For the Kelvro+ this keeps the first four of seven requests, the general and demand ones.
    // The plain Kelvro queues only two, and mid simply returns both.
    EXPECT_EQ(QueuedRequests(*loaded), QueuedRequests(*saved).mid(0, 4));
  }
}

TEST(KelvroParameters, AFileWithoutTheSectionLoadsDefaultsAndAnswersFalse) {
  {
    TMemIniFile other(KelvroWritersParameterFile());
    // Drops the section an earlier test may have saved here, which would otherwise be found and
    // loaded.
    other.Clear();
    // The name begins with "KelVro" but is another section, so a match on the beginning alone
    // would wrongly accept it.
    other.WriteString("KelVro-L", "Address", "3");
    other.UpdateFile();
  }
  auto window = KelvroWritersNewWindow(kmKelvroPlus);
  EXPECT_FALSE(window->LoadParameterFile(KelvroWritersParameterFile()));
  // The window held address 17 and item 14 before the load, so these checks show that a failed
  // load also replaces the settings present and does not leave them standing.
  EXPECT_TRUE(window->General.Address.isEmpty());
  EXPECT_EQ(window->Alarm.Rules[0].Items, 0);
  EXPECT_FALSE(window->Alarm.Rules[0].Enabled);
}

TEST(KelvroParameters, FilesAreSavedOwnerOnly) {
  // On Unix, Qt reports the current user's rights in the User flags beside the Owner flags, so
  // both pairs must be expected for an exact comparison.
  const QFileDevice::Permissions ownerOnly =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
  auto window = KelvroWritersNewWindow(kmKelvro);
  // Widens the rights of a file left by an earlier test, so that the save has to narrow them
  // again. When the test runs alone there is no file, and the second condition lets it go on with
  // a new one.
  ASSERT_TRUE(QFile::setPermissions(KelvroWritersParameterFile(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther) ||
              !QFile::exists(KelvroWritersParameterFile()));
  window->SaveParameterFile(KelvroWritersParameterFile(), false);
  EXPECT_EQ(QFile::permissions(KelvroWritersParameterFile()), ownerOnly);
  // The password is kept as text with its leading zeros, although the register holds only 42.
  EXPECT_EQ(TMemIniFile(KelvroWritersParameterFile()).ReadString("KelVro", "Password", ""), "0042");
}

} // namespace
