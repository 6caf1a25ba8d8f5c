#!/usr/bin/env bash
# Checks the Windows release zip that `cpack` made: it holds the program, the
# read-me, the licence and the third-party notices, the texts with CR LF line
# ends, and the program carries the icon packed by the build, every size from
# 16 to 256 pixels.
#   packaging/win32/check-release.sh ZIP BUILD_DIR
set -euo pipefail
zip=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

top=$(basename "$zip" .zip)
entries=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
want=$(printf '%s\n' "$top/LICENSE.txt" "$top/THIRD-PARTY-NOTICES.txt" "$top/qorvane-seo.exe" "$top/说明.txt" | LC_ALL=C sort)
[ "$entries" = "$want" ] || fail "the zip holds: $entries"
pass "the zip holds the program, 说明.txt, LICENSE.txt and THIRD-PARTY-NOTICES.txt"

unzip -q "$zip" -d "$work"
dir=$work/$top
for text in LICENSE.txt THIRD-PARTY-NOTICES.txt 说明.txt; do
    [ "$(grep -c $'\r$' "$dir/$text")" -eq "$(wc -l <"$dir/$text")" ] || fail "$text has lines without CR LF"
done
grep -q '^MIT License' "$dir/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
grep -q 'Copyright (c) [0-9]* the QorvaneSEO authors' "$dir/LICENSE.txt" || fail "LICENSE.txt names no copyright holder"
for says in 'GCC RUNTIME LIBRARY EXCEPTION' 'Version 3.1, 31 March 2009' '2. winpthreads' 'Copyright (c) 2011-2016 mingw-w64 project' \
    'Permission is hereby granted' 'Copyright (c) 2010 Lockless Inc.' 'Zope Public' 'Lucent Technologies' 'David M. Gay'; do
    grep -q -F "$says" "$dir/THIRD-PARTY-NOTICES.txt" || fail "THIRD-PARTY-NOTICES.txt does not say '$says'"
done
grep -q 'LICENSE.txt' "$dir/说明.txt" && grep -q 'THIRD-PARTY-NOTICES.txt' "$dir/说明.txt" ||
    fail "说明.txt does not point to the licence and the notices"
pass "the licence and the notices of the GCC runtime, winpthreads and the MinGW-w64 runtime, in CR LF"

# The icon group of the program: the images of the .ico that the build made
# from the drawing, one of each size.
wrestool --extract --type=group_icon "$dir/qorvane-seo.exe" --output="$work/exe.ico" || fail "the program carries no icon"
sizes=$(icotool --list "$work/exe.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=32 .*/\1x\2/p' | tr '\n' ' ')
[ "$sizes" = "16x16 20x20 24x24 32x32 40x40 48x48 64x64 256x256 " ] || fail "the program's icon has the sizes: $sizes"
mkdir "$work/exe" "$work/built"
icotool --extract --output="$work/exe" "$work/exe.ico"
icotool --extract --output="$work/built" "$build/app/win32/qorvane-seo.ico"
(cd "$work/exe" && for png in *.png; do mv "$png" "${png/exe_/qorvane-seo_}"; done)
diff -r "$work/exe" "$work/built" >/dev/null || fail "the program's icon is not the one the build packed from the drawing"
pass "qorvane-seo.exe carries the program's icon: $sizes"
