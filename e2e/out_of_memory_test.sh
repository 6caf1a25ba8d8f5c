#!/usr/bin/env bash
# Memory running out in a routine, from outside: ten million characters
# pasted into 编辑框1, the program's address space then capped a few
# megabytes above what it uses (prlimit --as), and 开始/停止 pressed. The
# routine cannot get the memory it asks for; the program must say so in its
# error box "错误" and end with a non-zero exit code, not vanish.
#   SCREENSHOT=FILE keeps a picture of the screen with the box on it.
source "$(dirname "$0")/lib.sh"
readonly CHARACTERS=10000000 HEADROOM_KB=$((6 * 1024))
start_desktop
start_program

# The paste: xclip serves the text until the program has taken it once.
# Then Shift+Home selects it all, which makes the program the owner of the
# primary selection: once it is, the box holds the pasted text.
head -c "$CHARACTERS" /dev/zero | tr '\0' 'a' | xclip -selection clipboard -loops 1 &
XCLIP_PID=$!
at_exit "kill $XCLIP_PID 2>/dev/null"
wait_until "$WAIT_SECONDS" "xclip to own the clipboard" -- sh -c "xclip -o -selection clipboard -t TARGETS >/dev/null"
click_at "$KEYWORD_1_X" "$KEYWORD_1_Y"
xdotool key --clearmodifiers ctrl+v
wait_until "$WAIT_SECONDS" "the program to take the pasted text" -- sh -c "! kill -0 $XCLIP_PID"
xdotool key --clearmodifiers shift+Home
wait_until "$WAIT_SECONDS" "编辑框1 to select what was pasted" "$WORK/program.err" -- \
    sh -c "xclip -o -selection primary -t TARGETS >/dev/null"
pass "$CHARACTERS characters pasted into 编辑框1"

used_kb=$(awk '/^VmSize:/{print $2}' "/proc/$APP_PID/status")
limit=$(((used_kb + HEADROOM_KB) * 1024))
prlimit --pid "$APP_PID" --as="$limit:$limit" || fail "prlimit could not cap the program's address space"
pass "address space capped at $((limit / 1024)) KiB, $((HEADROOM_KB / 1024)) MiB above the $used_kb KiB in use"

click_at "$START_X" "$START_Y"
wait_until "$WAIT_SECONDS" "the error box 错误 (the program $(program_state))" "$WORK/program.err" -- \
    sh -c "xdotool search --onlyvisible --name '^错误\$' >/dev/null || ! kill -0 $APP_PID"
program_ended && fail "the program ended without its error box"
box=$(xdotool search --onlyvisible --name '^错误$' | head -n1)
pass "the error box 错误 is shown"
if [ -n "${SCREENSHOT:-}" ]; then
    import -window root "$SCREENSHOT" && pass "screenshot in $SCREENSHOT"
fi
# No other box stands beside it: the routine went no further.
xdotool search --onlyvisible --name '信息：' >/dev/null 2>&1 && fail "a message box 信息： is open beside the error box"
grep -q '内存不足' "$WORK/program.err" || fail "the program did not say that memory ran out"
pass "the program says that memory ran out"

timeout "$WAIT_SECONDS" xdotool windowactivate --sync "$box" || fail "the error box did not become active"
xdotool key Return
wait_until "$WAIT_SECONDS" "the program to end" "$WORK/program.err" -- program_ended
code=0
wait "$APP_PID" || code=$?
APP_PID=
[ "$code" -ne 0 ] && [ "$code" -lt 128 ] || { print_program_errors; fail "the program ended with $(describe_exit "$code")"; }
pass "the program ended with $(describe_exit "$code") once the box was answered"
