"""Typing "nihao" and a space in 编辑框1 through the pinyin engine commits 你好,
which the window holds as the keyword of row 1; start accepts it. A click in
a box while composing commits the composition where it was typed before the
caret moves."""
import subprocess
import time

import pyatspi

from atspi_support import (COLD_START, WAIT, by_role_and_name, check, click, finish, main_frame, message_box,
                           message_text, text_of, wait_for, xdotool)

program, frame = main_frame()


# Columns of the screen looked at after a box's text: two characters being
# composed and the caret after them.
LOOK_WIDTH = 40
CARET_COLUMNS = 2


def after_the_text(box):
    """What the screen shows of a box just after its text, where what is being
    composed is drawn: clear of the caret at the end of the text, whose blink
    changes nothing here until a composition starts."""
    x, y, w, h = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    text = box.queryText()
    end = x + 3
    if text.characterCount:
        cx, _, cw, _ = text.getCharacterExtents(text.characterCount - 1, pyatspi.DESKTOP_COORDS)
        end = cx + cw
    return subprocess.run(["import", "-window", "root", "-crop", f"{LOOK_WIDTH}x{h - 8}+{end + 6}+{y + 4}", "rgb:-"],
                          capture_output=True, check=True).stdout


def columns_that_differ(look, other):
    return len({i // 3 % LOOK_WIDTH for i in range(0, len(look), 3) if look[i:i + 3] != other[i:i + 3]})


def composing(box, before):
    """Whether what is being composed shows after the box's text: the box
    reads as before, and the screen after its text has changed."""
    return text_of(box) == before[0] and after_the_text(box) != before[1]


def compose(box, keys):
    """Types keys one by one, each once the composition shows the one before,
    as a user who watches it grow. The input method answers keys in its own
    time: a click made before it has answered them all finds part of the word
    composed ("n" is 年). The caret blinks inside a composition, so a key has
    shown when more columns change than two carets cover."""
    def shows(key):
        look = after_the_text(box)
        xdotool("key", key)
        return wait_for(lambda: columns_that_differ(after_the_text(box), look) > 2 * CARET_COLUMNS, WAIT)
    return all(shows(key) for key in keys)


keyword = by_role_and_name(frame, "text", "第1行 关键词")[0]
click(keyword)
check(wait_for(lambda: keyword.getState().contains(pyatspi.STATE_FOCUSED), WAIT), "the keyword box has the focus")
# The toolkit joins the input method's bus on its own time; keys typed before
# that reach the box as letters. "ni" is typed until it shows as a
# composition, the box cleared of letters each time, as a user would.
deadline = time.time() + COLD_START
joined = False
while not joined and time.time() < deadline:
    before = (text_of(keyword), after_the_text(keyword))
    xdotool("type", "--delay", "60", "ni")
    outcome = wait_for(lambda: "letters" if text_of(keyword) else "composing" if composing(keyword, before) else None,
                       WAIT)
    joined = outcome == "composing"
    if not joined:
        print(f"the box reads {text_of(keyword)!r}: typed before the toolkit joined the input method; again")
        xdotool("key", "ctrl+a", "BackSpace")
        wait_for(lambda: text_of(keyword) == "", WAIT)
check(joined, "ni shows as a composition, and the box holds nothing yet")
xdotool("type", "--delay", "60", "hao")
xdotool("key", "space")
check(wait_for(lambda: text_of(keyword) == "你好", WAIT), f"nihao and a space commit the first candidate ({text_of(keyword)!r})")

click(by_role_and_name(frame, "push button", "开始/停止")[0])
box = wait_for(lambda: message_box(program), WAIT)
check(box is not None and message_text(box) == ["已开始优化"], "start accepts the keyword")
xdotool("key", "Return")
check(wait_for(lambda: message_box(program) is None, WAIT), "the message is dismissed")
count = by_role_and_name(frame, "text", "第1行 已点击")[0]
check(wait_for(lambda: text_of(count) == "1", WAIT), f"the run counts ({text_of(count)})")

# Composing "nihao" after "abcdef", then a click before the "a" and a space:
# the composition is committed where it was typed, and the space typed at
# the click.
title = by_role_and_name(frame, "text", "第1行 标题")[0]
title.queryEditableText().setTextContents("abcdef")
check(wait_for(lambda: text_of(title) == "abcdef", WAIT), "the title box reads abcdef")
click(title)
check(wait_for(lambda: title.getState().contains(pyatspi.STATE_FOCUSED), WAIT), "the title box has the focus")
xdotool("key", "End")
check(wait_for(lambda: title.queryText().caretOffset == 6, WAIT), "the caret at the end")
check(compose(title, "nihao") and text_of(title) == "abcdef",
      f"nihao shows a key at a time as a composition after abcdef ({text_of(title)!r})")
x, y, w, h = title.queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
xdotool("mousemove", str(x + 1), str(y + h // 2), "click", "1")
check(wait_for(lambda: text_of(title) == "abcdef你好", WAIT), f"the click commits it where it was typed ({text_of(title)!r})")
check(wait_for(lambda: title.queryText().caretOffset == 0, WAIT), "then the caret moves to the click")
xdotool("key", "space")
check(wait_for(lambda: text_of(title) == " abcdef你好", WAIT), f"a space goes where the caret went ({text_of(title)!r})")
finish()
