#!/usr/bin/env bash
# Configures and builds Pelora into build/ (or the folder given as $1). Further
# arguments name the targets to build; without any, everything is built.
# Optimised without debug information: debug information makes every
# translation unit about a third slower to compile, and the whole build with
# its tests has to stay short on a two-core machine. For a debugger, configure
# a folder of your own with -DCMAKE_BUILD_TYPE=RelWithDebInfo.
# A unity build (each folder's sources compiled in batches of up to eight
# files): from scratch a library compiles in a quarter to under half the CPU time.
# A folder you configure yourself builds file by file (an edit recompiles one
# file, not its batch) unless you turn it on with -DCMAKE_UNITY_BUILD=ON.
# PELORA_JOBS sets the number of parallel build jobs (default: one per CPU).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_UNITY_BUILD=ON
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j "${PELORA_JOBS:-$(nproc)}" "${targets[@]}"
