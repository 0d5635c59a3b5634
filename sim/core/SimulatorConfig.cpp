/*
 * Fills a meter bank in a fixed order: slaves with their demo registers, then profiles, faults and
 * last the register file, so later sources are applied on top of earlier ones. A failure leaves
 * the bank partly filled.
 */
#include "core/SimulatorConfig.h"

#include "core/DemoProfile.h"
#include "core/MeterBank.h"
#include "core/MeterProfiles.h"
#include "core/RegisterFile.h"

bool PopulateMeterBank(MeterBank &bank, const SimulatorConfig &config, QString *error) {
  for (int slave : config.slaves) {
    bank.addSlave(slave);
    if (config.demo)
      bank.withStore(slave, [slave](RegisterStore &store) { LoadDemoProfile(store, slave); });
  }
  for (auto profile = config.profiles.cbegin(); profile != config.profiles.cend(); ++profile) {
    bank.addSlave(profile.key());
    if (!ApplyMeterProfile(bank, profile.key(), profile.value())) {
      if (error)
        *error = QStringLiteral("unknown meter profile '%1' (known: %2)")
                     .arg(profile.value(), MeterProfileNames().join(QStringLiteral(", ")));
      return false;
    }
  }
  for (const Fault &fault : config.faults)
    bank.addFault(fault);
  // No file name counts as success.
  return config.registerFile.isEmpty() || LoadRegisterFile(config.registerFile, bank, error);
}
