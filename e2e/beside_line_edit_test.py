"""The form's edit box beside a stock line edit of the toolkit's, the same size
and font, driven by the same real key presses and clicks (xdotool on Xvfb
with openbox, the toolkit's generic X11 key bindings) and read through AT-SPI
after every one: the text, the caret and the selection, and the clipboard and
the primary selection where a case says they matter. Each case runs on the
stock box and then on the form's, from the same start, and the two must agree
step by step; where the box does what the desktops' other fields do instead
(its own cases), the box must do that.

    python3 beside_line_edit_test.py BESIDE_LINE_EDIT

Run by beside_line_edit_test.sh inside its own D-Bus session with the AT-SPI
bus up."""
import queue
import subprocess
import sys
import threading

import pyatspi

from atspi_support import COLD_START, WAIT, check, finish, wait_for

HEBREW_THEN_LATIN = "עולםXBE"


def keys(*names):
    return [("key", name) for name in names]


def typed(text):
    return [("type", character) for character in text]


def clicks(*offsets):
    """Clicks this many pixels in from the box's left edge, each far enough
    from the last not to be taken for a double-click."""
    return [("click", offset) for offset in offsets]


ACROSS = (3, 10, 17, 24, 31, 38, 45, 52, 59, 66, 73, 80, 87, 94, 101)


# name, the text at the start, the steps, what else is compared after each
# step ("clipboard", "primary"), the clipboard and primary selection at the
# start.
SAME = [
    ("typing and arrows", "", typed("seo key") + keys("Left", "Left", "BackSpace", "Delete", "Home", "End"), (), "", ""),
    ("words", "one two three", keys("ctrl+Right", "ctrl+Right", "ctrl+Left", "ctrl+shift+Right", "ctrl+shift+Left"),
     (), "", ""),
    ("selecting and typing over it", "abcdef", keys("Right", "shift+Right", "shift+Right", "shift+End") + typed("X"),
     ("primary",), "", "marker"),
    ("left and right end a selection", "abcdef", keys("Right", "shift+Right", "shift+Right", "Left", "shift+Left",
                                                      "Right"), (), "", ""),
    ("ctrl+u cuts the whole line", "hello world", keys("Right", "ctrl+u"), ("clipboard",), "kept", ""),
    ("ctrl+k cuts to the end", "hello world", keys("ctrl+Right", "ctrl+k", "ctrl+z"), ("clipboard",), "kept", ""),
    ("ctrl+shift+backspace deletes the word before", "", typed("hello world") + keys("ctrl+shift+BackSpace"), (),
     "", ""),
    ("ctrl+backspace and ctrl+delete", "one two three", keys("ctrl+Right", "ctrl+Delete", "End", "ctrl+BackSpace",
                                                         "ctrl+Delete", "Home", "ctrl+BackSpace"), (), "", ""),
    ("ctrl+shift+insert pastes the primary selection", "", keys("ctrl+shift+Insert", "shift+Insert", "ctrl+v"), (),
     "board", "primary"),
    ("cut, copy and paste", "one two", keys("shift+End", "ctrl+c", "End", "ctrl+v", "Home", "shift+Right",
                                            "shift+Delete", "ctrl+Insert", "End", "shift+Insert"),
     ("clipboard", "primary"), "", ""),
    ("ctrl+d and ctrl+e", "abcdef", keys("ctrl+d", "ctrl+d", "ctrl+e"), (), "", ""),
    ("select all", "abc", keys("ctrl+a", "Right", "ctrl+a", "BackSpace"), ("primary",), "", "marker"),
    # Undo steps and where undo and redo leave the caret and the selection.
    ("undo after a selection deleted and typing", "",
     typed("RP") + keys("shift+Home", "Delete") + typed("bx") + keys("ctrl+z", "ctrl+z", "ctrl+shift+z"),
     ("primary",), "", "marker"),
    ("undo after a cut and typing", "", typed("RP") + keys("shift+Home", "ctrl+x") + typed("bx") + keys("ctrl+z"),
     ("clipboard", "primary"), "kept", "marker"),
    ("undo after ctrl+k and typing", "", typed("abc") + keys("Home", "ctrl+k") + typed("xy") + keys("ctrl+z"),
     ("primary",), "kept", "marker"),
    ("undo after ctrl+backspace and typing", "", typed("one two") + keys("ctrl+BackSpace") + typed("xy")
     + keys("ctrl+z"), ("primary",), "", "marker"),
    ("undo and redo, caret and selection", "", typed("ab") + keys("BackSpace", "BackSpace") + typed("cd")
     + keys("Left", "Delete", "ctrl+z", "ctrl+z", "ctrl+z", "ctrl+shift+z", "ctrl+shift+z"), (), "", ""),
    ("typing after an undo", "", typed("abc") + keys("BackSpace", "ctrl+z") + typed("d") + keys("ctrl+z"), (), "",
     ""),
    # A text that reads from right to left: the arrows, and where clicks land.
    ("arrows in a hebrew text", HEBREW_THEN_LATIN, keys("Right", "Right", "Left", "shift+Right", "End", "Home",
                                                       "ctrl+Right"), (), "", ""),
    ("clicks in a hebrew text", HEBREW_THEN_LATIN, clicks(*ACROSS), (), "", ""),
    ("clicks in an arabic text", "مرحبا بالعالم", clicks(*ACROSS), (), "", ""),
    ("clicks in a latin text", "abc def", clicks(*ACROSS), (), "", ""),
    ("a hebrew text wider than the box", "שלום עולם שלום עולם שלום",
     clicks(*ACROSS) + keys("End") + clicks(*ACROSS) + keys("Home", "Left", "Left") + clicks(*ACROSS), (), "", ""),
    ("a latin text wider than the box", "keyword optimisation software",
     keys("End") + clicks(*ACROSS) + keys("Home") + clicks(*ACROSS), (), "", ""),
]

