# shellcheck shell=bash
# A desktop for the Windows program under Wine: Xvfb with openbox
# (scripts/desktop.sh) and a Wine prefix. Source it; then
#   start_wine_session PREFIX [WIDTH HEIGHT]   the desktop (1280x800 unless
#                       given) and the prefix, made when it is not ready;
#                       exports DISPLAY, WINEPREFIX and Wine's settings
#   stop_wine_session   ends the prefix's Wine server and the desktop
#   use_prefix_copy     the rest of the calling script in a copy of the prefix
#   set_wine_dpi DPI, set_wine64   (below)
# The tests of a Windows build run in the session that scripts/wine-fixture.sh
# starts for ctest; the benchmarks start their own.
#
# The prefix maps the Chinese faces that Windows programs ask for (and that
# Wine's own Tahoma links to for Han characters) to Noto Sans CJK SC, so
# Chinese text is drawn, not boxes.
#
# Every step waits for its event (the display, the window manager, the
# prefix, the registry written), polled or bounded with a generous limit that
# only guards against a hang; one that does not come fails the session with
# what was awaited and the log of the helper that did not come up.

WINE_SESSION_DIR=${WINE_SESSION_DIR:-}
# Bounds in seconds: a step of the prefix's set-up, and the first start of
# Wine in a fresh prefix (wineboot), which a busy machine can take minutes
# over. The desktop's own waits are bounded by DESKTOP_WAIT_SECONDS.
WINE_SESSION_PATIENCE=${WINE_SESSION_PATIENCE:-60}
WINE_SESSION_COLD_START=${WINE_SESSION_COLD_START:-600}

# shellcheck source=scripts/desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

wine_program() { command -v wine >/dev/null && echo wine || echo wine64; }

# The command that starts one of Wine's own programs (msiexec, reg) as the
# 64-bit one, as 64-bit Windows' System32 holds them, in the array WINE64.
# Where Wine has its 32-bit side, `wine` starts them 32-bit, and a 32-bit
# reg.exe sees HKLM\Software\Wow6432Node in place of HKLM\Software. The
# 64-bit loader takes WINELOADER as Debian's wine sets it for it.
# shellcheck disable=SC2034  # WINE64 is for the callers
set_wine64() {
    local loader
    for loader in /usr/lib/wine/wine64 "$(command -v wine64)"; do
        [ -n "$loader" ] && [ -x "$loader" ] && { WINE64=(env "WINELOADER=$loader" "$loader"); return; }
    done
    WINE64=(wine)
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

# The session's logs go to WINE_SESSION_DIR when the caller names one (it
# stays), otherwise to a folder of its own that stop_wine_session removes.
WINE_SESSION_OWN_DIR=

start_wine_session() {
    local prefix=${1:?start_wine_session PREFIX [WIDTH HEIGHT]} width=${2:-1280} height=${3:-800}
    if [ -z "$WINE_SESSION_DIR" ]; then
        WINE_SESSION_DIR=$(mktemp -d)
        WINE_SESSION_OWN_DIR=$WINE_SESSION_DIR
    fi
    # Without a window manager every window close under Wine takes two seconds,
    # and the focus tests need one that gives windows the focus.
    DESKTOP_DIR=$WINE_SESSION_DIR
    desktop_start "${width}x${height}" || return 1

    export WINEPREFIX=$prefix
    export WINEDEBUG=-all
    # No Mono or Gecko: their installers would ask on a fresh prefix. No menu
    # builder: it would copy the Start-menu shortcuts that the installer test
    # makes into the Linux desktop's menus of the user running the tests.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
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

# Puts the rest of the calling script in a copy of the session's prefix, in a
# folder of its own (WORK) that goes, with the copy's Wine server, when the
# script ends: what the script changes there stays out of the other tests.
use_prefix_copy() {
    : "${WINEPREFIX:?run in a Wine session: ctest in a Windows build starts one}"
    WORK=$(mktemp -d)
    trap 'WINEPREFIX="$WORK/prefix" timeout "$WINE_SESSION_PATIENCE" wineserver -k 2>/dev/null || true; rm -rf "$WORK"' EXIT
    cp -a "$WINEPREFIX" "$WORK/prefix"
    export WINEPREFIX="$WORK/prefix"
}

stop_wine_session() {
    timeout "$WINE_SESSION_PATIENCE" wineserver -k >/dev/null 2>&1 || true
    desktop_stop
    [ -n "$WINE_SESSION_OWN_DIR" ] && rm -rf "$WINE_SESSION_OWN_DIR"
    WINE_SESSION_DIR='' WINE_SESSION_OWN_DIR='' DESKTOP_DIR=''
}
