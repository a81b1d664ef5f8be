#!/usr/bin/env bash
# Builds the plug-in, the unit tests and the host-level tests with a sanitizer and runs every test under it.
# Any sanitizer report fails the run. Usage: bash scripts/sanitize.sh address|thread
# "address" checks memory errors, leaks and undefined behaviour in build-asan/; "thread" checks data races in build-tsan/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

sanitizer=${1:-}
case "$sanitizer" in
    address) build="$root/build-asan" ;;
    thread) build="$root/build-tsan" ;;
    *)
        echo "usage: bash scripts/sanitize.sh address|thread" >&2
        exit 2
        ;;
esac

bash "$root/scripts/install-deps.sh"

# Every report goes to a file of its own, so that none is missed, whatever the exit code of the program that made it.
# Exported before the build too: test discovery runs the test programs. No report is suppressed.
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
asanChecks="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export ASAN_OPTIONS="log_path=$reports/report:$asanChecks"
export UBSAN_OPTIONS="log_path=$reports/report:print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="log_path=$reports/report:halt_on_error=1:second_deadlock_stack=1"

# Optimised with debug information: the suite stays fast enough and every report has file and line.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_BUILD_TESTS=ON \
    -DVORLANE_SANITIZER="$sanitizer"
cmake --build "$build" --target Vorlane_VST3 VorlaneUnitTests VorlaneHostTests --parallel "$jobs"

cd "$build"
status=0
xvfb-run -a ctest --output-on-failure --parallel "$jobs" || status=$?

if compgen -G "$reports/report.*" > /dev/null; then
    cat "$reports"/report.* >&2
    echo "Sanitizer reports, one file per process: $reports" >&2
    status=1
fi

exit "$status"
