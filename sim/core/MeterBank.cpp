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
  traits_[address].addressRegister = reg;
}

void MeterBank::setWriteHook(int address, WriteHook hook) {
  QMutexLocker lock(&mutex_);
  traits_[address].onWrite = std::move(hook);
}

void MeterBank::setAnswersUnit254(int address, bool answers) {
  QMutexLocker lock(&mutex_);
  traits_[address].answersUnit254 = answers;
}

void MeterBank::followAddressRegister(int address) {
  const auto traits = traits_.find(address);
  if (traits == traits_.end() || !traits->second.addressRegister)
    return;
  const int target = stores_.at(address)->read(Table::HoldingRegisters, *traits->second.addressRegister, 1).value(0);
  // Modbus over serial line V1.02, 2.2: unicast addresses are 1..247.
  if (target == address || target < 1 || target > 247 || stores_.count(target))
    return;
  stores_[target] = std::move(stores_.at(address));
  stores_.erase(address);
  traits_[target] = std::move(traits->second);
  traits_.erase(address);
}

std::map<int, std::unique_ptr<RegisterStore>>::iterator MeterBank::findSlave(Framing framing, int unit) {
  const auto it = stores_.find(unit);
  if (it != stores_.end() || framing != Framing::Tcp || unit != kNetworkModuleUnit)
    return it;
  for (const auto &[address, traits] : traits_)
    if (traits.answersUnit254 && stores_.count(address))
      return stores_.find(address);
  return stores_.end();
}

namespace {
// "Modbus Application Protocol" V1.1b3, 6: the writing function codes.
constexpr quint8 kWriteCoil = 0x05, kWriteRegister = 0x06, kWriteCoils = 0x0F, kWriteRegisters = 0x10,
                 kReadWriteRegisters = 0x17;
} // namespace

void MeterBank::runWriteHook(int address, Framing framing, const QByteArray &request, const QByteArray &reply) {
  const auto traits = traits_.find(address);
  if (traits == traits_.end() || !traits->second.onWrite)
    return;
  const quint8 function = adu::Function(framing, request);
  // An exception reply stored nothing; a broadcast gets no reply at all.
  const bool broadcast = framing == Framing::Rtu && adu::Slave(framing, request) == kBroadcast;
  if (!broadcast && (reply.isEmpty() || adu::Function(framing, reply) != function))
    return;
  const QByteArray pdu = adu::Pdu(framing, request);
  if (pdu.size() < 5)
    return;
  const quint16 start = adu::Word(pdu, 1);
  Table table = Table::HoldingRegisters;
  int count = 0;
  switch (function) {
  case kWriteCoil:
    table = Table::Coils;
    count = 1;
    break;
  case kWriteRegister:
    count = 1;
    break;
  case kWriteCoils:
    table = Table::Coils;
    count = adu::Word(pdu, 3);
    break;
  case kWriteRegisters:
  case ReplyBuilder::kMakerWrite6A:
  case ReplyBuilder::kMakerWriteB0:
    count = adu::Word(pdu, 3);
    break;
  case kReadWriteRegisters:
    if (pdu.size() < 9)
      return;
    traits->second.onWrite(*stores_.at(address), Table::HoldingRegisters, adu::Word(pdu, 5), adu::Word(pdu, 7));
    return;
  default:
    return;
  }
  traits->second.onWrite(*stores_.at(address), table, start, count);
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
      runWriteHook(entry.first, framing, request, builder_.reply(framing, request, *entry.second));
    return ShapeReply(framing, {}, {});
  }
  const auto it = findSlave(framing, slave);
  if (it == stores_.end())
    return ShapeReply(framing, {}, {});
  const int address = it->first;
  const int function = adu::Function(framing, request);
  const QList<Fault> faults = faults_.take(address, function, RequestStart(adu::Pdu(framing, request)));
  const auto exception = std::find_if(faults.begin(), faults.end(),
                                      [](const Fault &f) { return f.kind == Fault::Kind::Exception; });
  const QByteArray reply = exception != faults.end()
                               ? ReplyBuilder::exception(framing, request, static_cast<quint8>(exception->value))
                               : builder_.reply(framing, request, *it->second);
  if (exception == faults.end())
    runWriteHook(address, framing, request, reply);
  followAddressRegister(address);
  return ShapeReply(framing, reply, faults);
}
