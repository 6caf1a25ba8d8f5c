#!/usr/bin/env bash
# Without a display the program says so in one line and ends non-zero,
# without a crash.
set -uo pipefail
PROGRAM=${PROGRAM:?}
err=$(mktemp)
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PROGRAM" 2>"$err" >/dev/null
code=$?
lines=$(grep -v 'XDG_RUNTIME_DIR' "$err" | wc -l)
cat "$err"
rm -f "$err"
[ "$code" -ne 0 ] || { echo "FAIL: exit code 0 without a display"; exit 1; }
[ "$code" -lt 128 ] || { echo "FAIL: killed by signal $((code - 128))"; exit 1; }
[ "$lines" -eq 1 ] || { echo "FAIL: $lines lines of complaint"; exit 1; }
echo "ok: one line, exit code $code"
