#!/usr/bin/env bash
# Installation: `cmake --install` puts the program and its desktop entry under
# the prefix and nothing else; CPack makes a Debian package of them that
# installs, and the installed program starts.
source "$(dirname "$0")/lib.sh"
BUILD_DIR=${BUILD_DIR:?BUILD_DIR must name the build tree}

cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >/dev/null
installed=$(cd "$WORK/prefix" && find . -type f -o -type l | sort | tr '\n' ' ')
[ "$installed" = "./bin/qorvane-seo ./share/applications/qorvane-seo.desktop " ] || fail "installed: $installed"
desktop-file-validate "$WORK/prefix/share/applications/qorvane-seo.desktop" || fail "the desktop entry does not validate"
grep -qx "Name=$TITLE" "$WORK/prefix/share/applications/qorvane-seo.desktop" || fail "the entry is not named by the title"
pass "cmake --install: the program and a valid desktop entry"

(cd "$WORK" && cpack --config "$BUILD_DIR/CPackConfig.cmake" >/dev/null) || fail "cpack failed"
deb=$(ls "$WORK"/qorvane-seo_*.deb)
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort | tr '\n' ' ')
[ "$files" = "./usr/bin/qorvane-seo ./usr/share/applications/qorvane-seo.desktop " ] || fail "package holds: $files"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt Widgets"
pass "the Debian package holds the program and its desktop entry"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q -E '(^|, )fonts-noto-cjk \| fonts-wqy-microhei' <<<"$depends" || fail "no Simplified Chinese font among the dependencies: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-translations-l10n ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
dpkg-deb -f "$deb" Suggests | grep -q -E 'ibus-libpinyin \| fcitx5-chinese-addons, fcitx5-frontend-qt6' ||
    fail "Suggests: $(dpkg-deb -f "$deb" Suggests)"
pass "it declares a Chinese font, the toolkit's Chinese texts and the input methods"

if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W qorvane-seo >/dev/null 2>&1; then
    # Through apt, so that what it declares is resolved; nothing is fetched
    # when the test command has installed the font and the catalogue.
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$WORK/apt.log" 2>&1 ||
        fail "apt-get install failed: $(cat "$WORK/apt.log")"
    trap 'dpkg -r qorvane-seo >/dev/null 2>&1; cleanup' EXIT
    PROGRAM=/usr/bin/qorvane-seo
    pass "installed with apt"
else
    dpkg-deb -x "$deb" "$WORK/root"
    PROGRAM=$WORK/root/usr/bin/qorvane-seo
    pass "extracted (not root, or a copy is already installed)"
fi

start_desktop
start_program
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "the installed program ended with $EXIT_CODE"
pass "the installed program starts and closes"
