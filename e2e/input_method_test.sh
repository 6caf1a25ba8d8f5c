#!/usr/bin/env bash
# A keyword typed in pinyin through a real input method (ibus with its pinyin
# engine) reaches the grid and starts a run.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
start_desktop
start_accessibility_bus
start_pinyin_input_method
start_program
/usr/bin/python3 "$(dirname "$0")/input_method_test.py"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "ended with $EXIT_CODE"
pass "Esc ends the program with 0"
