# Shared pieces of the end-to-end tests: a real X server (Xvfb) with a real
# window manager (openbox), the program started in it, and xdotool/xprop to
# act and look as a user would. Source it; every test runs in its own session.
set -euo pipefail

readonly SCREEN_WIDTH=1280 SCREEN_HEIGHT=800
readonly TITLE='QorvaneSEO关键词优化软件'
# How long a wait for something to start, appear or end may take: generous,
# so that a busy machine only makes a test slower, never fail. A cold start
# (the first X server, window manager or input method engine of a run) gets
# twice as long.
readonly WAIT_SECONDS=60 COLD_START_SECONDS=120
PROGRAM=${PROGRAM:?PROGRAM must name the built program}
WORK=$(mktemp -d)
# A runtime directory of the test's own, as a desktop session has: the
# accessibility bus puts its socket there, so that tests running side by
# side never share one.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
APP_PID=
WINDOW=

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# The desktop: Xvfb with openbox, and the accessibility bus, their logs in
# the test's directory.
# shellcheck source=scripts/desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/desktop.sh"
DESKTOP_DIR=$WORK
DESKTOP_WAIT_SECONDS=$COLD_START_SECONDS

# wait_until SECONDS WHAT [LOG...] -- COMMAND...
# Runs COMMAND until it succeeds. After SECONDS it says what it waited for,
# prints the logs of the helpers that should have made it happen, and fails.
wait_until() {
    local what=$2
    desktop_wait "$@" || fail "$what"
}

# Commands to run when the test ends, before the desktop goes: at_exit COMMAND.
EXIT_HOOKS=()
at_exit() { EXIT_HOOKS+=("$1"); }

# When the test ends: every helper is ended. A session ends as a user ends
# it, with Esc or the close box (press_escape), so that the program's exit
# code and what it reports at exit (a sanitizer's leaks) are seen: a test
# that comes to its end with the program still running fails. Only a test
# that has failed already has the program killed. A program that ended by
# itself with an exit code other than 0 fails the test; then, or when the
# test failed anyway, the program's error output is printed.
on_exit() {
    local status=$1 hook
    set +e
    if [ -n "$APP_PID" ]; then
        local code=0
        if program_ended; then
            wait "$APP_PID" || code=$?
            if [ "$code" -ne 0 ]; then
                echo "FAIL: the program ended by itself with $(describe_exit "$code") while the test still used it" >&2
                status=1
            fi
        else
            if [ "$status" -eq 0 ]; then
                echo "FAIL: the test ended with the program still running; a session ends with Esc or the close box" >&2
                status=1
            fi
            kill "$APP_PID" 2>/dev/null
            wait "$APP_PID" 2>/dev/null
        fi
        APP_PID=
        [ "$status" -ne 0 ] && print_program_errors
    fi
    for hook in "${EXIT_HOOKS[@]}"; do
        eval "$hook"
    done
    [ -n "${ENGINE_PID:-}" ] && kill "$ENGINE_PID" 2>/dev/null
    [ -n "${IBUS_PID:-}" ] && kill "$IBUS_PID" 2>/dev/null
    desktop_stop
    rm -rf "$WORK"
    exit "$status"
}
trap 'on_exit $?' EXIT

# Starts Xvfb on a free display (of the size given, or the default) and
# openbox on it, and waits until the window manager runs.
start_desktop() {
    desktop_start "${1:-${SCREEN_WIDTH}x${SCREEN_HEIGHT}}" || fail "the desktop did not come up"
}

# Starts the accessibility bus (inside a D-Bus session: source
# in_dbus_session.sh first), waits until it answers, and has Qt programs join it.
start_accessibility_bus() {
    desktop_start_accessibility_bus || fail "the accessibility bus did not come up"
}

# "exit code N", or the signal that ended a process, from the status `wait` gave.
describe_exit() {
    if [ "$1" -gt 128 ]; then
        echo "signal $(($1 - 128)) (SIG$(kill -l "$(($1 - 128))" 2>/dev/null || echo '?'))"
    else
        echo "exit code $1"
    fi
}

# What the program wrote to its error output (a sanitizer's report, a Qt
# warning, a crash's last words).
print_program_errors() {
    echo "--- the program's error output:" >&2
    if [ -s "$WORK/program.err" ]; then
        cat "$WORK/program.err" >&2
    else
        echo "(nothing)" >&2
    fi
    echo "---" >&2
}

