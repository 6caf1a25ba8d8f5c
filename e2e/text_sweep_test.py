"""Every question a screen reader can ask about the text of every object the
running program shows with a text interface: the character, word, sentence
and line at, before and after every offset, in texts of every script put into
a keyword box and an editable combo box's field, and in whatever the other
objects (labels, the proxy list's cells, a message box) hold. Each answer is
held to the text: it is the text between its ends and holds the offset asked
about, and where the answer is known (the word at the end) it is that one. A
question left unanswered for 10 s fails the test, with the program's
processor use; at the end the program still answers and is idle but for the
click timer it started.

Run by text_sweep_test.sh inside its own D-Bus session with the AT-SPI bus up
and the program started."""
import os
import time

import pyatspi
from gi.repository import Atspi, GLib

from atspi_support import (WAIT, by_role_and_name, check, click, finish, main_frame, message_box, text_of, wait_for,
                           walk, xdotool)

# How long one answer may take before the program is taken to hang: far
# beyond anything a working program needs, short of what a user would wait.
ANSWER_SECONDS = 10
Atspi.set_timeout(ANSWER_SECONDS * 1000, -1)

TEXTS = [
    "关键词优化",
    "关键 seo tools",
    "seo tools 关键词",
    "关键词优化。软件测试！好吗？",
    "已点击：50，请明天再试",
    "Hello world. Second one, tools here!!",
    "hello world",
    "北京网通-10 seo优化2026年",
    "ひらがなカタカナ漢字",
    "שלום עולם.",
    "مرحبا بالعالم",
    "关键 שלום مرحبا 优化",
    "👍🏽 ok 👨‍👩‍👧关",
    "e\u0301te\u0301 cafe\u0301",
    "。，！…——",
    "   ",
    "关",
    "a",
]
# For some of them, what is known to be at their end: the last word and the
# last sentence as the toolkit's line edit cuts them (a word runs on over the
# punctuation and spaces before the next), and the last character (a letter
# with its combining accent is one).
AT_THE_END = {
    "hello world": (("world", 6, 11), ("hello world", 0, 11), ("d", 10, 11)),
    "Hello world. Second one, tools here!!": (("!!", 35, 37), ("Second one, tools here!!", 13, 37), ("!", 36, 37)),
    "关键词优化。软件测试！好吗？": (("关键词优化。软件测试！好吗？", 0, 14), ("好吗？", 11, 14), ("？", 13, 14)),
    "seo tools 关键词": ((" 关键词", 9, 13), ("seo tools 关键词", 0, 13), ("词", 12, 13)),
    "e\u0301te\u0301 cafe\u0301": (("cafe\u0301", 6, 11), ("e\u0301te\u0301 cafe\u0301", 0, 11), ("e\u0301", 9, 11)),
    "关": (("关", 0, 1), ("关", 0, 1), ("关", 0, 1)),
}
BOUNDARIES = [
    ("character", pyatspi.TEXT_BOUNDARY_CHAR),
    ("word start", pyatspi.TEXT_BOUNDARY_WORD_START),
    ("word end", pyatspi.TEXT_BOUNDARY_WORD_END),
    ("sentence start", pyatspi.TEXT_BOUNDARY_SENTENCE_START),
    ("sentence end", pyatspi.TEXT_BOUNDARY_SENTENCE_END),
    ("line start", pyatspi.TEXT_BOUNDARY_LINE_START),
    ("line end", pyatspi.TEXT_BOUNDARY_LINE_END),
]

program, frame = main_frame()
pid = program.get_process_id()


def processor_seconds():
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def processor_use(seconds=2):
    """The share of one core the program used over the next `seconds`."""
    before = processor_seconds()
    time.sleep(seconds)
    return (processor_seconds() - before) / seconds


def hung(what, error):
    check(False, f"{what}: no answer ({error.message}); the program uses {processor_use():.0%} of a core")
    finish()


questions = 0


def length(text):
    """The text's length as the program's offsets count it: in UTF-16 units,
    as the toolkit's bridge passes them on, so a character outside the Basic
    Multilingual Plane counts two."""
    return len(text.encode("utf-16-le")) // 2


def cut(text, start, end):
    """The text from offset `start` to offset `end`, counted as above."""
    return text.encode("utf-16-le")[2 * start:2 * end].decode("utf-16-le", errors="surrogatepass")


def wrong(direction, kind, offset, answer, whole, at):
    """What is wrong with one answer, or None. An answer is nothing (-1 to -1)
    or a span of the text: it is the text between its ends, and it holds
    the offset the question names (-1 stands for the end, -2 for the caret),
    as `at`, the answer at that offset, does; the one before ends where that
    one starts, the one after starts where it ends; at the very end the
    word, sentence or line at and before it is the last one, and a character
    there is nothing. Outside the text there is nothing."""
    found, start, end = answer
    size = length(whole)
    if start < 0 or end < 0:
        return None if (found, start, end) == ("", -1, -1) else "an answer of nothing with text or an end"
    if not 0 <= start < end <= size:
        return "a span outside the text, or an empty one"
    if found != cut(whole, start, end):
        return f"not the text between its ends, which is {cut(whole, start, end)!r}"
    if offset < 0 or offset > size:
        return "an answer for an offset outside the text"
    if direction == "at":
        if not start <= offset <= end or (offset == end and end != size):
            return "a span that does not hold the offset"
        if offset == size and kind == "character":
            return "a character at the very end"
    elif direction == "before":
        if end > offset:
            return "a span that does not end at or before the offset"
        if at is not None and at[1] >= 0 and offset < size and end > at[1]:
            return f"a span that goes past the start of the one at the offset ({at[1]})"
    elif direction == "after":
        if start < offset:
            return "a span that starts before the offset"
        if at is not None and at[1] >= 0 and start < at[2]:
            return f"a span that starts before the end of the one at the offset ({at[2]})"
    return None


