#pragma once
// pelora-sim in a process of its own on a free loopback port, serving slave
// n + 1 as a meter of Profiles[n]; the benchmarks that drive the whole
// program poll it as they would a plant.
#include <QEventLoop>
#include <QHostAddress>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class SimProcess {
public:
  explicit SimProcess(const QStringList &Profiles) : port_(FreeLoopbackPort()) {
    QStringList arguments{QStringLiteral("--demo"), QStringLiteral("--tcp"), QString::number(port_)};
    for (qsizetype slave = 1; slave <= Profiles.size(); ++slave)
      arguments << QStringLiteral("--profile") << QStringLiteral("%1=%2").arg(slave).arg(Profiles[slave - 1]);
    process_.setProgram(QStringLiteral(PELORA_SIM_EXE));
    process_.setArguments(arguments);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
  }
  ~SimProcess() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
  }
  SimProcess(const SimProcess &) = delete;
  SimProcess &operator=(const SimProcess &) = delete;

  // Waits until the simulator accepts connections.
  bool Serving() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      QTcpSocket socket;
      socket.connectToHost(QHostAddress::LocalHost, port_);
      if (socket.waitForConnected(100)) return true;
      QEventLoop wait;
      QTimer::singleShot(50, &wait, &QEventLoop::quit);
      wait.exec();
    }
    return false;
  }
  quint16 Port() const { return port_; }

private:
  static quint16 FreeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
  }

  quint16 port_;
  QProcess process_;
};
