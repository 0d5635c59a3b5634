// What a window read from its meter it writes back word for word, and what
// it exported it imports: for every family and settings section, pelora-sim
// serves unusual words (zeros, codes past the pages' lists, all ones where
// the register holds them, a five-digit password); the round trip itself is
// SettingsRoundTrip.h. The -X models' cases are KelVroXRoundTripE2ETest.cpp.
#include "families/small/kelvro/frmKelvro.h"
#include "families/small/kelvro/frmKelvroForm.h"
#include "families/small/kelvrol/frmKelvroL.h"
#include "families/small/kelvrol/frmKelvroLForm.h"
#include "families/small/quvex/frmQuvex200.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "families/vq/frmKelvroVQ.h"
#include "families/vq/frmKelvroVQForm.h"
#include "SettingsRoundTrip.h"
#include "support/LogPrinters.h"

#include <QComboBox>
#include <QFile>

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
        // with on times 0 and all ones, AO object 3, backlight all ones, alarm item 4 (no
        // item: its setpoint 0), operator 2, delay all ones, output 3, limits 0.
        {0x0100, {kOnes, 1, 0, 0, kOnes, 3, 0, kOnes, kOnes, 3, kOnes, 4, 2, kOnes, 3, 0, 0, 0, 0, 0, 0}},
        {0x0117, {0, kOnes}}},
       {{0x0100, 21}, {0x0117, 2}},
       0x0100}));
  RoundTrip();
}

// ---- The Quvex family (Quvex 240): General 0x0100, 34 words ------------------------------
TEST_F(QuvexRoundTrip, UnusualWordsOfAQuvex240GoBackAsTheyCame) {
  ASSERT_NO_FATAL_FAILURE(Start(
      {1, "quvex-240", 15, "Quvex 240", kmQuvex240, {"General"},
       {// Password 0, address 1, baud all ones, parity 7, current input 0 with divider all
        // ones and sensor 5, voltage input all ones with sensor all ones; AO1 on quantity 30
        // with signs 3 and all ones and limits all ones and 0; AO2 on all ones with signs
        // 0 and 2 and limits 0 and all ones; RO1 mode 3, on time all ones, alarm item 9 (no
        // item: its setpoint 0), operator 2, delay all ones; RO2 mode all ones, on time 0,
        // item 0 with the setpoint 0, operator all ones, delay 0; backlight all ones.
        {0x0100, {0,     1, kOnes, 7, 0, kOnes, 5,     kOnes, kOnes, 30, 3, kOnes, kOnes, 0, kOnes, 0, 0,
                  2,     kOnes, 3, kOnes, 9, 2, kOnes, 0, 0, kOnes, 0, 0, kOnes, 0, 0, 0, kOnes}}},
       {{0x0100, 34}},
       0x0100}));
  RoundTrip();
}

// ---- The VQ family (Kelvro VQT): what it exported it imports ------------------------
using KelvroVQRoundTrip = TSettingsRoundTrip<TFormKelvroVQForm, TFormKelvroVQ>;

TEST_F(KelvroVQRoundTrip, WhatItExportedItImportsAndExportsAgainUnchanged) {
  QList<quint16> general(29, 0);
  // Address 3, voltage wiring past its list, current wiring all ones, demand method 0
  // (a list counted from 1), directions past their list, SOE module 9.
  general[1] = 3;
  general[3] = 9;
  general[4] = kOnes;
  general[7] = 1000;
  general[9] = 5;
  general[18] = 2;
  general[27] = 9;
  QList<quint16> alarm(88, 0); // every rule's operator 0: none chosen
  alarm[8] = 500;              // rule 1 on an item past the list, raw setpoint
  alarm[10] = 1234;
  ASSERT_NO_FATAL_FAILURE(Start({3,
                                 "kelvro-vqt",
                                 10,
                                 "Kelvro VQT",
                                 2,
                                 {"General", "I/O Modules *1", "Alarm", "TOU"},
                                 // The TOU parameters with a fault word of 0: a fault would be reported
                                 // in a message box when the TOU page shows them.
                                 {{0x1000, general}, {0x1046, alarm}, {0x7800, QList<quint16>(15, 0)}},
                                 {},
                                 0x1000}));
  ASSERT_NO_FATAL_FAILURE(ReadSettingsPages());
  const QString file = TestDir() + QStringLiteral("/VQT.pmt");
  EXPECT_EQ(Errors(Export(file)).join('\n').toStdString(), "");
  QByteArray exported = FileBytes(file);
  EXPECT_TRUE(exported.contains("\r\nDemandCalculationMethod=-1\r\n"));
  EXPECT_TRUE(exported.contains("\r\nVoltageWiring=9\r\n"));
  // The alarm and module pages are not built yet and read nothing, so their
  // keys are as a file left them: a rule with no operator chosen (an unset
  // rule of a meter reads so) and a relay output that chose neither.
  exported.replace("\r\nAlarmRule3Operator=0\r\n", "\r\nAlarmRule3Operator=-1\r\n");
  exported.replace("\r\nM12_ROOutput=0\r\n", "\r\nM12_ROOutput=-1\r\n");
  exported.replace("\r\nLog3_LoggingTimer=0\r\n", "\r\nLog3_LoggingTimer=-1\r\n");
  exported.replace("\r\nM11_ROOutput=0\r\n", "\r\nM11_ROOutput=5\r\n");
  QFile edited(file);
  ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
  edited.write(exported);
  edited.close();
  EXPECT_EQ(Import(file).join('\n').toStdString(), kLoaded.toStdString());
  const QString again = TestDir() + QStringLiteral("/VQT-again.pmt");
  EXPECT_EQ(Errors(Export(again)).join('\n').toStdString(), "");
  const QByteArray reexported = FileBytes(again);
  EXPECT_EQ(reexported, exported);
  EXPECT_TRUE(reexported.contains("\r\nAlarmRule3Operator=-1\r\n"));
  EXPECT_TRUE(reexported.contains("\r\nLog3_LoggingTimer=-1\r\n"));
}

} // namespace
} // namespace SettingsRoundTripE2ETest
