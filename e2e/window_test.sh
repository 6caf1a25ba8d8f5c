#!/usr/bin/env bash
# The window on a real desktop: title, fixed frame, centred, minimise and
# restore, no maximise, and Esc or the close box end the program with 0.
source "$(dirname "$0")/lib.sh"
start_desktop
start_program

title=$(xprop -id "$WINDOW" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//')
[ "$title" = "$TITLE" ] || fail "title is '$title'"
pass "title"

# The program's icon, as the window manager reads it for the title bar and
# the task bar: one image of each size the program carries.
icons=$(xprop -id "$WINDOW" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -dc '0-9 x\n' | tr '\n' ',')
[ "$icons" = " 16 x 16, 24 x 24, 32 x 32, 48 x 48, 64 x 64," ] || fail "window icons: '$icons'"
pass "icon in the sizes 16 to 64"

read -r x y w h <<<"$(client_geometry)"
[ "$w" -eq "$CLIENT_WIDTH" ] && [ "$h" -eq "$CLIENT_HEIGHT" ] || fail "client area is ${w}x${h}"
read -r left right top bottom <<<"$(frame_extents)"
frame_x=$((x - left)) frame_y=$((y - top))
[ "$frame_x" -eq "$FRAME_X" ] && [ "$frame_y" -eq "$FRAME_Y" ] || fail "frame at $frame_x,$frame_y, want $FRAME_X,$FRAME_Y"
pass "centred: frame at $frame_x,$frame_y"

xprop -id "$WINDOW" WM_NORMAL_HINTS | grep -q "minimum size: $CLIENT_WIDTH by $CLIENT_HEIGHT" || fail "no minimum size"
xprop -id "$WINDOW" WM_NORMAL_HINTS | grep -q "maximum size: $CLIENT_WIDTH by $CLIENT_HEIGHT" || fail "no maximum size"
actions=$(xprop -id "$WINDOW" _NET_WM_ALLOWED_ACTIONS)
grep -q MAXIMIZE <<<"$actions" && fail "the window manager offers maximise: $actions"
grep -q RESIZE <<<"$actions" && fail "the window manager offers resize: $actions"
grep -q MINIMIZE <<<"$actions" || fail "no minimise: $actions"
pass "fixed frame, minimise without maximise"

# A user tries anyway: a double click on the caption (openbox maximises on
# it) and a resize request, then the window minimised, in one stream of
# input. The window manager handles them in that order, so once it has
# minimised the window, it has done whatever it would do with the first two.
title_x=$((frame_x + 200)) title_y=$((frame_y + top / 2))
timeout "$WAIT_SECONDS" xdotool mousemove "$title_x" "$title_y" click --repeat 2 --delay 80 1 \
    windowsize "$WINDOW" 900 700 windowminimize --sync "$WINDOW" || fail "the window was not minimised"
read -r x2 y2 w2 h2 <<<"$(client_geometry)"
[ "$w2" -eq "$CLIENT_WIDTH" ] && [ "$h2" -eq "$CLIENT_HEIGHT" ] || fail "window became ${w2}x${h2}"
pass "cannot be maximised or resized"

wait_until "$WAIT_SECONDS" "the window to be iconic" -- sh -c "[ \"\$(xprop -id $WINDOW WM_STATE | awk '/window state/{print \$3}')\" = Iconic ]"
timeout "$WAIT_SECONDS" xdotool windowactivate --sync "$WINDOW" || fail "the window was not restored"
wait_until "$WAIT_SECONDS" "the window to be normal again" -- sh -c "[ \"\$(xprop -id $WINDOW WM_STATE | awk '/window state/{print \$3}')\" = Normal ]"
read -r x3 y3 w3 h3 <<<"$(client_geometry)"
[ "$w3" -eq "$CLIENT_WIDTH" ] && [ "$h3" -eq "$CLIENT_HEIGHT" ] || fail "restored at ${w3}x${h3}"
pass "minimise and restore"

# Esc in a box with text in it closes at once, asking nothing.
timeout "$WAIT_SECONDS" xdotool windowfocus --sync "$WINDOW" || fail "the window did not take the focus"
xdotool type --delay 20 'abc'
xdotool key Escape
wait_exit
[ "$EXIT_CODE" -eq 0 ] || fail "Esc ended the program with $EXIT_CODE"
pass "Esc closes, exit code 0"

# The close box of the frame does the same.
start_program
read -r x y w h <<<"$(client_geometry)"
read -r left right top bottom <<<"$(frame_extents)"
xdotool mousemove $((x + w + right - 10)) $((y - top / 2)) click 1
wait_exit
[ "$EXIT_CODE" -eq 0 ] || fail "the close box ended the program with $EXIT_CODE"
[ -s "$WORK/program.err" ] && grep -v -E 'XDG_RUNTIME_DIR' "$WORK/program.err" >&2 && fail "the program complained"
pass "close box closes, exit code 0"
