// What an SJ or SG window read from its meter it writes back word for word,
// and what it exported it imports: pelora-sim serves words past what the
// pages offer (baud rates no list holds, 0 among them; codes past every
// list; a billing mode of 2; an erased holiday-rule table with rules of
// 2100 and 2255; an alarm setpoint of 12346 that I A at CT 100/5 shows as
// "246.9"); the user opens every settings page, exports, imports and sends
// the file with "Import and Update Device" (SettingsRoundTrip.h). The rule
// tables go with the maker's function 6A, which the fixture's check of the
// written sections does not count, so they are compared here.
#include "families/sj/frmKelvroSJ.h"
#include "families/sj/frmKelvroSJForm.h"
#include "SettingsRoundTrip.h"
#include "support/LogPrinters.h"

#include <QRegularExpression>

namespace KelvroSJRoundTripE2ETest {
namespace {

using namespace SettingsRoundTrip;

// The registers the SJ's sections write but for the rule tables, which go with function 6A.
std::vector<TRange> SJWrittenRanges() {
  return {{0x0100, 20}, {0x03C0, 13}, {0x03CD, 3},  {0x03D0, 2}, {0x0800, 14},     {0x0820, 36},
          {0x0844, 14 * 42}, {0x0A90, 90}, {0x0700, 24}, {0x0AEA, 3}, {0x0B00, 10 * 92}};
}

using KelvroSJRoundTrip = TSettingsRoundTrip<TFormKelvroSJForm, TFormKelvroSJ>;

// Rule 1 on 12/25/2100 code 1, rule 2 on 07/04/2255 code 3, the other 48 erased (all ones).
QList<quint16> RuleDates() {
  QList<quint16> words(100, kOnes);
  words[0] = 0x0C19, words[1] = 0x6401;
  words[2] = 0x0704, words[3] = 0xFF03;
  return words;
}

TEST_F(KelvroSJRoundTrip, UnusualWordsGoBackAsTheyCame) {
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "kelvro-sj", 6, "Kelvro-SJ", sjKelvroSJ, {"General", "Digital I/O", "Pulse Input", "TOU", "TOU Holiday"},
       {// Password 9999, address 1, baud 0, wirings past their lists, PT1 0, PT2 0, CT 100/5,
        // VAR method 5, backlight all ones, demand window 0, parity 9, VAR/PF convention 3.
        {0x0100, {9999, 1, 0, 7, kOnes, 0, 0, 0, 100, 5, 5, kOnes, 0, 0, 0, 0, 0, 0, 9, 3}},
        // DO types 2 and all ones, pulse constant 0, width all ones, outputs 9 and 0, delay
        // all ones; DO1 on I A > 12346 (shown "246.9"), DO2 on item 200 (no item) with
        // its raw setpoint, operator all ones.
        {0x03C0, {2, kOnes, 0, kOnes, 9, 0, kOnes, 7, 1, 12346, 200, kOnes, 1234}},
        // Module port 57600 baud, parity 9, alarm backlight 5.
        {0x03CD, {57600, 9, 5}},
        // DI2 and DI4 count, bits 12 to 15 past the four inputs set, pulse constant 0.
        {0x03D0, {0xF00A, 0}},
        // Counts of three, TOU on by a word of 2, billing mode 2 on the 5th at 12:30:00, fault word 0.
        {0x0800, {3, 3, 3, 3, 1, 3, 1, 2, 0, 2, 5, 12, 30, 0, 0}},
        // DST on by all ones, format code 5, start month 13 and end month 0, format 2 weekdays 9 and
        // week numbers 0 and 6.
        {0x0700, {kOnes, 5, 13, 31, 2, 0, 60, 0, 27, 3, 0, 60, 3, 9, 0, 1, 0, 60, 10, 9, 6, 1, 0, 60}},
        {0xF600, RuleDates()},
        {0xF664, QList<quint16>(50, kOnes)}},
       SJWrittenRanges(),
       0x0100}));
  RoundTrip();
  if (HasFailure()) return;
  // The rule tables, written with function 6A, are as the meter held them.
  const QString rules = Hex(case_.Address, 2) + QStringLiteral(",6A,F6,00,00,64,");
  const QString schedules = Hex(case_.Address, 2) + QStringLiteral(",6A,F6,64,00,32,");
  EXPECT_EQ(Received().filter(QRegularExpression("^" + rules)).size(), 1) << "Import and Update writes the rules";
  EXPECT_EQ(Received().filter(QRegularExpression("^" + schedules)).size(), 1);
  EXPECT_EQ(sim->bank().read(case_.Address, RoundTripH::HoldingRegisters, 0xF600, 100), RuleDates());
  EXPECT_EQ(sim->bank().read(case_.Address, RoundTripH::HoldingRegisters, 0xF664, 50), QList<quint16>(50, kOnes));
}

