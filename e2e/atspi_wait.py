"""Waits, as a screen reader watches the running program, until it shows
something, for the shell tests:
    atspi_wait.py text NAME VALUE    the text object called NAME reads VALUE
    atspi_wait.py rows NAME COUNT    the table called NAME holds COUNT rows
Exits with 0 once it does, and with 1, saying what it saw, when the longest
wait has run out. Needs the accessibility bus (start_accessibility_bus)."""
import sys

from atspi_support import WAIT, by_role_and_name, check, finish, main_frame, text_of, wait_for

kind, name, value = sys.argv[1:4]
program, frame = main_frame()
if kind == "text":
    box = by_role_and_name(frame, "text", name)[0]
    check(wait_for(lambda: text_of(box) == value, WAIT), f"{name} reads {value!r} ({text_of(box)!r})")
elif kind == "rows":
    table = by_role_and_name(frame, "table", name)[0].queryTable()
    check(wait_for(lambda: table.nRows == int(value), WAIT), f"{name} holds {value} rows ({table.nRows})")
else:
    check(False, f"atspi_wait.py knows no '{kind}'")
finish()
