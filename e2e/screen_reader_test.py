"""What Orca says while a user moves through the window from the keyboard:
each step presses keys, waits until Orca has said what it must and has dealt
with everything the program told it, and then judges all Orca said for that
step, which it prints whole.

Run by screen_reader_test.sh inside its own D-Bus session with the AT-SPI bus,
speech-dispatcher, Orca and the program started; the environment names the
program's window (WINDOW), Orca's debug output (ORCA_DEBUG_LOG) and
speech-dispatcher's log (SPEECHD_LOG)."""
import os
import re
import subprocess
from dataclasses import dataclass
from typing import Callable, Optional

import pyatspi
from gi.repository import GLib

from atspi_support import WAIT, by_role_and_name, check, finish, main_frame, pages, showing, wait_for, walk
from screen_reader_support import MarkSender, OrcaLog, describe, heard, times_heard

PAGES = ["软件说明", "全国代理IP", "设置", "留言"]


@dataclass
class Focus:
    """Where the focus should be after a step: `holds` says whether it is."""
    what: str
    holds: Callable


def focused(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_FOCUSED)
    except GLib.GError:
        return False


def on_box(name):
    return Focus(name, lambda: focused(by_role_and_name(frame, "text", name)[0]))


def on_combo(name):
    return Focus(name, lambda: focused(combos[name]))


def on_list(name, index=None):
    """The drop-down list of combo box `name` shows, with the focus on its
    item `index` when given. (A list keeps saying which item had the focus
    after it closed; it only says it shows while it is open.)"""
    def holds():
        lists = [child for child in combos[name] if child is not None and child.getRoleName() == "list"]
        return bool(lists) and showing(lists[0]) and (index is None or focused(lists[0][index]))
    return Focus(f"{name}'s list" + ("" if index is None else f", item {index}"), holds)


@dataclass
class Step:
    what: str
    keys: list
    hear: tuple = ()              # each must be spoken
    not_hear: tuple = ()          # none may be spoken
    once: tuple = ()              # each must be spoken exactly once
    focus: Optional[Focus] = None  # the control with the focus after the step
    page: Optional[str] = None     # the page showing after the step


def page_spoken(title):
    """A page's title on its own, not as the start of a longer name (the
    proxy page's list is called 全国代理IP列表)."""
    return re.compile(re.escape(title) + "(?!列表)")


def labels(accessible):
    return [r.getTarget(0).name for r in accessible.getRelationSet()
            if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]


def focus_description():
    """Everything in the program that says it has the focus and shows."""
    found = []
    for root in program:
        for accessible in walk(root) if root is not None else ():
            try:
                state = accessible.getState()
                if state.contains(pyatspi.STATE_FOCUSED) and state.contains(pyatspi.STATE_SHOWING):
                    found.append(f"[{accessible.getRoleName()} | {accessible.name}] labelled by {labels(accessible)}")
            except GLib.GError:
                continue
    return ", ".join(found) or "nothing"


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def activate_window():
    subprocess.run(["xdotool", "windowactivate", "--sync", os.environ["WINDOW"]], check=True, timeout=WAIT)


def click(accessible):
    x, y, w, h = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")


def showing_page(frame):
    for title, page in pages(frame).items():
        if showing(page):
            return title
    return None


program, frame = main_frame()
log = OrcaLog(os.environ["ORCA_DEBUG_LOG"])
check(log.wait_for_speech(0, ["QorvaneSEO关键词优化软件"]), "Orca names the program's window when it comes up")
# The combo boxes by their place in the form: 分组框2 holds 组合框1 above
# 组合框2, 分组框3 to its right 组合框4 above 组合框3.
combo_boxes = sorted((a for a in walk(frame) if a.getRoleName() == "combo box"),
                     key=lambda a: a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[:2])
check(len(combo_boxes) == 4, f"four combo boxes ({len(combo_boxes)})")
combos = dict(zip(["组合框1", "组合框2", "组合框4", "组合框3"], combo_boxes))
marks = MarkSender(log)
check(marks.settle(), "Orca takes the marks that tell it has caught up")


