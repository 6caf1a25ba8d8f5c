"""What the first uses of the program's window cost, seen from outside: work
that start-up leaves undone would show up here. Once the window is up and
the proxy list is filled, in this order:

  first key   a letter typed into the focused box (编辑框1);
  first box   a click on 开始/停止 with the grid empty, which shows a message
              box: the time from the click to the box being mapped;
  first page  Ctrl+Tab to the proxy page, with its filled list.

Each action's cost is the processor time the program spends on it (all its
threads, over 400 ms after the action, less the same span idle before it).

    python3 first_use.py PROGRAM [ROUNDS]"""
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display

from proc_figures import cpu_ns

program = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 9
SETTLE = 2.0
SPAN = 0.4
# 开始/停止 (按钮1): page at (0, 0); 分组框1 at (16, 32); 分组框4 at (352, 312)
# in it; the button at (176, 16), 128 by 48, in that.
START_BUTTON = (16 + 352 + 176 + 64, 32 + 312 + 16 + 24)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def action_cost_ms(pid, act):
    before = cpu_ns(pid)
    time.sleep(SPAN)
    idle = cpu_ns(pid) - before
    before = cpu_ns(pid)
    act()
    time.sleep(SPAN)
    return (cpu_ns(pid) - before - idle) / 1e6


def next_map(connection):
    while True:
        event = connection.next_event()
        if event.type == X.MapNotify and not event.override:
            return event.window


def one_round():
    connection = display.Display()
    root = connection.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.sync()
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    next_map(connection)
    time.sleep(SETTLE)
    window = subprocess.run(["xdotool", "search", "--sync", "--pid", str(process.pid), "--name", "QorvaneSEO"],
                            check=True, capture_output=True, text=True).stdout.split()[0]
    xdotool("windowactivate", "--sync", window)
    time.sleep(0.3)
    figures = {"key": action_cost_ms(process.pid, lambda: xdotool("type", "--delay", "0", "a"))}

    shown = {}

    def click():
        started = time.perf_counter()
        cpu = cpu_ns(process.pid)
        xdotool("mousemove", "--window", window, str(START_BUTTON[0]), str(START_BUTTON[1]), "click", "1")
        next_map(connection)
        shown["ms"] = (time.perf_counter() - started) * 1000
        shown["cpu"] = (cpu_ns(process.pid) - cpu) / 1e6

    figures["box cpu"] = action_cost_ms(process.pid, click)
    figures["box to map"] = shown["ms"]
    figures["box cpu to map"] = shown["cpu"]
    xdotool("key", "Return")  # closes the box
    time.sleep(0.3)
    xdotool("windowactivate", "--sync", window)
    time.sleep(0.3)
    figures["page"] = action_cost_ms(process.pid, lambda: xdotool("key", "ctrl+Tab"))
    connection.close()
    process.terminate()
    process.wait()
    return figures


one_round()  # warm the caches
results = [one_round() for _ in range(rounds)]
print(f"first uses of the window (median of {rounds} starts; quartiles; load average {os.getloadavg()[0]:.1f}):")
for key, name in (("key", "first key in the focused box, processor time"),
                  ("box to map", "first message box, click to box mapped"),
                  ("box cpu to map", "first message box, processor time to the map"),
                  ("box cpu", "first message box, processor time over the span"),
                  ("page", "first page change (Ctrl+Tab to the proxy list), processor time")):
    series = [result[key] for result in results]
    q1, middle, q3 = statistics.quantiles(series, n=4)
    print(f"  {name}: {statistics.median(series):.1f} ms ({q1:.1f} to {q3:.1f})")
