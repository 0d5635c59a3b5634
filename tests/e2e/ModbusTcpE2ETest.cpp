// The Modbus TCP master against pelora-sim over loopback TCP: reads and writes
// that the meters carry out, every result code the master reports (with the
// received bytes announced as they arrive and held until the query interval
// has passed), lost connections and reconnection.
#include "comm/VxModbusTcp.h"
#include "support/HexBytes.h"
#include "core/Adu.h"
#include "core/MeterBank.h"
#include "core/SimulatorThread.h"

#include "comm/ModbusEventLog.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// Upper bound for connecting and for the waits in the tests; a query itself times out after 1000
// ms.
constexpr int kModbusTcpLimitMs = 10000;


// Connects the master to a simulator with the single unit 1. Tests queue request texts, the master
// takes one per query, and each evaluation adds a result code and a pair of byte records, while
// the event log gathers the function events as text. The simulator is declared before the master
// and so outlives it.
class ModbusTcpE2E : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(sim.isServing()) << sim.errorString().toStdString();
    master.SetHost(QStringLiteral("127.0.0.1"));
    master.SetPort(sim.tcpPort());
    master.SetConnectTimeout(kModbusTcpLimitMs);
    master.QueryInterval = 20;
    master.QueryTimeout = 1000;
    // Each query uses up one queued text; once the queue is empty the master is handed an empty
    // one.
    master.OnQueryData = [this](QObject *, QByteArray &text) { text = texts.isEmpty() ? QByteArray() : texts.takeFirst(); };
    // Stores the reported bytes next to the master's own buffer, then clears them so that the next
    // exchange starts its record from nothing.
    master.OnAfterResponse = [this](QObject *) {
      results << master.ResultCode();
      evaluated << Evaluated{received, master.RxBuffer()};
      received.clear();
    };
    master.OnRecvData = [this](QObject *, const QByteArray &data) { received += data; };
    eventLog.Attach(master, [this] { return master.ResultCode(); });
    ASSERT_TRUE(master.Open());
  }

  // Runs one exchange and waits for its evaluation; returns the result code.
  int Exchange(const QByteArray &text) {
    texts << text;
    // Results are never cleared, so a longer list is the sign that this exchange was evaluated.
    // The size is taken before Start so that the new entry can't be missed. The codes are
    // unsigned, so -1 can't be mistaken for one of them.
    const qsizetype before = results.size();
    EXPECT_TRUE(master.Start(false));
    if (!QTest::qWaitFor([&] { return results.size() > before; }, kModbusTcpLimitMs)) return -1;
    return results.last();
  }

  MeterBank &Bank() { return sim.bank(); }

  // Port 0 lets the system pick a free port, which is why SetUp asks the simulator for the actual
  // one.
  SimulatorThread sim{SimulatorConfig{.tcpPort = 0, .slaves = {1}}};
  TVxModbusTcp master;
  QList<QByteArray> texts;
  QList<uint8_t> results;
  // The bytes OnRecvData reported; at each evaluation, those and the bytes
  // the master evaluated.
  struct Evaluated {
    QByteArray reported;
    QByteArray buffer;
  };
  QByteArray received;
  QList<Evaluated> evaluated;
  ModbusEventLog eventLog;
};

// One row: arrange prepares the bank, text is sent, result and events are compared, and verify
// looks at what the meter stored. An empty arrange or verify is skipped. The text starts with the
// unit and function bytes, without the TCP header.
struct E2ECase {
  const char *name;
  TProtocolVersion version;
  std::function<void(MeterBank &)> arrange;
  const char *text;
  int result;
  const char *events;
  std::function<void(MeterBank &)> verify;
};

// The case, and whether the received bytes are wanted as they arrive (else
// the transport holds them until the query interval has passed).
class ModbusTcpE2ECases : public ModbusTcpE2E, public testing::WithParamInterface<std::tuple<E2ECase, bool>> {};

TEST_P(ModbusTcpE2ECases, ReportsWhatTheMeterDid) {
  const auto &[c, atOnce] = GetParam();
  master.RecvDataWanted = [atOnce = atOnce] { return atOnce; };
  master.ProtocolVersion = c.version;
  if (c.arrange) c.arrange(Bank());
  EXPECT_EQ(Exchange(c.text), c.result);
  EXPECT_EQ(eventLog.Text(), c.events);
  ASSERT_EQ(evaluated.size(), 1);
  // Holds in both modes: whether the bytes were announced on arrival or held back, the reported
  // ones must add up to exactly those evaluated, with none lost or repeated.
  EXPECT_EQ(evaluated.first().reported, evaluated.first().buffer);
  if (c.verify) c.verify(Bank());
}

