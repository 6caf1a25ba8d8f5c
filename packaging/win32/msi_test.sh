#!/usr/bin/env bash
# The installer as a Windows user meets it, under Wine in a copy of the test
# prefix: msiexec /i installs the program into the program-files folder of
# its architecture, with a Start-menu shortcut carrying its icon and an
# uninstall entry with the Chinese name, publisher, version, icon and
# licence; the installed program starts and shows its window; installing it
# over an older version leaves one entry, of the newer version, and the newer
# files; msiexec /x leaves nothing of it: no file, shortcut or registry key.
#   msi_test.sh MSI ARCH DRIVER SOURCE
# ARCH is x64 or x86; DRIVER the end-to-end tests' program (e2e/win32); SOURCE the folder the
# installer was built from (the program, its icon and the texts), to build
# the older version from too.
set -euo pipefail
msi=$1
arch=$2
driver=$3
source=$4
program=$source/qorvane-seo.exe
texts=$source
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/wine-session.sh
source "$here/../../scripts/wine-session.sh"
patience=${MSI_PATIENCE:-300}
use_prefix_copy
work=$WORK

NAME="QorvaneSEO关键词优化软件"
if [ "$arch" = x64 ]; then
    folder="Program Files/QorvaneSEO"
    windows_folder='C:\Program Files\QorvaneSEO'
    uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
else
    folder="Program Files (x86)/QorvaneSEO"
    windows_folder='C:\Program Files (x86)\QorvaneSEO'
    uninstall_key='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
fi
installed="$WINEPREFIX/drive_c/$folder"
# The all-users Start menu, where Windows puts the shortcut of a per-machine
# install; Wine 8 puts it in the installing user's own.
shortcuts=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$NAME.lnk"
           "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$NAME.lnk")
shortcut() { local s; for s in "${shortcuts[@]}"; do [ -e "$s" ] && echo "$s"; done; return 0; }

failures=0
check() {  # STATUS WHAT
    if [ "$1" -eq 0 ]; then echo "ok: $2"; else echo "FAIL: $2"; failures=$((failures + 1)); fi
}
holds() { "$@" >/dev/null 2>&1 && echo 0 || echo 1; }

# msiexec and reg are the 64-bit ones, as on 64-bit Windows, for the 32-bit
# installer too.
set_wine64
msiexec() {  # ARGS...: msiexec quietly, with a log; fails the test on an error
    local status=0
    timeout "$patience" "${WINE64[@]}" msiexec "$@" /qn /l*v "$(winepath -w "$work/msiexec.log")" >"$work/msiexec.out" 2>&1 || status=$?
    timeout "$patience" wineserver -w || true
    if [ "$status" -ne 0 ]; then
        echo "FAIL: msiexec $* ended with $status"
        iconv -f UTF-16 -t UTF-8 "$work/msiexec.log" 2>/dev/null | tail -40 || cat "$work/msiexec.log" | tail -40
        failures=$((failures + 1))
    fi
}

# The uninstall entries named as the program, each as NAME=VALUE lines, read
# from the registry as reg.exe exports it (UTF-16), in its 64-bit view, in
# which uninstall_key names them.
entries() {
    rm -f "$work/uninstall.reg"
    "${WINE64[@]}" reg export "$uninstall_key" "$(winepath -w "$work/uninstall.reg")" /y /reg:64 >/dev/null 2>&1 || true
    [ -f "$work/uninstall.reg" ] || return 0
    iconv -f UTF-16 -t UTF-8 "$work/uninstall.reg" | tr -d '\r' | python3 -c '
import re, sys
name = sys.argv[1]
blocks = re.split(r"\n(?=\[)", sys.stdin.read())
for block in blocks:
    values = dict(re.findall(r"^\"([^\"]+)\"=(.*)$", block, re.M))
    if values.get("DisplayName") == "\"" + name + "\"":
        print("\n".join(f"{k}={v}" for k, v in sorted(values.items())))
        print("--")
' "$NAME"
}

entry_count() { entries | grep -c '^--$' || true; }
value() { entries | sed -n "s/^$1=\"\\(.*\\)\"\$/\\1/p" | head -1; }

# The prefix's files and registry before anything is installed.
timeout "$patience" wineserver -w || true
(cd "$WINEPREFIX/drive_c" && find . -printf '%y %p\n' | LC_ALL=C sort) >"$work/files.before"

