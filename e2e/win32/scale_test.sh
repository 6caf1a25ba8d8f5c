#!/usr/bin/env bash
# The window at 144 dots per inch: a copy of the test prefix with LogPixels
# set to 144, and the Window case run in it.
set -euo pipefail
driver=$1
# shellcheck source=scripts/wine-session.sh
source "$(dirname "$0")/../../scripts/wine-session.sh"
# Each step of the copy's set-up may take this long, in seconds.
WINE_SESSION_PATIENCE=${SCALE_PATIENCE:-120}
use_prefix_copy
WINE_SESSION_DIR=$WORK set_wine_dpi 144 || exit 1
wine "$driver" --gtest_filter=EndToEnd.Window
