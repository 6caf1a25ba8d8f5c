#!/usr/bin/env bash
# At a display scale of 2 the window and its controls scale together.
source "$(dirname "$0")/lib.sh"
start_desktop 1600x1000
QT_SCALE_FACTOR=2 start_program
read -r x y w h <<<"$(client_geometry)"
[ "$w" -eq 1440 ] && [ "$h" -eq 896 ] || fail "client area at scale 2 is ${w}x${h}"
pass "scale 2: client area 1440x896"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "ended with $EXIT_CODE"
