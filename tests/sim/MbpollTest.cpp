// mbpoll, a real Modbus master, against the simulator: the pelora-sim
// executable (demo set and a register file) read over TCP and RTU, its faults
// from the command line, its help, and writes landing in an in-process
// simulator's store.
#include "LineClient.h"

#include "core/FaultPlan.h"
#include "core/MeterBank.h"
#include "core/MeterProfiles.h"
#include "core/SimulatorThread.h"
#include "support/PtyPair.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Limits each single wait, not a whole test.
constexpr int kProcessLimitMs = 10000;

// The values mbpoll printed ("[256]: \t0x07D0"), by reference.
using Values = QMap<int, QString>;

// Runs mbpoll to its end and parses what it printed. A failed run is reported with the full output
// but does not stop the test; the values found, perhaps none, are still returned for the caller to
// compare.
Values RunMbpoll(const QStringList &arguments) {
  QProcess mbpoll;
  mbpoll.setProcessChannelMode(QProcess::MergedChannels);
  mbpoll.start(QStringLiteral("mbpoll"), arguments);
  const bool finished = mbpoll.waitForFinished(kProcessLimitMs);
  const QString output = QString::fromLocal8Bit(mbpoll.readAll());
  EXPECT_TRUE(finished && mbpoll.exitCode() == 0) << "mbpoll " << qPrintable(arguments.join(' ')) << "\n"
                                                  << qPrintable(output);
  // MultilineOption lets ^ match at the start of each line. The value stays text, so a comparison
  // also covers the format: "0x07D0" and "2000" are different results.
  static const QRegularExpression value(QStringLiteral("^\\[(\\d+)\\]:\\s+(\\S+)"), QRegularExpression::MultilineOption);
  Values values;
  for (auto it = value.globalMatch(output); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    values.insert(match.captured(1).toInt(), match.captured(2));
  }
  return values;
}

// -1 polls once instead of repeating, and -0 makes references start at 0, so that "-r 256" is
// protocol address 256. The host comes last, and a caller that writes appends its values after it.
QStringList MbpollTcp(quint16 port, const QStringList &options) {
  return QStringList{"-m", "tcp", "-p", QString::number(port), "-1", "-0"} + options + QStringList{"127.0.0.1"};
}

QStringList MbpollRtu(const QString &device, const QStringList &options, const QStringList &writeValues = {}) {
  return QStringList{"-m", "rtu", "-b", "19200", "-P", "none", "-1", "-0"} + options + QStringList{device} + writeValues;
}

// The pelora-sim executable, stopped with SIGTERM at the end.
class SimProcess {
public:
  // Blocks until the first full line is out, since the banner may come in pieces and a test needs
  // it for the port. If the program fails to start or stays silent, the loop ends and the banner
  // is left empty or partial, which the callers' checks then catch. Errors go to the test's own
  // stderr and so never mix with the banner.
  explicit SimProcess(const QStringList &arguments) {
    process_.setProgram(QStringLiteral(PELORA_SIM_EXE));
    process_.setArguments(arguments);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    while (!banner_.endsWith('\n') && process_.waitForReadyRead(kProcessLimitMs))
      banner_ += QString::fromLocal8Bit(process_.readAll());
    banner_ = banner_.trimmed();
  }
  ~SimProcess() {
    // A failed ASSERT leaves the test before terminate() is reached; the process still running is
    // then killed here and waited for.
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(kProcessLimitMs);
    }
  }
  QString banner() const { return banner_; }
  // Stops it as Ctrl+C or a service manager would; true when it exited cleanly.
  bool terminate() {
    process_.terminate();
    // A process that dies of the signal itself ends as a crash, so this is true only if it handles
    // the signal and exits with 0.
    return process_.waitForFinished(kProcessLimitMs) && process_.exitStatus() == QProcess::NormalExit &&
           process_.exitCode() == 0;
  }

private:
  QProcess process_;
  QString banner_;
};