def settle():
    """Waits until the program has handled what it was sent (it answers a
    question after that) and Orca has dealt with what the program told it."""
    frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return marks.settle()


def focus_on(name):
    """Puts the focus on the control named `name` with a click, as a user
    would, and waits until Orca has heard of it."""
    activate_window()
    target = by_role_and_name(frame, "text", name)[0]
    click(target)
    check(wait_for(lambda: target.getState().contains(pyatspi.STATE_FOCUSED), WAIT), f"a click puts the focus on {name}")
    check(settle(), f"Orca has caught up after the click on {name}")


def run(step):
    activate_window()
    start = log.offset()
    for key in step.keys:
        xdotool("key", key)
    log.wait_for_speech(start, step.hear)
    if step.focus is not None:
        wait_for(step.focus.holds, WAIT, step=0.2)
    if step.page is not None:
        wait_for(lambda: showing_page(frame) == step.page, WAIT, step=0.2)
    caught_up = settle()
    spoken = "\n".join(log.speech_from(start))
    print(f"--- {step.what} ({' '.join(step.keys)}), focus on {focus_description()}; Orca said:")
    for line in log.speech_lines_from(start):
        print("    " + line)
    check(caught_up, f"{step.what}: Orca has dealt with all the program told it")
    if step.focus is not None:
        check(step.focus.holds(), f"{step.what}: the focus is on {step.focus.what}")
    if step.page is not None:
        check(showing_page(frame) == step.page, f"{step.what}: page {step.page} shows ({showing_page(frame)})")
    for fragment in step.hear:
        check(heard(fragment, spoken), f"{step.what}: Orca says {describe(fragment)!r}")
    for fragment in step.not_hear:
        check(not heard(fragment, spoken), f"{step.what}: Orca does not say {describe(fragment)!r}")
    for fragment in step.once:
        count = times_heard(fragment, spoken)
        check(count == 1, f"{step.what}: Orca says {describe(fragment)!r} once ({count} times)")


# A number on its own, not as part of a longer one.
def number(value):
    return re.compile(rf"(?<![0-9]){value}(?![0-9])")


# From the first row's title box to its clicked count: the name, and the
# value once (with the select-all of a Tab landing), as in the toolkit's own
# line edit.
focus_on("第1行 标题")
run(Step("Tab to row 1's clicked count", ["Tab"], hear=("第1行 已点击",), once=(number(0),),
         focus=on_box("第1行 已点击")))

# Pages, forwards and backwards, round the end both ways. As with the
# toolkit's own tab widget, a page that puts the focus on a control is heard
# by that control, and the empty ones by their tab; a page is never told as a
# panel besides.
LANDING = {"软件说明": "第1行 关键词", "全国代理IP": "全国代理IP列表", "设置": page_spoken("设置"), "留言": page_spoken("留言")}
page_steps = [("ctrl+Tab", 1), ("ctrl+Next", 2), ("ctrl+Tab", 3), ("ctrl+Tab", 0), ("ctrl+shift+Tab", 3),
              ("ctrl+Prior", 2), ("ctrl+shift+Tab", 1), ("ctrl+Prior", 0)]
for key, page in page_steps:
    title = PAGES[page]
    run(Step(f"{key} to page {title}", [key], hear=(LANDING[title],), not_hear=("panel",), page=title))

# The combo boxes below the grid, reached with Tab from row 9's keyword box.
# The two called 更换方式 are told apart by what they change; the editable
# ones say what they are once, and never "collapsed", a state an edit box
# does not have.
focus_on("第9行 关键词")
EDITABLE = "editable combo box"
run(Step("Tab to 电脑系统", ["Tab"], hear=("电脑系统",), focus=on_combo("组合框1")))
run(Step("Tab to the first 更换方式", ["Tab"], hear=(re.compile("电脑系统[^\n]*更换方式"),),
         focus=on_combo("组合框2")))
run(Step("Tab to 更换IP", ["Tab"], hear=("更换IP",), once=(EDITABLE,), not_hear=("collapsed",),
         focus=on_combo("组合框4")))
