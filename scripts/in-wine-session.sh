#!/usr/bin/env bash
# Runs a command in the Wine session of a Windows build's tests, which
# scripts/wine-fixture.sh started: its display, prefix and Wine settings.
# ctest runs every test of a Windows build through it.
#   scripts/in-wine-session.sh ENV_FILE COMMAND [ARGUMENTS...]
set -euo pipefail
env_file=$1
shift
if [ ! -f "$env_file" ]; then
    echo "in-wine-session: no Wine session ($env_file is missing); ctest starts one with the" \
         "fixture wine_session before the first test that needs it" >&2
    exit 1
fi
# shellcheck source=/dev/null
source "$env_file"
exec "$@"
