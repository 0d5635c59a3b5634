#pragma once
// A meter's log cleared between two replies of a read of it: from now on
// the simulated meter at Address runs Clear on its registers once, as soon
// as it stored the write Selects picks (the read's selection of a window or
// record) and before its profile's write hook Profile acts on that write,
// so the reply that follows already finds the log cleared.
//   ClearOnSelection(sim->bank(), 1, KelvroVQWriteHook,
//                    [](const RegisterStore &, quint16 Start, int) { return Start == 0x8CFE; },
//                    [](RegisterStore &Store) { ClearKelvroVQEvents(Store, 5); });
#include "core/MeterBank.h"
#include "core/RegisterStore.h"

#include <atomic>
#include <functional>
#include <memory>

inline void ClearOnSelection(MeterBank &Bank, int Address, const MeterBank::WriteHook &Profile,
                             const std::function<bool(const RegisterStore &Store, quint16 Start, int Count)> &Selects,
                             const std::function<void(RegisterStore &Store)> &Clear) {
  // The hook runs on the simulator's thread.
  auto cleared = std::make_shared<std::atomic<bool>>(false);
  Bank.setWriteHook(Address, [=](RegisterStore &Store, Table Written, quint16 Start, int Count) {
    if (Written == Table::HoldingRegisters && !*cleared && Selects(Store, Start, Count)) {
      *cleared = true;
      Clear(Store);
    }
    Profile(Store, Written, Start, Count);
  });
}
