// A meter's refusal (an exception reply: address, function + 0x80, code)
// against pelora-sim over TCP and a serial pty: the port takes it as soon as
// it is whole, as it takes a normal reply, so the user hears of it at once
// and the other requests on the connection do not wait for the time-out.
// The time-out is set far beyond every wait of the test: a refusal taken
// only at the time-out never arrives within them.
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "families/small/quvex/frmQuvex200Form.h"
#include "support/FamilyTypeRow.h"
#include "support/PageIndexUI.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatorFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kAddress = 2;
// An hour: no wait of the test comes near it.
constexpr int kLongTimeoutMs = 3600 * 1000;

class ExceptionReplyE2E : public TSimulatorFixture<TFormQuvex200Form>, public testing::WithParamInterface<TSimLine> {};

TEST_P(ExceptionReplyE2E, ARefusalIsTakenWhenItIsWholeNotAtTheTimeOut) {
  ASSERT_TRUE(StartSimulator(Profiles({{kAddress, "quvex-240"}}), GetParam()));
  TFormQuvex200Form &w = Attach(kAddress, "Q240", nullptr, FamilyTypeRow<TFormQuvex200Form>(kmQuvex240),
                                PageIndexUIClass());
  port->ActiveDevice = &w;
  ASSERT_TRUE(port->StartPolling());
  ASSERT_TRUE(WaitFor([&] { return w.General.Address == "2"; }));
  port->Master().QueryTimeout = kLongTimeoutMs;
  sim->bank().addFault(Fault::exception(4).forSlave(kAddress).forFunction(0x10));

  ScriptedDialogs dialogs;
  dialogs.AnswerText("1.00");
  // Over TCP the user entered the meter's password before.
  w.PasswordEntered = true;
  ASSERT_TRUE(w.AskPresetEnergy(0, QString()));
  ASSERT_TRUE(WaitFor([&] { return !dialogs.Messages().isEmpty(); })) << "the refusal waited for the time-out";
  EXPECT_TRUE(dialogs.Messages().first().contains("exception 04")) << dialogs.Messages().first().toStdString();
  // The requests after it go on at once.
  EXPECT_TRUE(WaitForQueueHandled(w, "01,03,F0,00,00,09"));
  EXPECT_EQ(sim->bank().read(kAddress, Table::HoldingRegisters, 0x0300, 2), (QList<quint16>{0x0012, 0xD687}))
      << "the meter kept its counter";
}

INSTANTIATE_TEST_SUITE_P(Lines, ExceptionReplyE2E, testing::Values(TSimLine::Serial, TSimLine::Tcp),
                         [](const auto &info) { return info.param == TSimLine::Serial ? "Serial" : "Tcp"; });

} // namespace
