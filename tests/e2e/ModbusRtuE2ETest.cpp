// The serial master against the simulator over a socat pty pair: real bytes on
// a real tty, answered by an independent Modbus slave.
#include "comm/VxModbus.h"
#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"
#include "platform/SerialPortMap.h"
#include "support/PtyPair.h"

#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The number is only a key: SetUp maps it to one end of the pty pair and gives the same number to
// the master, so the two calls have to agree.
constexpr int kComNumber = 7;

// What one exchange reported, gathered from the master's callbacks. A number still at -1 was never
// set. The F03, F05 and F10 handlers fill it by position, so the order of the first five members
// matters.
struct Outcome {
  int result = -1;
  QString event;     // which function event fired, e.g. "F03"
  int slave = -1;
  int start = -1;
  // Holds register values for F03, but the single written value for F05 and the register count for
  // F10.
  QVector<uint16_t> words;
  QVector<bool> bits;
  int exceptionCode = -1;
};

// Joins the master and the simulator through the two ends of one pty pair. Members are destroyed
// in reverse order, so the master goes first, then the simulator, and the pty they both use goes
// last.
class RtuE2E : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(pty.isOpen()) << pty.errorString().toStdString();
    sim = std::make_unique<SimulatorThread>(SimulatorConfig{.rtuPaths = {pty.deviceA()}, .slaves = {1, 2}});
    ASSERT_TRUE(sim->isServing()) << sim->errorString().toStdString();
    // The map is reached through static calls, so the entry would outlive this fixture; TearDown
    // clears it for the next test.
    SerialPortMap::SetDevice(kComNumber, pty.deviceB());
    master.SetPortNum(kComNumber);
    master.SetBaudrate(19200);
    master.QueryInterval = 50;
    // The delays in the fault table are chosen around this limit: 150 ms falls inside it, 700 ms
    // outside.
    master.QueryTimeout = 400;
    master.OnQueryData = [this](QObject *, QByteArray &text) { text = request; };
    // The result code is taken here and not in the function handlers, because F03, F05 and F10
    // replace the whole outcome and put its result back to -1. This event therefore has to come
    // after them, and it alone ends the wait in Exchange.
    master.OnAfterResponse = [this](QObject *) {
      outcome.result = master.ResultCode();
      done = true;
    };
    // Both bit reads share this handler, and its arguments don't tell them apart, so the function
    // code is taken from byte 1 of the request that was sent.
    master.OnF01Response = master.OnF02Response = [this](QObject *, uint8_t slave, uint16_t start,
                                                         const QVector<bool> &bits) {
      outcome.event = QStringLiteral("F0%1").arg(QChar(master.RequestBytes()[1] == 1 ? '1' : '2'));
      outcome.slave = slave;
      outcome.start = start;
      outcome.bits = bits;
    };
    master.OnF03Response = [this](QObject *, uint8_t slave, uint16_t start, const QVector<uint16_t> &words) {
      outcome = {-1, "F03", slave, start, words};
    };
    master.OnF05Response = [this](QObject *, uint8_t slave, uint16_t start, uint16_t value) {
      outcome = {-1, "F05", slave, start, {value}};
    };
    master.OnF10Response = [this](QObject *, uint8_t slave, uint16_t start, uint16_t count) {
      outcome = {-1, "F10", slave, start, {count}};
    };
    // The function code is appended in decimal, so a refused read of holding registers is recorded
    // as "FEx3".
    master.OnFExResponse = [this](QObject *, uint8_t slave, uint8_t fc, int code) {
      outcome.event = QStringLiteral("FEx%1").arg(fc);
      outcome.slave = slave;
      outcome.exceptionCode = code;
    };
    ASSERT_TRUE(master.Open());
  }

  void TearDown() override {
    master.Close();
    SerialPortMap::Clear();
  }

  // Runs a single query and returns a copy of what it reported. The old outcome and flag are
  // cleared before Start, so nothing from an earlier exchange can end the wait. qWaitFor keeps the
  // event loop running, which lets the callbacks fire. If no response event comes within 5 s, the
  // expectation fails and the result stays -1. The text is comma-separated hex bytes without a
  // CRC.
  Outcome Exchange(const QByteArray &text) {
    request = text;
    outcome = {};
    done = false;
    EXPECT_TRUE(master.Start(false));
    EXPECT_TRUE(QTest::qWaitFor([this] { return done; }, 5000));
    return outcome;
  }

  PtyPair pty;
  std::unique_ptr<SimulatorThread> sim;
  TVxModbus master;
  QByteArray request;
  Outcome outcome;
  bool done = false;
};

