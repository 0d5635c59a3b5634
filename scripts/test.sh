#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. Fails on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
export QT_QPA_PLATFORM=offscreen
(cd "$root/build" && ctest --output-on-failure -j 2 --timeout 300)
# The reply checks are also exercised under AddressSanitizer and UBSan.
if [ -x "$root/scripts/test-sanitize.sh" ]; then
  "$root/scripts/test-sanitize.sh"
fi
echo "All tests passed."
