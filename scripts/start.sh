#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the user's display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build build --target qorvane-seo
exec build/app/qt/qorvane-seo
