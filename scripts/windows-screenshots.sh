#!/usr/bin/env bash
# Screenshots of every page of qorvane-seo.exe under Wine, on the desktop the
# caller started (scripts/wine-session.sh): the end-to-end driver shows each
# page in turn and waits while the whole screen is captured.
#   scripts/windows-screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
mkdir -p "$out"
rm -f "$out"/page*.ready "$out"/page*.done "$out"/page*.png
wine "$build/bin/e2e_driver.exe" tour "$(winepath -w "$out")" >"$out/tour.log" 2>&1 &
driver=$!
for page in 1 2 3 4; do
    for _ in $(seq 600); do
        [ -e "$out/page$page.ready" ] && break
        kill -0 "$driver" 2>/dev/null || break
        sleep 0.1
    done
    [ -e "$out/page$page.ready" ] || { cat "$out/tour.log"; echo "page $page was not shown" >&2; exit 1; }
    import -window root "$out/page$page.png"
    touch "$out/page$page.done"
done
wait "$driver"
rm -f "$out"/page*.ready "$out"/page*.done
echo "screenshots in $out"
