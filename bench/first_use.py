"""What the first uses of the program's window cost, seen from outside: work
that start-up leaves undone would show up here. Once the window is up and
the proxy list is filled, in this order:

  first key       a letter typed into the focused box (编辑框1);
  first box       a click on 开始/停止 with the grid empty, which shows a
                  message box: the time from the click to the box being mapped;
  first page      Ctrl+Tab to the proxy page, with its filled list;
  first pointer   back on page 1, the pointer moved onto 组合框1 and resting;
  first drop-down a click on 组合框1, which drops its list down: the time from
                  the click to the list's window being mapped.

With --screen-reader (run it with the accessibility bus up and
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1: bench/first_question.sh), a screen
reader's first questions instead, through AT-SPI, once the list is filled:

  first question  the window's whole tree walked once, every object's role
                  and name, as a screen reader does when it meets a window;
  first combo     on a fresh start, the way down to the first combo box
                  (组合框1), its name and state, and its list.

Each action's cost is the processor time the program spends on it (all its
threads, over 400 ms after the action, less the same span idle before it).

    python3 first_use.py PROGRAM [ROUNDS] [--screen-reader]"""
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display

from proc_figures import cpu_ns

arguments = [argument for argument in sys.argv[1:] if not argument.startswith("--")]
screen_reader = "--screen-reader" in sys.argv
program = arguments[0]
rounds = int(arguments[1]) if len(arguments) > 1 else 9
SETTLE = 2.0
SPAN = 0.4
# 开始/停止 (按钮1): page at (0, 0); 分组框1 at (16, 32); 分组框4 at (352, 312)
# in it; the button at (176, 16), 128 by 48, in that.
START_BUTTON = (16 + 352 + 176 + 64, 32 + 312 + 16 + 24)
# 组合框1: 分组框2 at (8, 312) in 分组框1; the combo box at (72, 16), 64 by 20, in that.
SYSTEMS_COMBO = (16 + 8 + 72 + 32, 32 + 312 + 16 + 10)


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


def next_map(connection, override=False):
    while True:
        event = connection.next_event()
        if event.type == X.MapNotify and bool(event.override) == override:
            return event.window


def start():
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
    return connection, process, window


def timed_map(connection, process, act, override=False):
    """Runs the action and waits for the window it maps: milliseconds and
    processor time from the action to the map."""
    started = time.perf_counter()
    cpu = cpu_ns(process.pid)
    act()
    next_map(connection, override)
    return (time.perf_counter() - started) * 1000, (cpu_ns(process.pid) - cpu) / 1e6


def one_round():
    connection, process, window = start()
    figures = {"key": action_cost_ms(process.pid, lambda: xdotool("type", "--delay", "0", "a"))}

    shown = {}

    def click():
        shown["ms"], shown["cpu"] = timed_map(connection, process, lambda: xdotool(
            "mousemove", "--window", window, str(START_BUTTON[0]), str(START_BUTTON[1]), "click", "1"))

    figures["box cpu"] = action_cost_ms(process.pid, click)
    figures["box to map"] = shown["ms"]
    figures["box cpu to map"] = shown["cpu"]
    xdotool("key", "Return")  # closes the box
    time.sleep(0.3)
    xdotool("windowactivate", "--sync", window)
    time.sleep(0.3)
    figures["page"] = action_cost_ms(process.pid, lambda: xdotool("key", "ctrl+Tab"))
    xdotool("key", "ctrl+shift+Tab")  # back to page 1
    time.sleep(0.3)
    figures["pointer"] = action_cost_ms(process.pid, lambda: xdotool(
        "mousemove", "--window", window, str(SYSTEMS_COMBO[0]), str(SYSTEMS_COMBO[1])))

    def drop_down():
        shown["ms"], shown["cpu"] = timed_map(connection, process, lambda: xdotool("click", "1"), override=True)

    figures["drop-down cpu"] = action_cost_ms(process.pid, drop_down)
    figures["drop-down to map"] = shown["ms"]
    figures["drop-down cpu to map"] = shown["cpu"]
    xdotool("key", "Escape")  # closes the list
    connection.close()
    process.terminate()
    process.wait()
    return figures


def screen_reader_round():
    import pyatspi

    def questions(ask):
        connection, process, _ = start()
        application = None
        deadline = time.time() + 120
        while application is None and time.time() < deadline:
            application = next((a for a in pyatspi.Registry.getDesktop(0)
                                if a is not None and "qorvane" in (a.name or "").lower()), None)
            time.sleep(0.05)
        if application is None:
            raise RuntimeError("the program did not come on the accessibility bus")
        time.sleep(SPAN)
        cost = action_cost_ms(process.pid, lambda: ask(application))
        connection.close()
        process.terminate()
        process.wait()
        return cost

    def walk(accessible):
        yield accessible
        if accessible.getRoleName() == "table":
            return  # its cells through the table interface: a full list has hundreds
        for child in accessible:
            if child is not None:
                yield from walk(child)

    def whole_tree(application):
        for accessible in walk(application):
            accessible.getRoleName(), accessible.name

    def combo(application):
        box = next(a for a in walk(application) if a.getRoleName() == "combo box")  # 组合框1 comes first
        box.name, box.getState()
        for child in box:
            child.getRoleName(), child.childCount

    return {"tree": questions(whole_tree), "combo": questions(combo)}


if screen_reader:
    screen_reader_round()  # warm the caches
    results = [screen_reader_round() for _ in range(rounds)]
    names = (("tree", "a screen reader's first question: the whole tree, processor time"),
             ("combo", "a screen reader's first question about 组合框1 and its list, processor time"))
else:
    one_round()  # warm the caches
    results = [one_round() for _ in range(rounds)]
    names = (("key", "first key in the focused box, processor time"),
             ("box to map", "first message box, click to box mapped"),
             ("box cpu to map", "first message box, processor time to the map"),
             ("box cpu", "first message box, processor time over the span"),
             ("page", "first page change (Ctrl+Tab to the proxy list), processor time"),
             ("pointer", "first pointer over a combo box (组合框1), processor time"),
             ("drop-down to map", "first drop-down (a click on 组合框1), click to list mapped"),
             ("drop-down cpu to map", "first drop-down, processor time to the map"),
             ("drop-down cpu", "first drop-down, processor time over the span"))
print(f"first uses of the window (median of {rounds} starts; quartiles; load average {os.getloadavg()[0]:.1f}):")
for key, name in names:
    series = [result[key] for result in results]
    q1, middle, q3 = statistics.quantiles(series, n=4)
    print(f"  {name}: {statistics.median(series):.1f} ms ({q1:.1f} to {q3:.1f})")
