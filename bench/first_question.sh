#!/usr/bin/env bash
# A screen reader's first questions to the program (bench/first_use.py
# --screen-reader), on a desktop of its own with a D-Bus session and the
# accessibility bus, as a desktop with a screen reader has.
#   bench/first_question.sh PROGRAM [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=e2e/in_dbus_session.sh
source e2e/in_dbus_session.sh
# shellcheck source=scripts/desktop.sh
source scripts/desktop.sh
trap desktop_stop EXIT
desktop_start
desktop_start_accessibility_bus
/usr/bin/python3 bench/first_use.py "$1" "${2:-9}" --screen-reader
