#!/usr/bin/env bash
# Benchmarks against a bare Qt window, on Xvfb with openbox. Prints figures;
# never fails on a slow machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target qorvane-seo bench_bare_window bench_text_window bench_timers bench_edit_box
PROGRAM=$PWD/build-bench/app/qt/qorvane-seo
source e2e/lib.sh
start_desktop
echo "machine: $(nproc) cores, $(date -u +%Y-%m-%d)"
/usr/bin/python3 bench/startup_memory.py "$PROGRAM" "$PWD/build-bench/bench/bench_bare_window" \
    "$PWD/build-bench/bench/bench_text_window" "${PAIRS:-15}"
build-bench/bench/bench_timers "${LOADING_RUNS:-5}"
bash bench/edit_box.sh "$PWD/build-bench/bench/bench_edit_box"
