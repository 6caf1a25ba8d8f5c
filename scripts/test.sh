#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# widget tests on the offscreen platform, end-to-end tests on Xvfb with
# openbox. The whole suite runs twice: in a plain build, and in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails.
# After the Windows stage the release files are built twice from the commit
# and compared byte for byte.
# Then the value operations are fuzzed for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/deps.sh test

echo "== plain build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVANE_BUILD_TESTS=ON >/dev/null
cmake --build build
scripts/ctest-stage.sh build --timeout 900 -j2

scripts/test-windows.sh

echo "== release files built twice and compared byte for byte"
scripts/rebuild-release.sh

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQORVANE_BUILD_TESTS=ON -DQORVANE_SANITIZE=ON >/dev/null
cmake --build build-sanitize
(
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    scripts/ctest-stage.sh build-sanitize --timeout 1200 -j2
)

echo "== fuzzing the value operations"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQORVANE_FUZZ=ON -DQORVANE_BUILD_TESTS=OFF -DFUZZ_SECONDS=30 >/dev/null
cmake --build build-fuzz
scripts/ctest-stage.sh build-fuzz -j2
