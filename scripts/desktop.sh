# shellcheck shell=bash
# A desktop of its own for a test or a benchmark: an X server (Xvfb) on a
# free display, the window manager openbox on it, and, when asked, the
# accessibility bus. Source it; call desktop_start, and desktop_stop at the
# end (e2e/lib.sh and scripts/wine-session.sh do both for their callers).
# Each step returns 1 when its helper does not come up.
#
#   DESKTOP_DIR           where the helpers' logs go (a directory of its own
#                         when unset, removed by desktop_stop)
#   DESKTOP_WAIT_SECONDS  the bound of each wait for a helper to come up
#
# Every step waits for its event (the display number, the display answering,
# the window manager managing it, the bus answering), polled with a generous
# bound that only guards against a hang; one that does not come says what
# was awaited and prints the log of the helper that did not come up.

DESKTOP_WAIT_SECONDS=${DESKTOP_WAIT_SECONDS:-120}
DESKTOP_XVFB_PID=
DESKTOP_WM_PID=
DESKTOP_ATSPI_PID=
DESKTOP_OWN_DIR=

# desktop_wait SECONDS WHAT [LOG...] -- COMMAND...
# Runs COMMAND every 50 ms until it succeeds. After SECONDS it says what it
# waited for, prints the logs of the helpers that should have made it
# happen, and returns 1.
desktop_wait() {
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
            desktop_print_logs "${logs[@]}"
            return 1
        fi
        sleep 0.05
    done
}

desktop_print_logs() {
    local log
    for log in "$@"; do
        echo "--- $log:" >&2
        cat "$log" >&2 2>/dev/null || echo "(no log)" >&2
    done
}

# Has the process ended? Says so with the logs given.
desktop_helper_ended() {
    local pid=$1 what=$2
    shift 2
    kill -0 "$pid" 2>/dev/null && return 1
    echo "$what ended before it came up" >&2
    desktop_print_logs "$@"
    return 0
}

# desktop_start [WIDTHxHEIGHT]: Xvfb on a free display (1280x800 unless
# given) and openbox on it; exports DISPLAY once openbox manages it.
desktop_start() {
    local size=${1:-1280x800}
    if [ -z "${DESKTOP_DIR:-}" ]; then
        DESKTOP_DIR=$(mktemp -d)
        DESKTOP_OWN_DIR=$DESKTOP_DIR
    fi
    local dir=$DESKTOP_DIR fd
    # A runtime directory of the desktop's own, as a desktop session has one:
    # the accessibility bus puts its socket there, so that desktops side by
    # side never share one.
    export XDG_RUNTIME_DIR=$dir/runtime
    [ -d "$XDG_RUNTIME_DIR" ] || mkdir -m 700 "$XDG_RUNTIME_DIR"
    : >"$dir/displayfd"
    exec {fd}<>"$dir/displayfd"
    # -noreset: the server otherwise starts over whenever its last client
    # leaves, and a client that comes meanwhile (openbox, after the checks
    # below) cannot connect.
    Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
    DESKTOP_XVFB_PID=$!
    exec {fd}>&-
    desktop_wait "$DESKTOP_WAIT_SECONDS" "Xvfb to give its display number" "$dir/xvfb.log" -- \
        desktop_xvfb_answered || return 1
    [ -s "$dir/displayfd" ] || { desktop_helper_ended "$DESKTOP_XVFB_PID" Xvfb "$dir/xvfb.log"; return 1; }
    DISPLAY=":$(head -n1 "$dir/displayfd")"
    export DISPLAY
    desktop_wait "$DESKTOP_WAIT_SECONDS" "display $DISPLAY to answer" "$dir/xvfb.log" -- \
        desktop_display_answers || return 1
    openbox >"$dir/openbox.log" 2>&1 &
    DESKTOP_WM_PID=$!
    desktop_wait "$DESKTOP_WAIT_SECONDS" "openbox to manage display $DISPLAY" "$dir/openbox.log" "$dir/xvfb.log" -- \
        desktop_wm_answered || return 1
    ! desktop_helper_ended "$DESKTOP_WM_PID" "openbox on $DISPLAY" "$dir/openbox.log" "$dir/xvfb.log" || return 1
}

# The display number written, or Xvfb gone (which desktop_start then reports).
desktop_xvfb_answered() {
    [ -s "$DESKTOP_DIR/displayfd" ] || ! kill -0 "$DESKTOP_XVFB_PID" 2>/dev/null
}

desktop_display_answers() {
    xprop -root >/dev/null 2>&1
}

# openbox manages the display, or has ended (which desktop_start then reports).
desktop_wm_answered() {
    ! kill -0 "$DESKTOP_WM_PID" 2>/dev/null || window_manager_runs
}

window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts the accessibility bus (inside a D-Bus session: source
# e2e/in_dbus_session.sh first), waits until it answers, and has Qt programs
# join it.
desktop_start_accessibility_bus() {
    local dir=${DESKTOP_DIR:?desktop_start first}
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/atspi.log" 2>&1 &
    DESKTOP_ATSPI_PID=$!
    desktop_wait "$DESKTOP_WAIT_SECONDS" "the accessibility bus to start" "$dir/atspi.log" -- \
        accessibility_bus_runs || return 1
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
}

# Asked only once the launcher started above owns the bus's name: a question
# to the name before that has the session bus start a launcher of its own,
# in the session's first environment, whose bus is ~/.cache/at-spi/bus for
# every session of the machine at once, so that one session's end takes
# another's bus away.
accessibility_bus_runs() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true' &&
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | grep -q unix:
}

# Ends a helper: asked, then, if it has not ended within the bound, made to.
desktop_end_process() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    local deadline=$((SECONDS + DESKTOP_WAIT_SECONDS))
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

desktop_stop() {
    desktop_end_process "$DESKTOP_ATSPI_PID"
    desktop_end_process "$DESKTOP_WM_PID"
    desktop_end_process "$DESKTOP_XVFB_PID"
    [ -n "$DESKTOP_OWN_DIR" ] && rm -rf "$DESKTOP_OWN_DIR"
    DESKTOP_ATSPI_PID='' DESKTOP_WM_PID='' DESKTOP_XVFB_PID='' DESKTOP_OWN_DIR=''
}
