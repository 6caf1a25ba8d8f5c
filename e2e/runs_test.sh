#!/usr/bin/env bash
# The loading run and an optimisation run on a real desktop, with real input.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
start_desktop
start_accessibility_bus
start_program
WINDOW_SHOWN_AT=$(date +%s.%N) /usr/bin/python3 "$(dirname "$0")/runs_test.py"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "ended with $EXIT_CODE"
pass "Esc after the run ends the program with 0"
