// The -X window's password gate against pelora-sim: on Modbus TCP a page's
// write reaches the meter only after the meter's password has been entered
// as the meter holds it (leading zeros included), once per polling run or
// before every write with PasswordAlways; a wrong entry shows the family's
// message under "Confirm", Cancel shows nothing, and on a serial line the
// gate asks nothing. What reaches the meter is read from the simulator.
#include "families/x/KelVroXRegisters.h"
#include "families/x/frmKelVroXForm.h"
#include "framework/PasswordGate.h"
#include "core/MeterBank.h"
#include "support/HeldSettings.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr uint8_t kKelVroXPasswordGateX = 5;
// The meter's password, 42: the window holds it as "0042".
constexpr quint16 kMeterPassword = 42;
const QString kWrong = QStringLiteral("Confirm: Password is wrong. Can't send these parameters to the device!");
// A read nothing else of the window sends on the Real-Time page.
const QString kKelVroXPasswordGateMarker = QStringLiteral("00,03,05,2D,00,03");

class KelVroXPasswordGateE2E : public TSimulatorFixture<TFormKelVroXForm>,
                               public testing::WithParamInterface<TSimLine> {
protected:
  void SetUp() override {
    ASSERT_TRUE(StartSimulator(Profiles({{kKelVroXPasswordGateX, "kelvro-hz"}}), GetParam()));
    ASSERT_TRUE(sim->bank().write(kKelVroXPasswordGateX, Table::HoldingRegisters, 0x1000, {kMeterPassword}));
    x = &Attach(kKelVroXPasswordGateX, QStringLiteral("HZ"), nullptr, kmKelvroHZ);
    x->PageIndex = KelVroXPage::RealTime;
    x->Settings.MaxMinStatisticMode = 1;
    x->Settings.TrendRecordTimeInterval = QStringLiteral("15");
    // The Other page's values as a loaded file gives them: the section may go.
    ImportOwnSettings(*x);
    StartAndReadPassword();
  }
  void TearDown() override {
    SetPasswordAlwaysOption({});
    TSimulatorFixture::TearDown();
  }

  void StartAndReadPassword() {
    ASSERT_TRUE(port->StartPolling());
    ASSERT_TRUE(WaitFor([&] { return !x->Settings.DevicePassword.isEmpty(); })) << "the general block is read on connect";
    ASSERT_EQ(x->Settings.DevicePassword, "0042");
  }
  void Restart() {
    StopPolling();
    StartAndReadPassword();
  }

  // A page's write: the gate, then the Other section queued.
  bool PageWrite() {
    if (!x->AskWriteGate({})) return false;
    x->WriteSection(GatePassed(), TKelVroXSection::Other);
    return true;
  }
  // The Other section's writes the meter has received.
  int WritesReceived() const { return int(Received().filter(QRegularExpression("^05,10,10,15,")).size()); }
  // Waits until the meter has received everything queued so far.
  bool Settled() {
    const QString marker = "05" + kKelVroXPasswordGateMarker.mid(2);
    const qsizetype before = Received().count(marker);
    QueueRequests(*x, QList<TFamilyRequestText>() << TFamilyRequestText{kKelVroXPasswordGateMarker});
    return WaitFor([&] { return Received().count(marker) > before; });
  }
  static int PasswordQuestions(const ScriptedDialogs &Dialogs) {
    int questions = 0;
    for (const auto &shown : Dialogs.Shown)
      if (shown.Kind == ScriptedDialogs::DialogKind::PasswordQuery) ++questions;
    return questions;
  }

  TFormKelVroXForm *x = nullptr;
};

using KelVroXPasswordGateTcpE2E = KelVroXPasswordGateE2E;

TEST_P(KelVroXPasswordGateTcpE2E, OnlyThePasswordAsTheMeterHoldsItLetsAWriteThrough) {
  struct Case {
    const char *what;
    std::optional<QString> entry; // none: the dialog is cancelled
    bool writes;
    QStringList messages;
  };
  const Case cases[] = {{"right password", QStringLiteral("0042"), true, {}},
                        {"without its leading zeros", QStringLiteral("42"), false, {kWrong}},
                        {"another password", QStringLiteral("4711"), false, {kWrong}},
                        {"cancelled", std::nullopt, false, {}}};
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    if (c.entry)
      dialogs.AnswerText(*c.entry);
    else
      dialogs.Answer(TMsgResult::Cancel);
    const int before = WritesReceived();
    EXPECT_EQ(PageWrite(), c.writes) << c.what;
    ASSERT_TRUE(Settled()) << c.what;
    EXPECT_EQ(WritesReceived() - before, c.writes ? 1 : 0) << c.what;
    EXPECT_EQ(dialogs.Messages(), c.messages) << c.what;
    EXPECT_EQ(PasswordQuestions(dialogs), 1) << c.what;
  }
}

TEST_P(KelVroXPasswordGateTcpE2E, PasswordAlwaysAsksBeforeEveryWriteElseOncePerPollingRun) {
  bool always = false;
  SetPasswordAlwaysOption([&always] { return always; });
  struct Case {
    bool always;
    int first, second, afterRestart;
  };
  for (const Case c : {Case{true, 1, 1, 1}, Case{false, 1, 0, 1}}) {
    always = c.always;
    const auto write = [&](int questions) {
      ScriptedDialogs dialogs;
      if (questions) dialogs.AnswerText(QStringLiteral("0042"));
      EXPECT_TRUE(PageWrite()) << "always " << c.always;
      EXPECT_EQ(PasswordQuestions(dialogs), questions) << "always " << c.always;
      ASSERT_TRUE(Settled());
    };
    Restart();
    write(c.first);
    write(c.second);
    Restart();
    write(c.afterRestart);
  }
  EXPECT_EQ(WritesReceived(), 6);
}

using KelVroXPasswordGateSerialE2E = KelVroXPasswordGateE2E;

TEST_P(KelVroXPasswordGateSerialE2E, OnASerialLineTheGateAsksNothing) {
  ScriptedDialogs dialogs;
  EXPECT_TRUE(PageWrite());
  EXPECT_TRUE(PageWrite());
  ASSERT_TRUE(Settled());
  EXPECT_EQ(WritesReceived(), 2);
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tcp, KelVroXPasswordGateTcpE2E, testing::Values(TSimLine::Tcp));
INSTANTIATE_TEST_SUITE_P(Pty, KelVroXPasswordGateSerialE2E, testing::Values(TSimLine::Serial));

} // namespace
