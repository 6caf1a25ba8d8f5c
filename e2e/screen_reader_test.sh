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
# The toolkit's bridge holds a copy of each key event while Orca decides
# whether to take it, and loses the copy when the control it was meant for is
# gone by the answer (the message box's button after Enter closed it) or the
# program ends first: a starved Orca answers seconds late. That leak is the
# bridge's, in libQt6Gui, which only this test drives with a screen reader's
# key listeners; here it is not reported. The program's own leaks are still
# seen by the accessibility, edit box and text sweep sessions, which end the
# same way without Orca.
if [ -n "${LSAN_OPTIONS:-}" ]; then
    options=() supp=
    IFS=: read -ra given <<<"$LSAN_OPTIONS"
    for option in "${given[@]}"; do
        case $option in
            suppressions=*) supp=${option#suppressions=} ;;
            *) options+=("$option") ;;
        esac
    done
    { [ -z "$supp" ] || cat "$supp"; echo "leak:libQt6Gui.so.6"; } >"$WORK/lsan.supp"
    LSAN_OPTIONS=$(IFS=:; echo "${options[*]}${options[*]:+:}suppressions=$WORK/lsan.supp")
    export LSAN_OPTIONS
fi
start_program
export WINDOW ORCA_DEBUG_LOG SPEECHD_LOG="$WORK/speechd-log/speech-dispatcher.log"
/usr/bin/python3 "$(dirname "$0")/screen_reader_test.py"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "Esc with the screen reader on ended the program with $EXIT_CODE"
pass "Esc with the screen reader on ends the program with 0"
