#!/usr/bin/env bash
# A random session with the real keyboard and mouse (xdotool): keys of every
# kind, clicks anywhere in the window, typed and pasted text (Chinese too),
# page switches, the message boxes of the runs answered now and then; at the
# end Esc. The program must never end on the way, and end at Esc with 0 (in
# the sanitizer build: with no report). QORVANE_RANDOM_STEPS and
# QORVANE_RANDOM_SEED set the length and the seed (bench/random_input.sh runs
# it long); a failure names the seed and the step.
source "$(dirname "$0")/lib.sh"
start_desktop
start_program

STEPS=${QORVANE_RANDOM_STEPS:-150}
SEED=${QORVANE_RANDOM_SEED:-20261217}
RANDOM=$SEED
echo "seed $SEED, $STEPS steps"

# Every key the window or a box does something with, and some it ignores.
# Not Esc: it closes the window, which is the session's last step.
KEYS=(Tab shift+Tab ctrl+Tab ctrl+shift+Tab ctrl+Next ctrl+Prior Left Right Up Down Home End shift+Left
      shift+Right shift+Home shift+End ctrl+Left ctrl+Right ctrl+shift+Left BackSpace Delete ctrl+BackSpace
      ctrl+Delete ctrl+a ctrl+c ctrl+x ctrl+v ctrl+z ctrl+y ctrl+shift+z ctrl+k Return space alt+Down F1 Next
      Prior Insert shift+Insert)
TEXTS=("1" "49" "-3" "1e309" "0.5" "关键词" "优化 标题" "abc def" "   " "９９" "x")
CLIPBOARD_TEXTS=("粘贴的标题" "12345" "$(printf 'line one\nline two')" "$(printf '%0300d' 7)" "tab	in")

# Chosen at random: the window is active before a key goes to it, as a
# user's would be, unless a message box or drop-down is in front.
activate() {
    message_box_open || timeout "$WAIT_SECONDS" xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
}

# One random step; says what it did in DID. Not run in a subshell: $RANDOM
# must go on from step to step.
step() {
    local cx cy cw ch
    case $((RANDOM % 8)) in
    0 | 1 | 2)
        activate
        xdotool key --clearmodifiers "${KEYS[RANDOM % ${#KEYS[@]}]}"
        DID=key
        ;;
    3)
        activate
        xdotool type --delay 2 -- "${TEXTS[RANDOM % ${#TEXTS[@]}]}"
        DID=typed
        ;;
    4)
        # xclip serves the clipboard from the background until another
        # program takes it over, or the display goes.
        printf '%s' "${CLIPBOARD_TEXTS[RANDOM % ${#CLIPBOARD_TEXTS[@]}]}" | xclip -selection clipboard
        activate
        xdotool key --clearmodifiers ctrl+v
        DID=pasted
        ;;
    5 | 6)
        read -r cx cy cw ch <<<"$(client_geometry)"
        xdotool mousemove $((cx + RANDOM % cw)) $((cy + RANDOM % ch)) click 1
        DID=clicked
        ;;
    7)
        # A message box in front is answered now and then, as a user would.
        if message_box_open; then
            xdotool key --clearmodifiers Return
            DID="answered a message box"
        else
            sleep 0.$((RANDOM % 5))
            DID=waited
        fi
        ;;
    esac
}

declare -A TALLY=()
for ((i = 0; i < STEPS; i++)); do
    step
    program_ended && fail "seed $SEED, step $i ($DID): the program ended"
    TALLY[$DID]=$((${TALLY[$DID]:-0} + 1))
done
for did in "${!TALLY[@]}"; do
    echo "  $did: ${TALLY[$did]}"
done
pass "the program came through $STEPS random steps"

# Whatever is still open in front of the window is answered, a drop-down
# left open is closed by a click on the empty end of the tab strip, then Esc.
box_gone() {
    ! xdotool search --onlyvisible --name '信息：' 2>/dev/null | grep -qx "$1"
}
while message_box_open; do
    box=$(xdotool search --onlyvisible --name '信息：' 2>/dev/null | head -n1) || continue
    timeout "$WAIT_SECONDS" xdotool windowactivate --sync "$box" key --clearmodifiers Return >/dev/null 2>&1 || true
    wait_until "$WAIT_SECONDS" "the message box to close at Return" "$WORK/program.err" -- box_gone "$box"
done
read -r cx cy cw ch <<<"$(client_geometry)"
xdotool mousemove $((cx + cw - 8)) $((cy + 8)) click 1
program_ended && fail "seed $SEED: the program ended at a click on the tab strip"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "seed $SEED: Esc ended the program with $EXIT_CODE"
pass "Esc ends the program with 0"
