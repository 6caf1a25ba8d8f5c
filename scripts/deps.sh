#!/usr/bin/env bash
# Installs the Debian packages a task needs, and only those that are missing.
#   scripts/deps.sh build   what building the Linux program takes
#   scripts/deps.sh test    everything the test command takes: that, the
#                           headless tests' tools, and all that `windows` takes
#   scripts/deps.sh windows build's, plus what the Windows builds and their tests take
#   scripts/deps.sh bench   build's, plus what the benchmarks take
set -euo pipefail

# The program's own needs at run time come with the build: a Simplified
# Chinese font and the toolkit's Chinese texts. The build renders the icon
# from its drawing with rsvg-convert; the program asks fontconfig which fonts
# are installed.
build_packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libfontconfig-dev fonts-noto-cjk qt6-translations-l10n
                librsvg2-bin)
# The package test checks the Debian package with lintian, its metainfo with
# appstreamcli and its manual pages with man; the end-to-end tests read the
# primary selection with xclip and the screen with imagemagick; the screen
# reader test listens to Orca speaking through speech-dispatcher and espeak-ng;
# the font test picks the window's font on desktops with Chinese fonts beside
# Noto and without Noto (WenQuanYi Micro Hei and Zen Hei).
test_packages=(libgtest-dev xvfb openbox xdotool x11-utils locales dbus at-spi2-core
               python3-pyatspi strace desktop-file-utils clang libclang-rt-14-dev dpkg-dev
               ibus ibus-libpinyin xclip imagemagick lintian appstream man-db
               orca speech-dispatcher espeak-ng speech-dispatcher-espeak-ng
               fonts-wqy-microhei fonts-wqy-zenhei)

# The Windows program: cross compilers (64-bit and 32-bit), Wine to run it,
# GoogleTest sources to build for it, a desktop for Wine, screenshots, the
# release zips and installers (wixl, and msitools to read them back); icotool
# packs the icon and wrestool reads it back from the program; strace watches
# it for sockets in the isolation test.
windows_packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 fonts-wine googletest xvfb openbox
                  x11-utils imagemagick zip unzip icoutils wixl msitools strace)

# The 32-bit Windows program's tests run under Wine's 32-bit side, which
# takes Debian's i386 architecture: wine32 and the X extensions that the
# 64-bit side has from the toolkit's packages (Render for the text, RandR for
# the screen, Input, Cursor, Xinerama, Composite, XFixes, VidMode). Only when
# the kernel runs i386 programs (scripts/runs-i386.sh): elsewhere wine32
# could not start, and /usr/bin/wine, which prefers it, would stop working
# for 64-bit programs too. The i386 copy of a library comes in the version of
# the installed 64-bit one, so apt may bring the 64-bit one up to date with it.
i386_packages=(wine32:i386 libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxinerama1:i386
               libxcomposite1:i386 libxfixes3:i386 libxxf86vm1:i386)

# The start-up benchmark counts instructions with callgrind; a screen
# reader's first questions go through the accessibility bus.
bench_packages=(xvfb openbox xdotool x11-utils python3-xlib valgrind dbus at-spi2-core python3-pyatspi)

packages=("${build_packages[@]}")
[ "${1:-build}" = test ] && packages+=("${test_packages[@]}" "${windows_packages[@]}")
[ "${1:-build}" = windows ] && packages+=("${windows_packages[@]}")
[ "${1:-build}" = bench ] && packages+=("${bench_packages[@]}")
i386=
case "${1:-build}" in
    test|windows) "$(dirname "$0")/runs-i386.sh" >/dev/null && i386=1 && packages+=("${i386_packages[@]}") ;;
esac

find_missing() {
    missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
}
find_missing
if [ "${#missing[@]}" -gt 0 ]; then
    # One checkout at a time: two test commands started together on a fresh
    # machine would otherwise meet on apt's locks. dpkg's lock is waited for
    # too, in case apt runs for someone else.
    lock_dir=/run/lock
    [ -d "$lock_dir" ] || lock_dir=/tmp
    exec {apt_lock}>"$lock_dir/qorvane-seo-deps.lock"
    flock -w 3600 "$apt_lock" || { echo "waited an hour for another checkout's package installation" >&2; exit 1; }
    find_missing
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        if [ -n "$i386" ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
            dpkg --add-architecture i386
        fi
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 \
            "${missing[@]}" >/dev/null
    fi
    exec {apt_lock}>&-
fi

# The tests run under a locale that writes a decimal comma (de_DE) and under
# the users' own (zh_CN).
if [ "${1:-build}" = test ]; then
    generate=
    for locale in de_DE zh_CN; do
        locale -a 2>/dev/null | grep -qi "^$locale\.utf-\?8\$" && continue
        grep -q "^$locale.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null || echo "$locale.UTF-8 UTF-8" >> /etc/locale.gen
        generate=1
    done
    [ -z "$generate" ] || locale-gen >/dev/null
fi
