#!/usr/bin/env bash
# What a blind user hears: the real screen reader, Orca, speaking through
# speech-dispatcher and espeak-ng, follows the program driven from the
# keyboard on Xvfb with openbox, in a D-Bus session of its own. What Orca
# says is read from its debug output.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
start_desktop
start_accessibility_bus
start_speech_dispatcher
start_orca "$WORK/orca-debug.log"
start_program
export WINDOW ORCA_DEBUG_LOG SPEECHD_LOG="$WORK/speechd-log/speech-dispatcher.log"
/usr/bin/python3 "$(dirname "$0")/screen_reader_test.py"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "Esc with the screen reader on ended the program with $EXIT_CODE"
pass "Esc with the screen reader on ends the program with 0"
