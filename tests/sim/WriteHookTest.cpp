// A profile's write hook and the unit 254 rule, end to end: a test meter whose
// command register clears its counter, written by a bare master over TCP and
// over a pty, and answering unit 254 over TCP only.
#include "LineClient.h"

#include "core/MeterBank.h"
#include "core/MeterProfiles.h"
#include "core/SimulatorThread.h"
#include "support/PtyPair.h"

#include <gtest/gtest.h>

namespace {

// The test meter: a counter at 0x0010, a command register at 0x0011 whose
// value 1 clears the counter (and reads back 0 once done), 0x0012 plain.
constexpr quint16 kCounter = 0x0010;
constexpr quint16 kCommand = 0x0011;
constexpr quint16 kClearCounter = 1;
constexpr quint16 kCount = 1234;

const QString kProfile = QStringLiteral("counter-test");

void AddCounterProfile() {
  MeterProfile profile;
  profile.name = kProfile;
  profile.description = QStringLiteral("a counter cleared through a command register");
  profile.load = [](RegisterStore &store, int) { store.write(Table::HoldingRegisters, kCounter, {kCount, 0, 7}); };
  profile.onWrite = [](RegisterStore &store, Table table, quint16 start, int count) {
    if (table != Table::HoldingRegisters || kCommand < start || kCommand >= start + count)
      return;
    if (store.read(Table::HoldingRegisters, kCommand, 1).value(0) == kClearCounter)
      store.write(Table::HoldingRegisters, kCounter, {0, 0});
  };
  profile.answersUnit254 = true;
  AddMeterProfile(profile);
}

// The request frames of both framings for unit `unit` (hex).
struct Line {
  const char *name;
  bool tcp;
};

class WriteHookTest : public testing::TestWithParam<Line> {
protected:
  void SetUp() override {
    AddCounterProfile();
    SimulatorConfig config{.slaves = {}, .profiles = {{5, kProfile}, {6, QStringLiteral("demo")}}};
    QString error;
    sim = ServeOnLine(config, GetParam().tcp, pty, master, &error);
    ASSERT_TRUE(sim) << qPrintable(error);
  }

  QByteArray Frame(const char *hex) const { return GetParam().tcp ? Tcp(0x0042, hex) : Rtu(hex); }

  // The reply to `hex`, or empty when none came.
  QByteArray Exchange(const char *hex, int replySize) {
    EXPECT_TRUE(master.send(Frame(hex)));
    const int size = replySize + (GetParam().tcp ? 6 : 2);
    return master.receive(size, replySize ? LineClient::kReplyLimitMs : LineClient::kSilenceMs).bytes();
  }

  QList<quint16> Registers() const { return sim->bank().read(5, Table::HoldingRegisters, kCounter, 3); }

  PtyPair pty;
  std::unique_ptr<SimulatorThread> sim;
  LineClient master;
};

TEST_P(WriteHookTest, TheCommandRegisterClearsTheCounter) {
  // A write elsewhere leaves the counter alone.
  EXPECT_EQ(Exchange("050600120009", 6), Frame("050600120009"));
  EXPECT_EQ(Registers(), (QList<quint16>{kCount, 0, 9}));
  // Another command value is stored and does nothing.
  EXPECT_EQ(Exchange("050600110002", 6), Frame("050600110002"));
  EXPECT_EQ(Registers(), (QList<quint16>{kCount, 2, 9}));
  // The clear command, once by a single write and once inside a block write.
  EXPECT_EQ(Exchange("050600110001", 6), Frame("050600110001"));
  EXPECT_EQ(Registers(), (QList<quint16>{0, 0, 9}));
  sim->bank().write(5, Table::HoldingRegisters, kCounter, {kCount});
  EXPECT_EQ(Exchange("0510001000020404d20001", 6), Frame("051000100002"));
  EXPECT_EQ(Registers(), (QList<quint16>{0, 0, 9}));
  // A refused write stores nothing, so the hook does not run.
  sim->bank().write(5, Table::HoldingRegisters, kCounter, {kCount});
  sim->bank().addFault(Fault::exception(0x04));
  EXPECT_EQ(Exchange("050600110001", 3), Frame("058604"));
  EXPECT_EQ(Registers(), (QList<quint16>{kCount, 0, 9}));
}

TEST_P(WriteHookTest, UnitTwoFiftyFourReachesTheMeterOverTcpOnly) {
  if (GetParam().tcp) {
    // The reply carries the unit the request named.
    EXPECT_EQ(Exchange("fe0300100001", 5), Frame("fe030204d2"));
    EXPECT_EQ(Exchange("fe0600110001", 6), Frame("fe0600110001"));
    EXPECT_EQ(Registers(), (QList<quint16>{0, 0, 7}));
  } else {
    EXPECT_TRUE(Exchange("fe0300100001", 0).isEmpty()) << "an RTU bus has no unit 254";
  }
  // The demo meter at 6 does not take unit 254; it answers at its own address.
  EXPECT_EQ(Exchange("060300000001", 5), Frame("0603020600"));
}

INSTANTIATE_TEST_SUITE_P(Lines, WriteHookTest, testing::Values(Line{"Tcp", true}, Line{"Pty", false}),
                         [](const testing::TestParamInfo<Line> &info) { return std::string(info.param.name); });

TEST(WriteHook, FollowsTheMeterToItsNewAddress) {
  MeterBank bank;
  bank.addSlave(3);
  QList<int> calls;
  bank.setAddressRegister(3, 0x0101);
  bank.setWriteHook(3, [&](RegisterStore &, Table, quint16 start, int count) { calls << start << count; });
  bank.answer(Framing::Rtu, Rtu("030601010009"), QStringLiteral("rtu:test"));
  bank.answer(Framing::Rtu, Rtu("090600200001"), QStringLiteral("rtu:test"));
  EXPECT_FALSE(bank.hasSlave(3));
  EXPECT_EQ(calls, (QList<int>{0x0101, 1, 0x0020, 1}));
}

} // namespace
