#!/usr/bin/env bash
# Installs what Pelora needs, builds the program and the simulator and starts
# the program beside a simulated meter.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
# Only what this script starts: the program (with its templates) and the simulator.
"$root/scripts/build.sh" "$root/build" pelora pelora-sim
port=${PELORA_SIM_PORT:-5020}
discovery=${PELORA_SIM_DISCOVERY_PORT:-5021}
config="$root/build/Pelora.ini"
# A first start gets one connection, "Demo", to the simulator and a Kelvro-PY
# window on it. DeviceAllSaved keeps the window at exit as a saved device, so
# it is there again at the next start.
if [ ! -e "$config" ]; then
  printf '[Comm]\r\nComCount=1\r\nDeviceAllSaved=1\r\n\r\n[Port_0]\r\nName=Demo\r\nType=1\r\nHost=127.0.0.1\r\nPort=%s\r\nQueryInterval=500\r\n\r\n[Monitoring]\r\nMonCount=1\r\n\r\n[Meter_0]\r\nPortID=Demo\r\nDevTypeIndex=5\r\nDevTypeName=Kelvro-PY\r\nDevAddr=2\r\nDevMemo=Demo PY\r\nMonEnabled=0\r\n' \
    "$port" > "$config"
  echo "Wrote $config: connection \"Demo\" to the simulator on 127.0.0.1:$port with a Kelvro-PY at address 2."
else
  # The connection "Demo" follows the simulator's port; everything else is the user's.
  awk -v port="$port" '
    { text = $0; sub(/\r$/, "", text) }
    text ~ /^\[/ { section = text }
    { line[NR] = $0; owner[NR] = section; clean[NR] = text }
    text == "Name=Demo" { demo[section] = 1 }
    END {
      for (i = 1; i <= NR; ++i) {
        if (demo[owner[i]] && clean[i] ~ /^Port=/) print "Port=" port (line[i] ~ /\r$/ ? "\r" : "")
        else print line[i]
      }
    }' "$config" > "$config.new"
  if cmp -s "$config" "$config.new"; then rm "$config.new"
  else mv "$config.new" "$config"; echo "Set the port of connection \"Demo\" in $config to $port."; fi
fi
# Find Device must search the simulator on loopback only, never the LAN.
if ! grep -qi '^\[LanSearch\]' "$config"; then
  printf '\r\n[LanSearch]\r\nBroadcastAddress=127.0.0.1\r\nPort=%s\r\n' "$discovery" >> "$config"
fi
"$root/build/sim/pelora-sim" --demo --tcp "$port" --discovery "$discovery" --profile 2=kelvro-py &
sim=$!
trap 'kill $sim 2>/dev/null' EXIT
"$root/build/pelora" "$@"
