#!/usr/bin/env bash
# Builds the installer from qorvane-seo.wxs with wixl (msitools):
#   build-msi.sh ARCH VERSION SOURCE OUT
# ARCH is x64 or x86; SOURCE a folder holding qorvane-seo.exe, qorvane-seo.ico,
# 说明.txt, LICENSE.txt and THIRD-PARTY-NOTICES.txt; OUT the .msi to write.
#
# Debian's wixl (msitools 0.101) ignores the product's code page for the
# database's strings: it converts them with the Windows code page of the
# language that WINDOWS_LANGUAGE names, and where a string does not convert
# it loses the string (one that begins with Chinese comes out empty) or
# crashes (one that begins with Latin letters). So the strings are converted
# with GBK (code page 936), and the database is then marked as GBK, so that
# Windows and msiexec read the Chinese names whatever their own code page.
#
# The same files make the same installer, bit for bit: the files packed
# carry the time SOURCE_DATE_EPOCH gives (the time of the build when it is
# unset), the product code is derived from the version and the architecture,
# and msi-summary.py sets the summary information's times, its package code
# (derived from the installer's content) and its language, Simplified
# Chinese (2052), which wixl writes as 1033 whatever the package says.
set -euo pipefail
arch=$1
version=$2
source=$3
out=$(realpath -m "$4")
here=$(cd "$(dirname "$0")" && pwd)
epoch=${SOURCE_DATE_EPOCH:-$(date +%s)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source/." "$work"
find "$work" -exec touch --no-dereference --date="@$epoch" {} +
# A product of its own for each version and architecture: a newer version
# replaces an older one (the major upgrade), and the two architectures
# install side by side.
product_code=$(python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID("3d0f9b52-7a61-4e8c-b1d4-6c2e8f0a9b13"), sys.argv[1])).upper())' \
    "qorvane-seo $arch $version")
export WINDOWS_LANGUAGE=zh_CN TZ=UTC
(cd "$work" && wixl -a "$arch" -D Arch="$arch" -D Version="$version" -D ProductCode="$product_code" \
    -D Program=qorvane-seo.exe -D Icon=qorvane-seo.ico -D Texts=. -o "$out" "$here/qorvane-seo.wxs")
(cd "$here" && msibuild "$out" -i _ForceCodepage.idt)
python3 "$here/msi-summary.py" "$out" 2052 "$epoch"
name=$(msiinfo export "$out" Property | sed -n 's/^ProductName\t\(.*\)\r\?$/\1/p' | tr -d '\r')
if [ "$name" != "QorvaneSEO关键词优化软件" ]; then
    echo "build-msi: the installer's product name reads back as '$name'" >&2
    rm -f "$out"
    exit 1
fi
