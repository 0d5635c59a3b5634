#!/usr/bin/env bash
# Builds the Modbus reply checks' randomised test (and the tests that close or
# destroy the TCP transport while a connect is awaited) under AddressSanitizer
# and UndefinedBehaviorSanitizer into build-asan/, and runs them. A debug
# build, so Qt's own bounds assertions on byte arrays are on as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-asan
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPELORA_SANITIZE=ON -DPELORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tests_comm -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
(cd "$build" && ctest --output-on-failure -R 'ReplyFuzz|HeldConnect|DuringAReconnect')
