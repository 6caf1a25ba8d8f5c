#!/usr/bin/env bash
# Every question a screen reader can ask about the text of every object of the
# program, at every offset: AT-SPI on Xvfb with openbox, in a D-Bus session of
# its own.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
start_desktop
start_accessibility_bus
start_program
/usr/bin/python3 "$(dirname "$0")/text_sweep_test.py"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "Esc after the sweep ended the program with $EXIT_CODE"
pass "Esc after the sweep ends the program with 0"
