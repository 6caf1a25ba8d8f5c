#!/usr/bin/env bash
# Benchmarks against a bare Qt window and one with a Chinese label, on Xvfb
# with openbox. Prints figures; never fails on a slow machine. Builds the
# release preset (build-release/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
cmake --preset release >/dev/null
cmake --build --preset release --target qorvane-seo bench_bare_window bench_text_window bench_timers bench_edit_box
build=$PWD/build-release
PROGRAM=$build/app/qt/qorvane-seo
# The desktop's fonts: Noto CJK and DejaVu alone, whatever else is installed.
export FONTCONFIG_FILE=$PWD/bench/fonts.conf
# shellcheck source=scripts/desktop.sh
source scripts/desktop.sh
trap desktop_stop EXIT
desktop_start
echo "machine: $(nproc) cores, $(date -u +%Y-%m-%d)"
/usr/bin/python3 bench/startup_memory.py "$PROGRAM" "$build/bench/bench_bare_window" \
    "$build/bench/bench_text_window" "${PAIRS:-21}"
/usr/bin/python3 bench/startup_instructions.py "$PROGRAM" "$build/bench/bench_text_window" \
    "$build/bench/bench_bare_window"
/usr/bin/python3 bench/first_use.py "$PROGRAM" "${FIRST_USE_ROUNDS:-9}"
bash bench/first_question.sh "$PROGRAM" "${FIRST_USE_ROUNDS:-9}"
"$build/bench/bench_timers" "${LOADING_RUNS:-5}"
bash bench/edit_box.sh "$build/bench/bench_edit_box"
