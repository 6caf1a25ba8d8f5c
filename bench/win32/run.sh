#!/usr/bin/env bash
# Benchmarks of the Windows program under Wine (never run by ctest): start-up
# to window shown, peak working set and working set at 3 s against the
# miniature form (bench_bare_window form), pair by pair in alternating order,
# with the first key, message box and page change; the loading run from
# outside and in process; a megabyte in an edit box.
#   bench/win32/run.sh [rounds]     (after scripts/test-windows.sh has built build-windows;
#                                    WINDOWS_BUILD_DIR names another Windows build)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=$(cd "${WINDOWS_BUILD_DIR:-build-windows}" 2>/dev/null && pwd) || BUILD_DIR=$PWD/build-windows
[ -x "$BUILD_DIR/bin/bench_startup.exe" ] || { echo "build the Windows program first: scripts/test-windows.sh" >&2; exit 1; }
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh
trap stop_wine_session EXIT
start_wine_session "$BUILD_DIR/wine-prefix"
# The Linux program's loading run on the same desktop, to print beside the
# Windows one, when its benchmark is built (bench/run.sh or the test build).
LINUX_LOADING_MS=
for timers in build-release/bench/bench_timers build/bench/bench_timers; do
    [ -x "$timers" ] || continue
    LINUX_LOADING_MS=$("$timers" 9 | sed -n 's/^loading run: window shown to list filled, median \([0-9.]*\) ms.*/\1/p')
    break
done
export LINUX_LOADING_MS
wine "$BUILD_DIR/bin/bench_startup.exe" "${1:-9}"
wine "$BUILD_DIR/bin/bench_loading_run.exe"
wine "$BUILD_DIR/bin/bench_edit_box.exe"
