// What a window read from its meter it writes back word for word, and what
// it exported it imports: for every family and settings section, pelora-sim
// serves unusual words (zeros, codes past the pages' lists, all ones where
// the register holds them, a five-digit password); the round trip itself is
// SettingsRoundTrip.h. The -X models' cases are KelVroXRoundTripE2ETest.cpp,
// the VQ family's KelvroVQRoundTripE2ETest.cpp.
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvrol/frmKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/quvex/frmQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "SettingsRoundTrip.h"
#include "support/LogPrinters.h"

#include <QComboBox>

#include <vector>

// The file's own namespace keeps its helpers apart from its neighbours'
// in a unity batch.
namespace SettingsRoundTripE2ETest {
namespace {

using namespace SettingsRoundTrip;

// ---- The -L family (Kelvro-PY): General 0x0100, Digital I/O 0x03C0 ------------------
using KelvroLRoundTrip = TSettingsRoundTrip<TFormKelvroLForm, TFormKelvroL>;

TEST_F(KelvroLRoundTrip, UnusualWordsGoBackAsTheyCame) {
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "kelvro-py", 5, "Kelvro-PY", kmKelvroPY, {"General", "Digital I/O"},
       {// Password 12345, address 1, baud 1234, wirings past their lists, PT1 0, PT2 0, CT1 0,
        // CT2 0, VAR method 5, backlight all ones, demand window 0.
        {0x0100, {12345, 1, 1234, 9, kOnes, 0, 0, 0, 0, 0, 5, kOnes, 0}},
        // DO types 2 and all ones, pulse constant 0, width all ones, outputs 9 and 0,
        // delay all ones, DO1 alarm item 200 (no item) with its raw setpoint, DO2's
        // operator all ones, module baud rate 0.
        {0x03C0, {2, kOnes, 0, kOnes, 9, 0, kOnes, 200, 2, 1234, 0, kOnes, 0, 0}}},
       {{0x0100, 13}, {0x03C0, 14}},
       0x0100}));
  RoundTrip();
}

// Reals (PT1, the DO alarm setpoints) travel between locales; DO2's setpoint,
// whose text rounds its word, goes back as read.
TEST_F(KelvroLRoundTrip, AFileTravelsBetweenLocales) {
  const LocaleScope comma(CommaLocale());
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "kelvro-py", 5, "Kelvro-PY", kmKelvroPY, {"General", "Digital I/O"},
       {// PT1 400.0, PT2 100.0, CT 100/5; DO1 on an alarm item with setpoint 2530, DO2 on
        // I A > 12346 (shown "246.9", which converts to 12345).
        {0x0100, {0, 1, 3, 0, 0, 0, 4000, 1000, 100, 5, 0, 0, 15}},
        {0x03C0, {1, 1, 0, 0, 0, 0, 0, 1, 1, 2530, 7, 1, 12346, 0}}},
       {{0x0100, 13}, {0x03C0, 14}},
       0x0100}));
  LocaleRoundTrip(CommaLocale(), {"PT1=400.0", "DO2AlarmSetpoint=246.9"});
}

// ---- The -L family (Kelvro-PJ): General 0x0100 -----------------------------------------
TEST_F(KelvroLRoundTrip, UnusualWordsOfAKelvroPJGoBackAsTheyCame) {
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "kelvro-pj", 4, "Kelvro-PJ", kmKelvroPJ, {"General"},
       {// Password 0, address 1, baud all ones, wirings 0 and past their list, PT1 all ones,
        // PT2 all ones, CT1 all ones, CT2 all ones, VAR method all ones, backlight 0,
        // demand window all ones.
        {0x0100, {0, 1, kOnes, 0, 7, kOnes, kOnes, kOnes, kOnes, kOnes, kOnes, 0, kOnes}}},
       {{0x0100, 13}},
       0x0100}));
  RoundTrip();
}

