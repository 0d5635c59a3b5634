#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class DiscoveryResponder;
class MeterBank;
class QTcpServer;
class RtuLine;
struct SimulatorConfig;

// The simulator's server: Modbus TCP on a loopback port and RTU on any number
// of serial lines, all answered from one MeterBank. Lives in one thread and
// does all its I/O on that thread's event loop (the executable's main thread,
// or a SimulatorThread in tests); only the bank is shared with other threads.
class Simulator : public QObject {
  Q_OBJECT
public:
  explicit Simulator(std::shared_ptr<MeterBank> bank, QObject *parent = nullptr);
  ~Simulator() override;

  // Opens the configured lines; false (see errorString) if one fails.
  bool serve(const SimulatorConfig &config);
  bool listenTcp(quint16 port); // 127.0.0.1 only; 0 picks an ephemeral port
  bool openRtu(const QString &path);

  quint16 tcpPort() const; // 0 when not listening
  quint16 discoveryPort() const; // 0 when not answering LAN searches
  QString errorString() const { return error_; }
  // One line for people and tests, e.g.
  // "Modbus TCP on 127.0.0.1:5020, Modbus RTU on /dev/pts/3, slaves 1,2".
  QString description() const;

  MeterBank &bank() const { return *bank_; }

private:
  void acceptConnections();

  std::shared_ptr<MeterBank> bank_;
  QTcpServer *server_ = nullptr;
  QList<RtuLine *> rtuLines_;
  DiscoveryResponder *discovery_ = nullptr;
  QString error_;
};
