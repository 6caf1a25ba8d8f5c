"""Instructions that start-up executes, counted by callgrind: a count that
does not depend on the machine's load, so one run of each program is enough.

For the program and two floors (the window with one label of Chinese text,
and the bare window), on the X display of the environment:

  to the map      from the process's start to its first map request
                  (xcb_map_window: the window is asked to appear);
  to the frame    from the start to the first image put into the window
                  (xcb_shm_put_image or xcb_put_image: the first paint is
                  done and goes to the screen).

The second figure shows whether work left out before the map only comes
back in the first paint. Under callgrind the program runs some fifty times
slower, so its load timer ticks a few times before the first frame: that
figure moves by a few hundred thousand instructions from run to run, the
first does not.

    python3 startup_instructions.py PROGRAM TEXT_WINDOW BARE_WINDOW [PROFILE_DIR]

With PROFILE_DIR the profiles stay there, one per program and part
(NAME.PID.1 up to the map, NAME.PID.2 on to the frame), for
callgrind_annotate --inclusive=yes."""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WAIT = 600  # seconds: the bound on a start under callgrind on a busy machine
MAP = "xcb_map_window"
FRAME = ("xcb_shm_put_image", "xcb_put_image")


def summary(path):
    with open(path) as profile:
        for line in profile:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError(f"{path}: no summary line")


def trigger(path):
    with open(path) as profile:
        for line in profile:
            if line.startswith("desc: Trigger:"):
                return line.split("=", 1)[1].strip()
    return ""


def count(program, folder):
    """Instructions to the map and to the first frame of one start."""
    name = os.path.basename(program)
    out = os.path.join(folder, name)
    log = open(os.path.join(folder, name + ".log"), "w")
    command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}.%p", f"--dump-before={MAP}"]
    command += [f"--dump-before={function}" for function in FRAME]
    process = subprocess.Popen(command + [program], stdout=subprocess.DEVNULL, stderr=log)
    parts = f"{out}.{process.pid}.*"
    deadline = time.monotonic() + WAIT
    try:
        while True:
            found = sorted(glob.glob(parts), key=lambda path: int(path.rsplit(".", 1)[1]))
            if any(trigger(path) in FRAME for path in found):
                break
            if process.poll() is not None:
                log.close()
                sys.stderr.write(open(log.name).read())
                raise RuntimeError(f"{name} ended under callgrind (code {process.returncode}) before its first frame")
            if time.monotonic() > deadline:
                raise RuntimeError(f"waited {WAIT} s for the first frame of {name} under callgrind")
            time.sleep(0.2)
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait()
        log.close()
    to_map = to_frame = 0
    for path in found:
        cost = summary(path)
        to_frame += cost
        if trigger(path) == MAP and not to_map:
            to_map = to_frame
        if trigger(path) in FRAME:
            break
    return to_map, to_frame


def main():
    program, text_window, bare_window = sys.argv[1:4]
    keep = sys.argv[4] if len(sys.argv) > 4 else None
    folder = keep or tempfile.mkdtemp(prefix="startup-instructions.")
    os.makedirs(folder, exist_ok=True)
    try:
        figures = {kind: count(path, folder) for kind, path in
                   (("program", program), ("text", text_window), ("bare", bare_window))}
    finally:
        if not keep:
            shutil.rmtree(folder, ignore_errors=True)
    print("instructions of start-up (callgrind; one start each):")
    for index, what in enumerate(("to the map request", "to the first frame")):
        ours, text, bare = (figures[kind][index] for kind in ("program", "text", "bare"))
        print(f"  {what}: program {ours / 1e6:.1f} M, window with one Chinese label {text / 1e6:.1f} M, "
              f"bare window {bare / 1e6:.1f} M; ratio {ours / text:.3f} to the Chinese label window, "
              f"{ours / bare:.2f} to the bare window")
    if keep:
        print(f"  profiles in {folder}")


main()
