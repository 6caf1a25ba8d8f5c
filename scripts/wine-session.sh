# A desktop for the Windows program under Wine: Xvfb with openbox, and a Wine
# prefix of its own under the build directory. Source it with BUILD_DIR set;
# call start_wine_session, and stop_wine_session at the end.
#
# The prefix maps the Chinese faces that Windows programs ask for (and that
# Wine's own Tahoma links to for Han characters) to Noto Sans CJK SC, so
# Chinese text is drawn, not boxes.

WINE_SESSION_DIR=
XVFB_PID=
OPENBOX_PID=

wine_program() { command -v wine >/dev/null && echo wine || echo wine64; }

start_wine_session() {
    local width=${1:-1280} height=${2:-800}
    WINE_SESSION_DIR=$(mktemp -d)
    exec 9<> "$WINE_SESSION_DIR/displayfd"
    Xvfb -displayfd 9 -screen 0 "${width}x${height}x24" -nolisten tcp >"$WINE_SESSION_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 200); do
        [ -s "$WINE_SESSION_DIR/displayfd" ] && break
        sleep 0.05
    done
    [ -s "$WINE_SESSION_DIR/displayfd" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$WINE_SESSION_DIR/displayfd")"
    # Without a window manager every window close under Wine takes two seconds.
    openbox >"$WINE_SESSION_DIR/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done

    export WINEPREFIX="${WINEPREFIX:-$BUILD_DIR/wine-prefix}"
    export WINEDEBUG=-all
    # No Mono or Gecko: their installers would ask on a fresh prefix.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEARCH=win64
    if [ ! -f "$WINEPREFIX/.qorvane-ready" ]; then
        rm -rf "$WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        local face
        for face in SimSun NSimSun "Microsoft YaHei" "Microsoft YaHei UI" SimHei "MS Shell Dlg" "MS UI Gothic" PMingLiU Gulim; do
            "$(wine_program)" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d 'Noto Sans CJK SC' /f >/dev/null 2>&1
        done
        wineserver -w
        touch "$WINEPREFIX/.qorvane-ready"
    fi
}

# Sets the prefix's screen resolution in dots per inch (96 is the default).
set_wine_dpi() {
    "$(wine_program)" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    "$(wine_program)" reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wineserver -w
}

stop_wine_session() {
    wineserver -k >/dev/null 2>&1 || true
    [ -n "$OPENBOX_PID" ] && kill "$OPENBOX_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait "$OPENBOX_PID" "$XVFB_PID" 2>/dev/null || true
    [ -n "$WINE_SESSION_DIR" ] && rm -rf "$WINE_SESSION_DIR"
    OPENBOX_PID= XVFB_PID= WINE_SESSION_DIR=
}
