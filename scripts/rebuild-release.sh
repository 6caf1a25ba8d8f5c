#!/usr/bin/env bash
# The release files rebuilt from the commit checked out, twice, and compared
# byte for byte: both Windows programs, both zips, both installers and the
# Debian package. The two builds differ in what a rebuilder's would: each is
# a clone of its own in a folder of another name and depth, with build
# folders of other names, run later, under another time zone, locale and
# umask. Nothing but the release files is built (no tests).
#   scripts/rebuild-release.sh [WORK_DIR]
# WORK_DIR (a fresh temporary folder by default) keeps both builds when a
# file differs; what differs is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
commit=$(git rev-parse HEAD)
work=${1:-$(mktemp -d)}
mkdir -p "$work"
jobs=${REBUILD_JOBS:-2}

# build NAME SOURCE_FOLDER: the release files of one build, copied into
# $work/NAME/release.
build() {
    local name=$1 src=$2
    local out=$work/$name/release
    rm -rf "$src" "$out"
    mkdir -p "$(dirname "$src")" "$out"
    git clone --quiet --no-hardlinks "$root" "$src"
    git -C "$src" checkout --quiet --detach "$commit"
    (
        cd "$src"
        cmake -S . -B "linux-$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVANE_BUILD_TESTS=OFF >/dev/null
        cmake --build "linux-$name" -j"$jobs" >/dev/null
        # CPack gives the .deb's members (debian-binary, control.tar.gz,
        # data.tar.gz) the modes its umask leaves them: a packager's 022.
        (cd "linux-$name" && umask 0022 && cpack -G DEB >/dev/null)
        cp "linux-$name"/qorvane-seo_*.deb "$out/"
        for toolchain in mingw-w64 mingw-w64-i686; do
            local dir=$toolchain-$name
            cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain.cmake" \
                -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVANE_BUILD_TESTS=OFF >/dev/null
            cmake --build "$dir" -j"$jobs" >/dev/null
            (cd "$dir" && cpack -G ZIP >/dev/null)
            cp "$dir"/qorvane-seo-*.zip "$dir"/qorvane-seo-*.msi "$out/"
            local bits
            bits=$(basename "$dir"/qorvane-seo-*.msi .msi)
            cp "$dir/bin/qorvane-seo.exe" "$out/${bits##*-}-qorvane-seo.exe"
        done
    )
}

started=$(date +%s)
echo "== release files of $commit, first build"
build first "$work/first/source"
echo "== second build: another folder, later, in another time zone, locale and umask"
(
    umask 0002
    export TZ=Asia/Shanghai LANG=zh_CN.UTF-8 LC_ALL=C.UTF-8
    build second "$work/second/elsewhere/qorvane-seo-$commit"
)

status=0
files=$(cd "$work/first/release" && ls | LC_ALL=C sort)
[ "$(cd "$work/second/release" && ls | LC_ALL=C sort)" = "$files" ] ||
    { echo "FAIL: the builds made other files: $(ls "$work/first/release") / $(ls "$work/second/release")"; status=1; }
count=0
for file in $files; do
    count=$((count + 1))
    if cmp -s "$work/first/release/$file" "$work/second/release/$file"; then
        echo "ok: $file is the same, bit for bit ($(stat -c %s "$work/first/release/$file") bytes)"
    else
        echo "FAIL: $file differs in $(cmp -l "$work/first/release/$file" "$work/second/release/$file" | wc -l) bytes," \
             "the first at byte $(cmp "$work/first/release/$file" "$work/second/release/$file" | awk '{print $5}')"
        status=1
    fi
done
[ "$count" -eq 7 ] || { echo "FAIL: $count release files, not 7"; status=1; }
echo "== two builds of the release files took $(($(date +%s) - started)) s"
if [ "$status" -eq 0 ]; then
    [ -z "${1:-}" ] && rm -rf "$work"
else
    echo "both builds are kept in $work"
fi
exit "$status"
