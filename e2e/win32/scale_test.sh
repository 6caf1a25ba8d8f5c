#!/usr/bin/env bash
# The window at 144 dots per inch: a copy of the test prefix with LogPixels
# set to 144, and the window scenario run in it.
set -euo pipefail
driver=$1
: "${WINEPREFIX:?run under scripts/test-windows.sh}"
# The bound of each step of the copy's set-up, in seconds.
patience=${SCALE_PATIENCE:-120}
work=$(mktemp -d)
trap 'WINEPREFIX="$work/prefix" timeout "$patience" wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
step() {
    local what=$1
    shift
    local status=0
    timeout "$patience" "$@" >"$work/step.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        [ "$status" -eq 124 ] && echo "scale_test: timed out after $patience s: $what" >&2 \
                              || echo "scale_test: $what failed (exit code $status)" >&2
        cat "$work/step.log" >&2
        exit 1
    fi
}
cp -a "$WINEPREFIX" "$work/prefix"
export WINEPREFIX="$work/prefix"
step "setting 144 dpi" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f
step "setting 144 dpi for the fonts" wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d 144 /f
step "the Wine server to write the registry" wineserver -w
wine "$driver" window
