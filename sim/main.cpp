// pelora-sim: serves simulated panel power meters on Modbus TCP (loopback) and
// Modbus RTU (ttys or ptys) until SIGINT or SIGTERM.
#include "core/MeterBank.h"
#include "core/MeterProfiles.h"
#include "core/Simulator.h"
#include "core/SimulatorConfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may only write to a file descriptor; the event loop reads
// the other end and quits (Qt's "Calling Qt Functions From Unix Signal Handlers").
int signalPipe[2];

void OnSignal(int) {
  const char byte = 1;
  // A failed write cannot be reported from here, so the result is bound and ignored.
  [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

// The pair and its notifier are set up before the handlers. signalPipe starts as zeros, so a
// handler installed first could write its byte to descriptor 0.
bool QuitOnSignals(QCoreApplication &app) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
    return false;
  auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls resume where the kernel allows it, instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

// Startup errors go to stderr with exit code 2, which leaves stdout to the line printed once the
// simulator serves.
int Fail(const QString &message) {
  std::fprintf(stderr, "pelora-sim: %s\n", qPrintable(message));
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("pelora-sim"));

  QCommandLineParser parser;
  // The two-argument arg() fills %1 and %2 in one pass, so a percent sign followed by a digit
  // inside the first help text is not taken for a marker.
  parser.setApplicationDescription(
      QStringLiteral("Simulated panel power meters on Modbus TCP and Modbus RTU.\n\n"
                     "Meter profiles (--profile <n>=<profile>):\n%1\n\n"
                     "Faults (--fault <kind>[=<value>][,rate=<share>|<percent>%][,slave=<n>][,function=<hex>][,start=<hex>];\n"
                     "rate spoils that share of the matching replies, spread evenly; default every one;\n"
                     "start narrows it to the requests for that start register):\n%2")
          .arg(MeterProfileHelp(), FaultHelp()));
  parser.addHelpOption();
  const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("Serve Modbus TCP on 127.0.0.1:<port> (0: any free port)."),
                               QStringLiteral("port"));
  const QCommandLineOption rtu(QStringLiteral("rtu"), QStringLiteral("Serve Modbus RTU on the tty or pty <path> (repeatable)."),
                               QStringLiteral("path"));
  const QCommandLineOption slave(QStringLiteral("slave"), QStringLiteral("Serve slave address <n> (repeatable; default 1)."),
                                 QStringLiteral("n"));
  const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Load the demo register set into every slave."));
  const QCommandLineOption load(QStringLiteral("load"),
                                QStringLiteral("Load registers from <file>: lines of <slave> <coil|discrete|holding|input> <address> <values...>."),
                                QStringLiteral("file"));
  const QCommandLineOption discovery(QStringLiteral("discovery"),
                                    QStringLiteral("Answer LAN device searches on UDP 127.0.0.1:<port> (0: any free port)."),
                                    QStringLiteral("port"));
  const QCommandLineOption profile(QStringLiteral("profile"),
                                   QStringLiteral("Serve slave <n> as meter <profile> (repeatable; profiles above)."),
                                   QStringLiteral("n=profile"));
  const QCommandLineOption fault(QStringLiteral("fault"),
                                 QStringLiteral("Spoil replies as <spec> says, until the simulator ends (repeatable; faults above)."),
                                 QStringLiteral("spec"));
  parser.addOptions({tcp, rtu, slave, demo, load, discovery, profile, fault});
  // Exits the process itself after --help or on an unknown option, so the code below sees only
  // options that parsed.
  parser.process(app);

  SimulatorConfig config;
  if (parser.isSet(tcp)) {
    bool ok = false;
    const uint port = parser.value(tcp).toUInt(&ok);
    // The range is checked before the cast: 70000 parses as a number but would wrap to 4464 in 16
    // bits.
    if (!ok || port > 0xFFFF)
      return Fail(QStringLiteral("bad TCP port: %1").arg(parser.value(tcp)));
    config.tcpPort = static_cast<quint16>(port);
  }
  if (parser.isSet(discovery)) {
    bool ok = false;
    const uint port = parser.value(discovery).toUInt(&ok);
    if (!ok || port > 0xFFFF)
      return Fail(QStringLiteral("bad discovery port: %1").arg(parser.value(discovery)));
    config.discoveryPort = static_cast<quint16>(port);
  }
  config.rtuPaths = parser.values(rtu);
  if (parser.isSet(slave)) {
    // Addresses given replace the default slave 1 instead of joining it.
    config.slaves.clear();
    for (const QString &text : parser.values(slave)) {
      bool ok = false;
      const int address = text.toInt(&ok);
      // Modbus over serial line V1.02, 2.2: slaves are 1..247; TCP unit ids reach 255.
      if (!ok || address < 1 || address > 255)
        return Fail(QStringLiteral("bad slave address: %1").arg(text));
      config.slaves.append(address);
    }
  }
  config.demo = parser.isSet(demo);
  for (const QString &text : parser.values(profile)) {
    bool ok = false;
    const int address = text.section(QLatin1Char('='), 0, 0).toInt(&ok);
    // Everything after the first '=' is the name; without one the name is empty.
    const QString name = text.section(QLatin1Char('='), 1);
    if (!ok || address < 1 || address > 255 || !IsMeterProfile(name))
      return Fail(QStringLiteral("bad profile: %1 (give <n>=<profile>, profiles: %2)")
                      .arg(text, MeterProfileNames().join(QStringLiteral(", "))));
    // A later profile for the same slave replaces the earlier one. The default slave 1 stays
    // unless --slave is given, so --profile 3=<profile> alone serves slaves 1 and 3.
    config.profiles.insert(address, name);
  }
  for (const QString &text : parser.values(fault)) {
    QString why;
    const std::optional<Fault> parsed = ParseFault(text, &why);
    if (!parsed)
      return Fail(why);
    config.faults.append(*parsed);
  }
  // Of several --load options the last one counts. Without any the value is empty, which
  // PopulateMeterBank() takes as no file to load.
  config.registerFile = parser.value(load);
  // Ports count as given even when they hold 0.
  if (!config.tcpPort && config.rtuPaths.isEmpty() && !config.discoveryPort)
    return Fail(QStringLiteral("nothing to serve: give --tcp <port>, --rtu <path> and/or --discovery <port> (see --help)"));

  auto bank = std::make_shared<MeterBank>();
  QString error;
  // Filled before any endpoint opens, so the first request already meets the configured registers
  // and faults.
  if (!PopulateMeterBank(*bank, config, &error))
    return Fail(error);
  Simulator simulator(bank);
  if (!simulator.serve(config))
    return Fail(simulator.errorString());
  // Until here SIGINT and SIGTERM keep their inherited action. A signal that comes after this but
  // before exec() is not lost: its byte waits in the socket until the event loop sees it through
  // the notifier.
  if (!QuitOnSignals(app))
    return Fail(QStringLiteral("cannot handle signals"));
  // With port 0 this line tells the caller the real port. It is flushed because stdout to a pipe
  // is block-buffered and exec() does not return until the program quits.
  std::printf("pelora-sim: %s\n", qPrintable(simulator.description()));
  std::fflush(stdout);
  // quit() makes exec() return 0; the simulator is then destroyed before the bank pointer and the
  // application, as locals go in reverse order.
  return app.exec();
}
