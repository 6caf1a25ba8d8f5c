#!/usr/bin/env bash
# The Wine session that a Windows build's tests run in, as ctest's fixture
# `wine_session` (cmake/testing.cmake): `start` brings up the desktop (Xvfb
# with openbox) and the prefix, and writes what joins them to
# BUILD_DIR/wine-session/env, which scripts/in-wine-session.sh reads for
# every test; `stop` ends them. The prefix is BUILD_DIR/wine-prefix, made
# where it is not ready, or the one QORVANE_WINE_PREFIX names.
#   scripts/wine-fixture.sh start|stop BUILD_DIR
set -euo pipefail
action=$1
build=$(cd "$2" && pwd)
session=$build/wine-session
# shellcheck source=scripts/wine-session.sh
source "$(dirname "$0")/wine-session.sh"

stop() {
    [ -f "$session/env" ] || return 0
    # shellcheck source=/dev/null
    source "$session/env"
    # A number left by a run long gone may belong to another process now.
    [ "$(cat "/proc/$DESKTOP_XVFB_PID/comm" 2>/dev/null)" = Xvfb ] || DESKTOP_XVFB_PID=
    [ "$(cat "/proc/$DESKTOP_WM_PID/comm" 2>/dev/null)" = openbox ] || DESKTOP_WM_PID=
    stop_wine_session
    rm -rf "$session"
}

case $action in
start)
    stop  # what a run that was cut short left behind
    rm -rf "$session"
    mkdir -p "$session"
    WINE_SESSION_DIR=$session
    # The desktop's helpers outlive this script: they keep no descriptor of
    # ctest's, so the fixture ends as soon as the session is up.
    start_wine_session "${QORVANE_WINE_PREFIX:-$build/wine-prefix}" 1280 800 </dev/null
    for name in DISPLAY XDG_RUNTIME_DIR WINEPREFIX WINEDEBUG WINEDLLOVERRIDES WINEARCH WINE_SESSION_DIR \
                DESKTOP_DIR DESKTOP_XVFB_PID DESKTOP_WM_PID; do
        printf 'export %s=%q\n' "$name" "${!name}"
    done >"$session/env.new"
    mv "$session/env.new" "$session/env"
    echo "Wine session on $DISPLAY, prefix $WINEPREFIX"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop BUILD_DIR" >&2
    exit 2
    ;;
esac
