#!/usr/bin/env bash
# An edit box as a screen reader and the desktop's primary selection see it:
# AT-SPI on Xvfb with openbox, in a D-Bus session of its own.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
start_desktop
start_accessibility_bus
start_program
/usr/bin/python3 "$(dirname "$0")/edit_box_test.py"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "Esc after the edits ended the program with $EXIT_CODE"
pass "Esc after the edits ends the program with 0"