// ---- The classic family (Kelvro+): General 0x0100 and 0x0113, Alarm 0x0330 ----------
using KelvroRoundTrip = TSettingsRoundTrip<TFormKelvroForm, TFormKelvro>;

TEST_F(KelvroRoundTrip, UnusualWordsGoBackAsTheyCame) {
  QList<quint16> alarm(31, 0);
  // Every rule enabled and on DO1 and DO2, the masks with bits past the nine
  // rules (9 and 15, all ones); the delay a code past its list of 256 steps;
  // rule 1 on item 99 (no item) with its raw setpoint, rule 2's operator all ones.
  alarm[0] = 0x83FF;
  alarm[1] = kOnes;
  alarm[2] = 0x81FF;
  alarm[3] = kOnes;
  alarm[4] = 99;
  alarm[5] = 1;
  alarm[6] = kOnes;
  alarm[8] = kOnes;
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "kelvro-plus", 13, "Kelvro+", kmKelvroPlus, {"General", "Alarm"},
       {// Password 10000, address 1, baud 0, wirings past their lists, PT1 all ones, PT2 0,
        // CT1 all ones, DO working 2, outputs 9 and all ones, width all ones, constant 0,
        // relays 2 and all ones with on times 0 and all ones, backlight all ones.
        {0x0100, {10000, 1, 0, 3, 5, kOnes, kOnes, 0, kOnes, 2, 9, kOnes, kOnes, 0, 2, 0, kOnes, kOnes, kOnes}},
        {0x0113, {0}},
        {0x0330, alarm}},
       {{0x0100, 19}, {0x0113, 1}, {0x0330, 31}},
       0x0100}));
  RoundTrip();
  if (HasFailure()) return;
  // The lists show no item for a code they do not hold.
  OpenSettings(window, "General");
  ASSERT_TRUE(WaitFor([&] { return Find<QComboBox>(window, "ComboVWire") != nullptr; }));
  EXPECT_EQ(Find<QComboBox>(window, "ComboVWire")->currentIndex(), -1);
  OpenSettings(window, "Alarm");
  ASSERT_TRUE(WaitFor([&] { return Find<QComboBox>(window, "ComboAlarmDelay") != nullptr; }));
  EXPECT_EQ(Find<QComboBox>(window, "ComboAlarmDelay")->currentIndex(), -1);
}

// Reals (PT1, alarm rules' setpoints) travel between locales; rule 2's setpoint, whose
// text rounds its word (12346 shown "12.35"), goes back as read.
TEST_F(KelvroRoundTrip, AFileTravelsBetweenLocales) {
  const LocaleScope comma(CommaLocale());
  QList<quint16> alarm(31, 0);
  // Rule 1 enabled on DO1, on item 1 with setpoint 2530; rule 2 on I A with setpoint 12346.
  alarm[0] = 0x0001;
  alarm[2] = 0x0001;
  alarm[4] = 1;
  alarm[5] = 1;
  alarm[6] = 2530;
  alarm[7] = 9;
  alarm[8] = 1;
  alarm[9] = 12346;
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "kelvro-plus", 13, "Kelvro+", kmKelvroPlus, {"General", "Alarm"},
       // PT 400/400, CT1 5.
       {{0x0100, {0, 1, 3, 0, 0, 0, 400, 400, 5}}, {0x0330, alarm}},
       {{0x0100, 19}, {0x0113, 1}, {0x0330, 31}},
       0x0100}));
  LocaleRoundTrip(CommaLocale(), {"AlarmRule1TargetValue=253.0", "AlarmRule2TargetValue=12.35"});
}

// ---- The classic family (Kelvro): General 0x0100 ---------------------------------------
TEST_F(KelvroRoundTrip, UnusualWordsOfAKelvroGoBackAsTheyCame) {
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "kelvro", 12, "Kelvro", kmKelvro, {"General"},
       {// Password 0, address 1, baud all ones, wirings all ones and 9, PT1 0, PT2 all ones,
        // CT1 0, DO working all ones, outputs all ones and 9, width 0, constant all ones,
        // relays all ones and 7 with on times all ones and 0, backlight 0.
        {0x0100, {0, 1, kOnes, kOnes, 9, 0, 0, kOnes, 0, kOnes, kOnes, 9, 0, kOnes, kOnes, kOnes, 7, 0, 0}}},
       {{0x0100, 19}},
       0x0100}));
  RoundTrip();
}

