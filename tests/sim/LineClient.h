#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class PtyPair;
class SimulatorThread;
struct SimulatorConfig;

// A bare Modbus master's end of a line for the simulator's tests: writes raw
// bytes and reads what comes back, blocking with a limit (the simulator runs in
// its own thread or process, so the test thread may block).
class LineClient {
public:
  ~LineClient();

  bool openRtu(const QString &path); // raw, 8 data bits
  bool connectTcp(quint16 port);     // 127.0.0.1

  bool send(const QByteArray &bytes);

  struct Received {
    QList<QByteArray> chunks; // as the reads returned them
    bool closed = false;      // the peer closed the connection
    QByteArray bytes() const;
  };
  // Reads until `size` bytes came, the peer closed, or `limitMs` passed.
  Received receive(int size, int limitMs = kReplyLimitMs);

  // A generous limit for a reply that should come; a reply that should not
  // come is waited for kSilenceMs.
  static constexpr int kReplyLimitMs = 3000;
  static constexpr int kSilenceMs = 250;

private:
  int fd_ = -1;
};

// Frames for requests: RTU gets its CRC, TCP its MBAP header.
QByteArray Rtu(const char *hexWithoutCrc);
QByteArray Tcp(quint16 transactionId, const char *hexUnitAndPdu);

// Serves `config` over loopback TCP (`tcp`) or on end A of `pty`, and
// connects `master` to it (end B). Null, with the reason in `error`, when
// the line or the simulator could not be set up.
std::unique_ptr<SimulatorThread> ServeOnLine(SimulatorConfig config, bool tcp, PtyPair &pty, LineClient &master,
                                             QString *error);
