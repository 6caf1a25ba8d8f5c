#!/usr/bin/env bash
# The edit box beside the toolkit's stock line edit under the same real key
# presses and clicks, read through AT-SPI: see beside_line_edit_test.py. The
# toolkit's generic X11 key bindings (no desktop named), in a Chinese locale
# where the machine has one, as the program's users run it.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID QT_QPA_PLATFORMTHEME
if locale -a 2>/dev/null | grep -qix 'zh_CN.utf-\?8'; then
    export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
else
    echo "no zh_CN.UTF-8 locale here: the boxes run in $LC_ALL"
fi
start_desktop
start_accessibility_bus
/usr/bin/python3 "$(dirname "$0")/beside_line_edit_test.py" "${BESIDE_LINE_EDIT:?BESIDE_LINE_EDIT must name the built helper}"