// ---- The Quvex family (Quvex 220): General 0x0100 and the voltage sensor 0x0117 -----
using QuvexRoundTrip = TSettingsRoundTrip<TFormQuvex200Form, TFormQuvex200>;

TEST_F(QuvexRoundTrip, UnusualWordsGoBackAsTheyCame) {
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "quvex-220", 14, "Quvex 220", kmQuvex220, {"General"},
       {// Password all ones, address 1, baud 0, Imax 0, Umax all ones, relays 3 and all ones
        // with on times 0 and all ones, AO object 3, backlight all ones, alarm item 4, operator
        // 2, delay all ones, output 3; with no item and no source the setpoint 230.25 and the
        // limits 100.25 and all ones show empty and go back as read.
        {0x0100, {kOnes, 1, 0, 0, kOnes, 3, 0, kOnes, kOnes, 3, kOnes, 4, 2, kOnes, 3, 0x4366, 0x4000, 0x42C8, 0x8000,
                  kOnes, kOnes}},
        {0x0117, {0, kOnes}},
        // Sensor code 0: U-max shows "0" whatever its word holds.
        {0xF200, {0, 0, 0, 0, 0, 0}}},
       {{0x0100, 21}, {0x0117, 2}},
       0x0100}));
  RoundTrip();
}

// Reals (the relay's alarm setpoint, the limits) travel between locales; a
// limit whose text rounds it (100.25 V, 230.26 V) goes back as read.
TEST_F(QuvexRoundTrip, AFileTravelsBetweenLocales) {
  const LocaleScope comma(CommaLocale());
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "quvex-220", 14, "Quvex 220", kmQuvex220, {"General"},
       // Relay 1 on alarm item 1 with the setpoint 230.5; the limits of the voltage 100.25
       // and 230.26 (singles, high word first).
       {{0x0100, {0, 1, 3, 5, 400, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0x4366, 0x8000, 0x42C8, 0x8000, 0x4366, 0x428F}},
        {0x0117, {0, 1}}},
       {{0x0100, 21}, {0x0117, 2}},
       0x0100}));
  LocaleRoundTrip(CommaLocale(), {"AlarmSetpoint=230.5"});
}

// ---- The Quvex family (Quvex 240): General 0x0100, 34 words ------------------------------
TEST_F(QuvexRoundTrip, UnusualWordsOfAQuvex240GoBackAsTheyCame) {
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "quvex-240", 15, "Quvex 240", kmQuvex240, {"General"},
       {// Password 0, address 1, baud all ones, parity 7, current input 0 with divider all
        // ones and sensor 5, voltage input all ones with sensor all ones; AO1 on quantity 30
        // with signs 3 and all ones and limits all ones and 0; AO2 on all ones with signs
        // 0 and 2 and limits 0 and all ones; RO1 mode 3, on time all ones, alarm item 9 (no
        // item: its setpoint of all ones shows empty), operator 2, delay all ones; RO2 mode all
        // ones, on time 0, item 3 with the setpoint 0.1234567 kW (shown rounded), operator
        // all ones, delay 0; backlight all ones.
        {0x0100, {0,     1, kOnes, 7, 0, kOnes, 5,     kOnes, kOnes, 30, 3, kOnes, kOnes, 0, kOnes, 0, 0,
                  2,     kOnes, 3, kOnes, 9, 2, kOnes, kOnes, kOnes, kOnes, 0, 3, kOnes, 0, 0x3DFC, 0xD6DE, kOnes}}},
       {{0x0100, 34}},
       0x0100}));
  RoundTrip();
}

} // namespace
} // namespace SettingsRoundTripE2ETest
