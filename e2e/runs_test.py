"""The two runs on a real desktop: the proxy list fills itself about a second
after the window is shown, and an optimisation run started by typing and
clicking (xdotool) is seen rising once a second through AT-SPI until it stops
at the daily limit with its message."""
import os
import time

from atspi_support import (by_role_and_name, check, click, finish, main_frame, message_box, message_text, text_of,
                           wait_for, xdotool)

shown_at = float(os.environ["WINDOW_SHOWN_AT"])
program, frame = main_frame()


# The loading run.
table = by_role_and_name(frame, "table", "全国代理IP列表")[0].queryTable()
wait_for(lambda: table.nRows == 100, 60, step=0.005)
filled_after = time.time() - shown_at
print(f"figure: list filled {filled_after:.2f} s after the window was mapped")
check(table.nRows == 100, "the list fills itself with 100 rows")

# An optimisation run from 47: three ticks to the limit.
keyword = by_role_and_name(frame, "text", "第1行 关键词")[0]
count = by_role_and_name(frame, "text", "第1行 已点击")[0]
row_two = by_role_and_name(frame, "text", "第2行 已点击")[0]
click(keyword)
xdotool("type", "--delay", "20", "seo")
click(count)
xdotool("key", "ctrl+a")
xdotool("type", "--delay", "20", "47")
check(wait_for(lambda: text_of(keyword) == "seo" and text_of(count) == "47", 20), "typed a keyword and a count")
click(by_role_and_name(frame, "push button", "开始/停止")[0])

box = wait_for(lambda: message_box(program), 20)
check(box is not None and message_text(box) == ["已开始优化"], "the start message")
time.sleep(0.3)
xdotool("key", "Return")
check(wait_for(lambda: message_box(program) is None, 20), "dismissed with Enter")
started = time.time()

changes = []
last = text_of(count)
deadline = time.time() + 30
while time.time() < deadline and len(changes) < 3:
    value = text_of(count)
    if value != last:
        changes.append((time.time(), value))
        last = value
    time.sleep(0.01)
check([value for _, value in changes] == ["48", "49", "50"], f"row 1 counts 48, 49, 50 ({[v for _, v in changes]})")
stamps = [started] + [at for at, _ in changes]
intervals = [b - a for a, b in zip(stamps, stamps[1:])]
print("figure: tick intervals " + ", ".join(f"{i:.3f} s" for i in intervals))

box = wait_for(lambda: message_box(program), 20)
check(box is not None and message_text(box) == ["每天只能优化50次，请明天再试"], "the daily-limit message")
check(text_of(row_two) == "3", "row 2 rose with row 1")
xdotool("key", "Return")
check(wait_for(lambda: message_box(program) is None, 20), "dismissed")
time.sleep(1.5)
check(text_of(count) == "50", "the run stopped at the limit")
finish()
