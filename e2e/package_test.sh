#!/usr/bin/env bash
# Installation: `cmake --install` puts the program, its desktop entry, its
# AppStream metainfo, its icon in every size, its manual pages and Debian's
# copyright file and changelog under the prefix, and nothing else; CPack makes
# a Debian package of them that lintian passes without an error or a warning,
# whose metainfo and desktop entry validate, whose manual pages render in
# English and in Simplified Chinese, that installs, and whose program starts.
source "$(dirname "$0")/lib.sh"
BUILD_DIR=${BUILD_DIR:?BUILD_DIR must name the build tree}
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)

readonly ICON_SIZES="16 22 24 32 48 64 128 256"
readonly METAINFO=share/metainfo/org.qorvane.QorvaneSEO.metainfo.xml
expected_files() {
    {
        echo ./bin/qorvane-seo
        echo ./share/applications/qorvane-seo.desktop
        echo ./share/doc/qorvane-seo/changelog.gz
        echo ./share/doc/qorvane-seo/copyright
        for size in $ICON_SIZES; do echo "./share/icons/hicolor/${size}x${size}/apps/qorvane-seo.png"; done
        echo ./share/icons/hicolor/scalable/apps/qorvane-seo.svg
        echo ./share/man/man1/qorvane-seo.1.gz
        echo ./share/man/zh_CN/man1/qorvane-seo.1.gz
        echo "./$METAINFO"
    } | LC_ALL=C sort
}

cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >/dev/null
installed=$(cd "$WORK/prefix" && find . -type f -o -type l | LC_ALL=C sort)
[ "$installed" = "$(expected_files)" ] || fail "installed: $(diff <(expected_files) <(echo "$installed"))"
pass "cmake --install: the program, its entry, metainfo, icons, manual pages, copyright and changelog"

(cd "$WORK" && cpack --config "$BUILD_DIR/CPackConfig.cmake" >/dev/null) || fail "cpack failed"
deb=$(ls "$WORK"/qorvane-seo_*.deb)
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
[ "$files" = "$(expected_files | sed 's|^\./|./usr/|')" ] || fail "package holds: $files"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt Widgets"
pass "the Debian package holds the same files under /usr"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q -E '(^|, )fonts-noto-cjk \| fonts-wqy-microhei' <<<"$depends" || fail "no Simplified Chinese font among the dependencies: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-translations-l10n ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
dpkg-deb -f "$deb" Suggests | grep -q -E 'ibus-libpinyin \| fcitx5-chinese-addons, fcitx5-frontend-qt6' ||
    fail "Suggests: $(dpkg-deb -f "$deb" Suggests)"
pass "it declares a Chinese font, the toolkit's Chinese texts and the input methods"

# lintian as a distribution runs it: any error or warning fails.
lintian --fail-on error,warning --display-info "$deb" >"$WORK/lintian.log" 2>"$WORK/lintian.err" ||
    fail "lintian: $(cat "$WORK/lintian.log" "$WORK/lintian.err")"
! grep -E '^[EW]: ' "$WORK/lintian.log" || fail "lintian reports the errors or warnings above"
pass "lintian: no error, no warning ($(grep -c '^I: ' "$WORK/lintian.log" || true) at info level)"

description=$(dpkg-deb -f "$deb" Description)
for says in 'single-window desktop program' 'simulation' 'contacts no search engine, proxy or' 'reads and writes no files'; do
    grep -q "$says" <<<"$description" || fail "the description does not say '$says': $description"
done
pass "the extended description says what the program is: a local simulation"

