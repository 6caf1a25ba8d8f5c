#!/usr/bin/env bash
# A screen reader's view of the program: AT-SPI on Xvfb with openbox, in a
# D-Bus session of its own.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
start_desktop
start_accessibility_bus
start_program
/usr/bin/python3 "$(dirname "$0")/accessibility_test.py"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "Esc after the screen reader's tour ended the program with $EXIT_CODE"
pass "Esc after the screen reader's tour ends the program with 0"
