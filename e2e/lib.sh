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

# wait_until SECONDS WHAT [LOG...] -- COMMAND...
# Runs COMMAND until it succeeds. After SECONDS it says what it waited for,
# prints the logs of the helpers that should have made it happen, and fails.
wait_until() {
    local seconds=$1 what=$2 logs=()
    shift 2
    while [ "$1" != -- ]; do
        logs+=("$1")
        shift
    done
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" 2>/dev/null; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "waited ${seconds} s for $what" >&2
            local log
            for log in "${logs[@]}"; do
                echo "--- $log:" >&2
                cat "$log" >&2 2>/dev/null || echo "(no log)" >&2
            done
            fail "$what"
        fi
        sleep 0.05
    done
}

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "${ENGINE_PID:-}" ] && kill "$ENGINE_PID" 2>/dev/null || true
    [ -n "${IBUS_PID:-}" ] && kill "$IBUS_PID" 2>/dev/null || true
    [ -n "${ATSPI_PID:-}" ] && kill "$ATSPI_PID" 2>/dev/null || true
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# Starts Xvfb on a free display (of the size given, or the default) and
# openbox on it, and waits until the window manager runs.
start_desktop() {
    exec 3<> "$WORK/displayfd"
    Xvfb -displayfd 3 -screen 0 "${1:-${SCREEN_WIDTH}x${SCREEN_HEIGHT}}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_until "$COLD_START_SECONDS" "Xvfb to start" "$WORK/xvfb.log" -- test -s "$WORK/displayfd"
    DISPLAY=":$(head -n1 "$WORK/displayfd")"
    export DISPLAY
    openbox >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    wait_until "$COLD_START_SECONDS" "openbox to start on $DISPLAY" "$WORK/openbox.log" "$WORK/xvfb.log" -- \
        window_manager_runs
}

window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# Starts the accessibility bus (inside a D-Bus session: source
# in_dbus_session.sh first), waits until it answers, and has Qt programs join it.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/atspi.log" 2>&1 &
    ATSPI_PID=$!
    wait_until "$COLD_START_SECONDS" "the accessibility bus to start" "$WORK/atspi.log" -- accessibility_bus_runs
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
}

accessibility_bus_runs() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | grep -q unix:
}

# Starts the program and waits for its window to be mapped and framed; sets
# WINDOW. PROGRAM_PREFIX, when set, is a command to run the program under
# (strace).
start_program() {
    ${PROGRAM_PREFIX:-} "$PROGRAM" >"$WORK/program.out" 2>"$WORK/program.err" &
    APP_PID=$!
    WINDOW=
    wait_until "$COLD_START_SECONDS" "the program's window (the program $(program_state))" \
        "$WORK/program.out" "$WORK/program.err" -- find_window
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

program_state() {
    kill -0 "$APP_PID" 2>/dev/null && echo "still running" || echo "has ended"
}

program_ended() {
    ! kill -0 "$APP_PID" 2>/dev/null
}

# Waits for the program to end and sets EXIT_CODE to its exit code. Runs in
# the test's own shell, the program's parent, so that `wait` sees its status.
wait_exit() {
    wait_until "$WAIT_SECONDS" "the program to end" "$WORK/program.out" "$WORK/program.err" -- program_ended
    EXIT_CODE=0
    wait "$APP_PID" || EXIT_CODE=$?
    APP_PID=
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

# Where the form puts a few controls, centre points in client coordinates:
# 分组框1 is at 16,32; its rows start at 24; 分组框4 at 352,312.
readonly KEYWORD_1_X=$((16 + 40 + 52)) KEYWORD_1_Y=$((32 + 24 + 12))
readonly COUNT_1_X=$((16 + 576 + 44)) COUNT_1_Y=$((32 + 24 + 12))
readonly START_X=$((16 + 352 + 176 + 64)) START_Y=$((32 + 312 + 16 + 24))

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
    trap 'stop_screen_reader; cleanup' EXIT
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
    trap 'stop_screen_reader; cleanup' EXIT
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
