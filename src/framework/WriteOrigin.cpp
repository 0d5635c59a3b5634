#include "framework/WriteOrigin.h"

#include "framework/DeviceRequestRules.h"
#include "framework/RegisterWords.h"

#include <algorithm>

bool IsWriteFunction(uint8_t FuncCode) {
  // Write Single Coil, Write Single Register and Write Multiple Coils
  // ("Modbus Application Protocol" V1.1b3, 6.5, 6.6, 6.11), Write Multiple
  // Registers, and the makers' writes of its layout.
  constexpr uint8_t kWrites[] = {0x05, 0x06, 0x0F, kWriteMultipleRegisters, kWriteRegisters6A, kWriteRegistersB0};
  return std::find(std::begin(kWrites), std::end(kWrites), FuncCode) != std::end(kWrites);
}

bool IsWriteRequest(const QString &Request) {
  bool ok = false;
  const uint function = RequestFunctionText(Request).toUInt(&ok, 16);
  return ok && IsWriteFunction(uint8_t(function));
}

TDroppedAfterRefusal DropAfterRefusal(QList<TFamilyRequestText> &Queue, const TWriteOriginRef &Refused) {
  TDroppedAfterRefusal dropped;
  if (!Refused) return dropped;
  Queue.removeIf([&](const TFamilyRequestText &Request) {
    if (!Request.Origin) return false;
    if (Request.Origin == Refused) return IsWriteRequest(Request.Text);
    if (!Refused->WriteAll || Request.Origin->WriteAll != Refused->WriteAll) return false;
    if (!dropped.NotSent.contains(Request.Origin->Name)) dropped.NotSent << Request.Origin->Name;
    return true;
  });
  return dropped;
}
