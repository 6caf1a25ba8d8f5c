#!/usr/bin/env bash
# The Windows program: cross-built with MinGW-w64 for 64-bit and 32-bit
# Windows, then the 64-bit one's tests run under Wine on Xvfb with openbox,
# in a fresh Wine prefix under the build directory: the value tests, the
# contract suite of the control services and routines against the Win32
# front end, the end-to-end runs of qorvane-seo.exe driven from outside, its
# isolation, and its installer. Then screenshots of every page, and the
# release zips and installers of both architectures, checked. Run by
# scripts/test.sh after the plain build.
#
# The 32-bit program's tests run too where the kernel runs 32-bit x86 code,
# which Wine's 32-bit side needs: scripts/runs-i386.sh runs a 96-byte i386
# program and sees it exit with its code. There they run in the same session
# and prefix after the 64-bit ones, as 32-bit programs under WoW64, as 64-bit
# Windows runs them (scripts/deps.sh installs wine32:i386 for them): the value
# tests, the contract suite, the native window test, the end-to-end runs, the
# window, the page keys, Esc while loading, and the 32-bit installer into
# "Program Files (x86)". A kernel without IA-32 emulation refuses every i386
# binary, Wine's 32-bit loader included; there the 32-bit program is built
# and its packages checked, but not run, and the test command says so.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
scripts/deps.sh windows

# The 32-bit program's tests: those that tell most of the 32-bit program
# (pointer sizes in window data and messages, structures read from another
# process, the installer's folder and registry view), 3 minutes quiet or on
# 2 loaded cores; building them takes 1 minute quiet, 4 on 2 loaded cores.
# The other end-to-end scenarios pass there too and would add a minute; the
# isolation test alone would add 3 to 6.
i686_tests='^(values_tests|ui_timer_rules_test|contract_win32|app_win32_window_test|e2e_win32_(run|close-early|window|pages)|msi_win32)$'
i686_run=OFF
i386_missing=$(scripts/runs-i386.sh) && i686_run=ON
if [ "$i686_run" = OFF ] && [ -x /usr/lib/wine/wine ]; then
    # Debian's wine starts every program through its 32-bit loader when wine32 is there.
    echo "wine32 is installed, but this kernel does not run 32-bit x86 code ($i386_missing), so Wine" \
         "cannot start here at all: apt-get remove wine32:i386" >&2
    exit 1
fi

echo "== Windows build (MinGW-w64, static x86-64)"
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQORVANE_BUILD_TESTS=ON >/dev/null
cmake --build build-windows -j2

echo "== Windows build (MinGW-w64, static i686)"
cmake -S . -B build-windows-i686 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVANE_BUILD_TESTS=$i686_run >/dev/null
cmake --build build-windows-i686 -j2

echo "== Windows tests under Wine"
BUILD_DIR=$root/build-windows
# A fresh prefix for every run: nothing from an earlier one carries over.
export WINEPREFIX=$BUILD_DIR/wine-prefix
rm -rf "$WINEPREFIX"
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh
trap stop_wine_session EXIT
start_wine_session 1280 800
# One at a time: the end-to-end drivers find the program's window by its title.
# Each test waits for its events itself, with bounds of a minute or more;
# ctest's limits (--timeout, and the tests' TIMEOUT) only catch a hang.
(cd build-windows && ctest --output-on-failure --timeout 600 -j1)

echo "== Screenshots of every page under Wine"
scripts/windows-screenshots.sh "$BUILD_DIR" "$BUILD_DIR/screenshots"

if [ "$i686_run" = ON ]; then
    echo "== 32-bit Windows tests under Wine (WoW64, same prefix)"
    i686_started=$(date +%s)
    (cd build-windows-i686 && ctest --output-on-failure --timeout 600 -j1 -R "$i686_tests")
    echo "== 32-bit Windows tests took $(($(date +%s) - i686_started)) s"
else
    echo "== 32-bit Windows tests skipped: this kernel does not run 32-bit x86 code ($i386_missing)"
fi
stop_wine_session
trap - EXIT

echo "== Windows release zips and installers"
for build in build-windows build-windows-i686; do
    (cd "$build" && cpack -G ZIP >/dev/null && ls -l qorvane-seo-*.zip qorvane-seo-*.msi && unzip -l qorvane-seo-*.zip)
    packaging/win32/check-release.sh "$(ls "$build"/qorvane-seo-*.zip)" "$(ls "$build"/qorvane-seo-*.msi)" "$build"
done

echo "== Windows stage took $(($(date +%s) - started)) s"
