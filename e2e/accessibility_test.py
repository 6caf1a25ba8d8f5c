"""What a screen reader sees of the running program through AT-SPI, and a
start of the optimisation driven through AT-SPI alone. The names are held
to the form: each where the form puts the control it names.

Run by accessibility_test.sh inside its own D-Bus session with the AT-SPI bus
up and the program started; needs Debian's python3 (python3-pyatspi)."""
import pyatspi

from atspi_support import (PAGE_TITLES, WAIT, by_role_and_name, check, finish, main_frame, message_box, message_text,
                           pages, showing, text_of, wait_for, walk)

program, frame = main_frame()

# Names and roles.
expected = [("page tab", title) for title in ("软件说明", "全国代理IP", "设置", "留言")]
for row in range(1, 10):
    expected += [("text", f"第{row}行 关键词"), ("text", f"第{row}行 标题"), ("text", f"第{row}行 已点击")]
expected += [("text", "最多搜索到第几页"), ("push button", "开始/停止"), ("push button", "暂停/继续"),
             ("table", "全国代理IP列表")]
everything = list(walk(frame))
# The pages are the toolkit's nameless fillers, one for each tab: a screen
# reader hears the picked tab, not a page's name besides.
by_title = pages(frame)
check(list(by_title) == PAGE_TITLES, f"a page for each tab ({list(by_title)})")
check(all(page.getRoleName() == "filler" and not page.name for page in by_title.values()),
      f"the pages are nameless fillers ({[(p.getRoleName(), p.name) for p in by_title.values()]})")
for role, name in expected:
    check(sum(1 for a in everything if a.getRoleName() == role and a.name == name) == 1, f"one {role} named {name}")


# Each name where the form puts its control: the place of the control it
# names, in the window's client area (which the tab control fills from its
# top-left corner). 分组框1 is at 16, 32 on page 1; its rows start 24 down
# and are 32 apart; 分组框4 is at 352, 312 in it.
def place_in_window(accessible):
    x, y, w, h = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    fx, fy, _, _ = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (x - fx, y - fy, w, h)


places = {}
for row in range(1, 10):
    top = 32 + 24 + 32 * (row - 1)
    places[f"第{row}行 关键词"] = (16 + 40, top, 104, 24)
    places[f"第{row}行 标题"] = (16 + 184, top, 344, 24)
    places[f"第{row}行 已点击"] = (16 + 576, top, 88, 24)
places["最多搜索到第几页"] = (16 + 352 + 88, 32 + 312 + 8, 32, 24)
places["开始/停止"] = (16 + 352 + 176, 32 + 312 + 16, 128, 48)
places["暂停/继续"] = (16 + 352 + 24, 32 + 312 + 40, 128, 24)
for name, place in places.items():
    found = [a for a in everything if a.name == name and a.getRoleName() in ("text", "push button")]
    where = place_in_window(found[0]) if len(found) == 1 else None
    check(where == place, f"{name} is heard where the form puts its control, {place} ({where})")

combos = [a for a in walk(frame) if a.getRoleName() == "combo box"]


def labelled_by(accessible):
    """What a screen reader reads as the accessible's label: its labels' names, joined."""
    return " ".join(r.getTarget(i).name for r in accessible.getRelationSet()
                    if r.getRelationType() == pyatspi.RELATION_LABELLED_BY for i in range(r.getNTargets()))


# A screen reader names a control by its label: no two combo boxes alike, and
# an editable one's own name says what its label says.
labels = sorted(labelled_by(c) for c in combos)
check(labels == sorted(["电脑系统：", "电脑系统 更换方式", "更换IP：", "更换IP 更换方式"]),
      f"combo boxes labelled apart: {labels}")
editable = [c for c in combos if c.getState().contains(pyatspi.STATE_EDITABLE)]
check(sorted(c.name for c in editable) == ["更换IP", "更换IP 更换方式"],
      f"the editable combo boxes named as the form names them: {[c.name for c in editable]}")