root=$WORK/root
dpkg-deb -x "$deb" "$root"
doc=$root/usr/share/doc/qorvane-seo
zcat "$doc/changelog.gz" >"$WORK/changelog"
[ "$(dpkg-parsechangelog -l "$WORK/changelog" -S Source)" = qorvane-seo ] || fail "the changelog is not qorvane-seo's"
[ "$(dpkg-parsechangelog -l "$WORK/changelog" -S Version)" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the changelog's version is not the package's"
head -n1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
grep -A2 -x 'Files: \*' "$doc/copyright" | grep -qx 'License: Expat' || fail "the copyright file does not put every file under the MIT (Expat) licence"
grep -q '^Copyright: .*the QorvaneSEO authors$' "$doc/copyright" || fail "the copyright file names no copyright holder"
pass "changelog of this version and machine-readable copyright"

# The desktop entry and the metainfo as the package installs them.
entry=$root/usr/share/applications/qorvane-seo.desktop
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx "Name=$TITLE" "$entry" || fail "the entry is not named by the title"
grep -qx 'Icon=qorvane-seo' "$entry" || fail "the entry does not name the program's icon"
appstreamcli validate --no-net "$root/usr/$METAINFO" >"$WORK/appstream.log" 2>&1 ||
    fail "the metainfo does not validate: $(cat "$WORK/appstream.log")"
grep -q '<launchable type="desktop-id">qorvane-seo.desktop</launchable>' "$root/usr/$METAINFO" ||
    fail "the metainfo does not launch the desktop entry"
grep -q '<icon type="stock">qorvane-seo</icon>' "$root/usr/$METAINFO" || fail "the metainfo does not name the icon"
grep -q "<name>$TITLE</name>" "$root/usr/$METAINFO" || fail "the metainfo is not named by the title"
pass "desktop-file-validate and appstreamcli validate: $(tail -n1 "$WORK/appstream.log")"

# The icon: the drawing as the scalable one, and every PNG of the size that
# its directory names (the width and height in the PNG header).
hicolor=$root/usr/share/icons/hicolor
cmp -s "$hicolor/scalable/apps/qorvane-seo.svg" "$SOURCE_DIR/packaging/icon/qorvane-seo.svg" ||
    fail "the scalable icon is not the program's drawing"
for size in $ICON_SIZES; do
    png=$hicolor/${size}x${size}/apps/qorvane-seo.png
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
    read -r width height <<<"$(od -An -tu4 --endian=big -j16 -N8 "$png")"
    [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || fail "$png is ${width}x$height"
done
pass "the icon in every size: scalable, $ICON_SIZES"

# The manual pages: groff finds nothing to warn about, and each says what the
# program does, its keys, that it takes no options and writes nothing.
render() {  # LOCALE PAGE
    LC_ALL=$1 MANWIDTH=80 man --warnings -l "$2" 2>"$WORK/man.err" >"$WORK/man.out" || fail "man failed on $2"
    [ ! -s "$WORK/man.err" ] || fail "groff warns about $2: $(cat "$WORK/man.err")"
}
says() {  # PAGE PHRASE...: the rendered page holds each phrase, wherever lines break
    local page=$1 phrase text
    shift
    text=$(sed 's/‐$//' "$WORK/man.out" | tr -d ' \n')
    for phrase in "$@"; do
        [[ "$text" == *"${phrase// /}"* ]] || fail "the $page page does not say '$phrase'"
    done
}
render C.UTF-8 "$root/usr/share/man/man1/qorvane-seo.1.gz"
says English 'qorvane-seo - simulate search-engine keyword optimisation' "$TITLE" 'Tab, Shift+Tab' \
    'Space Presses the button that has the focus' 'Esc Closes the window at once' \
    'The program takes no options' 'creates or writes no file' 'Everything is a simulation'
render zh_CN.UTF-8 "$root/usr/share/man/zh_CN/man1/qorvane-seo.1.gz"
says Chinese 'qorvane-seo - 在窗口中模拟搜索引擎关键词优化' "$TITLE" '按键' 'Tab、Shift+Tab' \
    '空格键 按下当前有焦点的按钮' 'Esc 无论焦点在哪个控件，立即关闭窗口' \
    '程序不接受任何选项或参数' '也不创建或写入任何文件' '一切只是模拟'
# Han characters take two columns on a terminal; no line may run past 80.
/usr/bin/python3 - "$WORK/man.out" <<'EOF' || fail "the Chinese page runs past 80 columns"
import sys, unicodedata
for number, line in enumerate(open(sys.argv[1], encoding="utf-8"), 1):
    width = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line.rstrip("\n"))
    if width > 80:
        sys.exit(f"line {number} is {width} columns: {line}")
EOF
pass "manual pages in English and Simplified Chinese render without a warning"

# The desktop first: what it starts lives on, and would hold the lock below.
start_desktop

# The system has one copy of the package: another checkout's test command
# running beside this one would install and remove it under this test. The
# lock is held from here until this script ends, after the removal.
if [ "$(id -u)" -eq 0 ]; then
    lock_dir=/run/lock
    [ -d "$lock_dir" ] || lock_dir=/tmp
    exec {install_lock}>"$lock_dir/qorvane-seo-package-test.lock"
    flock -w 600 "$install_lock" || fail "waited 600 s for another package test to remove its installed copy"
fi
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W qorvane-seo >/dev/null 2>&1; then
    # Through apt, so that what it declares is resolved; nothing is fetched
    # when the test command has installed the font and the catalogue. dpkg's
    # own lock may be held by someone else's apt for a while.
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$deb" >"$WORK/apt.log" 2>&1 ||
        fail "apt-get install failed: $(cat "$WORK/apt.log")"
    at_exit 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=600 qorvane-seo >/dev/null 2>&1'
    PROGRAM=/usr/bin/qorvane-seo
    [ "$(LANGUAGE= LC_ALL=zh_CN.UTF-8 man -w qorvane-seo)" = /usr/share/man/zh_CN/man1/qorvane-seo.1.gz ] ||
        fail "man under zh_CN finds $(LC_ALL=zh_CN.UTF-8 man -w qorvane-seo)"
    [ "$(LANGUAGE= LC_ALL=C.UTF-8 man -w qorvane-seo)" = /usr/share/man/man1/qorvane-seo.1.gz ] ||
        fail "man under C finds $(LC_ALL=C.UTF-8 man -w qorvane-seo)"
    pass "installed with apt; man finds the page of the user's language"
else
    PROGRAM=$root/usr/bin/qorvane-seo
    pass "extracted (not root, or a copy is already installed)"
fi

start_program
press_escape
[ "$EXIT_CODE" -eq 0 ] || fail "the installed program ended with $EXIT_CODE"
pass "the installed program starts and closes"
