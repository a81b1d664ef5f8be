#!/usr/bin/env bash
# Installs what is missing, cross-builds the plug-in and its tests for Windows in build-windows/, and runs the
# unit and host-level tests as Windows programs under Wine, on a display of their own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$root/scripts/windows-common.sh"

# Test discovery at build time already runs the programs, so the build runs on the display too.
if [ -z "${VORLANE_WINDOWS_DISPLAY:-}" ]; then
    bash "$root/scripts/install-deps.sh"
    VORLANE_WINDOWS_DISPLAY=1 exec xvfb-run -a bash "${BASH_SOURCE[0]}" "$@"
fi

configure_windows_build ON

# One Wine server for every program the build and the tests start, ended before the display goes. Its services
# start here, outside the output pipes of test discovery and CTest, which would otherwise wait for them to close.
mkdir -p "$WINEPREFIX"
wineserver --kill 2>/dev/null || true # one that an interrupted run left behind
wineserver --persistent
trap 'wineserver --kill' EXIT
wineboot

cmake --build "$windows_build" --parallel "$jobs"
cd "$windows_build"
# Under Wine a test process now and then fails to start at all (it ends at once with no output); such a test is run
# again, up to three times in all. A test that really fails, fails every time.
ctest --output-on-failure --parallel "$jobs" --repeat until-pass:3
