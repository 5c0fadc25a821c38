#!/usr/bin/env bash
# Sets up and builds (see setup.sh), then shows the bundled example network.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh > build-setup.log 2>&1 || { cat build-setup.log; exit 1; }
exec build/cli/korva dump "examples/Main Street.Dgm"
