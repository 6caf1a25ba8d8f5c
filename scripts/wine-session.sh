# A desktop for the Windows program under Wine: Xvfb with openbox, and a Wine
# prefix of its own under the build directory. Source it with BUILD_DIR set;
# call start_wine_session, and stop_wine_session at the end.
#
# The prefix maps the Chinese faces that Windows programs ask for (and that
# Wine's own Tahoma links to for Han characters) to Noto Sans CJK SC, so
# Chinese text is drawn, not boxes.
#
# Every step waits for its event (the display, the window manager, the
# prefix, the registry written), polled with a generous bound that only
# guards against a hang; one that does not come fails the session with what
# was awaited and the log of the helper that did not come up.

WINE_SESSION_DIR=
XVFB_PID=
OPENBOX_PID=
# Bounds in seconds: a start of a helper, and the first start of Wine in a
# fresh prefix (wineboot), which a busy machine can take minutes over.
WINE_SESSION_PATIENCE=${WINE_SESSION_PATIENCE:-60}
WINE_SESSION_COLD_START=${WINE_SESSION_COLD_START:-600}

wine_program() { command -v wine >/dev/null && echo wine || echo wine64; }

# wait_for SECONDS WHAT LOG COMMAND...: polls COMMAND every 50 ms until it
# succeeds; after SECONDS, says what it waited for, prints LOG and fails.
wait_for() {
    local seconds=$1 what=$2 log=$3
    shift 3
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "wine-session: timed out after ${seconds} s waiting for $what" >&2
            if [ -n "$log" ] && [ -e "$log" ]; then
                echo "---- $log" >&2
                cat "$log" >&2
                echo "----" >&2
            fi
            return 1
        fi
        sleep 0.05
    done
}

# Runs a step of the prefix's set-up with a bound, its output kept in LOG; on
# failure says which step and prints LOG.
prefix_step() {
    local seconds=$1 what=$2 log=$3
    shift 3
    local status=0
    timeout "$seconds" "$@" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        [ "$status" -eq 124 ] && echo "wine-session: $what took longer than ${seconds} s" >&2 \
                              || echo "wine-session: $what failed (exit code $status)" >&2
        echo "---- $log" >&2
        cat "$log" >&2
        echo "----" >&2
        return 1
    fi
}

# The display number written, or Xvfb gone (which the caller then reports).
xvfb_answered() { [ -s "$WINE_SESSION_DIR/displayfd" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; }
display_answers() { xprop -root >/dev/null 2>&1; }
# openbox manages the display, or has ended (which the caller then reports).
openbox_answered() {
    ! kill -0 "$OPENBOX_PID" 2>/dev/null || xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

start_wine_session() {
    local width=${1:-1280} height=${2:-800}
    WINE_SESSION_DIR=$(mktemp -d)
    exec 9<> "$WINE_SESSION_DIR/displayfd"
    # -noreset: the server otherwise starts over whenever its last client
    # leaves, and a client that comes meanwhile (openbox, after the check
    # below) cannot connect.
    Xvfb -displayfd 9 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset >"$WINE_SESSION_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_for "$WINE_SESSION_PATIENCE" "Xvfb to give its display number" "$WINE_SESSION_DIR/xvfb.log" xvfb_answered || return 1
    [ -s "$WINE_SESSION_DIR/displayfd" ] || { echo "wine-session: Xvfb ended" >&2; cat "$WINE_SESSION_DIR/xvfb.log" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$WINE_SESSION_DIR/displayfd")"
    wait_for "$WINE_SESSION_PATIENCE" "display $DISPLAY to answer" "$WINE_SESSION_DIR/xvfb.log" display_answers || return 1
    # Without a window manager every window close under Wine takes two seconds,
    # and the focus tests need one that gives windows the focus.
    openbox >"$WINE_SESSION_DIR/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    wait_for "$WINE_SESSION_PATIENCE" "openbox to manage display $DISPLAY" "$WINE_SESSION_DIR/openbox.log" openbox_answered \
        || return 1
    if ! kill -0 "$OPENBOX_PID" 2>/dev/null; then
        echo "wine-session: openbox ended instead of managing display $DISPLAY" >&2
        for log in openbox.log xvfb.log; do
            echo "---- $log" >&2
            cat "$WINE_SESSION_DIR/$log" >&2
        done
        echo "---- the X server: $(pgrep -a Xvfb | tr '\n' ';')" >&2
        return 1
    fi

    export WINEPREFIX="${WINEPREFIX:-$BUILD_DIR/wine-prefix}"
    export WINEDEBUG=-all
    # No Mono or Gecko: their installers would ask on a fresh prefix.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEARCH=win64
    if [ ! -f "$WINEPREFIX/.qorvane-ready" ]; then
        rm -rf "$WINEPREFIX"
        local log=$WINE_SESSION_DIR/wineboot.log
        prefix_step "$WINE_SESSION_COLD_START" "wineboot --init (a fresh Wine prefix)" "$log" wineboot --init || return 1
        prefix_step "$WINE_SESSION_COLD_START" "the Wine server to finish setting up the prefix" "$log" wineserver -w || return 1
        [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/user.reg" ] \
            || { echo "wine-session: wineboot left no registry in $WINEPREFIX" >&2; cat "$log" >&2; return 1; }
        local face
        for face in SimSun NSimSun "Microsoft YaHei" "Microsoft YaHei UI" SimHei "MS Shell Dlg" "MS UI Gothic" PMingLiU Gulim; do
            prefix_step "$WINE_SESSION_COLD_START" "mapping the face $face to Noto Sans CJK SC" "$WINE_SESSION_DIR/reg.log" \
                "$(wine_program)" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
                /d 'Noto Sans CJK SC' /f || return 1
        done
        prefix_step "$WINE_SESSION_COLD_START" "the Wine server to write the registry" "$WINE_SESSION_DIR/reg.log" \
            wineserver -w || return 1
        touch "$WINEPREFIX/.qorvane-ready"
    fi
}

# Sets the prefix's screen resolution in dots per inch (96 is the default).
set_wine_dpi() {
    local log=${WINE_SESSION_DIR:-/tmp}/dpi.log
    prefix_step "$WINE_SESSION_PATIENCE" "setting $1 dpi" "$log" \
        "$(wine_program)" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f || return 1
    prefix_step "$WINE_SESSION_PATIENCE" "setting $1 dpi for the fonts" "$log" \
        "$(wine_program)" reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$1" /f || return 1
    prefix_step "$WINE_SESSION_PATIENCE" "the Wine server to write the registry" "$log" wineserver -w
}

# Ends a process of the session: asked, then, if it has not ended within the
# bound, made to.
end_process() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    local deadline=$((SECONDS + WINE_SESSION_PATIENCE))
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

stop_wine_session() {
    timeout "$WINE_SESSION_PATIENCE" wineserver -k >/dev/null 2>&1 || true
    end_process "$OPENBOX_PID"
    end_process "$XVFB_PID"
    [ -n "$WINE_SESSION_DIR" ] && rm -rf "$WINE_SESSION_DIR"
    OPENBOX_PID= XVFB_PID= WINE_SESSION_DIR=
}
