#!/usr/bin/env bash
# Builds tests under AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs them. A debug build, so Qt's own bounds assertions and
# our Q_ASSERTs are on as well.
# Without arguments (as the test command runs it): the Modbus reply checks'
# randomised test and the tests that close or destroy the TCP transport while
# a connect is awaited. With --all: every test (a longer build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-asan
jobs=${PELORA_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPELORA_SANITIZE=ON -DPELORA_BUILD_BENCH=OFF >/dev/null
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ "${1:-}" = "--all" ]; then
  # Qt keeps some allocations until exit by design; leaks are not checked here.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}
  cmake --build "$build" -j "$jobs"
  (cd "$build" && ctest -j2 --timeout 300 --output-on-failure)
else
  export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
  cmake --build "$build" --target tests_comm_sanitized -j "$jobs"
  (cd "$build" && ctest --output-on-failure -R '^Sanitized\..*(ReplyFuzz|HeldConnect|DuringAReconnect)')
fi
