// The password gate of the device windows against pelora-sim: on a Modbus
// TCP connection a write reaches the meter only after the meter's password
// has been entered (once per connection, or every time with PasswordAlways);
// on a serial line the gate does not ask. What reaches the meter is read
// from the simulator's request log.
#include "framework/PasswordGate.h"
#include "comm/frmPModbus.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "framework/frmPassword.h"
#include "platform/SerialPortMap.h"

#include "support/FakePortHost.h"
#include "support/PtyPair.h"
#include "support/RequestQueueAccess.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFamily.h"
#include "support/SimulatorPort.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr int kPasswordGateWaitMs = 10000;
constexpr int kComNumber = 6;
const QString kMeterPassword = QStringLiteral("0815");
// Read by the test after a refusal: once the meter has seen it, a write
// queued before it would have reached the meter too.
const QString kPasswordGateMarker = QStringLiteral("01,01,00,00,00,08");
const QString kWrong = QStringLiteral("Prompt: Password is wrong. Can't send the parameters to the device!");

class PasswordGateTest : public testing::Test {
protected:
  void TearDown() override {
    SetPasswordAlwaysOption({});
    if (port) port->Master().Close();
    window.reset();
    port.reset();
    sim.reset();
    SerialPortMap::Clear();
  }

  void Connect(bool Network) {
    SimulatorConfig config{.slaves = {1}};
    if (Network) {
      config.tcpPort = 0;
    } else {
      pty.emplace();
      ASSERT_TRUE(pty->isOpen()) << pty->errorString().toStdString();
      config.rtuPaths = {pty->deviceA()};
    }
    sim = std::make_unique<SimulatorThread>(config);
    ASSERT_TRUE(sim->isServing()) << sim->errorString().toStdString();
    port = std::make_unique<TFormPModbus>();
    if (Network)
      PointAtSimulatorTcp(*port, sim->tcpPort());
    else
      PointAtSimulatorSerial(*port, kComNumber, pty->deviceB());
    port->Master().QueryInterval = 20;
    port->Master().QueryTimeout = 500;
    ASSERT_TRUE(port->Master().Open());
    window = std::make_unique<TTestFamilyForm>(1, QStringLiteral("Meter"));
    // As the family decoder leaves it once the meter's password has been read.
    window->DevicePassword = kMeterPassword;
    port->AddDevice(window.get());
    ASSERT_TRUE(port->StartPolling());
  }

  void Reconnect() {
    ASSERT_TRUE(port->StopPolling());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !port->Started; }, kPasswordGateWaitMs));
    ASSERT_TRUE(port->StartPolling());
  }

  // A write a user asked for: the window's gate, then the relay command queued.
  bool PageWrite() {
    if (!window->AskWriteGate({})) return false;
    window->WriteRelay(true);
    return true;
  }

  // The requests the meter received, as request texts.
  QStringList Received() const {
    QStringList texts;
    for (const LoggedRequest &request : sim->bank().requests()) {
      const QByteArray pdu = port->IsNetwork ? request.frame.mid(6) : request.frame.chopped(2);
      texts << QString::fromLatin1(pdu.toHex(',').toUpper());
    }
    return texts;
  }

  // Relay writes (function 05) the meter has received.
  int WritesReceived() const { return int(Received().filter(QRegularExpression(QStringLiteral("^01,05,"))).size()); }

  // Waits until the meter has received everything queued so far.
  bool Settled() {
    const qsizetype before = Received().count(kPasswordGateMarker);
    QueueRequests(*window, QStringList() << kPasswordGateMarker);
    return QTest::qWaitFor([&] { return Received().count(kPasswordGateMarker) > before; }, kPasswordGateWaitMs);
  }

  static int PasswordQuestions(const ScriptedDialogs &Dialogs) {
    int questions = 0;
    for (const auto &shown : Dialogs.Shown)
      if (shown.Kind == ScriptedDialogs::DialogKind::PasswordQuery) {
        EXPECT_EQ(shown.Caption, "Password");
        EXPECT_EQ(shown.Text, "Input device password:");
        ++questions;
      }
    return questions;
  }

  FakePortHost host;
  std::optional<PtyPair> pty;
  std::unique_ptr<SimulatorThread> sim;
  std::unique_ptr<TFormPModbus> port;
  std::unique_ptr<TTestFamilyForm> window;
};

