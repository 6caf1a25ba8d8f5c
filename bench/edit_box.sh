#!/usr/bin/env bash
# A megabyte in a box, with a screen reader listening: see edit_box_bench.py.
source "$(dirname "$0")/../e2e/in_dbus_session.sh"
set -euo pipefail
PROGRAM=${1:?the bench_edit_box program}
# shellcheck source=scripts/desktop.sh
source "$(dirname "$0")/../scripts/desktop.sh"
trap desktop_stop EXIT
desktop_start
desktop_start_accessibility_bus
/usr/bin/python3 "$(dirname "$0")/edit_box_bench.py" "$PROGRAM"
