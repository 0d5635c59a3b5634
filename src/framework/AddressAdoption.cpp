#include "framework/AddressAdoption.h"

#include "comm/DeviceWindow.h"
#include "comm/frmPModbus.h"
#include "framework/RegisterWords.h"
#include "framework/SettingValues.h"

#include <QStringList>

namespace {
// "Modbus Application Protocol" V1.1b3, 6.6.
constexpr uint8_t kWriteSingleRegister = 0x06;
// Bytes of the request text before the data words: address, function,
// start, count and byte count of a function-10 write.
constexpr int kWriteHeadBytes = 7;
} // namespace

std::optional<uint8_t> WrittenAddress(const QString &Request, uint16_t AddressRegister) {
  const QStringList fields = Request.split(QLatin1Char(','));
  QVector<int> bytes;
  for (const QString &field : fields) {
    bool ok = false;
    const int byte = field.toInt(&ok, 16);
    if (!ok || byte < 0 || byte > 0xFF) return std::nullopt;
    bytes << byte;
  }
  if (bytes.size() < 2) return std::nullopt;
  const auto word = [&](int At) -> std::optional<int> {
    if (At + 1 >= bytes.size()) return std::nullopt;
    return bytes[At] << 8 | bytes[At + 1];
  };
  std::optional<int> value;
  if (bytes[1] == kWriteSingleRegister) {
    if (word(2) == AddressRegister) value = word(4);
  } else if (bytes[1] == kWriteMultipleRegisters) {
    const std::optional<int> start = word(2), count = word(4);
    if (start && count && AddressRegister >= *start && AddressRegister < *start + *count)
      value = word(kWriteHeadBytes + 2 * (AddressRegister - *start));
  }
  if (!value || *value < kFirstDeviceAddress || *value > kLastDeviceAddress) return std::nullopt;
  return uint8_t(*value);
}

bool AdoptWrittenAddress(TDeviceWindow &Window, const QString &AcknowledgedRequest, uint16_t AddressRegister) {
  const std::optional<uint8_t> address = WrittenAddress(AcknowledgedRequest, AddressRegister);
  if (!address) return false;
  Window.SetDevAddr(*address);
  Window.SetCaptionRefreshPending(true);
  return true;
}

void FollowAddressWrite(TDeviceWindow &Window, const std::optional<TAddressRegister> &Address, uint16_t StartAddr,
                        const QString &AcknowledgedRequest) {
  if (!Address || StartAddr != Address->BlockStart) return;
  AdoptWrittenAddress(Window, AcknowledgedRequest, Address->Register());
  // The meter needs the time to apply a new address or baud rate; the
  // connection defers its next exchange, the thread runs on.
  if (TFormPModbus *port = Window.GetPort()) port->HoldNextExchange(kAddressChangeHoldMs);
  Window.SetCaptionRefreshPending(true);
}