# Where the box does what the desktops' fields and the Windows program's edit
# control do, and the toolkit's line edit does not: the steps, and what the
# box holds after the last, (text, caret, selection).
OWN = [
    ("ctrl+home moves", "hello world", keys("End", "ctrl+Home"), ("hello world", 0, None)),
    ("ctrl+end moves", "hello world", keys("ctrl+End"), ("hello world", 11, None)),
    ("ctrl+shift+home selects", "hello world", keys("End", "ctrl+shift+Home"), ("hello world", 0, (0, 11))),
    ("ctrl+shift+end selects", "hello world", keys("Right", "ctrl+shift+End"), ("hello world", 11, (1, 11))),
    ("ctrl+backspace deletes a selection", "one two three", keys("End") + keys("shift+Left") * 5
     + keys("ctrl+BackSpace"), ("one two ", 8, None)),
    ("ctrl+delete deletes a selection", "one two three", keys("shift+Right", "shift+Right", "ctrl+Delete"),
     ("e two three", 0, None)),
    ("an empty clipboard pasted over a selection keeps it", "abc", keys("End", "shift+Left", "ctrl+v"),
     ("abc", 2, (2, 3))),
    ("super with a letter types nothing", "abc", keys("super+a"), ("abc", 0, None)),
]

helper = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
said = queue.Queue()
threading.Thread(target=lambda: [said.put(line.strip()) for line in helper.stdout], daemon=True).start()


def hear(what):
    try:
        line = said.get(timeout=WAIT)
    except queue.Empty:
        line = None
    if line != what:
        check(False, f"the helper said {line!r}, not {what!r}")
        finish()


def tell(*words):
    helper.stdin.write(" ".join(words) + "\n")
    helper.stdin.flush()


def to_hex(text):
    return text.encode().hex() if text else "-"


def find_boxes():
    for application in pyatspi.Registry.getDesktop(0):
        if application is None or "beside_line_edit" not in (application.name or ""):
            continue
        found = {}
        stack = list(application)
        while stack:
            accessible = stack.pop()
            if accessible is None:
                continue
            if accessible.getRoleName() == "text" and accessible.name in ("stock", "box"):
                found[accessible.name] = accessible
            stack.extend(accessible)
        if len(found) == 2:
            return found
    return None


def xclip(selection):
    run = subprocess.run(["xclip", "-o", "-selection", selection], capture_output=True, text=True, timeout=WAIT)
    return run.stdout if run.returncode == 0 else None


def state(box, extras):
    text = box.queryText()
    selection = tuple(text.getSelection(0)) if text.getNSelections() > 0 else None
    read = (text.getText(0, -1), text.caretOffset, selection)
    for extra in extras:
        read += (xclip(extra),)
    return read


def run(which, start, steps, extras, clipboard, primary):
    """The state after each step, on the box WHICH."""
    box = boxes[which]
    states = []
    tell("start", which, to_hex(start), to_hex(clipboard), to_hex(primary))
    hear("ready")
    for kind, what in steps:
        if kind == "click":
            x, y, width, height = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            subprocess.run(["xdotool", "mousemove", str(x + what), str(y + height // 2), "click", "1",
                            "mousemove", "0", "0"], check=True)
        else:
            subprocess.run(["xdotool", kind, "--delay", "0", what], check=True)
        hear("released")
        states.append(state(box, extras))
    return states


def step_name(step):
    kind, what = step
    return f"click {what} px in" if kind == "click" else what


boxes = wait_for(find_boxes, COLD_START)
if not check(boxes is not None, "both boxes are on the accessibility bus"):
    finish()

for name, start, steps, extras, clipboard, primary in SAME:
    stock = run("stock", start, steps, extras, clipboard, primary)
    ours = run("box", start, steps, extras, clipboard, primary)
    differences = [f"after {step_name(step)}: stock {a}, box {b}" for step, a, b in zip(steps, stock, ours) if a != b]
    check(not differences, f"{name}: " + ("; ".join(differences) if differences else f"the same, ending {ours[-1]}"))

for name, start, steps, wanted in OWN:
    stock = run("stock", start, steps, (), "", "")
    ours = run("box", start, steps, (), "", "")
    check(ours[-1] == wanted, f"{name}: the box ends {ours[-1]}, as it should: {wanted} (the stock box {stock[-1]})")

tell("quit")
check(helper.wait(timeout=WAIT) == 0, "the helper ended by itself")
finish()
