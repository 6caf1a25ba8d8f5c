#!/usr/bin/env bash
# Installs what is missing, builds the program (the `release` preset, into
# build-release/) and starts it on the user's display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target qorvane-seo
exec build-release/app/qt/qorvane-seo