// An erased time-of-use programme: every season, segment, holiday and the
// billing time shows its words of 65535 as their numbers ("65535-65535
// 65535"), and the file and the write-all send them back as read.
TEST_F(KelvroSJRoundTrip, AnErasedTimeOfUseProgrammeGoesBackAsRead) {
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "kelvro-sj", 6, "Kelvro-SJ", sjKelvroSJ, {"General", "Digital I/O", "Pulse Input", "TOU", "TOU Holiday"},
       ErasedTouProgramme(0x0700),
       SJWrittenRanges(),
       0x0100}));
  RoundTrip();
  EXPECT_EQ(window->Tou.TimeZone[0], "65535-65535 65535");
  EXPECT_EQ(window->Tou.BalanceTime, "65535 65535:65535:65535");
}

// Reals (PT1, the DO alarm setpoints) travel between locales.
TEST_F(KelvroSJRoundTrip, AFileTravelsBetweenLocales) {
  const LocaleScope comma(CommaLocale());
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "kelvro-sj", 6, "Kelvro-SJ", sjKelvroSJ, {"General", "Digital I/O"},
       {// PT1 400.0, PT2 100.0, CT 100/5; DO1 and DO2 on alarm items with setpoints.
        {0x0100, {9999, 1, 3, 0, 0, 0, 4000, 1000, 100, 5}},
        {0x03C0, {1, 1, 0, 0, 0, 0, 0, 7, 1, 12346, 1, 1, 2530}}},
       {{0x0100, 20}, {0x03C0, 13}},
       0x0100}));
  LocaleRoundTrip(CommaLocale(), {"PT1=400.0"});
}

TEST_F(KelvroSJRoundTrip, AnSGsUnusualWordsGoBackAsTheyCame) {
  ASSERT_NO_FATAL_FAILURE(Start(
      {2, "kelvro-sg", 7, "Kelvro-SG", sjKelvroSG, {"General"},
       {// Password 0, address 2, baud 57600, wirings past their lists, PT1 all ones, PT2 0,
        // CT1 0, CT2 all ones, VAR method all ones, backlight 0, parity 9.
        {0x0100, {0, 2, 57600, 3, 1, kOnes, kOnes, 0, 0, kOnes, kOnes, 0, 0, 0, 0, 0, 0, 0, 9}}},
       {{0x0100, 12}, {0x0112, 1}},
       0x0100}));
  RoundTrip();
}

TEST_F(KelvroSJRoundTrip, AnSGsBaudRateOfSixHundredGoesBack) {
  ASSERT_NO_FATAL_FAILURE(Start({2, "kelvro-sg", 7, "Kelvro-SG", sjKelvroSG, {"General"},
                                 {{0x0100, {0, 2, 600}}}, {{0x0100, 12}, {0x0112, 1}}, 0x0100}));
  RoundTrip();
}

} // namespace
} // namespace KelvroSJRoundTripE2ETest