run(Step("Alt+Down opens 更换IP's list", ["alt+Down"], focus=on_list("组合框4")))
run(Step("Down to win7 in the list", ["Down"], hear=("win7",), focus=on_list("组合框4", 1)))
run(Step("Enter picks it and goes back to 更换IP", ["Return"], hear=("更换IP",), once=(EDITABLE,),
         not_hear=("collapsed",), focus=on_combo("组合框4")))
run(Step("Tab to the second 更换方式", ["Tab"], hear=(re.compile("更换IP[^\n]*更换方式"),), once=(EDITABLE,),
         not_hear=("collapsed",), focus=on_combo("组合框3")))
run(Step("F4 opens its list", ["F4"], focus=on_list("组合框3")))
run(Step("Down in the list", ["Down"], focus=on_list("组合框3", 1)))
run(Step("Enter picks it and goes back to the second 更换方式", ["Return"], hear=(re.compile("更换IP[^\n]*更换方式"),),
         once=(EDITABLE,), not_hear=("collapsed",), focus=on_combo("组合框3")))
run(Step("Tab to the page count", ["Tab"], hear=(re.compile("最多搜索到第[^\n]*页"),), focus=on_box("最多搜索到第几页")))

# A message box and the way back from it: the button that opened it is heard
# again, and no page is told as a panel.
start_button = by_role_and_name(frame, "push button", "开始/停止")[0]
run(Step("Tab to the start button", ["Tab"], hear=("开始/停止",),
         focus=Focus("开始/停止", lambda: focused(start_button))))
run(Step("Space opens the message box", ["space"], hear=("关键词与标题不能为空",)))
run(Step("Enter closes it", ["Return"], hear=("开始/停止",), not_hear=("panel",),
         focus=Focus("开始/停止", lambda: focused(start_button))))

# The start of a Chinese keyword, where the caret comes with Home, Left and
# Ctrl+Left: each character is spoken, and the program goes on answering.
keyword = by_role_and_name(frame, "text", "第1行 关键词")[0]
keyword.queryEditableText().setTextContents("关键词优化")
check(wait_for(lambda: keyword.queryText().getText(0, -1) == "关键词优化", WAIT), "第1行 关键词 holds 关键词优化")
focus_on("第1行 关键词")
on_keyword = on_box("第1行 关键词")
run(Step("End", ["End"], focus=on_keyword))
run(Step("Home speaks the first character", ["Home"], hear=("关",), focus=on_keyword))
run(Step("Right speaks the second", ["Right"], hear=("键",), focus=on_keyword))
run(Step("Left onto the first character speaks it", ["Left"], hear=("关",), focus=on_keyword))
# The whole run of Chinese is one word to the toolkit's word finder, so
# Ctrl+Right goes past it, to the end, and Ctrl+Left back to its start, as in
# the toolkit's line edit; at the start Ctrl+Left moves nothing, and nothing
# is said but the key.
run(Step("Ctrl+Right goes past the run", ["ctrl+Right"], hear=("blank",), focus=on_keyword))
run(Step("Ctrl+Left comes back to its start", ["ctrl+Left"], hear=("关",), focus=on_keyword))
run(Step("Ctrl+Left at the start", ["ctrl+Left"], hear=("left control",), not_hear=("blank",), focus=on_keyword))
check(keyword.queryText().caretOffset == 0 and keyword.queryText().getText(0, -1) == "关键词优化",
      "the program goes on answering, with the caret at the start")

# Orca's words went on to speech-dispatcher, which had espeak-ng say them.
orca_log = log.text_from(0)
check("SPEECH DISPATCHER: Speaking" in orca_log, "Orca hands its speech to speech-dispatcher")
with open(os.environ["SPEECHD_LOG"], errors="replace") as speechd_log:
    speechd_text = speechd_log.read()
check("Module speak!" in speechd_text and "playback thread reporting end" in speechd_text,
      "speech-dispatcher has espeak-ng speak it to the end")

marks.close()
finish()
