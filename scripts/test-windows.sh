#!/usr/bin/env bash
# The Windows program: cross-built with MinGW-w64, then its tests run under
# Wine on Xvfb with openbox, in a fresh Wine prefix under the build
# directory: the value tests, the contract suite of the control services and
# routines against the Win32 front end, and the end-to-end runs of
# qorvane-seo.exe driven from outside. Then screenshots of every page and the
# release zip. Run by scripts/test.sh after the plain build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
scripts/deps.sh windows

echo "== Windows build (MinGW-w64, static x86-64)"
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQORVANE_BUILD_TESTS=ON >/dev/null
cmake --build build-windows -j2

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
stop_wine_session
trap - EXIT

echo "== Windows release zip"
(cd build-windows && cpack -G ZIP >/dev/null && ls -l qorvane-seo-*-win64.zip && unzip -l qorvane-seo-*-win64.zip)
packaging/win32/check-release.sh "$(ls build-windows/qorvane-seo-*-win64.zip)" build-windows

echo "== Windows stage took $(($(date +%s) - started)) s"
