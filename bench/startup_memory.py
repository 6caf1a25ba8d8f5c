"""Start-up and memory of the program against two floors, seen from outside:
a bare Qt window of the same size and title, and that window with one label
of Chinese text (the floor for any window that shows Chinese).

For each start: the time from starting the process to its window being
mapped, as the X server reports it; the processor time the process has used
by then (all its threads, from the scheduler's nanosecond counts, read as the
map is reported); then, once the window is up and the proxy list is filled,
the peak resident set (VmHWM) and the anonymous memory in use (the private
heap and stacks, smaps_rollup's Anonymous). The programs alternate, program,
text window, bare window, and the ratios are taken pair by pair: the median,
with the lower and upper quartiles as the spread.

    python3 startup_memory.py PROGRAM BASELINE TEXT_BASELINE [PAIRS]"""
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display

from proc_figures import cpu_ns

program, baseline, text_baseline = sys.argv[1], sys.argv[2], sys.argv[3]
pairs = int(sys.argv[4]) if len(sys.argv) > 4 else 21
SETTLE = 2.0  # seconds after the map: the loading run is over by then


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def anonymous_kib(pid):
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Anonymous:"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure(path, idle_seconds=0.0):
    connection = display.Display()
    root = connection.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.sync()
    started = time.perf_counter()
    process = subprocess.Popen([path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = None
    while mapped is None:
        event = connection.next_event()
        if event.type == X.MapNotify and not event.override:
            mapped = time.perf_counter() - started
            cpu_to_map = cpu_ns(process.pid) / 1e9
    connection.close()
    time.sleep(SETTLE)
    idle = None
    if idle_seconds:
        before = cpu_seconds(process.pid)
        time.sleep(idle_seconds)
        idle = (cpu_seconds(process.pid) - before) / idle_seconds
    figures = {"start": mapped, "cpu": cpu_to_map, "rss": status_kib(process.pid, "VmHWM"),
               "anon": anonymous_kib(process.pid)}
    process.terminate()
    process.wait()
    return figures, idle


def median(values):
    return statistics.median(values)


def spread(values):
    q1, _, q3 = statistics.quantiles(values, n=4)
    return f"{median(values):.3f} (quartiles {q1:.3f} to {q3:.3f}, min {min(values):.3f}, max {max(values):.3f})"


for path in (program, baseline, text_baseline):
    measure(path)  # warm the caches once for each

FIGURES = ("start", "cpu", "rss", "anon")
kinds = ("program", "text", "bare")
values = {kind: {figure: [] for figure in FIGURES} for kind in kinds}
ratios = {floor: {figure: [] for figure in FIGURES} for floor in ("text", "bare")}
for _ in range(pairs):
    measured = {}
    for kind, path in (("program", program), ("text", text_baseline), ("bare", baseline)):
        measured[kind], _ = measure(path)
        for figure in FIGURES:
            values[kind][figure].append(measured[kind][figure])
    for floor in ("text", "bare"):
        for figure in FIGURES:
            ratios[floor][figure].append(measured["program"][figure] / measured[floor][figure])

print(f"load average at the end: {os.getloadavg()[0]:.1f} (1 min), {os.getloadavg()[1]:.1f} (5 min); "
      f"{pairs} rounds of program, window with one Chinese label, bare window")
UNITS = {"start": (1000, "ms"), "cpu": (1000, "ms"), "rss": (1 / 1024, "MiB"), "anon": (1 / 1024, "MiB")}
NAMES = {"start": "start-up, process start to window mapped", "cpu": "processor time until the window is mapped",
         "rss": "peak RSS once the list is filled", "anon": "anonymous memory once the list is filled"}
for figure in FIGURES:
    scale, unit = UNITS[figure]
    print(f"{NAMES[figure]}: program {median(values['program'][figure]) * scale:.1f} {unit}, "
          f"window with one Chinese label {median(values['text'][figure]) * scale:.1f} {unit}, "
          f"bare window {median(values['bare'][figure]) * scale:.1f} {unit}")
    print(f"    ratio to the Chinese label window {spread(ratios['text'][figure])}")
    print(f"    ratio to the bare window          {spread(ratios['bare'][figure])}")
_, program_idle = measure(program, idle_seconds=10)
_, bare_idle = measure(baseline, idle_seconds=10)
print(f"idle CPU after the list is filled: program {program_idle * 100:.2f} %, bare window {bare_idle * 100:.2f} % "
      f"of one core over 10 s")
