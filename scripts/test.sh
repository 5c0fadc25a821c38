#!/usr/bin/env bash
# Sets up and builds everything (see setup.sh), then runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
