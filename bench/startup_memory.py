"""Start-up and peak memory of the program against a bare Qt window, seen
from outside: the time from starting the process to its window being mapped,
as the X server reports it, and the peak resident set (VmHWM) once the window
is up and the proxy list is filled. The two programs alternate, A B A B, and
the ratios are taken pair by pair.

    python3 startup_memory.py PROGRAM BASELINE TEXT_BASELINE [PAIRS]

BASELINE is a bare window; TEXT_BASELINE the same window with one label of
Chinese text, measured the same way for reference."""
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display

program, baseline, text_baseline = sys.argv[1], sys.argv[2], sys.argv[3]
pairs = int(sys.argv[4]) if len(sys.argv) > 4 else 15
SETTLE = 2.0  # seconds after the map: the loading run is over by then


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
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
    connection.close()
    time.sleep(SETTLE)
    idle = None
    if idle_seconds:
        before = cpu_seconds(process.pid)
        time.sleep(idle_seconds)
        idle = (cpu_seconds(process.pid) - before) / idle_seconds
    rss = peak_rss_kib(process.pid)
    process.terminate()
    process.wait()
    return mapped, rss, idle


def median(values):
    return statistics.median(values)


for path in (program, baseline, text_baseline):
    measure(path)  # warm the caches once for each

starts = {"program": [], "bare": [], "text": []}
rss = {"program": [], "bare": [], "text": []}
ratios = {"start bare": [], "rss bare": [], "start text": [], "rss text": []}
for _ in range(pairs):
    a_start, a_rss, _ = measure(program)
    b_start, b_rss, _ = measure(baseline)
    c_start, c_rss, _ = measure(text_baseline)
    for key, start, peak in (("program", a_start, a_rss), ("bare", b_start, b_rss), ("text", c_start, c_rss)):
        starts[key].append(start)
        rss[key].append(peak)
    ratios["start bare"].append(a_start / b_start)
    ratios["rss bare"].append(a_rss / b_rss)
    ratios["start text"].append(a_start / c_start)
    ratios["rss text"].append(a_rss / c_rss)

print(f"start-up to map (median of {pairs} rounds, ratios pair by pair): program {median(starts['program']) * 1000:.1f} ms; "
      f"bare window {median(starts['bare']) * 1000:.1f} ms, ratio {median(ratios['start bare']):.2f} (target 1.40); "
      f"window with one Chinese label {median(starts['text']) * 1000:.1f} ms, ratio {median(ratios['start text']):.2f}")
print(f"peak RSS: program {median(rss['program']) / 1024:.1f} MiB; "
      f"bare window {median(rss['bare']) / 1024:.1f} MiB, ratio {median(ratios['rss bare']):.2f} (target 1.40); "
      f"window with one Chinese label {median(rss['text']) / 1024:.1f} MiB, ratio {median(ratios['rss text']):.2f}")
_, _, program_idle = measure(program, idle_seconds=10)
_, _, bare_idle = measure(baseline, idle_seconds=10)
print(f"idle CPU after the list is filled: program {program_idle * 100:.2f} %, bare window {bare_idle * 100:.2f} % "
      f"of one core over 10 s")