# Starts the program and waits for its window to be mapped and framed; sets
# WINDOW. PROGRAM_PREFIX, when set, is a command to run the program under
# (strace).
start_program() {
    ${PROGRAM_PREFIX:-} "$PROGRAM" >"$WORK/program.out" 2>"$WORK/program.err" &
    APP_PID=$!
    WINDOW=
    wait_until "$COLD_START_SECONDS" "the program's window (the program $(program_state))" \
        "$WORK/program.out" "$WORK/program.err" -- window_or_end
    if [ -z "$WINDOW" ]; then
        local code=0
        wait "$APP_PID" || code=$?
        APP_PID=
        echo "the program ended with $(describe_exit "$code") before its window was shown" >&2
        print_program_errors
        fail "the program's window did not appear"
    fi
    wait_until "$WAIT_SECONDS" "openbox to frame the window" "$WORK/openbox.log" -- \
        sh -c "xprop -id '$WINDOW' _NET_FRAME_EXTENTS | grep -q ="
}

# A search walks the window tree, and fails with BadWindow when a window goes
# away meanwhile (a program closing, the toolkit's helper windows); so it is
# asked again until the window is there.
find_window() {
    WINDOW=$(xdotool search --onlyvisible --name 'QorvaneSEO' 2>/dev/null | head -n1) || true
    [ -n "$WINDOW" ]
}

window_or_end() {
    find_window || program_ended
}

program_state() {
    kill -0 "$APP_PID" 2>/dev/null && echo "still running" || echo "has ended"
}

program_ended() {
    ! kill -0 "$APP_PID" 2>/dev/null
}

# Waits for the program to end and sets EXIT_CODE to its exit code. Runs in
# the test's own shell, the program's parent, so that `wait` sees its status.
# An exit code other than 0 comes with the program's error output.
wait_exit() {
    wait_until "$WAIT_SECONDS" "the program to end" "$WORK/program.out" "$WORK/program.err" -- program_ended
    EXIT_CODE=0
    wait "$APP_PID" || EXIT_CODE=$?
    APP_PID=
    if [ "$EXIT_CODE" -ne 0 ]; then
        echo "the program ended with $(describe_exit "$EXIT_CODE")" >&2
        print_program_errors
    fi
}

# Client-area coordinates of a point of the form, in the tab control's
# coordinates (the window's client area), turned into a click on the screen.
click_at() {
    local cx cy cw ch
    read -r cx cy cw ch <<<"$(client_geometry)"
    xdotool mousemove $((cx + $1)) $((cy + $2)) click 1
}

# Waits for a message box captioned 信息： to be mapped, or to be gone.
wait_message_box() {
    wait_until "$WAIT_SECONDS" "a message box" "$WORK/program.err" -- message_box_open
}

wait_message_box_gone() {
    wait_until "$WAIT_SECONDS" "the message box to close" "$WORK/program.err" -- message_box_closed
}

message_box_closed() {
    ! message_box_open
}

message_box_open() {
    xdotool search --onlyvisible --name '信息：' >/dev/null 2>&1
}

# The form's geometry from the window's rules (ui/testing/form_places.cpp):
# CLIENT_WIDTH and CLIENT_HEIGHT, the client area; FRAME_X and FRAME_Y, where
# the outer frame opens centred on the test's screen; and the centre points,
# in client coordinates, of a few controls (KEYWORD_1_X and KEYWORD_1_Y for
# 编辑框1, and so on).
FORM_PLACES=${FORM_PLACES:?FORM_PLACES must name the form_places helper}
form_geometry=$("$FORM_PLACES" "$SCREEN_WIDTH" "$SCREEN_HEIGHT" KEYWORD_1=编辑框1 COUNT_1=编辑框3 START=按钮1) ||
    fail "form_places could not say where the form puts its controls"
eval "$form_geometry"
readonly CLIENT_WIDTH CLIENT_HEIGHT FRAME_X FRAME_Y KEYWORD_1_X KEYWORD_1_Y COUNT_1_X COUNT_1_Y START_X START_Y

# Presses Esc in the program's window as a user does (the key goes to the
# focused window) and waits for the program to end; sets EXIT_CODE.
press_escape() {
    timeout "$WAIT_SECONDS" xdotool windowactivate --sync "$WINDOW" || fail "the window did not become active"
    xdotool key Escape
    wait_exit
}

