#!/usr/bin/env bash
# Checks the Windows release of one architecture, the zip that `cpack` made
# and the installer that the `msi` target made: the zip holds the program,
# the read-me, the licence and the third-party notices, the texts with CR LF
# line ends; the program is built for the architecture the names say,
# carries the icon packed by the build, every size from 16 to 256 pixels, and
# the project's version in its version resource; the installer carries the
# same version, publisher and files, the program byte for byte, and its
# summary names the platform and Simplified Chinese (x64;2052, Intel;2052).
#   packaging/win32/check-release.sh ZIP MSI BUILD_DIR
set -euo pipefail
zip=$1
msi=$(realpath "$2")
build=$3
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

# One version, the project's, in every name and every place that carries one.
version=$(sed -n 's/.*project(QorvaneSeo VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
bits=${top##*-win}
[ "$top" = "qorvane-seo-$version-win$bits" ] && [ "$(basename "$msi")" = "qorvane-seo-$version-win$bits.msi" ] ||
    fail "the packages are named $top.zip and $(basename "$msi"), not for version $version"
strings -el "$dir/qorvane-seo.exe" | grep -q -x "$version.0.0" || fail "the program's version resource does not say $version.0.0"
grep -q "version=\"$version.0.0\"" <(strings "$dir/qorvane-seo.exe") || fail "the program's manifest does not say $version.0.0"
head -1 "$dir/说明.txt" | grep -q -F "$version（Windows $bits 位版）" || fail "说明.txt does not say version $version, $bits-bit"
pass "the names, the version resource, the manifest and 说明.txt all say version $version"

# The architecture: the machine field of the program's PE header.
machine=$(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
offset = struct.unpack_from("<I", data, 0x3C)[0]
print(hex(struct.unpack_from("<H", data, offset + 4)[0]))' "$dir/qorvane-seo.exe")
case "$bits:$machine" in
    64:0x8664 | 32:0x14c) pass "the program is a $bits-bit one ($machine)" ;;
    *) fail "the $bits-bit package holds a program for machine $machine" ;;
esac

# The installer: its properties and its files, the program byte for byte.
msiinfo export "$msi" Property >"$work/property.idt"
property() { sed -n "s/^$1\t\(.*\)\r\?\$/\1/p" "$work/property.idt" | tr -d '\r'; }
[ "$(property ProductVersion)" = "$version" ] || fail "the installer's version is $(property ProductVersion), not $version"
[ "$(property Manufacturer)" = Qorvane ] || fail "the installer's publisher is $(property Manufacturer)"
[ "$(property ProductName)" = "QorvaneSEO关键词优化软件" ] || fail "the installer's product is $(property ProductName)"
msiinfo export "$msi" _ForceCodepage | grep -q "^936"$'\t'"_ForceCodepage" || fail "the installer's strings are not marked as GBK"
# The summary's template names the platform and the language: Simplified Chinese, 2052.
template="$( [ "$bits" = 64 ] && echo x64 || echo Intel);2052"
msiinfo suminfo "$msi" | grep -q -x "Template: $template" ||
    fail "the installer's summary does not say $template (a $bits-bit one in Simplified Chinese): $(msiinfo suminfo "$msi" | grep Template)"
mkdir "$work/msi"
(cd "$work/msi" && msiextract "$msi" >/dev/null)
extracted=$(find "$work/msi" -type f -name qorvane-seo.exe)
[ -n "$extracted" ] && cmp -s "$extracted" "$dir/qorvane-seo.exe" || fail "the installer's program is not the zip's"
for text in 说明.txt LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    cmp -s "$(find "$work/msi" -type f -name "$text")" "$dir/$text" || fail "the installer's $text is not the zip's"
done
pass "the installer: version $version, publisher Qorvane, $bits-bit, Simplified Chinese ($template), strings in GBK, the zip's program and texts"
