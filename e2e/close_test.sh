#!/usr/bin/env bash
# Closing at any moment ends the program with 0: during the loading run,
# during an optimisation run, right after a message box is dismissed; and a
# close request while a message box is open does not reach the window.
source "$(dirname "$0")/lib.sh"
start_desktop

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
sleep 1.5      # a tick comes, and the next is due: any moment of the run is as good
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "closing during a run: $EXIT_CODE"
pass "closed during an optimisation run"

start_program
click_at "$START_X" "$START_Y"   # an empty grid: 关键词与标题不能为空
wait_message_box
read -r x y w h <<<"$(client_geometry)"
read -r left right top bottom <<<"$(frame_extents)"
xdotool mousemove $((x + w + right - 10)) $((y - top / 2)) click 1   # the main window's close box
sleep 0.5      # time for the click to reach the window; nothing should come of it
kill -0 "$APP_PID" 2>/dev/null || fail "the close box closed the window behind a message box"
message_box_open || fail "the message box went away"
pass "a close request while a message box is open does not reach the window"
box=$(xdotool search --onlyvisible --name '信息：' 2>/dev/null | head -n1)
timeout "$WAIT_SECONDS" xdotool windowactivate --sync "$box" || fail "the message box did not become active"
xdotool key Return
wait_message_box_gone
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "closing right after a message box: $EXIT_CODE"
pass "closed right after a message box was dismissed"
