#!/usr/bin/env bash
# An edit box as a screen reader and the desktop's primary selection see it:
# AT-SPI on Xvfb with openbox, in a D-Bus session of its own.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
start_desktop
start_accessibility_bus
start_program
/usr/bin/python3 "$(dirname "$0")/edit_box_test.py"
