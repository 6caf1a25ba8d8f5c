#!/usr/bin/env bash
# Isolation on Windows, as on Linux: over a whole use of the program (start,
# the loading run, an optimisation run to the daily limit, page switches,
# message boxes closed every way, minimise and restore, Esc) it opens no
# internet socket, creates or writes no file and writes no registry key. Run
# under Wine in a copy of the test prefix: the prefix's files and registry
# hives (saved by the Wine server when it ends) are compared before and
# after, and strace watches the Wine server for internet sockets.
#
# Why the server: a Windows program opens every socket through Winsock,
# which Wine carries out in its server (the program asks the server's AFD
# device; the server makes the socket). The program's own processes are not
# traced: the Wine server itself attaches to them with ptrace to reach their
# memory, which the driver needs to read the list, and a process has one
# tracer. That the program imports no network library, and names none it
# could load, is checked on the executable.
#
# First each check is shown to catch what it is for: a helper that does
# nothing changes nothing, and one that writes a file, a key or opens a
# socket is caught by that check and no other.
#   isolation_test.sh DRIVER MISBEHAVE PROGRAM
set -euo pipefail
driver=$1
misbehave=$2
program=$3
# shellcheck source=scripts/wine-session.sh
source "$(dirname "$0")/../../scripts/wine-session.sh"
# How long the Wine server may take to end and save the registry, in seconds.
patience=${ISOLATION_PATIENCE:-120}
WINE_SESSION_PATIENCE=$patience
use_prefix_copy
work=$WORK

failures=0
check() {  # CONDITION-STATUS WHAT
    if [ "$1" -eq 0 ]; then echo "ok: $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}

# The prefix as it stands once the Wine server has ended and written the
# registry: every file with its size and time of change (a folder by its
# name: its time changes with files made and removed inside it), and the
# hives without the times Wine keeps for each key and without the display
# adapter's DriverDateData, which Wine's display driver sets to the time it
# sets the adapters up, whenever a program with a window starts (Windows
# keeps the installed driver's date there).
state() {  # DIR
    timeout "$patience" wineserver -w || { echo "the Wine server did not end within $patience s" >&2; exit 1; }
    mkdir -p "$1"
    (cd "$WINEPREFIX/drive_c" && find . \( -type d -printf 'd %p\n' \) -o \( -printf '%y %s %T@ %p\n' \) |
        LC_ALL=C sort) >"$1/files"
    local hive
    for hive in system.reg user.reg userdef.reg; do
        sed -e '/^#time=/d' -e 's/^\(\[.*\]\) [0-9]*$/\1/' -e '/^"DriverDateData"=/d' "$WINEPREFIX/$hive" >"$1/$hive"
    done
}

# The Wine server of the prefix, started under strace; it stays three
# seconds after its last process ends, then writes the registry and ends.
# Its socket is in a folder named for the prefix's device and inode, under
# /tmp/.wine-UID or, in Debian's Wine, a folder made for it (/tmp/wine-XXXXXX).
server_socket() {
    local id
    id=$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
    ls -d "/tmp/.wine-$(id -u)/$id/socket" /tmp/wine-*/"$id/socket" 2>/dev/null | head -1
}
traced_server() {  # TRACE
    strace -f -qq -o "$1" -e trace=socket wineserver -f -p3 >/dev/null 2>&1 &
    TRACER=$!
    local waited=0
    while [ -z "$(server_socket)" ] || [ ! -S "$(server_socket)" ]; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -gt $((patience * 10)) ] || ! kill -0 "$TRACER" 2>/dev/null; then
            echo "the Wine server did not come up under strace within $patience s" >&2
            exit 1
        fi
    done
}

# Runs a command with the Wine server under strace and sets FILES, KEYS and
# SOCKETS to what it changed in the prefix's files, in its registry, and the
# internet sockets made for it (empty when none).
watch() {  # NAME COMMAND...
    local name=$1
    shift
    state "$work/$name.before"
    traced_server "$work/$name.trace"
    local status=0
    "$@" >"$work/$name.out" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: $name ended with $status; its output:"
        cat "$work/$name.out"
        failures=$((failures + 1))
    fi
    state "$work/$name.after"
    wait "$TRACER" || true
    FILES=$(diff "$work/$name.before/files" "$work/$name.after/files" || true)
    KEYS=$(for hive in system.reg user.reg userdef.reg; do
        diff "$work/$name.before/$hive" "$work/$name.after/$hive" || true
    done)
    SOCKETS=$(grep -E 'socket\((AF_INET|AF_INET6|AF_PACKET),' "$work/$name.trace" || true)
}

report() {  # NAME
    [ -z "$FILES" ] || printf '  files changed:\n%s\n' "$FILES" | head -20
    [ -z "$KEYS" ] || printf '  registry changed:\n%s\n' "$KEYS" | head -20
    [ -z "$SOCKETS" ] || printf '  internet sockets:\n%s\n' "$SOCKETS" | head -20
}

# What the program could reach a network with: no network library among its
# imports, and none named for loading at run time.
imports=$(x86_64-w64-mingw32-objdump -p "$program" 2>/dev/null | sed -n 's/.*DLL Name: //p' | tr '\n' ' ')
network='ws2_32|wsock32|mswsock|wininet|winhttp|urlmon|dnsapi|iphlpapi|webio|netapi32|rpcrt4'
check "$([ -n "$imports" ] && ! grep -q -i -E "$network" <<<"$imports"; echo $?)" "the program imports no network library ($imports)"
check "$(! strings -e l "$program" | grep -q -i -E "($network)(\.dll)?\$" && ! strings "$program" | grep -q -i -E "($network)\.dll"; echo $?)" \
    "and names none it could load"

# The checks, each against what it is for.
watch nothing wine "$misbehave" nothing
check "$([ -z "$FILES$KEYS$SOCKETS" ]; echo $?)" "a program that does nothing changes nothing the checks see"
report nothing
watch file wine "$misbehave" file
check "$([ -n "$FILES" ] && [ -z "$KEYS$SOCKETS" ]; echo $?)" "a file written is caught by the file check alone"
report file
watch key wine "$misbehave" key
check "$([ -n "$KEYS" ] && [ -z "$FILES$SOCKETS" ]; echo $?)" "a registry key written is caught by the registry check alone"
report key
watch socket wine "$misbehave" socket
check "$([ -n "$SOCKETS" ] && [ -z "$FILES$KEYS" ]; echo $?)" "an internet socket opened is caught by the socket check alone"
report socket

# A whole use of the program, one scenario after the other: the loading run
# and a run to the daily limit with its messages, then Esc; the pages turned
# by every page key from every kind of control; message boxes closed by
# Enter, Esc and a click; minimise and restore.
for scenario in Run Pages Focus Minimise; do
    watch "program-$scenario" wine "$driver" --gtest_filter="EndToEnd.$scenario"
    check "$([ -z "$FILES" ]; echo $?)" "$scenario: the program creates or writes no file"
    check "$([ -z "$KEYS" ]; echo $?)" "$scenario: the program writes no registry key"
    check "$([ -z "$SOCKETS" ]; echo $?)" "$scenario: the program opens no internet socket"
    report "program-$scenario"
done

echo "$failures failed"
[ "$failures" -eq 0 ]
