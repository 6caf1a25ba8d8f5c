#!/usr/bin/env bash
# The events an edit box sends a screen reader, beside the toolkit's line
# edit: a Qt test of the box, run on Xvfb with openbox and the accessibility
# bus, where the toolkit sends such events at all.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
start_desktop
start_accessibility_bus
"${TEST_BINARY:?TEST_BINARY must name the built test}"
