#pragma once
#include "core/Adu.h"
#include "core/FaultPlan.h"
#include "core/RegisterStore.h"
#include "core/ReplyBuilder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// A request as it came in, for tests to check what a master sent.
struct LoggedRequest {
  QString line;     // "rtu:<path>" or "tcp:<port>"
  QByteArray frame; // the whole ADU: RTU with CRC, TCP with MBAP header
  QDateTime received;
};

// The simulated meters: one register store per slave address, the fault plan
// and the request log. Every public method is thread-safe, so a test can load
// registers, read what was written and set faults while the simulator's own
// thread answers requests.
class MeterBank {
public:
  MeterBank();
  ~MeterBank();

  void addSlave(int address);
  QList<int> slaves() const;
  bool hasSlave(int address) const;

  // Runs `use` on the store of `address` under the lock; false if there is no
  // such slave. For profiles and bulk loads.
  bool withStore(int address, const std::function<void(RegisterStore &)> &use);

  // Convenience over withStore: bits read and written as 0/1. Reading a slave
  // that does not exist gives an empty list.
  bool write(int address, Table table, quint16 start, const QList<quint16> &values);
  QList<quint16> read(int address, Table table, quint16 start, int count) const;

  // The slave at `address` keeps its own address in holding register `reg`
  // (as a meter's settings block does): when a write puts another address
  // there, the slave answers that write from its old address and from then
  // on is served at the new one. A new address that is not 1..247 or is
  // taken by another slave is stored but does not move the slave.
  void setAddressRegister(int address, quint16 reg);

  // Runs after every write the slave at `address` stored (a request of
  // function 05, 06, 0F, 10, 17, 6A or B0 that was not refused), under the
  // bank's lock, on the slave's store: a meter acts on its command registers
  // (a reset, a capture, a clear) here. `start` and `count` are the written
  // range of `table`.
  using WriteHook = std::function<void(RegisterStore &store, Table table, quint16 start, int count)>;
  void setWriteHook(int address, WriteHook hook);

  // Over TCP, a request to unit 254 reaches the slave at `address` (the lowest
  // such slave when several take it, and none when a slave sits at 254), as a
  // meter's network module answers for the meter behind it.
  void setAnswersUnit254(int address, bool answers);

  void addFault(const Fault &fault);
  void clearFaults();

  QList<LoggedRequest> requests() const;
  int requestCount() const;
  void clearRequests();

  // Answers `request`, a whole ADU that came in on `line`: logs it, stores its
  // writes, builds the reply and shapes it with the faults in force. A request
  // to an unknown slave and an RTU broadcast (address 0, writes go to every
  // slave) get silence.
  Delivery answer(Framing framing, const QByteArray &request, const QString &line);

  // "Modbus over serial line" V1.02, 2.2: address 0 is the broadcast address.
  static constexpr int kBroadcast = 0;
  // The unit a network module answers for its own meter.
  static constexpr int kNetworkModuleUnit = 254;

private:
  // What a slave does besides storing and answering; moves with the slave.
  struct SlaveTraits {
    std::optional<quint16> addressRegister;
    WriteHook onWrite;
    bool answersUnit254 = false;
  };

  // The slave that answers a request to `unit`; stores_.end() when none.
  std::map<int, std::unique_ptr<RegisterStore>>::iterator findSlave(Framing framing, int unit);
  void runWriteHook(int address, Framing framing, const QByteArray &request, const QByteArray &reply);
  // Moves the slave at `address` when its address register names another free address.
  void followAddressRegister(int address);

  mutable QMutex mutex_;
  std::map<int, std::unique_ptr<RegisterStore>> stores_;
  std::map<int, SlaveTraits> traits_;
  FaultPlan faults_;
  QList<LoggedRequest> log_;
  ReplyBuilder builder_;
};
