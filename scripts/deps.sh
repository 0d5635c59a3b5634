#!/usr/bin/env bash
# Installs the Debian packages Pelora needs to build, run and test (run as root).
set -euo pipefail
packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-serialport-dev libgl-dev libxkbcommon-dev
  libxlsxwriter-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libmodbus-dev
  socat mbpoll python3-openpyxl
  fonts-dejavu-core poppler-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
