#!/usr/bin/env bash
# The loading run and an optimisation run on a real desktop, with real input.
if [ -z "${IN_DBUS_SESSION:-}" ]; then
    IN_DBUS_SESSION=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v -E 'fd limit|Activating service|Successfully activated|SpiRegistry' >&2)
fi
source "$(dirname "$0")/lib.sh"
start_desktop
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/atspi.log" 2>&1 &
ATSPI_PID=$!
trap 'kill $ATSPI_PID 2>/dev/null; cleanup' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
start_program
WINDOW_SHOWN_AT=$(date +%s.%N) /usr/bin/python3 "$(dirname "$0")/runs_test.py"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "ended with $EXIT_CODE"
pass "Esc after the run ends the program with 0"
