"""Helpers for the end-to-end tests that look at the running program through
AT-SPI, as a screen reader does."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "QorvaneSEO关键词优化软件"
# How long a wait for something to appear, change or end may take: generous,
# so that a busy machine only makes a test slower, never fail. The program's
# first appearance on the bus gets twice as long.
WAIT = 60
COLD_START = 120
failures = []


def check(condition, what):
    print(("ok: " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def finish():
    print(f"{len(failures)} failed")
    sys.exit(1 if failures else 0)


def wait_for(predicate, seconds, step=0.02):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


def walk(accessible):
    """The accessible and everything below it, except a table's cells (read
    those through the table interface: a full list has hundreds)."""
    yield accessible
    if accessible.getRoleName() == "table":
        return
    for child in accessible:
        if child is not None:
            yield from walk(child)


def find_program():
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and "qorvane" in (application.name or "").lower():
            return application
    return None


def main_frame():
    program = wait_for(find_program, COLD_START)
    if not check(program is not None, "the program is on the accessibility bus"):
        finish()
    frame = wait_for(lambda: next((a for a in program if a.getRoleName() == "frame"), None), WAIT)
    if not check(frame is not None and frame.name == TITLE, "the window is a frame named by its title"):
        finish()
    return program, frame


def by_role_and_name(root, role, name):
    return [a for a in walk(root) if a.getRoleName() == role and a.name == name]


PAGE_TITLES = ["软件说明", "全国代理IP", "设置", "留言"]


def pages(frame):
    """The tab pages by their tabs' titles. A page, as the toolkit's tab
    widget shows it, is a nameless filler in the layered pane under the tab
    strip, in the order of the tabs."""
    panes = [a for a in walk(frame) if a.getRoleName() == "layered pane"]
    tabs = [a for a in walk(frame) if a.getRoleName() == "page tab"]
    if len(panes) != 1:
        return {}
    return dict(zip([tab.name for tab in tabs], list(panes[0])))


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def message_box(program):
    """The message box on screen, or None. A box that closes while it is
    being looked at is gone from the bus before it is gone from the list."""
    for window in program:
        try:
            if window is not None and window.getRoleName() in ("alert", "dialog") and showing(window):
                return window
        except GLib.GError:
            continue
    return None


def message_text(box):
    return [a.name for a in walk(box) if a.getRoleName() == "label" and a.name]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def click(accessible, button=1):
    """Clicks the middle of the accessible on screen, as a user does."""
    x, y, w, h = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", str(button))