def sweep(accessible, what):
    """Asks every question at every offset and holds each answer to the text."""
    global questions
    try:
        text = accessible.queryText()
        whole = text.getText(0, -1)
        size = text.characterCount
        caret = text.caretOffset
    except GLib.GError as error:
        hung(f"{what}: its text", error)
    if size != length(whole):
        check(False, f"{what}: {size} characters, where {whole!r} has {length(whole)}")
    asks = [("at", text.getTextAtOffset), ("before", text.getTextBeforeOffset), ("after", text.getTextAfterOffset)]
    for kind, boundary in BOUNDARIES:
        for offset in range(-2, size + 2):
            resolved = {-1: size, -2: caret}.get(offset, offset)
            at = None
            for direction, ask in asks:
                question = f"{what} holding {whole!r}: the {kind} {direction} {offset}"
                try:
                    answer = tuple(ask(offset, boundary))
                except GLib.GError as error:
                    hung(question, error)
                questions += 1
                if direction == "at":
                    at = answer
                problem = wrong(direction, kind, resolved, answer, whole, at)
                if problem:
                    check(False, f"{question}: {answer!r} is {problem}")


def text_objects(root):
    found = []
    for accessible in walk(root):
        try:
            accessible.queryText()
            found.append(accessible)
        except NotImplementedError:
            pass
    return found


# Everything with a text interface as the window starts, the list filled.
table = by_role_and_name(frame, "table", "全国代理IP列表")[0]
check(wait_for(lambda: table.queryTable().nRows == 100, WAIT), "the proxy list is filled")
swept = text_objects(frame)
for accessible in swept:
    sweep(accessible, f"[{accessible.getRoleName()} | {accessible.name}]")
roles = sorted({a.getRoleName() for a in swept})
print(f"objects with a text interface: {len(swept)}, of roles {roles}")
check(len(swept) >= 28, f"the boxes and fields are swept ({len(swept)} objects with a text interface)")

# The list's cells, through the table, as a screen reader reads them.
cells = table.queryTable()
for row in (0, 99):
    for column in range(cells.nColumns):
        cell = cells.getAccessibleAt(row, column)
        try:
            cell.queryText()
        except NotImplementedError:
            print(f"the list's cell {row}, {column} has no text interface: its text is its name")
            continue
        sweep(cell, f"the list's cell {row}, {column}")

# Texts of every script in a keyword box and in an editable combo box's field.
keyword = by_role_and_name(frame, "text", "第1行 关键词")[0]
combo = next(a for a in walk(frame) if a.getRoleName() == "combo box" and a.name == "更换IP")
field = next(child for child in combo if child is not None and child.getRoleName() == "text")
for accessible, what in ((keyword, "第1行 关键词"), (field, "更换IP's field")):
    editable = accessible.queryEditableText()
    for text in TEXTS:
        editable.setTextContents(text)
        check(wait_for(lambda: text_of(accessible) == text, WAIT), f"{what} holds {text!r}")
        accessible.queryText().setCaretOffset(0)
        sweep(accessible, what)
        if text in AT_THE_END:
            ends = accessible.queryText()
            answers = (tuple(ends.getTextAtOffset(-1, pyatspi.TEXT_BOUNDARY_WORD_START)),
                       tuple(ends.getTextAtOffset(-1, pyatspi.TEXT_BOUNDARY_SENTENCE_START)),
                       tuple(ends.getTextBeforeOffset(-1, pyatspi.TEXT_BOUNDARY_CHAR)))
            check(answers == AT_THE_END[text],
                  f"{what} holding {text!r}: the word and sentence at the end and the character before it are "
                  f"{answers}, wanted {AT_THE_END[text]}")

# A message box's text, while the box shows.
click(by_role_and_name(frame, "push button", "开始/停止")[0])
box = wait_for(lambda: message_box(program), WAIT)
check(box is not None, "the start brings a message box")
if box is not None:
    print(f"the message box has {len(text_objects(box))} objects with a text interface")
    for accessible in text_objects(box):
        sweep(accessible, f"the message box's [{accessible.getRoleName()} | {accessible.name}]")
    xdotool("key", "Return")
    check(wait_for(lambda: message_box(program) is None, WAIT), "Enter closes the message box")

print(f"{questions} questions answered")
check(frame.name == "QorvaneSEO关键词优化软件", "the program still answers")
use = processor_use(3)
check(use < 0.3, f"and is idle afterwards ({use:.1%} of a core)")
finish()
