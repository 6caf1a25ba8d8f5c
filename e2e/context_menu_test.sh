#!/usr/bin/env bash
# The edit boxes' context menu, read through AT-SPI, under a Chinese locale
# and under one that is not.
source "$(dirname "$0")/in_dbus_session.sh"
source "$(dirname "$0")/lib.sh"
start_desktop
start_accessibility_bus
for locale in zh_CN.UTF-8 C.UTF-8; do
    LC_ALL=$locale LANG=$locale start_program
    /usr/bin/python3 "$(dirname "$0")/context_menu_test.py" "$locale"
    press_escape
    [ "$EXIT_CODE" -eq 0 ] || fail "ended with $EXIT_CODE"
done
pass "both locales"
