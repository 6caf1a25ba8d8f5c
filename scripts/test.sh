#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# widget tests on the offscreen platform, end-to-end tests on Xvfb with openbox.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVANE_BUILD_TESTS=ON >/dev/null
cmake --build build
cd build
ctest --output-on-failure --timeout 600 -j2
