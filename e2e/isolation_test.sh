#!/usr/bin/env bash
# A whole session under strace, run as a desktop runs it (a D-Bus session,
# the accessibility bus, XDG_RUNTIME_DIR set): the program opens no socket but
# Unix-domain ones to the display server and the session and accessibility
# buses, starts no other program, and creates or writes no file.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
start_desktop
start_accessibility_bus
# In the sanitizer build: LeakSanitizer needs ptrace, which strace holds.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

trace="$WORK/strace.log"
PROGRAM_PREFIX="strace -f -qq -o $trace -e trace=socket,connect,bind,listen,open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,unlink,unlinkat,truncate,ftruncate,execve,memfd_create"
start_program
# The loading run, about a second, seen to its end.
/usr/bin/python3 "$(dirname "$0")/atspi_wait.py" rows "全国代理IP列表" 100 || fail "the loading run did not end"
click_at "$KEYWORD_1_X" "$KEYWORD_1_Y"
xdotool type --delay 20 seo
click_at "$COUNT_1_X" "$COUNT_1_Y"
xdotool key ctrl+a
xdotool type --delay 20 49
click_at "$START_X" "$START_Y"
wait_message_box
xdotool key Return
wait_message_box_gone
wait_message_box                            # the tick to 50 opens the limit message
xdotool key Return
wait_message_box_gone
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "the session ended with $EXIT_CODE"

display_socket="/tmp/.X11-unix/X${DISPLAY#:}"
session_bus=$(sed -n 's/^unix:\(path\|abstract\)=\([^,]*\).*/\2/p' <<<"$DBUS_SESSION_BUS_ADDRESS")
[ -n "$session_bus" ] || fail "no session bus address in '$DBUS_SESSION_BUS_ADDRESS'"

sockets=$(grep -E ' socket\(' "$trace" | grep -v -E 'socket\((AF_UNIX|AF_LOCAL),' || true)
[ -z "$sockets" ] || fail "non-Unix sockets: $sockets"
connects=$(grep -E ' connect\(' "$trace" | sed -n 's/.*sun_path=@\?"\([^"]*\)".*/\1/p' | sort -u)
while read -r path; do
    [ -z "$path" ] && continue
    case "$path" in
        "$display_socket" | "$session_bus" | */at-spi/* | *at-spi*) ;;
        *) fail "connected to $path" ;;
    esac
done <<<"$connects"
grep -q -F "$display_socket" <<<"$connects" || fail "no connection to the display server seen; strace saw: $connects"
other=$(grep -E ' connect\(' "$trace" | grep -v sun_path || true)
[ -z "$other" ] || fail "connections other than Unix-domain: $other"
grep -q -E ' (bind|listen)\(' "$trace" && fail "the program listens: $(grep -E ' (bind|listen)\(' "$trace")"
echo "connections seen: $(tr "\n" " " <<<"$connects")"
pass "sockets: only the display ($display_socket), the session bus and the accessibility bus"

programs=$(grep -E ' execve\(' "$trace" | grep -v -F "\"$PROGRAM\"" || true)
[ -z "$programs" ] || fail "started other programs: $programs"
pass "starts no other program"

writes=$(grep -E ' (open|openat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC)' "$trace" | grep -v -E '"/dev/(null|tty|shm/)' || true)
changes=$(grep -E ' (creat|mkdir|mkdirat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|truncate)\(' "$trace" | grep -v -E '= -1 E' || true)
[ -z "$writes$changes" ] || fail "wrote to the file system: $writes $changes"
pass "creates or writes no file"