TEST_F(RtuE2E, ReadsAndWritesOfTheStandardFunctions) {
  MeterBank &bank = sim->bank();
  // Ten coils need two data bytes in the reply, so the coil at address 8 checks that unpacking
  // carries on into the second byte.
  bank.write(1, Table::Coils, 0x0000, {1, 0, 1, 1, 0, 0, 0, 0, 1, 0});
  bank.write(1, Table::DiscreteInputs, 0x0010, {0, 1, 1});
  bank.write(1, Table::HoldingRegisters, 0x0100, {2301, 2302, 2303, 0xFFFF});
  // The same address as in slave 1 with another value, so the read from slave 2 shows that the
  // right meter answered.
  bank.write(2, Table::HoldingRegisters, 0x0100, {7});

  Outcome o = Exchange("01,01,00,00,00,0A");
  EXPECT_EQ(o.result, mrSuccess);
  EXPECT_EQ(o.event, "F01");
  EXPECT_EQ(o.bits, (QVector<bool>{true, false, true, true, false, false, false, false, true, false}));

  o = Exchange("01,02,00,10,00,03");
  EXPECT_EQ(o.event, "F02");
  EXPECT_EQ(o.start, 0x10);
  EXPECT_EQ(o.bits, (QVector<bool>{false, true, true}));

  o = Exchange("01,03,01,00,00,04");
  EXPECT_EQ(o.result, mrSuccess);
  EXPECT_EQ(o.event, "F03");
  EXPECT_EQ(o.words, (QVector<uint16_t>{2301, 2302, 2303, 0xFFFF}));

  o = Exchange("02,03,01,00,00,01");
  EXPECT_EQ(o.slave, 2);
  EXPECT_EQ(o.words, QVector<uint16_t>{7});

  // FF,00 is the Modbus value for switching a coil on. Coil 4 was set to 0 above, so reading back
  // 1 proves the write.
  o = Exchange("01,05,00,04,FF,00");
  EXPECT_EQ(o.result, mrSuccess);
  EXPECT_EQ(o.event, "F05");
  EXPECT_EQ(bank.read(1, Table::Coils, 4, 1), QList<quint16>{1});

  // Function 0x10 with start 0x0200, two registers, four data bytes, then 0x1234 and 0xABCD. The
  // reply confirms only start and count, so the stored values are checked in the bank.
  o = Exchange("01,10,02,00,00,02,04,12,34,AB,CD");
  EXPECT_EQ(o.result, mrSuccess);
  EXPECT_EQ(o.event, "F10");
  EXPECT_EQ(o.start, 0x0200);
  EXPECT_EQ(o.words, QVector<uint16_t>{2});
  EXPECT_EQ(bank.read(1, Table::HoldingRegisters, 0x0200, 2), (QList<quint16>{0x1234, 0xABCD}));
}

struct FaultCase {
  const char *name;
  Fault fault;
  int result;
  int settleMs = 0; // a reply that comes too late must pass before the next exchange
};

class RtuFaults : public RtuE2E, public testing::WithParamInterface<FaultCase> {};

// Runs one exchange under the fault and a second without it, so each case also shows that the
// master recovers and that nothing left on the line spoils the next reply.
TEST_P(RtuFaults, ResultCode) {
  sim->bank().write(1, Table::HoldingRegisters, 0x0100, {1, 2, 3});
  sim->bank().addFault(GetParam().fault);
  const Outcome o = Exchange("01,03,01,00,00,03");
  EXPECT_EQ(o.result, GetParam().result);
  if (o.result == mrSuccess) {
    EXPECT_EQ(o.words, (QVector<uint16_t>{1, 2, 3}));
  }
  if (o.result == mrException) {
    EXPECT_EQ(o.event, "FEx3");
    EXPECT_EQ(o.exceptionCode, 2);
  }
  // In the TooLate case the master gives up after about 400 ms and the reply is due at 700 ms;
  // waiting another 800 ms lets it pass. The other cases wait 0 ms.
  QTest::qWait(GetParam().settleMs);
  // The next exchange is clean again.
  EXPECT_EQ(Exchange("01,03,01,00,00,03").result, mrSuccess);
}

// The name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Faults, RtuFaults,
                         testing::Values(FaultCase{"Exception", Fault::exception(2), mrException},
                                         FaultCase{"Silence", Fault::noReply(), mrNoReply},
                                         FaultCase{"BadCrc", Fault::badCrc(), mrBadFrame},
                                         FaultCase{"WrongAddress", Fault::wrongAddress(), mrBadFrame},
                                         FaultCase{"StrayLeadingBytes", Fault::strayBytes("\x55\xAA"), mrSuccess},
                                         FaultCase{"SplitReply", Fault::split(3, 5), mrSuccess},
                                         FaultCase{"LateButInTime", Fault::delay(150), mrSuccess},
                                         FaultCase{"TooLate", Fault::delay(700), mrNoReply, 800}),
                         [](const auto &info) { return std::string(info.param.name); });

