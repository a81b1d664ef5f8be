#!/usr/bin/env bash
# Installs what is missing, builds the plug-in, its tests and benchmarks, and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLANE_BUILD_TESTS=ON
cmake --build "$root/build" --parallel "$jobs"

# Window and editor tests need a display; Xvfb gives every run its own.
cd "$root/build"
xvfb-run -a ctest --output-on-failure --parallel "$jobs"

# The same tests again as Windows programs, cross-built and run under Wine.
bash "$root/scripts/test-windows.sh"
