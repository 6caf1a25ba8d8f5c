# Shared pieces of the end-to-end tests: a real X server (Xvfb) with a real
# window manager (openbox), the program started in it, and xdotool/xprop to
# act and look as a user would. Source it; every test runs in its own session.
set -euo pipefail

readonly SCREEN_WIDTH=1280 SCREEN_HEIGHT=800
readonly TITLE='QorvaneSEO关键词优化软件'
PROGRAM=${PROGRAM:?PROGRAM must name the built program}
WORK=$(mktemp -d)
APP_PID=
WINDOW=

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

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
# openbox on it.
start_desktop() {
    exec 3<> "$WORK/displayfd"
    Xvfb -displayfd 3 -screen 0 "${1:-${SCREEN_WIDTH}x${SCREEN_HEIGHT}}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/displayfd" ] && break
        sleep 0.05
    done
    DISPLAY=":$(head -n1 "$WORK/displayfd")"
    export DISPLAY
    openbox >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start"
}

# Starts the accessibility bus (inside a D-Bus session: source
# in_dbus_session.sh first) and has Qt programs join it.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/atspi.log" 2>&1 &
    ATSPI_PID=$!
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
}

# Starts the program and waits for its window to be mapped; sets WINDOW.
# PROGRAM_PREFIX, when set, is a command to run the program under (strace).
start_program() {
    ${PROGRAM_PREFIX:-} "$PROGRAM" >"$WORK/program.out" 2>"$WORK/program.err" &
    APP_PID=$!
    # A search walks the window tree, and fails with BadWindow when a window
    # goes away meanwhile (a program closing, the toolkit's helper windows);
    # so ask again until the window is there.
    WINDOW=
    for _ in $(seq 1200); do
        WINDOW=$(xdotool search --onlyvisible --name 'QorvaneSEO' 2>/dev/null | head -n1) || true
        [ -n "$WINDOW" ] && break
        sleep 0.05
    done
    [ -n "$WINDOW" ] || {
        kill -0 "$APP_PID" 2>/dev/null && echo "the program is still running" >&2 || echo "the program has ended" >&2
        cat "$WORK/program.out" "$WORK/program.err" >&2
        fail "no window appeared"
    }
    # Let the window manager finish framing it.
    for _ in $(seq 100); do
        xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
        sleep 0.05
    done
}

# Waits for the program to end and sets EXIT_CODE to its exit code. Runs in
# the test's own shell, the program's parent, so that `wait` sees its status.
wait_exit() {
    for _ in $(seq 200); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end"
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

# Waits for a message box captioned 信息： to be mapped.
wait_message_box() {
    for _ in $(seq 200); do
        message_box_open && return 0
        sleep 0.05
    done
    fail "no message box appeared"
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
    xdotool windowactivate --sync "$WINDOW"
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
    IBUS_ADDRESS=
    for _ in $(seq 200); do
        IBUS_ADDRESS=$(ibus address 2>/dev/null) || true
        [ -n "$IBUS_ADDRESS" ] && [ "$IBUS_ADDRESS" != "(null)" ] && break
        sleep 0.05
    done
    [ -n "$IBUS_ADDRESS" ] && [ "$IBUS_ADDRESS" != "(null)" ] || fail "ibus did not start: $(cat "$WORK/ibus.log")"
    export IBUS_ADDRESS
    # Started here rather than by the daemon, which gives up on a first start
    # that builds the engine's user files.
    /usr/libexec/ibus-engine-libpinyin --ibus >"$WORK/engine.log" 2>&1 &
    ENGINE_PID=$!
    for _ in $(seq 200); do
        ibus engine libpinyin >/dev/null 2>&1 || true
        [ "$(ibus engine 2>/dev/null)" = libpinyin ] && break
        sleep 0.1
    done
    [ "$(ibus engine 2>/dev/null)" = libpinyin ] || fail "the pinyin engine did not start: $(cat "$WORK/engine.log")"
    export QT_IM_MODULE=ibus
}
