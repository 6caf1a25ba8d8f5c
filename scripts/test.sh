#!/usr/bin/env bash
# The test command: installs what is missing, builds every configuration of
# CMakePresets.json and runs every test headless, stage by stage:
#   plain     the Linux program: value, rule, contract and widget tests, and
#             the end-to-end tests on Xvfb with openbox
#   windows   both Windows programs, their tests under Wine (scripts/test-windows.sh)
#   release   the release files built twice from the commit and compared byte
#             for byte (scripts/rebuild-release.sh)
#   sanitize  the plain stage's tests again under AddressSanitizer and
#             UndefinedBehaviorSanitizer, where any report fails
#   fuzz      the value operations under libFuzzer for a bounded time
# Each stage ends through scripts/ctest-stage.sh, which names the failing
# tests and prints their output at the end of the log. First the commit
# messages are checked (scripts/check-commits.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
scripts/check-commits.sh
scripts/deps.sh test

# stage PRESET: configure, build and test one configuration.
stage() {
    echo "== $1: configure and build"
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
    echo "== $1: tests"
    scripts/ctest-stage.sh "$1"
}

stage plain
scripts/test-windows.sh
echo "== release: the release files built twice and compared byte for byte"
scripts/rebuild-release.sh
stage sanitize
stage fuzz
echo "== the test command took $(($(date +%s) - started)) s"