TEST(Mbpoll, ReadsTheExecutablesMetersOverTcp) {
  const QString registerFile = TestDir() + QStringLiteral("/registers.txt");
  QFile file(registerFile);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Each line gives a slave, a table, a first address and the values from there on: slave 3 gets
  // 2301 at 0x0100 (256) and 2299 at 257.
  file.write("# a meter of our own beside the demo ones\n3 holding 0x0100 2301 2299 # volts x 10\n3 input 7 65535\n");
  // Closing flushes the buffered text, which must be on disk before the executable loads it.
  file.close();
  SimProcess sim({"--tcp", "0", "--demo", "--slave", "1", "--slave", "2", "--load", registerFile});
  // Slaves 1 and 2 come from the options, slave 3 from the register file alone.
  static const QRegularExpression bannerPattern(QStringLiteral("^pelora-sim: Modbus TCP on 127\\.0\\.0\\.1:(\\d+), slaves 1,2,3$"));
  const QRegularExpressionMatch banner = bannerPattern.match(sim.banner());
  ASSERT_TRUE(banner.hasMatch()) << qPrintable(sim.banner());
  const quint16 port = banner.captured(1).toUShort();
  ASSERT_NE(port, 0);

  struct Case {
    // Without -t mbpoll reads holding registers. Address 256 holds 2000 (0x07D0) on slave 2 but
    // 1000 on slave 1, as the RTU test shows, so an answer from the wrong slave would be noticed.
    QStringList options;
    Values expected;
  } cases[] = {
      {{"-a", "1", "-t", "4", "-r", "0", "-c", "3"}, {{0, "256"}, {1, "257"}, {2, "258"}}},
      {{"-a", "2", "-t", "4:hex", "-r", "256", "-c", "2"}, {{256, "0x07D0"}, {257, "0x07D1"}}},
      {{"-a", "1", "-t", "3:hex", "-r", "255", "-c", "1"}, {{255, "0x41FF"}}},
      {{"-a", "1", "-t", "0", "-r", "0", "-c", "4"}, {{0, "1"}, {1, "0"}, {2, "1"}, {3, "0"}}},
      {{"-a", "2", "-t", "1", "-r", "2", "-c", "2"}, {{2, "0"}, {3, "1"}}},
      {{"-a", "3", "-r", "256", "-c", "2"}, {{256, "2301"}, {257, "2299"}}},
      {{"-a", "3", "-t", "3:hex", "-r", "7"}, {{7, "0xFFFF"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(qPrintable(c.options.join(' ')));
    EXPECT_EQ(RunMbpoll(MbpollTcp(port, c.options)), c.expected);
  }
  EXPECT_TRUE(sim.terminate());
}

TEST(Mbpoll, ReadsTheExecutablesDemoMeterOverRtu) {
  PtyPair pty;
  ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
  SimProcess sim({"--rtu", pty.linkA(), "--demo"});
  ASSERT_EQ(sim.banner(), QStringLiteral("pelora-sim: Modbus RTU on %1, slaves 1").arg(pty.linkA()));
  EXPECT_EQ(RunMbpoll(MbpollRtu(pty.deviceB(), {"-a", "1", "-r", "256", "-c", "4"})),
            (Values{{256, "1000"}, {257, "1001"}, {258, "1002"}, {259, "1003"}}));
  // A pty ignores line settings, so the simulator serves any the master picks.
  QStringList evenParity = MbpollRtu(pty.linkB(), {"-a", "1", "-t", "4:hex", "-r", "0", "-c", "1"});
  evenParity.replace(evenParity.indexOf("none"), "even");
  EXPECT_EQ(RunMbpoll(evenParity), (Values{{0, "0x0100"}}));
  EXPECT_TRUE(sim.terminate());
}

// Gives 0 when the banner does not match, because an empty capture converts to 0; callers must
// check for that before connecting.
quint16 TcpPort(const SimProcess &sim) {
  static const QRegularExpression pattern(QStringLiteral("Modbus TCP on 127\\.0\\.0\\.1:(\\d+)"));
  return pattern.match(sim.banner()).captured(1).toUShort();
}

TEST(SimCommandLine, FaultsSpoilTheirShareOfTheReplies) {
  // The second fault is bound to slave 9, while the requests below go to slave 1, so it must leave
  // them alone.
  SimProcess sim({"--tcp", "0", "--demo", "--fault", "exception=2,rate=50%,function=03", "--fault", "delay=50,slave=9"});
  const quint16 port = TcpPort(sim);
  ASSERT_NE(port, 0) << qPrintable(sim.banner());
  LineClient client;
  ASSERT_TRUE(client.connectTcp(port));
  // 0x83 is function 03 with the top bit set, followed by exception code 2.
  const QByteArray exception = ::Tcp(7, "018302");
  const QByteArray good = ::Tcp(7, "0103020100");
  QStringList replies;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(client.send(::Tcp(7, "010300000001")));
    QByteArray reply = client.receive(int(exception.size())).bytes();
    // The exception is 9 bytes and the good reply 11, so the shorter is read first and the other 2
    // bytes only when it did not match. If the first read already brought all 11, the size asked
    // for is 0 and receive() returns at once.
    if (reply != exception) reply += client.receive(int(good.size() - reply.size())).bytes();
    replies << (reply == exception ? "exception" : reply == good ? "good" : reply.toHex());
  }
  // A rate of 50% is spread evenly, not drawn at random: every second matching request is hit,
  // beginning with the second.
  EXPECT_EQ(replies, (QStringList{"good", "exception", "good", "exception"}));
  // Writes are not function 03: every one is answered.
  ASSERT_TRUE(client.send(::Tcp(8, "010600200005")));
  // The reply to a single-register write repeats the request, 12 bytes with the header.
  EXPECT_EQ(client.receive(12).bytes(), ::Tcp(8, "010600200005"));
  EXPECT_TRUE(sim.terminate());
}

TEST(SimCommandLine, RefusesABadFaultAndListsProfilesAndFaultsInItsHelp) {
  QProcess bad;
  bad.start(QStringLiteral(PELORA_SIM_EXE), {"--tcp", "0", "--fault", "delay"});
  ASSERT_TRUE(bad.waitForFinished(kProcessLimitMs));
  EXPECT_EQ(bad.exitCode(), 2);
  EXPECT_TRUE(bad.readAllStandardError().contains("bad fault \"delay\": give delay=<ms>"));

  QProcess help;
  help.start(QStringLiteral(PELORA_SIM_EXE), {"--help"});
  ASSERT_TRUE(help.waitForFinished(kProcessLimitMs));
  const QStringList lines = QString::fromLocal8Bit(help.readAllStandardOutput()).split('\n');
  const auto linesStartingWith = [&](const QString &word) {
    return std::count_if(lines.begin(), lines.end(), [&](const QString &line) {
      // Takes a line's first word and cuts it at "=" or "[", so an entry like "delay=<ms>" counts
      // as "delay". The comparison is exact, so a longer word with the same beginning is not
      // counted.
      return line.trimmed().section(' ', 0, 0).section(QRegularExpression(QStringLiteral("[=\\[]")), 0, 0) == word;
    });
  };
  // Exactly one line each: a profile left out of the help fails, and so does one listed twice.
  for (const QString &profile : MeterProfileNames()) EXPECT_EQ(linesStartingWith(profile), 1) << qPrintable(profile);
  for (const char *kind : {"no-reply", "delay", "split", "bad-crc", "wrong-address", "exception", "stray", "drop",
                           "wrong-tid", "wrong-length"})
    EXPECT_EQ(linesStartingWith(QString::fromLatin1(kind)), 1) << kind;
  EXPECT_TRUE(lines.join('\n').contains("--fault <spec>"));
}

TEST(Mbpoll, WritesLandInTheStore) {
  PtyPair pty;
  ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
  // Both transports serve the same bank, so a write over either one can be checked through
  // sim.bank().
  SimulatorThread sim({.tcpPort = 0, .rtuPaths = {pty.deviceA()}, .slaves = {1, 5}});
  ASSERT_TRUE(sim.isServing()) << qPrintable(sim.errorString());

  // The number of values picks the function: one register goes out as 0x06, the three below as
  // 0x10, and the single coil as 0x05.
  RunMbpoll(MbpollTcp(sim.tcpPort(), {"-a", "5", "-r", "10"}) + QStringList{"1234"});
  EXPECT_EQ(sim.bank().read(5, Table::HoldingRegisters, 10, 1), QList<quint16>{1234});
  RunMbpoll(MbpollRtu(pty.deviceB(), {"-a", "1", "-r", "0x20"}, {"11", "22", "33"}));
  EXPECT_EQ(sim.bank().read(1, Table::HoldingRegisters, 0x20, 3), (QList<quint16>{11, 22, 33}));
  RunMbpoll(MbpollTcp(sim.tcpPort(), {"-a", "1", "-t", "0", "-r", "7"}) + QStringList{"1"});
  EXPECT_EQ(sim.bank().read(1, Table::Coils, 7, 1), QList<quint16>{1});

  QList<int> functions;
  for (const LoggedRequest &request : sim.bank().requests())
    functions.append(request.line.startsWith("rtu:") ? request.frame.at(1) : request.frame.at(7));
  // The list must match in full, so each run may send one request only, and the log keeps them in
  // order across both transports.
  EXPECT_EQ(functions, (QList<int>{0x06, 0x10, 0x05}));
}

} // namespace
