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

# Reports inside JUCE or the system libraries that are not this project's doing; each entry says why.
suppressions="$root/tests/sanitizers"
suppress() { [ -f "$suppressions/$1" ] && echo ":suppressions=$suppressions/$1" || true; }

# Exported before the build too: test discovery runs the test programs.
export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="detect_leaks=1$(suppress lsan.supp)"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1$(suppress ubsan.supp)"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1$(suppress tsan.supp)"

# Optimised with debug information: the suite stays fast enough and every report has file and line.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_BUILD_TESTS=ON \
    -DVORLANE_SANITIZER="$sanitizer"
cmake --build "$build" --target Vorlane_VST3 VorlaneUnitTests VorlaneHostTests --parallel "$jobs"

# A report that did not end its program still fails the run: every test's output is searched for one.
cd "$build"
log="$build/sanitized-tests.log"
status=0
xvfb-run -a ctest --output-on-failure --parallel "$jobs" --output-log "$log" || status=$?

if grep -qE "ERROR: (Address|Leak)Sanitizer|WARNING: ThreadSanitizer|runtime error:" "$log"; then
    echo "Sanitizer reports in $log" >&2
    status=1
fi

exit "$status"