# "x y width height" of the window's client area on the screen.
client_geometry() {
    xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# "left right top bottom" of the frame the window manager drew around it.
frame_extents() {
    xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'
}

window_state() {
    xprop -id "$WINDOW" WM_STATE | awk '/window state/{print $3}'
}

# Starts ibus with its pinyin engine in this session (inside a D-Bus session:
# source in_dbus_session.sh first) and has Qt programs type through it.
start_pinyin_input_method() {
    export HOME="$WORK/home" GSETTINGS_BACKEND=memory
    mkdir -p "$HOME"
    ibus-daemon --replace --panel=disable >"$WORK/ibus.log" 2>&1 &
    IBUS_PID=$!
    wait_until "$COLD_START_SECONDS" "ibus to start" "$WORK/ibus.log" -- ibus_runs
    IBUS_ADDRESS=$(ibus address)
    export IBUS_ADDRESS
    # Started here rather than by the daemon, which gives up on a first start
    # that builds the engine's user files.
    /usr/libexec/ibus-engine-libpinyin --ibus >"$WORK/engine.log" 2>&1 &
    ENGINE_PID=$!
    wait_until "$COLD_START_SECONDS" "the pinyin engine to start" "$WORK/engine.log" "$WORK/ibus.log" -- \
        pinyin_engine_selected
    export QT_IM_MODULE=ibus
}

ibus_runs() {
    local address
    address=$(ibus address) && [ -n "$address" ] && [ "$address" != "(null)" ]
}

pinyin_engine_selected() {
    ibus engine libpinyin >/dev/null 2>&1 || true
    [ "$(ibus engine)" = libpinyin ]
}

# Starts speech-dispatcher with its espeak-ng module for this session alone:
# its own configuration, socket and logs in the test's directory, and the
# sound going to libao's null driver, so that no sound card is needed.
# Clients find it through SPEECHD_ADDRESS.
start_speech_dispatcher() {
    export HOME="$WORK/home"
    mkdir -p "$HOME" "$WORK/speechd-log"
    printf 'default_driver=null\nquiet\n' >"$HOME/.libao"
    cp -r /etc/speech-dispatcher "$WORK/speechd"
    cat >>"$WORK/speechd/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
    local socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
    export SPEECHD_ADDRESS="unix_socket:$socket"
    speech-dispatcher --run-single --timeout 0 --config-dir "$WORK/speechd" --log-dir "$WORK/speechd-log" \
        --log-level 4 --communication-method unix_socket --socket-path "$socket" \
        --pid-file "$WORK/speechd.pid" >"$WORK/speechd.out" 2>&1 &
    SPEECHD_PID=$!
    at_exit stop_screen_reader
    wait_until "$COLD_START_SECONDS" "speech-dispatcher to listen on $socket" "$WORK/speechd.out" \
        "$WORK/speechd-log/speech-dispatcher.log" -- test -S "$socket"
}

# Starts Orca with its settings in the test's directory (XDG_DATA_HOME/orca)
# and its debug output, which records all it speaks, in the file given; waits
# until it has said it is on. Orca's launcher refuses to start while another
# Orca of the same user runs anywhere on the machine, so it runs in a PID
# namespace of its own, where it sees no other; that namespace goes with it.
start_orca() {
    ORCA_DEBUG_LOG=$1
    export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache"
    export GSETTINGS_BACKEND=memory
    mkdir -p "$XDG_DATA_HOME/orca" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
    # Orca writes its debug output through a buffer; have each line reach
    # the file as it is written, so that it can be read as Orca speaks.
    cat >"$XDG_DATA_HOME/orca/orca-customizations.py" <<'PY'
from orca import debug
if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)
PY
    local namespace=(unshare --pid --fork --mount-proc)
    "${namespace[@]}" true 2>/dev/null || namespace=()
    # English role and state names, whatever the test's locale.
    env LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= "${namespace[@]}" orca --debug-file="$ORCA_DEBUG_LOG" \
        >"$WORK/orca.out" 2>&1 &
    ORCA_PID=$!
    at_exit stop_screen_reader
    wait_until "$COLD_START_SECONDS" "Orca to say it is on" "$WORK/orca.out" -- \
        grep -q "SPEECH OUTPUT: 'Screen reader on" "$ORCA_DEBUG_LOG"
}

# Ends Orca (with everything in its namespace) and speech-dispatcher.
stop_screen_reader() {
    if [ -n "${ORCA_PID:-}" ]; then
        local orca
        # In its namespace Orca is the first process, unshare's child: it
        # takes the namespace's others with it, and unshare, which has
        # waited for it, ends then too.
        orca=$(ps -o pid= --ppid "$ORCA_PID" 2>/dev/null || true)
        kill -KILL ${orca:-$ORCA_PID} 2>/dev/null || true
        wait "$ORCA_PID" 2>/dev/null || true
        ORCA_PID=
    fi
    if [ -n "${SPEECHD_PID:-}" ]; then
        kill "$SPEECHD_PID" 2>/dev/null || true
        wait "$SPEECHD_PID" 2>/dev/null || true
        SPEECHD_PID=
    fi
}
