#!/usr/bin/env bash
# Installs what Pelora needs, builds the program and the simulator and starts
# the program beside a simulated meter.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The program opens a window: without a display it could only abort after the
# whole install and build, so say so now.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "scripts/run.sh: no graphical display (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
  echo "Run it in a desktop session or over 'ssh -X', or show the window through VNC:" >&2
  echo "  QT_QPA_PLATFORM=vnc scripts/run.sh   (then connect a VNC viewer to port 5900)" >&2
  exit 1
fi
"$root/scripts/deps.sh"
# Only what this script starts: the program (with its templates) and the simulator.
"$root/scripts/build.sh" "$root/build" pelora pelora-sim
port=${PELORA_SIM_PORT:-5020}
discovery=${PELORA_SIM_DISCOVERY_PORT:-5021}
"$root/scripts/demo-config.sh" "$root/build/Pelora.ini" "$port" "$discovery"
"$root/build/sim/pelora-sim" --demo --tcp "$port" --discovery "$discovery" --profile 2=kelvro-py --profile 3=kelvro-plus --profile 4=quvex-240 --profile 5=kelvro-vqt --profile 6=kelvro-hz --profile 7=kelvro-sj &
sim=$!
trap 'kill $sim 2>/dev/null' EXIT
"$root/build/pelora" "$@"
