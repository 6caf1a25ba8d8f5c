#!/usr/bin/env bash
# Screenshots of every page of qorvane-seo.exe under Wine, in the Wine
# session the caller runs in (ctest's, for the test e2e_win32_screenshots):
# the end-to-end tests' Tour case shows each page in turn, painted, and waits
# while the whole screen is captured.
#   scripts/windows-screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
# The bound of each wait, in seconds: longer than the driver's own waits for
# the program's first start (180 s) and a page painted (60 s).
patience=${SCREENSHOT_PATIENCE:-300}
mkdir -p "$out"
rm -f "$out"/page*.ready "$out"/page*.done "$out"/page*.png
QORVANE_TOUR_DIR="$(winepath -w "$out")" wine "$build/bin/e2e_driver.exe" --gtest_filter=Tour.EveryPage \
    >"$out/tour.log" 2>&1 &
driver=$!
fail() {
    echo "windows-screenshots: $1" >&2
    echo "---- $out/tour.log" >&2
    cat "$out/tour.log" >&2
    kill "$driver" 2>/dev/null || true
    exit 1
}
for page in 1 2 3 4; do
    deadline=$((SECONDS + patience))
    until [ -e "$out/page$page.ready" ]; do
        kill -0 "$driver" 2>/dev/null || fail "the driver ended before page $page was shown"
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out after $patience s waiting for page $page to be shown"
        sleep 0.1
    done
    import -window root "$out/page$page.png"
    touch "$out/page$page.done"
done
deadline=$((SECONDS + patience))
while kill -0 "$driver" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out after $patience s waiting for the driver to close the program"
    sleep 0.1
done
wait "$driver" || fail "the tour failed"
rm -f "$out"/page*.ready "$out"/page*.done
echo "screenshots in $out"
