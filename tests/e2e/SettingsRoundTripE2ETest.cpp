// What a window read from its meter it writes back word for word, and what
// it exported it imports: for every family and settings section, pelora-sim
// serves unusual words (zeros, codes past the pages' lists, all ones where
// the register holds them, a five-digit password); the round trip itself is
// SettingsRoundTrip.h. The VQ family's cases are KelvroVQRoundTripE2ETest.cpp.
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvrol/frmKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/quvex/frmQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "families/x/frmKelVroX.h"
#include "families/x/frmKelVroXForm.h"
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

// ---- The classic family (Kelvro+): General 0x0100 and 0x0113, Alarm 0x0330 ----------
using KelvroRoundTrip = TSettingsRoundTrip<TFormKelvroForm, TFormKelvro>;

TEST_F(KelvroRoundTrip, UnusualWordsGoBackAsTheyCame) {
  QList<quint16> alarm(31, 0);
  // Every rule enabled and on DO1, the delay index 255; rule 1 on item 99 (no
  // item) with its raw setpoint, rule 2's operator all ones.
  alarm[0] = 0x01FF;
  alarm[1] = 255;
  alarm[2] = 0x01FF;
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
  // The list shows no item for a code it does not hold.
  OpenSettings(window, "General");
  ASSERT_TRUE(WaitFor([&] { return Find<QComboBox>(window, "ComboVWire") != nullptr; }));
  EXPECT_EQ(Find<QComboBox>(window, "ComboVWire")->currentIndex(), -1);
}

// ---- The Quvex family (Quvex 220): General 0x0100 and the voltage sensor 0x0117 -----
using QuvexRoundTrip = TSettingsRoundTrip<TFormQuvex200Form, TFormQuvex200>;

TEST_F(QuvexRoundTrip, UnusualWordsGoBackAsTheyCame) {
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "quvex-220", 14, "Quvex 220", kmQuvex220, {"General"},
       {// Password all ones, address 1, baud 0, Imax 0, Umax all ones, relays 3 and all ones
        // with on times 0 and all ones, AO object 3, backlight all ones, alarm item 4 (no
        // item: its setpoint 0), operator 2, delay all ones, output 3, limits 0.
        {0x0100, {kOnes, 1, 0, 0, kOnes, 3, 0, kOnes, kOnes, 3, kOnes, 4, 2, kOnes, 3, 0, 0, 0, 0, 0, 0}},
        {0x0117, {0, kOnes}}},
       {{0x0100, 21}, {0x0117, 2}},
       0x0100}));
  RoundTrip();
}

// ---- The -X family (Kelvro-HZ): every section -----------------------------------------
using KelVroXRoundTrip = TSettingsRoundTrip<TFormKelVroXForm, TFormKelVroX>;

TEST_F(KelVroXRoundTrip, UnusualWordsGoBackAsTheyCame) {
  QList<quint16> rules(80, 0);
  // Rule 1 on item 247 (no item) with its raw setpoint, operator 0, delay all ones;
  // rule 2's operator 4; rules 3 to 16 all zero.
  rules[0] = 247;
  rules[2] = 4321;
  rules[3] = kOnes;
  rules[4] = 1;
  rules[6] = 4;
  QList<quint16> season1(75, 0); // every word 0: month 0, no sector
  QList<quint16> season2(75, 0);
  season2[1] = 13; // months past December, tariffs past the list
  season2[6] = kOnes;
  season2[18] = 7;
  season2[74] = kOnes;
  const QList<QString> pages{"General",       "Digital I/O", "Demand", "Energy",
                             "TOU Schedules", "Alarm",       "Voltage Eligibility Ratio", "Other"};
  ASSERT_NO_FATAL_FAILURE(Start(
      {5, "kelvro-hz", 3, "Kelvro-HZ", kmKelvroHZ, pages,
       {// General: password 12345, address 5, baud 0, wirings past their lists, PT 0.
        {0x1000, {12345, 5, 0, 7, kOnes, 0, 0, 0, 0}},
        // Outputs: DO type 9, outputs all ones and 0, width all ones, constant 0, relays 3
        // and all ones with on times 0 and all ones; backlight all ones.
        {0x1009, {9, kOnes, 0, kOnes, 0, 3, 0, kOnes, kOnes, kOnes}},
        // Demand period 0, method 16 (the fifth bit), sub-interval all ones.
        {0x1013, {0}},
        {0x1015, {3}},
        {0x1018, {16, kOnes}},
        // Directions past their list; alarm on; RO type 2; every rule's flags set.
        {0x101A, {5, kOnes, 2}},
        {0x101D, {1, 2, kOnes, kOnes, kOnes, kOnes, kOnes, 0x00FF, 0x00FF}},
        // Trend interval 0.
        {0x1027, {0}},
        // Energy: TOU off, billing mode 3, day 0, 23:59:59, freeze all ones at 0:00:00,
        // reset mode 2, month 0, day 99, 0:00:00.
        {0x1028, {0, 0, 0, 3, 0, 23, 59, 59, kOnes, 0, 0, 0, 0, 2, 0, 0, 99, 0, 0, 0}},
        {0x103D, {1, 4, kOnes}},
        // DI sync on DI 9, condition 0.
        {0x1040, {9, 0}},
        {0x1086, season1},
        {0x10D1, season2},
        {0x14F0, rules},
        // Eligibility: limits 0 and 230.5 V, modes 2 and all ones, the last day of 2099.
        {0x32A8, {0, 2305, 0, 2305, 0, 2305, 2, 0, 2099, 12, 31, 23, 59, 59, kOnes, 0, 2099, 12, 31, 0, 0, 0}}},
       {{0x1000, 9},   {0x1012, 1},  {0x101A, 3},  {0x1009, 9},  {0x101E, 1},  {0x1013, 1},  {0x1018, 2},
        {0x1040, 2},   {0x1028, 1},  {0x102B, 6},  {0x1032, 4},  {0x1037, 5},  {0x103E, 2},  {0x1086, 75},
        {0x10D1, 75},  {0x111C, 75}, {0x1167, 75}, {0x103D, 1},  {0x1025, 1},  {0x14F0, 80}, {0x101D, 1},
        {0x101F, 6},   {0x32A8, 7},  {0x32B0, 7},  {0x32B8, 6},  {0x1015, 1},  {0x1027, 1}},
       0x052D}));
  RoundTrip();
}

} // namespace
} // namespace SettingsRoundTripE2ETest
