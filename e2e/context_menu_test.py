"""The context menus a user can open in the window read in Simplified Chinese,
as a screen reader hears them. A popup menu is not a child of the program in
the AT-SPI tree: a screen reader learns of it from the event that says it is
showing, and reads its items from the event's source."""
import sys

import pyatspi
from gi.repository import GLib

from atspi_support import WAIT, by_role_and_name, check, click, finish, main_frame, wait_for, walk, xdotool

EDIT_ITEMS = ["撤消", "重做", "剪切", "复制", "粘贴", "删除", "全选"]
SCROLL_ITEMS = ["滚动至此", "顶端", "底部", "向上翻页", "向下翻页", "向上滚动", "向下滚动"]
program, frame = main_frame()
menus = []


def on_showing(event):
    if event.detail1 == 1 and event.source is not None and event.source.getRoleName() == "popup menu":
        menus.append([item.name for item in event.source if item is not None and item.getRoleName() == "menu item"])
        pyatspi.Registry.stop()


def right_click(accessible):
    """Right-clicks until a menu is heard showing: the bridge learns of the
    listener on its own time, and a menu shown before it knows is not heard.
    A second right click closes the menu and opens it again."""
    if menus:
        return False
    click(accessible, button=3)
    return True


def give_up():
    pyatspi.Registry.stop()
    return False


def menu_of(accessible):
    menus.clear()
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    GLib.idle_add(lambda: right_click(accessible) and False)
    repeating = GLib.timeout_add_seconds(5, right_click, accessible)
    stopping = GLib.timeout_add_seconds(WAIT, give_up)
    pyatspi.Registry.start()
    for source in (repeating, stopping):
        if GLib.MainContext.default().find_source_by_id(source):
            GLib.source_remove(source)
    pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
    xdotool("key", "Escape")  # closes the menu, not the window
    return menus[0] if menus else None


def strip_access_key(name):
    return name.split("\t")[0].split("(")[0].replace("&", "").strip()


def read_menu(accessible, what, expected):
    items = menu_of(accessible)
    check(items is not None, f"{locale}: a right click on {what} opens a menu")
    names = [strip_access_key(name) for name in items or []]
    check(names == expected, f"{locale}: its items read {names}")


class ScrollBarOf:
    """The vertical scroll bar along the right edge of a list, which AT-SPI
    does not list as the list's child: right-clicked where it is drawn."""

    def __init__(self, table):
        self.table = table

    def queryComponent(self):
        return self

    def getExtents(self, coords):
        x, y, w, h = self.table.queryComponent().getExtents(coords)
        return x + w - 12, y + h // 4, 12, h // 2


locale = sys.argv[1]
read_menu(by_role_and_name(frame, "text", "第1行 关键词")[0], "a keyword box", EDIT_ITEMS)
combos = [a for a in walk(frame) if a.getRoleName() == "combo box"]
ip_combo = next(c for c in combos if any(r.getTarget(0).name == "更换IP：" for r in c.getRelationSet()))
read_menu(ip_combo, "an editable combo box", EDIT_ITEMS)

by_role_and_name(frame, "page tab", "全国代理IP")[0].queryAction().doAction(0)
table = by_role_and_name(frame, "table", "全国代理IP列表")[0]
check(wait_for(lambda: table.queryTable().nRows == 100, WAIT), "the list is filled")
read_menu(ScrollBarOf(table), "the list's scroll bar", SCROLL_ITEMS)
finish()
