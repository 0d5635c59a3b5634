#!/usr/bin/env bash
# Installs what is needed, builds, and starts Pelora with a simulated meter.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
port=${PELORA_SIM_PORT:-5020}
config="$root/build/Pelora.ini"
# A first start gets one connection, "Demo", to the simulated meter; an
# existing configuration is left as it is.
if [ ! -e "$config" ]; then
  printf '[Comm]\r\nComCount=1\r\n\r\n[Port_0]\r\nName=Demo\r\nType=1\r\nHost=127.0.0.1\r\nPort=%s\r\nQueryInterval=500\r\n' \
    "$port" > "$config"
  echo "Wrote $config with the connection \"Demo\" to the simulated meter on 127.0.0.1:$port."
fi
"$root/build/sim/pelora-sim" --demo --tcp "$port" &
sim=$!
trap 'kill $sim 2>/dev/null' EXIT
"$root/build/pelora" "$@"
