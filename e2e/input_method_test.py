"""Typing "nihao" and a space in 编辑框1 through the pinyin engine commits 你好,
which the window holds as the keyword of row 1; start accepts it."""
import subprocess

import pyatspi

from atspi_support import by_role_and_name, check, finish, main_frame, message_box, message_text, text_of, wait_for

program, frame = main_frame()


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def click(accessible):
    x, y, w, h = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")


keyword = by_role_and_name(frame, "text", "第1行 关键词")[0]
click(keyword)
check(wait_for(lambda: keyword.getState().contains(pyatspi.STATE_FOCUSED), 20), "the keyword box has the focus")
xdotool("type", "--delay", "60", "nihao")
# While composing, the pinyin is pre-edit text: nothing is committed yet.
check(text_of(keyword) in ("", "nihao", "ni hao", "ni'hao"), f"composing ({text_of(keyword)!r})")
xdotool("key", "space")
check(wait_for(lambda: text_of(keyword) == "你好", 20), f"the first candidate is committed ({text_of(keyword)!r})")

click(by_role_and_name(frame, "push button", "开始/停止")[0])
box = wait_for(lambda: message_box(program), 20)
check(box is not None and message_text(box) == ["已开始优化"], "start accepts the keyword")
xdotool("key", "Return")
check(wait_for(lambda: message_box(program) is None, 20), "the message is dismissed")
count = by_role_and_name(frame, "text", "第1行 已点击")[0]
check(wait_for(lambda: text_of(count) == "1", 20), f"the run counts ({text_of(count)})")
finish()
