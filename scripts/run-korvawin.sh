#!/usr/bin/env bash
# Sets up and builds (see setup.sh), then opens the bundled example network
# in KorvaWin. Without a display it says so and points to the command-line
# tool instead.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "KorvaWin needs a display and none is available (DISPLAY and WAYLAND_DISPLAY are empty); to draw diagrams without one use 'korva render' (see docs/korva.md)."
    exit 0
fi

scripts/setup.sh > build-setup.log 2>&1 || { cat build-setup.log; exit 1; }
exec build/app/KorvaWin "examples/Main Street.Dgm"
