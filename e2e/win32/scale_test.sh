#!/usr/bin/env bash
# The window at 144 dots per inch: a copy of the test prefix with LogPixels
# set to 144, and the window scenario run in it.
set -euo pipefail
driver=$1
: "${WINEPREFIX:?run under scripts/test-windows.sh}"
work=$(mktemp -d)
trap 'WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
cp -a "$WINEPREFIX" "$work/prefix"
export WINEPREFIX="$work/prefix"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w
wine "$driver" window