TEST_F(PasswordGateTest, OnTcpOnlyTheMetersPasswordLetsAWriteThrough) {
  Connect(true);
  if (HasFatalFailure()) return;
  struct Case {
    const char *what;
    std::optional<QString> entry; // none: the dialog is cancelled
    bool writes;
    QStringList messages;
  };
  const Case cases[] = {{"right password", kMeterPassword, true, {}},
                        {"wrong password", QStringLiteral("4711"), false, {kWrong}},
                        {"empty entry", QString(), false, {kWrong}},
                        {"longer entry, cut to four digits", QStringLiteral("08159"), true, {}},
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
  EXPECT_EQ(sim->bank().read(1, Table::Coils, 4, 1), QList<quint16>{1});
}

TEST_F(PasswordGateTest, PasswordAlwaysDecidesWhetherTheNextWriteAsksAgain) {
  Connect(true);
  if (HasFatalFailure()) return;
  bool always = false;
  SetPasswordAlwaysOption([&always] { return always; });
  // Password questions of two writes, then of a write after a reconnect.
  struct Case {
    bool always;
    int first, second, afterReconnect;
  };
  for (const Case c : {Case{false, 1, 0, 1}, Case{true, 1, 1, 1}}) {
    always = c.always;
    const auto write = [&](int questions) {
      ScriptedDialogs dialogs;
      if (questions) dialogs.AnswerText(kMeterPassword);
      EXPECT_TRUE(PageWrite()) << "always " << c.always;
      EXPECT_EQ(PasswordQuestions(dialogs), questions) << "always " << c.always;
      // Sent before the reconnect that follows, which drops what is queued.
      ASSERT_TRUE(Settled());
    };
    Reconnect();
    write(c.first);
    write(c.second);
    Reconnect();
    write(c.afterReconnect);
  }
  EXPECT_EQ(WritesReceived(), 6);
}

TEST_F(PasswordGateTest, UntilTheMetersPasswordHasBeenReadNothingIsWritten) {
  Connect(true);
  if (HasFatalFailure()) return;
  window->DevicePassword.clear();
  ScriptedDialogs dialogs;
  EXPECT_FALSE(PageWrite());
  ASSERT_TRUE(Settled());
  EXPECT_EQ(WritesReceived(), 0);
  EXPECT_EQ(PasswordQuestions(dialogs), 0) << "no entry can be checked yet";
  EXPECT_EQ(dialogs.Messages(), QStringList{"Prompt: " + SPasswordUnknown});
}

TEST_F(PasswordGateTest, OnASerialLineTheGateDoesNotAsk) {
  Connect(false);
  if (HasFatalFailure()) return;
  ScriptedDialogs dialogs;
  EXPECT_TRUE(PageWrite());
  EXPECT_TRUE(PageWrite());
  ASSERT_TRUE(QTest::qWaitFor([&] { return WritesReceived() == 2; }, kPasswordGateWaitMs));
  EXPECT_TRUE(dialogs.Shown.isEmpty());
  EXPECT_EQ(sim->bank().read(1, Table::Coils, 4, 1), QList<quint16>{1});

  // A window that hangs on no connection is not asked either.
  TTestFamilyForm detached(2);
  EXPECT_TRUE(detached.AskWriteGate({}));
  EXPECT_TRUE(dialogs.Shown.isEmpty());
}

// A write's two prompts in their order: the one refused ends the write
// before the other is asked; an empty question asks only the password.
TEST(WritePrompts, EachOrderAsksUntilAPromptRefuses) {
  struct Case {
    const char *what;
    TGateOrder order;
    QString question;
    bool password;        // what the window's password check answers
    TMsgResult answer;    // to the question, when asked
    QStringList asked;    // "password" and the question, in order
    bool passes;
  };
  const QString q = QStringLiteral("Send?");
  const Case cases[] = {
      {"password first, both pass", TGateOrder::PasswordFirst, q, true, TMsgResult::Yes, {"password", "Confirm: Send?"}, true},
      {"password first, refused", TGateOrder::PasswordFirst, q, false, TMsgResult::Yes, {"password"}, false},
      {"password first, answered No", TGateOrder::PasswordFirst, q, true, TMsgResult::No, {"password", "Confirm: Send?"}, false},
      {"question first, both pass", TGateOrder::QuestionFirst, q, true, TMsgResult::Yes, {"Confirm: Send?", "password"}, true},
      {"question first, answered No", TGateOrder::QuestionFirst, q, true, TMsgResult::No, {"Confirm: Send?"}, false},
      {"question first, password refused", TGateOrder::QuestionFirst, q, false, TMsgResult::Yes, {"Confirm: Send?", "password"}, false},
      {"no question", TGateOrder::PasswordFirst, QString(), true, TMsgResult::Yes, {"password"}, true},
  };
  for (const Case &c : cases) {
    ScriptedDialogs dialogs;
    dialogs.Answer(c.answer);
    QStringList asked;
    const auto password = [&] {
      asked << dialogs.Messages() << QStringLiteral("password");
      dialogs.Shown.clear();
      return c.password;
    };
    EXPECT_EQ(AskWritePrompts(password, {c.question, SCaptionConfirm, c.order}), c.passes) << c.what;
    asked << dialogs.Messages();
    EXPECT_EQ(asked, c.asked) << c.what;
    dialogs.Replies.clear(); // the answer to a question never asked
  }
}

} // namespace
