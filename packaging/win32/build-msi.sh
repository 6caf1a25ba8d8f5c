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
set -euo pipefail
arch=$1
version=$2
source=$3
out=$(realpath -m "$4")
here=$(cd "$(dirname "$0")" && pwd)
export WINDOWS_LANGUAGE=zh_CN
(cd "$source" && wixl -a "$arch" -D Arch="$arch" -D Version="$version" -D Program=qorvane-seo.exe \
    -D Icon=qorvane-seo.ico -D Texts=. -o "$out" "$here/qorvane-seo.wxs")
(cd "$here" && msibuild "$out" -i _ForceCodepage.idt)
name=$(msiinfo export "$out" Property | sed -n 's/^ProductName\t\(.*\)\r\?$/\1/p' | tr -d '\r')
if [ "$name" != "QorvaneSEO关键词优化软件" ]; then
    echo "build-msi: the installer's product name reads back as '$name'" >&2
    rm -f "$out"
    exit 1
fi
