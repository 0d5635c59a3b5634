#include "core/SimulatorConfig.h"

#include "core/DemoProfile.h"
#include "core/MeterBank.h"
#include "core/RegisterFile.h"

bool PopulateMeterBank(MeterBank &bank, const SimulatorConfig &config, QString *error) {
  for (int slave : config.slaves) {
    bank.addSlave(slave);
    if (config.demo)
      bank.withStore(slave, [slave](RegisterStore &store) { LoadDemoProfile(store, slave); });
  }
  return config.registerFile.isEmpty() || LoadRegisterFile(config.registerFile, bank, error);
}