# Install.
msiexec /i "$(winepath -w "$msi")"
check "$(holds cmp "$program" "$installed/qorvane-seo.exe")" "the program is installed in $windows_folder"
for text in 说明.txt LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    check "$(holds cmp "$texts/$text" "$installed/$text")" "$text is installed beside it"
done
shortcut=$(shortcut)
check "$(holds test -n "$shortcut")" "a Start-menu shortcut named $NAME${shortcut:+ (${shortcut#"$WINEPREFIX/"})}"
lnk_strings=$( (strings -el "$shortcut"; strings "$shortcut") 2>/dev/null || true)
check "$(holds grep -q -F "qorvane-seo.exe" <<<"$lnk_strings")" "the shortcut starts qorvane-seo.exe"
check "$(holds grep -q -i "qorvane_seo.ico" <<<"$lnk_strings")" "the shortcut carries the program's icon"
check "$([ "$(entry_count)" = 1 ]; echo $?)" "one uninstall entry named $NAME ($(entry_count))"
check "$([ "$(value Publisher)" = Qorvane ]; echo $?)" "its publisher is Qorvane ($(value Publisher))"
version=$(sed -n 's/.*project(QorvaneSeo VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
check "$([[ "$(value DisplayVersion)" == "$version"* ]]; echo $?)" "its version is $version ($(value DisplayVersion))"
# Windows writes the entry's icon from the installer's ARPPRODUCTICON; Wine 8's
# msiexec writes no DisplayIcon at all, so there the installer is asked.
if [ -n "$(value DisplayIcon)" ]; then
    check "$(holds grep -q -i 'qorvane_seo.ico' <<<"$(value DisplayIcon)")" "it carries the program's icon ($(value DisplayIcon))"
else
    icon_property=$(msiinfo export "$msi" Property | sed -n 's/^ARPPRODUCTICON\t\(.*\)\r\?$/\1/p' | tr -d '\r')
    icons=$(cd "$work" && msiinfo export "$msi" Icon | tail -n +4 | cut -f1)  # its streams go to ./Icon
    check "$([ "$icon_property" = qorvane_seo.ico ] && grep -q -x qorvane_seo.ico <<<"$icons"; echo $?)" \
        "its icon is the installer's ARPPRODUCTICON, $icon_property (Wine writes no DisplayIcon)"
fi
check "$(holds grep -q 'MIT' <<<"$(value Comments)")" "it names the licence ($(value Comments))"

# The installed program starts and shows its window.
status=0
QORVANE_PROGRAM="$windows_folder\\qorvane-seo.exe" timeout "$patience" wine "$driver" --gtest_filter=EndToEnd.CloseEarly >"$work/driver.out" 2>&1 ||
    status=$?
check "$status" "the installed program starts, shows its window and ends at Esc"
[ "$status" -eq 0 ] || cat "$work/driver.out"

# Uninstall: nothing of it is left.
msiexec /x "$(winepath -w "$msi")"
check "$(holds test ! -e "$installed")" "the uninstall removes $windows_folder"
check "$(holds test -z "$(shortcut)")" "and the shortcut"
check "$([ "$(entry_count)" = 0 ]; echo $?)" "and the uninstall entry"
(cd "$WINEPREFIX/drive_c" && find . -printf '%y %p\n' | LC_ALL=C sort) >"$work/files.after"
# Windows keeps C:\Windows\Installer, which the first install makes in a fresh prefix.
left=$(diff "$work/files.before" "$work/files.after" | grep '^>' | grep -v -x '> d ./windows/Installer' || true)
check "$([ -z "$left" ]; echo $?)" "no file or folder it made is left${left:+: $left}"
# Its name, its folder, and its upgrade codes, as the registry writes GUIDs
# and as Windows Installer packs them (each part reversed).
for hive in system.reg user.reg; do
    found=$(grep -i -e 'Qorvane' -e '22e5ad3d' -e '25f14512' -e 'D3DA5E22' -e '21541F52' "$WINEPREFIX/$hive" || true)
    check "$([ -z "$found" ]; echo $?)" "no registry key of it is left in $hive${found:+: $found}"
done

# An older version, then this one over it: one entry, of the newer version,
# and the newer files (the older one's read-me says another version).
older="$work/older.msi"
cp -r "$source" "$work/older-source"
printf '0.9\r\n' >>"$work/older-source/说明.txt"
"$here/build-msi.sh" "$arch" 0.9 "$work/older-source" "$older"
msiexec /i "$(winepath -w "$older")"
check "$([[ "$(value DisplayVersion)" == 0.9* ]]; echo $?)" "version 0.9 installs ($(value DisplayVersion))"
msiexec /i "$(winepath -w "$msi")"
check "$([ "$(entry_count)" = 1 ]; echo $?)" "installed over 0.9, one uninstall entry is left ($(entry_count))"
check "$([[ "$(value DisplayVersion)" == "$version"* ]]; echo $?)" "of version $version ($(value DisplayVersion))"
check "$(holds cmp "$texts/说明.txt" "$installed/说明.txt")" "with the newer files in place"
msiexec /x "$(winepath -w "$msi")"
check "$(holds test ! -e "$installed")" "and its uninstall removes it all"
check "$([ "$(entry_count)" = 0 ]; echo $?)" "with its entry"

echo "$failures failed"
[ "$failures" -eq 0 ]