constexpr auto Std = TProtocolVersion::pvGB19582_2008;
constexpr auto Old = TProtocolVersion::pvOldFormat;

// Returns a function that fills unit 1's table later, when the test runs. Its arguments are
// captured by value because the case table outlives this call.
auto Registers(Table table, quint16 start, QList<quint16> values) {
  return [=](MeterBank &bank) { bank.write(1, table, start, values); };
}
// The counterpart for verify: reads back as many entries as are expected, so the list sets both
// the length and the content of the check.
auto Stored(Table table, quint16 start, QList<quint16> values) {
  return [=](MeterBank &bank) { EXPECT_EQ(bank.read(1, table, start, int(values.size())), values); };
}
// Stores valid registers before adding the fault, so that an error comes from the fault and not
// from absent data, and SplitReply still has values to return.
auto WithFault(Fault fault) {
  return [=](MeterBank &bank) {
    bank.write(1, Table::HoldingRegisters, 0x0100, {230, 231});
    bank.addFault(fault);
  };
}

// The log prints numbers in decimal while the texts are hex: start 01,00 appears as 256 and the
// coil value FF,00 as 65280. The protocol version changes the event but not the code for an
// exception: both give 4, yet the standard set logs FEx(1,3,2) and the old one Error(4).
const E2ECase kModbusTcpCases[] = {
    {"ReadCoils", Std, Registers(Table::Coils, 0x10, {1, 0, 1}), "01,01,00,10,00,03", 0, "F01(1,16,[1,0,1])", {}},
    {"ReadDiscreteInputs", Std, Registers(Table::DiscreteInputs, 0x08, {0, 1}), "01,02,00,08,00,02", 0,
     "F02(1,8,[0,1])", {}},
    {"ReadHoldingRegisters", Std, Registers(Table::HoldingRegisters, 0x0100, {230, 231}), "01,03,01,00,00,02", 0,
     "F03(1,256,[230,231])", {}},
    {"ReadHoldingRegistersOldSet", Old, Registers(Table::HoldingRegisters, 0x0100, {230, 231}), "01,03,01,00,00,02",
     0, "F03(1,256,[230,231])", {}},
    {"ReadInputRegisters", Std, Registers(Table::InputRegisters, 0x0002, {7}), "01,04,00,02,00,01", 0, "F04(1,2,[7])",
     {}},
    {"WriteCoil", Std, {}, "01,05,00,20,FF,00", 0, "F05(1,32,65280)", Stored(Table::Coils, 0x20, {1})},
    {"WriteRegister", Std, {}, "01,06,00,21,00,2A", 0, "F06(1,33,42)", Stored(Table::HoldingRegisters, 0x21, {42})},
    {"WriteRegisters", Std, {}, "01,10,00,30,00,02,04,00,07,00,08", 0, "F10(1,48,2)",
     Stored(Table::HoldingRegisters, 0x30, {7, 8})},
    {"MakerWrite6A", Std, {}, "01,6A,00,40,00,01,02,00,09", 0, "F6A(1,64,1)",
     Stored(Table::HoldingRegisters, 0x40, {9})},
    // The meter acknowledges B0 with 12 bytes; that is success.
    {"MakerWriteB0", Std, {}, "01,B0,00,41,00,01,02,00,0A", 0, "FB0(1,65,1)",
     Stored(Table::HoldingRegisters, 0x41, {10})},
    {"MakerWriteB0OldSet", Old, {}, "01,B0,00,42,00,01,02,00,0B", 0, "FB0(1,66,1)",
     Stored(Table::HoldingRegisters, 0x42, {11})},
    {"Exception", Std, WithFault(Fault::exception(2)), "01,03,01,00,00,02", 4, "FEx(1,3,2)", {}},
    {"ExceptionOldSet", Old, WithFault(Fault::exception(2)), "01,03,01,00,00,02", 4, "Error(4)", {}},
    {"WrongTransactionId", Std, WithFault(Fault::wrongTransactionId()), "01,03,01,00,00,02", 2, "Error(2)", {}},
    {"WrongLengthField", Std, WithFault(Fault::wrongLength()), "01,03,01,00,00,02", 2, "Error(2)", {}},
    {"WrongUnit", Std, WithFault(Fault::wrongAddress()), "01,03,01,00,00,02", 2, "Error(2)", {}},
    {"Silence", Std, WithFault(Fault::noReply()), "01,03,01,00,00,02", 1, "Error(1)", {}},
    {"SplitReply", Std, WithFault(Fault::split(4, 30)), "01,03,01,00,00,02", 0, "F03(1,256,[230,231])", {}},
    {"UnknownSlave", Std, {}, "05,03,01,00,00,02", 1, "Error(1)", {}},
    {"Broadcast", Std, {}, "00,06,00,10,00,01", 0, "", {}},
};

