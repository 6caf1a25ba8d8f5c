"""The two runs on a real desktop: the proxy list fills itself about a second
after the window is shown, and an optimisation run started by typing and
clicking (xdotool) is seen rising once a second through AT-SPI until it stops
at the daily limit with its message."""
import os
import time

import pyatspi
from gi.repository import GLib

from atspi_support import (WAIT, by_role_and_name, check, click, finish, main_frame, message_box, message_text,
                           text_of, wait_for, xdotool)

shown_at = float(os.environ["WINDOW_SHOWN_AT"])
program, frame = main_frame()


# The loading run.
table = by_role_and_name(frame, "table", "全国代理IP列表")[0].queryTable()
wait_for(lambda: table.nRows == 100, WAIT, step=0.005)
filled_after = time.time() - shown_at
print(f"figure: list filled {filled_after:.2f} s after the window was mapped")
check(table.nRows == 100, "the list fills itself with 100 rows")

# Every value row 1 takes, in order, as the screen reader hears it: nothing
# is missed however busy the machine is.
changes = []


def on_inserted(event):
    try:
        if event.source is not None and event.source.name == "第1行 已点击" and event.any_data:
            changes.append((time.time(), event.any_data))
    except GLib.GError:
        pass


pyatspi.Registry.registerEventListener(on_inserted, "object:text-changed:insert")


def deliver_until(predicate, seconds):
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while not predicate() and time.time() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)
    return predicate()


# An optimisation run from 47: three ticks to the limit.
keyword = by_role_and_name(frame, "text", "第1行 关键词")[0]
count = by_role_and_name(frame, "text", "第1行 已点击")[0]
row_two = by_role_and_name(frame, "text", "第2行 已点击")[0]
click(keyword)
xdotool("type", "--delay", "20", "seo")
click(count)
xdotool("key", "ctrl+a")
xdotool("type", "--delay", "20", "47")
check(wait_for(lambda: text_of(keyword) == "seo" and text_of(count) == "47", WAIT), "typed a keyword and a count")
check(deliver_until(lambda: any(value == "7" for _, value in changes), WAIT), "the count's edits are heard")
changes.clear()
click(by_role_and_name(frame, "push button", "开始/停止")[0])

box = wait_for(lambda: message_box(program), WAIT)
check(box is not None and message_text(box) == ["已开始优化"], "the start message")
check(wait_for(lambda: box.getState().contains(pyatspi.STATE_ACTIVE), WAIT), "the message box is active")
xdotool("key", "Return")
check(wait_for(lambda: message_box(program) is None, WAIT), "dismissed with Enter")
started = time.time()

deliver_until(lambda: len(changes) >= 3, WAIT)
check([value for _, value in changes] == ["48", "49", "50"], f"row 1 counts 48, 49, 50 ({[v for _, v in changes]})")
stamps = [started] + [at for at, _ in changes]
intervals = [b - a for a, b in zip(stamps, stamps[1:])]
print("figure: tick intervals " + ", ".join(f"{i:.3f} s" for i in intervals))

box = wait_for(lambda: message_box(program), WAIT)
check(box is not None and message_text(box) == ["每天只能优化50次，请明天再试"], "the daily-limit message")
check(text_of(row_two) == "3", "row 2 rose with row 1")
# A box a tick opens takes the keyboard once it is active: Enter pressed
# before that reaches the window behind it, which does nothing with it.
check(wait_for(lambda: box.getState().contains(pyatspi.STATE_ACTIVE), WAIT), "the limit box is active")
xdotool("key", "Return")
check(wait_for(lambda: message_box(program) is None, WAIT), "dismissed")
# Had the run gone on, its next tick would have come a second after the one
# that reached the limit, which came before it was heard. Watched until then
# and a margin beyond: the longest the ticks of this run came apart past
# their second, and half a second at least. Then a question the program
# answers after whatever it had to say before.
would_tick = changes[-1][0] + 1.0 if changes else time.time()
margin = max(0.5, max(intervals, default=0) - 1.0)
deliver_until(lambda: time.time() >= would_tick + margin, would_tick + margin - time.time() + WAIT)
text_of(count)
deliver_until(lambda: False, 0)
print(f"figure: watched {time.time() - would_tick:.2f} s past the moment of the next tick, with a margin of {margin:.2f} s")
check(text_of(count) == "50" and len(changes) == 3, f"the run stopped at the limit ({[v for _, v in changes]})")
finish()
