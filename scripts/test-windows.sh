#!/usr/bin/env bash
# The Windows stage of the test command: both Windows programs cross-built
# with MinGW-w64 (the `windows` and `windows-i686` presets), the 64-bit one's
# tests run under Wine (ctest starts the build's Wine session itself: Xvfb
# with openbox and a fresh prefix under build-windows/, see
# scripts/wine-fixture.sh), then the 32-bit pass, then the release zips and
# installers of both architectures checked.
#
# The 32-bit pass runs the tests labelled i686 (those that tell most of a
# 32-bit program: pointer sizes in window data and messages, structures read
# from another process, the installer's folder and registry view) as 32-bit
# programs under WoW64, as 64-bit Windows runs them, in the 64-bit pass's
# prefix. It needs a kernel that runs 32-bit x86 code, which Wine's 32-bit
# side needs: scripts/runs-i386.sh runs a 96-byte i386 program and sees it
# exit with its code (scripts/deps.sh installs wine32:i386 only there).
# Elsewhere the 32-bit program is built and its release files checked, but
# not run, and the stage says so.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
scripts/deps.sh windows

i686_run=OFF
i386_missing=$(scripts/runs-i386.sh) && i686_run=ON
if [ "$i686_run" = OFF ] && [ -x /usr/lib/wine/wine ]; then
    # Debian's wine starts every program through its 32-bit loader when wine32 is there.
    echo "wine32 is installed, but this kernel does not run 32-bit x86 code ($i386_missing), so Wine" \
         "cannot start here at all: apt-get remove wine32:i386" >&2
    exit 1
fi

echo "== windows: configure and build (MinGW-w64, static x86-64)"
cmake --preset windows >/dev/null
cmake --build --preset windows
echo "== windows-i686: configure and build (MinGW-w64, static i686)"
cmake --preset windows-i686 -DQORVANE_BUILD_TESTS=$i686_run >/dev/null
cmake --build --preset windows-i686

echo "== windows: tests under Wine"
# A fresh prefix for every run: nothing from an earlier one carries over.
rm -rf build-windows/wine-prefix
scripts/ctest-stage.sh windows

if [ "$i686_run" = ON ]; then
    echo "== windows-i686: the 32-bit pass under Wine (WoW64, the 64-bit pass's prefix)"
    QORVANE_WINE_PREFIX=$root/build-windows/wine-prefix scripts/ctest-stage.sh windows-i686
else
    echo "== windows-i686: tests not run, this kernel does not run 32-bit x86 code ($i386_missing);" \
         "its release files:"
    packaging/win32/release_test.sh build-windows-i686
fi

echo "== Windows stage took $(($(date +%s) - started)) s"
