"""Typing "nihao" and a space in 编辑框1 through the pinyin engine commits 你好,
which the window holds as the keyword of row 1; start accepts it. A click in
a box while composing commits the composition where it was typed before the
caret moves."""
import subprocess
import time

import pyatspi

from atspi_support import (by_role_and_name, check, click, finish, main_frame, message_box, message_text, text_of,
                           wait_for, xdotool)

program, frame = main_frame()


def pixels(accessible):
    """What the screen shows of an accessible, as raw pixels."""
    x, y, w, h = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "rgb:-"],
                          capture_output=True, check=True).stdout


keyword = by_role_and_name(frame, "text", "第1行 关键词")[0]
click(keyword)
check(wait_for(lambda: keyword.getState().contains(pyatspi.STATE_FOCUSED), 20), "the keyword box has the focus")
# The toolkit joins the input method's bus on its own time; keys typed before
# it has reach the box as plain letters. Then the box is cleared and the
# keyword typed again, as a user would.
committed = False
for attempt in range(1, 6):
    xdotool("type", "--delay", "60", "nihao")
    composing = text_of(keyword)
    xdotool("key", "space")
    committed = wait_for(lambda: text_of(keyword) == "你好", 5)
    if committed:
        break
    print(f"attempt {attempt}: the box reads {text_of(keyword)!r} (while composing {composing!r}); typing again")
    xdotool("key", "ctrl+a", "BackSpace")
    time.sleep(1)
check(committed, f"nihao and a space commit the first candidate ({text_of(keyword)!r})")
check(composing == "", f"while composing, nothing is committed ({composing!r})")

click(by_role_and_name(frame, "push button", "开始/停止")[0])
box = wait_for(lambda: message_box(program), 20)
check(box is not None and message_text(box) == ["已开始优化"], "start accepts the keyword")
xdotool("key", "Return")
check(wait_for(lambda: message_box(program) is None, 20), "the message is dismissed")
count = by_role_and_name(frame, "text", "第1行 已点击")[0]
check(wait_for(lambda: text_of(count) == "1", 20), f"the run counts ({text_of(count)})")

# Composing "nihao" after "abcdef", then a click before the "a" and a space:
# the composition is committed where it was typed, and the space typed at
# the click.
title = by_role_and_name(frame, "text", "第1行 标题")[0]
title.queryEditableText().setTextContents("abcdef")
check(wait_for(lambda: text_of(title) == "abcdef", 60), "the title box reads abcdef")
click(title)
check(wait_for(lambda: title.getState().contains(pyatspi.STATE_FOCUSED), 60), "the title box has the focus")
xdotool("key", "End")
check(wait_for(lambda: title.queryText().caretOffset == 6, 60), "the caret at the end")
shown = pixels(title)
xdotool("type", "--delay", "60", "nihao")
check(wait_for(lambda: pixels(title) != shown, 60), "the composition shows in the box")
check(text_of(title) == "abcdef", f"and is not the box's text yet ({text_of(title)!r})")
x, y, w, h = title.queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
xdotool("mousemove", str(x + 1), str(y + h // 2), "click", "1")
check(wait_for(lambda: text_of(title) == "abcdef你好", 60), f"the click commits it where it was typed ({text_of(title)!r})")
check(wait_for(lambda: title.queryText().caretOffset == 0, 60), "then the caret moves to the click")
xdotool("key", "space")
check(wait_for(lambda: text_of(title) == " abcdef你好", 60), f"a space goes where the caret went ({text_of(title)!r})")
finish()
