"""An edit box as a screen reader and the desktop see it while the user edits:
the caret and selection events it sends, the text it gives around any offset
(the end of the text too), and the primary selection, which only the user's
own selecting changes.

Run by edit_box_test.sh inside its own D-Bus session with the AT-SPI bus up
and the program started."""
import subprocess
import time

import pyatspi
from gi.repository import GLib

from atspi_support import WAIT, by_role_and_name, check, click, finish, main_frame, text_of, wait_for, xdotool

BOX = "第1行 标题"
CARET = "object:text-caret-moved"
SELECTION = "object:text-selection-changed"
INSERTED = "object:text-changed:insert"
REMOVED = "object:text-changed:delete"

program, frame = main_frame()
box = by_role_and_name(frame, "text", BOX)[0]
events = []


def on_event(event):
    try:
        if event.source is not None and event.source.name == BOX:
            events.append(event.type)
    except GLib.GError:
        pass  # an object gone while its event was on the way


for kind in ("object:text-caret-moved", "object:text-selection-changed", "object:text-changed"):
    pyatspi.Registry.registerEventListener(on_event, kind)


def deliver_until(predicate, seconds):
    """Hands the events that came in to the listener until `predicate` holds
    or `seconds` have passed."""
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if predicate() or time.time() > deadline:
            return predicate()
        time.sleep(0.01)


def in_order(seen, wanted):
    rest = iter(seen)
    return all(any(kind == want for kind in rest) for want in wanted)


def settle():
    """Takes in every event the program sent before it answered a question
    now: what an earlier step sent is not counted for the next."""
    text_of(box)
    deliver_until(lambda: True, 0)
    events.clear()


def after(action, wanted, what, text=None):
    """Does `action` and waits for the events `wanted`, in that order, and for
    the box to read `text` when given."""
    settle()
    action()
    heard = deliver_until(lambda: in_order(events, wanted), WAIT)
    check(heard and (text is None or wait_for(lambda: text_of(box) == text, WAIT)),
          f"{what}: {wanted} ({events}), reading {text_of(box)!r}")


def primary():
    run = subprocess.run(["xclip", "-o", "-selection", "primary"], capture_output=True, text=True)
    return run.stdout if run.returncode == 0 else None


def set_primary(text):
    subprocess.run(["xclip", "-i", "-selection", "primary"], input=text, text=True, check=True)


click(box)
check(wait_for(lambda: box.getState().contains(pyatspi.STATE_FOCUSED), WAIT), "the title box has the focus")

# The bridge learns of the listeners on its own time: type until the first
# caret event comes, then every edit is heard.
events.clear()
deadline = time.time() + WAIT
while not deliver_until(lambda: CARET in events, 2) and time.time() < deadline:
    xdotool("type", "a")
check(CARET in events, "the screen reader hears the caret move after typing")
xdotool("key", "ctrl+a", "BackSpace")
check(wait_for(lambda: text_of(box) == "", WAIT), "the box is empty again")

# What a screen reader hears after each edit.
text = box.queryText()
editable = box.queryEditableText()
after(lambda: xdotool("type", "seo"), [INSERTED, CARET], "typing", "seo")
after(lambda: xdotool("key", "BackSpace"), [REMOVED, CARET], "Backspace", "se")
after(lambda: xdotool("key", "ctrl+z"), [INSERTED, CARET], "undo", "seo")
after(lambda: xdotool("key", "ctrl+shift+z"), [REMOVED, CARET], "redo", "se")
after(lambda: xdotool("key", "ctrl+a", "ctrl+c", "End", "ctrl+v"), [INSERTED, CARET], "paste", "sese")
after(lambda: editable.insertText(0, "x", 1), [INSERTED, CARET], "an edit through AT-SPI", "xsese")

# A selection that goes away is heard going.
after(lambda: xdotool("key", "shift+Home"), [SELECTION], "selecting")
after(lambda: xdotool("key", "Left"), [SELECTION], "Left ends the selection")
after(lambda: xdotool("key", "shift+End"), [SELECTION], "selecting again")
after(lambda: click(box), [SELECTION], "a click ends the selection")
after(lambda: xdotool("key", "shift+Home"), [SELECTION], "and again")
keyword = by_role_and_name(frame, "text", "第1行 关键词")[0]
after(lambda: click(keyword), [SELECTION], "leaving the box ends the selection")

# The word, sentence and character at, before and after the end of the text
# (its length, and -1, which stands for it), as the toolkit's line edit
# answers: at the very end the word and the sentence at and before it are
# the last ones, here the whole text, and nothing comes after; there is no
# character at the end, and the one before it is the last.
length = text.characterCount
check(length == 5, f"the box holds five characters ({length})")
WHOLE = ("xsese", 0, 5)
NOTHING = ("", -1, -1)
AT_THE_END = [
    ("word", pyatspi.TEXT_BOUNDARY_WORD_START, (WHOLE, WHOLE, NOTHING)),
    ("sentence", pyatspi.TEXT_BOUNDARY_SENTENCE_START, (WHOLE, WHOLE, NOTHING)),
    ("character", pyatspi.TEXT_BOUNDARY_CHAR, (NOTHING, ("e", 4, 5), NOTHING)),
]
for what, boundary, wanted in AT_THE_END:
    for offset in (length, -1):
        try:
            answers = tuple(tuple(ask(offset, boundary)) for ask in
                            (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset))
        except GLib.GError as error:
            check(False, f"the {what} around {offset}: no answer ({error.message})")
            finish()
        check(answers == wanted, f"the {what} at, before and after {offset}: {answers}, wanted {wanted}")
check(text_of(box) == "xsese", "and the program still answers")

# The primary selection changes with the user's own selecting only.
click(box)
set_primary("marker")
check(wait_for(lambda: primary() == "marker", WAIT), "the primary selection holds a marker")
text.setSelection(0, 0, 3)  # a screen reader selects
check(wait_for(lambda: text.getSelection(0)[1] == 3, WAIT), "AT-SPI selected three characters")
xdotool("key", "End")
check(primary() == "marker", f"a selection made through AT-SPI leaves the primary selection ({primary()!r})")
xdotool("key", "End", "shift+Home", "z")  # the selection from the end back to the start, replaced
set_primary("marker")
check(wait_for(lambda: primary() == "marker", WAIT), "the marker again")
xdotool("key", "ctrl+z")  # the undo selects what it brings back
check(wait_for(lambda: text_of(box) == "xsese", WAIT), "undo brings the text back")
check(primary() == "marker", f"a selection made by an undo leaves the primary selection ({primary()!r})")
xdotool("key", "End", "shift+Home")
check(wait_for(lambda: primary() == "xsese", WAIT), f"the user's own selecting sets it ({primary()!r})")
finish()
