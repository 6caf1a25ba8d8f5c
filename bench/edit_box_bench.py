"""Drives bench_edit_box --driven: after each megabyte is in the box, reads it
the way a screen reader does, over the accessibility bus, and times the read
of the whole text and of the caret's offset.

    python3 edit_box_bench.py BENCH_EDIT_BOX"""
import subprocess
import sys
import time

import pyatspi

bench = subprocess.Popen([sys.argv[1], "--driven"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)


def find_box(x, y):
    """The text box of bench_edit_box on the screen at x, y."""
    for application in pyatspi.Registry.getDesktop(0):
        if application is None or "bench_edit_box" not in (application.name or ""):
            continue
        stack = list(application)
        while stack:
            accessible = stack.pop()
            if accessible is None:
                continue
            if accessible.getRoleName() == "text":
                left, top, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if left <= x < left + width and top <= y < top + height:
                    return accessible
            if accessible.getRoleName() != "table":
                stack.extend(accessible)
    return None


for line in bench.stdout:
    if not line.startswith("ready "):
        print(line, end="", flush=True)
        continue
    kind, where, x, y = line.split()[1:5]
    box = None
    deadline = time.time() + 60
    while box is None and time.time() < deadline:
        box = find_box(int(x), int(y))
        time.sleep(0.1)
    if box is None:
        print(f"{where:<5} {kind}: the box was not found on the accessibility bus")
    else:
        text = box.queryText()
        started = time.perf_counter()
        whole = text.getText(0, -1)
        read = (time.perf_counter() - started) * 1000
        started = time.perf_counter()
        caret = text.caretOffset
        caret_ms = (time.perf_counter() - started) * 1000
        print(f"{where:<5} {kind:<10} accessibility bus: whole text {read:.1f} ms ({len(whole)} characters), "
              f"caret offset {caret_ms:.1f} ms", flush=True)
    bench.stdin.write("next\n")
    bench.stdin.flush()
sys.exit(bench.wait())