// An RTU reply names no request: a reply that comes after its exchange has
// ended must never be taken for a later exchange's. Each exchange reads a
// register of its own value, so a reply taken for the wrong exchange shows.
class RtuLateReplies : public RtuE2E {
protected:
  // Late by half the time-out beyond it: a reply that comes during the
  // exchange after its own.
  static constexpr int kTimeoutMs = 300;
  // With the first request sent at 0 ms, the master gives up at about 300 ms and the reply comes
  // at about 450 ms, while the following exchange is waiting for its own.
  static constexpr int kLateMs = 450;
  static constexpr uint16_t kFirst = 0x0100;

  // The base must run first: it starts the simulator that is written to here, and it sets the 400
  // ms time-out that is replaced here.
  void SetUp() override {
    RtuE2E::SetUp();
    sim->bank().write(1, Table::HoldingRegisters, kFirst, {0xA0, 0xA1, 0xA2, 0xA3});
    master.QueryTimeout = kTimeoutMs;
  }
  // Puts the index into the low address byte as two hex digits: ReadOf(1) gives
  // "01,03,01,01,00,01", which reads register 0x0101 and should return 0xA1.
  static QByteArray ReadOf(int index) {
    return QStringLiteral("01,03,01,%1,00,01").arg(index, 2, 16, QLatin1Char('0')).toUpper().toLatin1();
  }
};

TEST_F(RtuLateReplies, AreNotTakenByTheExchangesThatFollow) {
  // Every second reply comes too late, three times, while the master polls on.
  sim->bank().addFault(Fault::delay(kLateMs).atRate(0.5).times(3));
  struct Exchanged {
    int index;
    int result;
    int value;
  };
  QList<Exchanged> exchanges;
  int index = -1, value = -1;
  // Replaces the fixture's handler. The index follows from the number of finished exchanges, so
  // eight exchanges read registers 0 to 3 twice. The value goes back to -1 so that an exchange
  // without a reply can't show the previous one's.
  master.OnQueryData = [&](QObject *, QByteArray &text) {
    index = int(exchanges.size()) % 4;
    value = -1;
    text = ReadOf(index);
  };
  master.OnF03Response = [&](QObject *, uint8_t, uint16_t, const QVector<uint16_t> &words) { value = words.value(0); };
  master.OnAfterResponse = [&](QObject *) {
    exchanges << Exchanged{index, master.ResultCode(), value};
    if (exchanges.size() == 8) master.StopLoop();
  };
  bool finished = false;
  master.OnQueryFinish = [&](QObject *) { finished = true; };
  ASSERT_TRUE(master.Start(true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 15000));
  int answered = 0;
  for (const Exchanged &e : exchanges) {
    if (e.result != mrSuccess) continue;
    ++answered;
    EXPECT_EQ(e.value, 0xA0 + e.index) << "exchange reading register " << e.index << " took another one's reply";
  }
  // Eight exchanges less the three whose replies were delayed past the time-out.
  EXPECT_EQ(answered, 5);
}

TEST_F(RtuLateReplies, ThatCameBeforeTheNextRequestAreDiscarded) {
  sim->bank().addFault(Fault::delay(kLateMs));
  EXPECT_EQ(Exchange(ReadOf(0)).result, mrNoReply);
  // The late reply reaches the line while the thread is busy elsewhere (no
  // events run, as on a UI thread drawing a page): it waits, unread, in the
  // driver when the next request goes out.
  QThread::msleep(kLateMs + 100);
  // Both replies have the same slave, function and length, so only the value tells them apart:
  // 0xA0 would be the stale one, 0xA1 the right one.
  const Outcome o = Exchange(ReadOf(1));
  EXPECT_EQ(o.result, mrSuccess);
  EXPECT_EQ(o.words, QVector<uint16_t>{0xA1});
}

// Address 0 speaks to every slave and none answers, so the master reports success with no function
// event.
TEST_F(RtuE2E, BroadcastExpectsNoReply) {
  int sent = sim->bank().requestCount();
  const Outcome o = Exchange("00,06,00,20,00,07");
  EXPECT_EQ(o.result, mrSuccess);
  EXPECT_TRUE(o.event.isEmpty());
  // Success here says nothing about arrival, as no reply confirms it. The test waits until the
  // simulator has counted the request before it reads the registers of both slaves.
  EXPECT_TRUE(QTest::qWaitFor([&] { return sim->bank().requestCount() > sent; }, 2000));
  EXPECT_EQ(sim->bank().read(1, Table::HoldingRegisters, 0x20, 1), QList<quint16>{7});
  EXPECT_EQ(sim->bank().read(2, Table::HoldingRegisters, 0x20, 1), QList<quint16>{7});
}

} // namespace