check(all(labelled_by(c).rstrip("：") == c.name for c in editable), "and their labels agree")
check(not any(c.getState().contains(pyatspi.STATE_EXPANDABLE) for c in editable),
      "they are not told as collapsed, as the toolkit's are not")
page_box = next(a for a in walk(frame) if a.name == "最多搜索到第几页" and a.getRoleName() == "text")
check(labelled_by(page_box) == "最多搜索到第几页", f"编辑框28 labelled by the whole phrase ({labelled_by(page_box)})")

check(not any(a.getRoleName() == "push button" and a.name == "按钮" for a in everything), "the hidden button is not there")
check(not any(a.getRoleName() == "label" and (a.name == "标签" or a.name.isdigit()) for a in everything),
      "the hidden counter label is not there")
proxy_page = by_title["全国代理IP"]
check([c.getRoleName() for c in proxy_page] == ["table"], "the proxy page holds the list alone")
check(all(a.name for a in everything if a.getRoleName() in ("push button", "page tab")), "every button and tab has a name")

# The list fills itself about a second after start-up.
table = by_role_and_name(frame, "table", "全国代理IP列表")[0].queryTable()
check(wait_for(lambda: table.nRows == 100, WAIT), f"the list holds 100 rows ({table.nRows})")
headers = [table.getColumnHeader(c).name for c in range(table.nColumns) if table.getColumnHeader(c) is not None]
check(headers[-5:] == ["id", "线路名称", "延时（ms）", "在线率", "Ll2TP"], f"column headers {headers}")
first_column = next(c for c in range(table.nColumns) if table.getColumnHeader(c) and table.getColumnHeader(c).name == "id")
check(table.getAccessibleAt(0, first_column).name == "1" and table.getAccessibleAt(99, first_column).name == "100",
      "ids run from 1 to 100")
check(table.getAccessibleAt(0, first_column + 4).name == "支持√", "cells read as shown")

# Switching pages and picking a combo item, through actions.
tab = by_role_and_name(frame, "page tab", "全国代理IP")[0]
tab.queryAction().doAction(0)
check(wait_for(lambda: showing(proxy_page), WAIT), "the page tab's action shows its page")
proxy_list = by_role_and_name(frame, "table", "全国代理IP列表")[0]
check(place_in_window(proxy_list) == (14, 32, 688, 400),
      f"全国代理IP列表 is heard where the form puts the list ({place_in_window(proxy_list)})")
by_role_and_name(frame, "page tab", "软件说明")[0].queryAction().doAction(0)
grid_page = by_title["软件说明"]
check(wait_for(lambda: showing(grid_page), WAIT), "and back to the first page")
system = next(c for c in combos if labelled_by(c) == "电脑系统：")
system[0][2].queryAction().doAction(0)
check(wait_for(lambda: system.name == "win8", WAIT), f"a combo item is picked through its action ({system.name})")

# One optimisation start: type a keyword, press start, read and dismiss the
# message, read a count after one tick.
keyword = by_role_and_name(frame, "text", "第1行 关键词")[0]
keyword.queryEditableText().setTextContents("关键词")
check(wait_for(lambda: text_of(keyword) == "关键词", WAIT), "a keyword typed through AT-SPI")
by_role_and_name(frame, "push button", "开始/停止")[0].queryAction().doAction(0)

box = wait_for(lambda: message_box(program), WAIT)
check(box is not None and box.name == "信息：", "a message box captioned 信息： opens")
box_texts = message_text(box) if box else []
check("已开始优化" in box_texts, f"it reads 已开始优化 ({box_texts})")
ok = [a for a in walk(box) if a.getRoleName() == "push button"] if box else []
check([b.name for b in ok] == ["确定"], "with one button, 确定")
count = by_role_and_name(frame, "text", "第1行 已点击")[0]
check(text_of(count) == "0", "no tick while the box is open")
if ok:
    ok[0].queryAction().doAction(0)
check(wait_for(lambda: message_box(program) is None, WAIT), "the box closes through its button")
check(wait_for(lambda: text_of(count) == "1", WAIT), f"a count reads 1 after one tick ({text_of(count)})")

finish()
