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
# The 32-bit program is built and its packages checked, but not run: this
# project's machines cannot execute 32-bit x86 code at all (the kernel
# refuses any i386 binary, Wine's 32-bit loader included), so Wine's 32-bit
# side cannot start there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
scripts/deps.sh windows

echo "== Windows build (MinGW-w64, static x86-64)"
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQORVANE_BUILD_TESTS=ON >/dev/null
cmake --build build-windows -j2

echo "== Windows build (MinGW-w64, static i686)"
cmake -S . -B build-windows-i686 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVANE_BUILD_TESTS=OFF >/dev/null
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
stop_wine_session
trap - EXIT

echo "== Windows release zips and installers"
for build in build-windows build-windows-i686; do
    (cd "$build" && cpack -G ZIP >/dev/null && ls -l qorvane-seo-*.zip qorvane-seo-*.msi && unzip -l qorvane-seo-*.zip)
    packaging/win32/check-release.sh "$(ls "$build"/qorvane-seo-*.zip)" "$(ls "$build"/qorvane-seo-*.msi)" "$build"
done

echo "== Windows stage took $(($(date +%s) - started)) s"