// Combine runs every row twice, so ReadCoils becomes ReadCoilsAtOnce and ReadCoilsHeld.
INSTANTIATE_TEST_SUITE_P(Meter, ModbusTcpE2ECases, testing::Combine(testing::ValuesIn(kModbusTcpCases), testing::Bool()),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "AtOnce" : "Held");
                         });

TEST_F(ModbusTcpE2E, SendsTheFramedRequestAndReadsTheWholeReply) {
  Bank().write(1, Table::HoldingRegisters, 0x0100, QList<quint16>(13, 0x1234));
  // The identifier is advanced before sending, so 0x0012 here leads to 0x0013 in the frame below.
  master.SetTransactionId(0x0012);
  EXPECT_EQ(Exchange("01,03,01,00,00,0D"), 0);
  ASSERT_EQ(Bank().requestCount(), 1);
  // Identifier 0x0013, protocol 0, length 6, then the six counted bytes: unit 01, function 03,
  // start 0x0100 and count 0x000D.
  EXPECT_EQ(Bank().requests().first().frame, HexBytes("0013 0000 0006 01 03 0100 000D"));
  // 7 header bytes, the function code, the byte count and 13 registers of 2 bytes: 7 + 1 + 1 + 26
  // = 35.
  EXPECT_EQ(master.Reply().size(), 35);
  EXPECT_EQ(eventLog.Text(), "F03(1,256,[4660,4660,4660,4660,4660,4660,4660,4660,4660,4660,4660,4660,4660])");
}

// The lost connection counts as no reply, code 1. The second exchange calls only Start, so the
// master has to reconnect by itself. The log is not cleared in between and shows both outcomes in
// order.
TEST_F(ModbusTcpE2E, ADroppedConnectionEndsTheQueryAndTheNextOneReconnects) {
  Bank().write(1, Table::HoldingRegisters, 0x0100, {230, 231});
  Bank().addFault(Fault::dropConnection());
  EXPECT_EQ(Exchange("01,03,01,00,00,02"), 1);
  // The query's result and the reconnect flag are awaited separately, so the test doesn't depend
  // on both being there at the same moment.
  EXPECT_TRUE(QTest::qWaitFor([&] { return master.NeedReconnect(); }, kModbusTcpLimitMs));
  EXPECT_EQ(Exchange("01,03,01,00,00,02"), 0);
  EXPECT_FALSE(master.NeedReconnect());
  EXPECT_EQ(eventLog.Text(), "Error(1) F03(1,256,[230,231])");
}

TEST_F(ModbusTcpE2E, PollsInALoopUntilStopped) {
  Bank().write(1, Table::HoldingRegisters, 0x0000, {1, 2, 3});
  // One text more than the three results awaited, for a query that may begin before StopLoop takes
  // effect.
  for (int i = 0; i < 4; ++i) texts << "01,03,00,00,00,03";
  bool finished = false;
  master.OnQueryFinish = [&](QObject *) { finished = true; };
  ASSERT_TRUE(master.Start(true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() >= 3; }, kModbusTcpLimitMs));
  master.StopLoop();
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, kModbusTcpLimitMs));
  // How many polls ran depends on timing, so the expected list of zeros takes its length from the
  // results.
  EXPECT_EQ(results, QList<uint8_t>(results.size(), 0));
  const QList<LoggedRequest> requests = Bank().requests();
  // Identifiers count up from 0 after Open.
  for (int i = 0; i < requests.size(); ++i) EXPECT_EQ(adu::TransactionId(requests[i].frame), i);
}

} // namespace
