#!/usr/bin/env bash
# Sets up and builds (see setup.sh), then opens the bundled example network in
# KorvaWin. Without a display it says so and points to the command-line tool.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh > build-setup.log 2>&1 || { cat build-setup.log; exit 1; }

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "KorvaWin needs a display and none is available; draw the example without one with: build/cli/korva render \"examples/Main Street.Dgm\" --out main-street.png"
    exit 0
fi
exec build/app/KorvaWin "examples/Main Street.Dgm"
