#pragma once
#include "core/DiscoveryResponder.h"
#include "core/FaultPlan.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class MeterBank;

// What a simulator serves: the lines and the meters on them.
struct SimulatorConfig {
  std::optional<quint16> tcpPort; // listen on 127.0.0.1 (0: an ephemeral port)
  QStringList rtuPaths;           // ttys or pty ends to serve as RTU buses
  QList<int> slaves{1};
  bool demo = false;              // load the demo profile into every slave
  QMap<int, QString> profiles;    // slave -> meter profile (MeterProfiles.h), after the demo; adds the slave
  QString registerFile;           // loaded after the demo profile when not empty
  QList<Fault> faults;            // in force from the start
  std::optional<quint16> discoveryPort; // answer LAN searches on 127.0.0.1 (0: an ephemeral port)
  QList<NetworkMeter> networkMeters;    // who answers them; empty: the TCP endpoint as one meter
};

// Adds the configured slaves to `bank` and loads their registers.
bool PopulateMeterBank(MeterBank &bank, const SimulatorConfig &config, QString *error);
