#!/usr/bin/env bash
# Installs what is needed, builds, and starts Pelora with a simulated meter.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
port=${PELORA_SIM_PORT:-5020}
if [ -x "$root/build/pelora" ]; then
  "$root/build/sim/pelora-sim" --demo --tcp "$port" &
  sim=$!
  trap 'kill $sim 2>/dev/null' EXIT
  "$root/build/pelora" "$@"
else
  echo "The Pelora main window is not built yet; serving a demo meter with pelora-sim instead."
  echo "Modbus TCP on 127.0.0.1:$port, slave address 1 (try: mbpoll -m tcp -p $port -a 1 -r 1 -c 10 -1 127.0.0.1)."
  echo "Press Ctrl+C to stop."
  exec "$root/build/sim/pelora-sim" --demo --tcp "$port"
fi
