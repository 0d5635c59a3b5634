#include "core/MeterBank.h"

MeterBank::MeterBank() = default;
MeterBank::~MeterBank() = default;

void MeterBank::addSlave(int address) {
  QMutexLocker lock(&mutex_);
  if (!stores_.count(address))
    stores_.emplace(address, std::make_unique<RegisterStore>());
}

QList<int> MeterBank::slaves() const {
  QMutexLocker lock(&mutex_);
  QList<int> addresses;
  for (const auto &entry : stores_)
    addresses.append(entry.first);
  return addresses;
}

bool MeterBank::hasSlave(int address) const {
  QMutexLocker lock(&mutex_);
  return stores_.count(address) != 0;
}

bool MeterBank::withStore(int address, const std::function<void(RegisterStore &)> &use) {
  QMutexLocker lock(&mutex_);
  const auto it = stores_.find(address);
  if (it == stores_.end())
    return false;
  use(*it->second);
  return true;
}

bool MeterBank::write(int address, Table table, quint16 start, const QList<quint16> &values) {
  return withStore(address, [&](RegisterStore &store) { store.write(table, start, values); });
}

QList<quint16> MeterBank::read(int address, Table table, quint16 start, int count) const {
  QMutexLocker lock(&mutex_);
  const auto it = stores_.find(address);
  return it == stores_.end() ? QList<quint16>() : it->second->read(table, start, count);
}

void MeterBank::setAddressRegister(int address, quint16 reg) {
  QMutexLocker lock(&mutex_);
  addressRegisters_[address] = reg;
}

void MeterBank::followAddressRegister(int address) {
  const auto reg = addressRegisters_.find(address);
  if (reg == addressRegisters_.end())
    return;
  const int target = stores_.at(address)->read(Table::HoldingRegisters, reg->second, 1).value(0);
  // Modbus over serial line V1.02, 2.2: unicast addresses are 1..247.
  if (target == address || target < 1 || target > 247 || stores_.count(target))
    return;
  stores_[target] = std::move(stores_.at(address));
  stores_.erase(address);
  addressRegisters_[target] = reg->second;
  addressRegisters_.erase(address);
}

void MeterBank::addFault(const Fault &fault) {
  QMutexLocker lock(&mutex_);
  faults_.add(fault);
}

void MeterBank::clearFaults() {
  QMutexLocker lock(&mutex_);
  faults_.clear();
}

QList<LoggedRequest> MeterBank::requests() const {
  QMutexLocker lock(&mutex_);
  return log_;
}

int MeterBank::requestCount() const {
  QMutexLocker lock(&mutex_);
  return static_cast<int>(log_.size());
}

void MeterBank::clearRequests() {
  QMutexLocker lock(&mutex_);
  log_.clear();
}

Delivery MeterBank::answer(Framing framing, const QByteArray &request, const QString &line) {
  QMutexLocker lock(&mutex_);
  log_.append({line, request, QDateTime::currentDateTime()});
  const int slave = adu::Slave(framing, request);
  if (framing == Framing::Rtu && slave == kBroadcast) {
    for (auto &entry : stores_)
      builder_.reply(framing, request, *entry.second);
    return ShapeReply(framing, {}, {});
  }
  const auto it = stores_.find(slave);
  if (it == stores_.end())
    return ShapeReply(framing, {}, {});
  const int function = adu::Function(framing, request);
  const QList<Fault> faults = faults_.take(slave, function);
  const auto exception = std::find_if(faults.begin(), faults.end(),
                                      [](const Fault &f) { return f.kind == Fault::Kind::Exception; });
  const QByteArray reply = exception != faults.end()
                               ? ReplyBuilder::exception(framing, request, static_cast<quint8>(exception->value))
                               : builder_.reply(framing, request, *it->second);
  followAddressRegister(slave);
  return ShapeReply(framing, reply, faults);
}
