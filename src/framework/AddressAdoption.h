#pragma once
// A meter keeps its own Modbus address in a holding register; a settings
// write that puts another address there moves the meter once it has
// acknowledged the write. The window follows the address the acknowledged
// write carried, not the one its mirror holds by then (another write may
// have been queued behind it).
#include <QString>

#include <cstdint>
#include <optional>

class TDeviceWindow;

// Where a family's meters keep their own Modbus address: word Word of the
// settings block that starts at BlockStart (a family's registry row declares
// it). Every acknowledged write that starts at BlockStart may have moved the
// meter (to another address or baud rate), so the window holds its next
// exchange after it; the address the write carried at Register() is adopted.
struct TAddressRegister {
  uint16_t BlockStart = 0;
  uint16_t Word = 0;
  constexpr uint16_t Register() const { return uint16_t(BlockStart + Word); }
};

// The address Request (a request text, "01,10,01,00,00,0D,1A,...") writes
// to AddressRegister: the data word there when the request is a write of
// function 06 or 10 that covers the register and the word is a device
// address, 1 to 247 ("Modbus over serial line" V1.02, 2.2); nullopt
// otherwise (a read, a write elsewhere, 0, 248 and up).
std::optional<uint8_t> WrittenAddress(const QString &Request, uint16_t AddressRegister);

// Called when the meter acknowledged AcknowledgedRequest (the window's last
// request: the next is taken only after the reply has been handled): moves
// Window to the address that write carried at AddressRegister and has its
// caption rebuilt. False, and nothing changes, when it carried none.
bool AdoptWrittenAddress(TDeviceWindow &Window, const QString &AcknowledgedRequest, uint16_t AddressRegister);

// A meter that has taken a new address (or baud rate) is left alone this long.
inline constexpr int kAddressChangeHoldMs = 2000;

// The step every device window takes on an acknowledged function-10 write at
// StartAddr: when the write starts at the block of Address, the window
// follows the address AcknowledgedRequest (its last request) carried there,
// the next exchange of its connection is held kAddressChangeHoldMs and its
// caption is rebuilt after the exchange. Nothing happens for a write
// elsewhere or for a window without an address register. A password change
// queued behind a General write carries no address and leaves the window
// where that write moved it.
void FollowAddressWrite(TDeviceWindow &Window, const std::optional<TAddressRegister> &Address, uint16_t StartAddr,
                        const QString &AcknowledgedRequest);
