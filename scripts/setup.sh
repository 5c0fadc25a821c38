#!/usr/bin/env bash
# Installs what the build needs (Debian 12, as root), then configures and
# builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev libcli11-dev coinor-libcbc-dev
          qt6-base-dev qt6-svg-dev qt6-serialport-dev fonts-liberation2
          qt6-tools-dev libqt6sql6-sqlite  # Qt Help, qhelpgenerator, and the SQLite driver help reads with
          librsvg2-bin unrtf
          gpsd  # the gpsd client's test against the real daemon
          lld  # the linker of both builds (see cmake/KorvaBuildSpeed.cmake)
          clang libclang-rt-14-dev llvm-14)  # the sanitizer and fuzz build of scripts/test.sh

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
