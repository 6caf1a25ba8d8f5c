#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from its seeds and regressions,
# writing new corpus entries to a scratch folder, never to the source tree.
# A failing input is left in the build folder as crash-*: copy it into the
# target's regressions/ folder so that it is tried on every run.
set -euo pipefail
fuzzer=$1 seeds=$2 regressions=$3 seconds=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$regressions"
# The regressions first, one by one, so that a fixed failure stays fixed.
if [ -n "$(ls -A "$regressions" 2>/dev/null | grep -v '^\.keep$')" ]; then
    "$fuzzer" -runs=0 "$regressions"
fi
exec "$fuzzer" -max_total_time="$seconds" -max_len=512 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$scratch" "$seeds" "$regressions"
