#!/usr/bin/env bash
# Closing at any moment ends the program with 0: during the loading run,
# during an optimisation run, right after a message box is dismissed; and a
# close request while a message box is open does not reach the window.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
start_desktop
start_accessibility_bus   # to see a tick come, as a screen reader does

start_program
press_escape   # the loading run takes about a second after the window is shown
[ "$EXIT_CODE" -eq 0 ] || fail "closing during the loading run: $EXIT_CODE"
pass "closed during the loading run"

start_program
click_at "$KEYWORD_1_X" "$KEYWORD_1_Y"
xdotool type --delay 20 seo
click_at "$START_X" "$START_Y"
wait_message_box
xdotool key Return
wait_message_box_gone
# A tick comes, and the next is due: any moment of the run is as good.
/usr/bin/python3 "$(dirname "$0")/atspi_wait.py" text "第1行 已点击" 1 || fail "no tick came"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "closing during a run: $EXIT_CODE"
pass "closed during an optimisation run"

start_program
click_at "$START_X" "$START_Y"   # an empty grid: 关键词与标题不能为空
wait_message_box
read -r x y w h <<<"$(client_geometry)"
read -r left right top bottom <<<"$(frame_extents)"
box=$(xdotool search --onlyvisible --name '信息：' 2>/dev/null | head -n1)
read -r box_x box_y <<<"$(xwininfo -id "$box" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')"
# A click on the main window's close box, then, in the same stream of input,
# a request that the window manager moves the message box. It handles them
# in that order, so once the box has moved, the close request it sends on
# the click has gone to the program; the Enter after that reaches the
# program behind it. So when the box has closed at that Enter, the program
# has had the close request while the box was open, and nothing came of it.
timeout "$WAIT_SECONDS" xdotool mousemove $((x + w + right - 10)) $((y - top / 2)) click 1 \
    windowmove --sync "$box" $((box_x + 20)) $((box_y + 20)) \
    || fail "the window manager did not move the message box"
message_box_open || fail "the message box went away"
timeout "$WAIT_SECONDS" xdotool windowactivate --sync "$box" || fail "the message box did not become active"
xdotool key Return
wait_message_box_gone
program_ended && fail "the close box closed the window behind a message box"
[ "$(xwininfo -id "$WINDOW" | awk '/Map State/{print $3}')" = IsViewable ] \
    || fail "the close box closed the window behind a message box: it is no longer shown"
pass "a close request while a message box is open does not reach the window"
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "closing right after a message box: $EXIT_CODE"
pass "closed right after a message box was dismissed"
