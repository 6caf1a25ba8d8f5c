// Pages: the pages turned by Ctrl+Tab, Ctrl+PageDown, Ctrl+Shift+Tab and
// Ctrl+PageUp from every kind of control and from the empty pages: the page
// shown, the focus, what a screen reader hears, Tab after a turn, and the
// arrows on the tab strip.
#include <oleacc.h>

#include "e2e/win32/program.h"

namespace e2e {

namespace {


// The accessibility events of the program, as a screen reader gets them.
struct AccessibleEvent {
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
};
std::vector<AccessibleEvent> g_events;

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    g_events.push_back(AccessibleEvent{event, hwnd, object, child});
}

// The name a screen reader reads for what an event is about, asked as it
// asks: the object from the event, then the name of the item in it.
std::wstring NameFromEvent(const AccessibleEvent& event) {
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (FAILED(AccessibleObjectFromEvent(event.hwnd, static_cast<DWORD>(event.object), static_cast<DWORD>(event.child), &object,
                                         &child))
        || !object)
        return L"";
    BSTR name = nullptr;
    std::wstring read;
    if (object->get_accName(child, &name) == S_OK && name)
        read = name;
    SysFreeString(name);
    VariantClear(&child);
    object->Release();
    return read;
}

struct PageTurn {
    const char* name;
    std::vector<WORD> keys;
    int step;
};

const std::vector<PageTurn>& PageTurns() {
    static const std::vector<PageTurn> turns = {
        {"Ctrl+Tab", {VK_CONTROL, VK_TAB}, 1},
        {"Ctrl+PageDown", {VK_CONTROL, VK_NEXT}, 1},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, -1},
        {"Ctrl+PageUp", {VK_CONTROL, VK_PRIOR}, -1},
    };
    return turns;
}

// The window's pages as seen from outside: which one is picked and shown,
// which controls show, and where the focus is.
class PageWatch {
public:
    // Learns the page windows by clicking each tab, and comes back to page 1.
    explicit PageWatch(Program& program) : program_(program) {
        tabs_ = program.Tabs();
        titles_ = program.TabTitles();
        keyword_ = program.At(u"编辑框1");
        pause_ = program.At(u"按钮2");
        system_ = program.At(u"组合框1");
        pages_.assign(4, nullptr);
        pages_[0] = GetParent(keyword_);
        program.PickPage(1);
        list_ = program.At(u"超级列表框1");
        pages_[1] = GetParent(list_);
        for (int page : {2, 3}) {
            program.PickPage(page);
            for (HWND window : program.PageWindows()) {
                if (IsWindowVisible(window))
                    pages_[static_cast<size_t>(page)] = window;
            }
        }
        program.PickPage(0);
        EXPECT_TRUE(pages_[0] && pages_[1] && pages_[2] && pages_[3] && pages_[2] != pages_[3] && pages_[0] != pages_[1])
            << "the four pages are four windows";
    }

    HWND Tabs() const { return tabs_; }
    HWND List() const { return list_; }
    const std::wstring& Title(int page) const { return titles_[static_cast<size_t>(page)]; }

    // Where the focus goes when `page` is turned to: its first control in
    // the focus order, or the tab strip on a page without controls.
    HWND FirstOn(int page) const { return page == 0 ? keyword_ : page == 1 ? list_ : tabs_; }

    // Page `page` is picked and shown alone, with its controls and only
    // them, and the focus on its first control.
    bool Shows(int page) const {
        if (program_.CurrentPage() != page)
            return false;
        for (int other = 0; other < 4; ++other) {
            if ((IsWindowVisible(pages_[static_cast<size_t>(other)]) != FALSE) != (other == page))
                return false;
        }
        for (HWND control : {keyword_, pause_, system_}) {
            if ((IsWindowVisible(control) != FALSE) != (page == 0))
                return false;
        }
        if ((IsWindowVisible(list_) != FALSE) != (page == 1))
            return false;
        const GUITHREADINFO input = program_.Input();
        return input.hwndActive == program_.Window() && input.hwndFocus == FirstOn(page);
    }

    std::string Describe() const {
        std::string shown;
        for (int page = 0; page < 4; ++page) {
            if (IsWindowVisible(pages_[static_cast<size_t>(page)]))
                shown += (shown.empty() ? "" : ",") + std::to_string(page + 1);
        }
        return "tab " + std::to_string(program_.CurrentPage() + 1) + " picked, page(s) " + (shown.empty() ? "none" : shown)
               + " shown, " + program_.DescribeInput();
    }

    // Waits until page `page` shows with the focus on its first control.
    bool Expect(int page, const std::string& what) const {
        const std::string before = Describe();
        const bool shown = WaitFor([&] { return Shows(page); }, what);
        EXPECT_TRUE(shown) << what << " (at first " << before << "; in the end " << Describe() << ")";
        return shown;
    }

    // Waits for the event a screen reader hears when page `page` is picked:
    // `event` from the tab control about its tab, and reads that tab's name.
    void ExpectHeard(DWORD event, int page, const std::string& what) const {
        const char* kind = event == EVENT_OBJECT_SELECTION ? "selected" : "focused";
        AccessibleEvent found{};
        const bool heard = WaitFor([&] {
            for (const AccessibleEvent& e : g_events) {
                if (e.event == event && e.hwnd == tabs_ && e.object == OBJID_CLIENT && e.child == page + 1) {
                    found = e;
                    return true;
                }
            }
            return false;
        }, what + ": the tab control to say tab " + std::to_string(page + 1) + " is " + kind);
        const std::wstring name = heard ? NameFromEvent(found) : L"";
        EXPECT_TRUE(heard && name == Title(page))
            << what << ": a screen reader hears the tab " << kind << ", \"" << Utf8(Title(page)) << "\" (heard "
            << (heard ? "\"" + Utf8(name) + "\"" : "no event") << ")";
    }

    // The dotted rectangle a focused tab shows around its title, counted as
    // it is on screen: the changes of colour down the column just inside the
    // left edge of the tab of `page`, where no title reaches. None without
    // the rectangle; every other pixel with it.
    int FocusDots(int page) const {
        RECT rect = program_.TabRect(page);
        MapWindowPoints(tabs_, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
        const ScreenCapture shot(rect);
        int changes = 0;
        for (int y = 4; y < shot.Height() - 3; ++y) {
            if (shot.At(3, y) != shot.At(3, y - 1))
                ++changes;
        }
        return changes;
    }

    // The current page by clicks, with the focus on its first control: the
    // page's tab clicked, after another's when it is already picked.
    void ClickTo(int page) const {
        if (program_.CurrentPage() == page)
            program_.PickPage((page + 1) % 4);
        program_.PickPage(page);
    }

private:
    Program& program_;
    HWND tabs_ = nullptr;
    HWND keyword_ = nullptr;
    HWND pause_ = nullptr;
    HWND system_ = nullptr;
    HWND list_ = nullptr;
    std::vector<HWND> pages_;
    std::vector<std::wstring> titles_;
};

// A place the keyboard starts from: reached by clicks and keys, and checked.
struct PageStart {
    std::string name;
    int page;
    std::function<bool()> reach;
};

// The pages turned by the keyboard from every kind of control and from the
// pages without one, both ways and round both ends.
TEST(EndToEnd, Pages) {
    Program program;
    program.Start();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, nullptr, RecordEvent, program.Pid(), 0,
                                         WINEVENT_OUTOFCONTEXT);
    EXPECT_NE(hook, nullptr) << "listening to the program's accessibility events";
    program.ExpectFocus(program.At(u"编辑框1"), "the window takes the keyboard with the focus in 编辑框1");
    const PageWatch pages(program);
    HWND keyword = program.At(u"编辑框1");
    HWND pause = program.At(u"按钮2");
    HWND system = program.At(u"组合框1");
    HWND systemWay = program.At(u"组合框2");
    HWND change = program.At(u"组合框4");
    HWND changeWay = program.At(u"组合框3");
    const auto field = [](HWND combo) { return FindWindowExW(combo, nullptr, L"Edit", nullptr); };

    // From 编辑框1, walking back the focus order with Shift+Tab: it wraps to
    // 按钮2, then comes to the combo boxes.
    const auto back = [&](int steps, HWND target, const std::string& name) {
        pages.ClickTo(0);
        Program::Click(keyword);
        program.ExpectFocus(keyword, "a click puts the focus in 编辑框1");
        for (int step = 0; step < steps; ++step)
            Program::Chord({VK_SHIFT, VK_TAB});
        const std::string what = std::to_string(steps) + " Shift+Tab from 编辑框1 bring the focus to " + name;
        const bool came = WaitFor([&] { return program.Input().hwndFocus == target; }, what);
        EXPECT_TRUE(came) << what << " (" << program.DescribeInput() << ")";
        return came;
    };
    const auto dropped = [&](HWND combo, const std::string& name) {
        Program::Key(VK_F4);
        const bool open = WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, name + "'s drop-down to open");
        EXPECT_TRUE(open) << "F4 opens the drop-down of " << name;
        return open;
    };
    const std::vector<PageStart> starts = {
        {"编辑框1", 0, [&] {
             pages.ClickTo(0);
             Program::Click(keyword);
             program.ExpectFocus(keyword, "a click puts the focus in 编辑框1");
             return program.Input().hwndFocus == keyword;
         }},
        {"按钮2", 0, [&] { return back(1, pause, "按钮2"); }},
        {"组合框2, closed", 0, [&] { return back(6, systemWay, "组合框2"); }},
        {"组合框4's field, closed", 0, [&] { return back(5, field(change), "组合框4's field"); }},
        {"组合框1, dropped down", 0, [&] { return back(7, system, "组合框1") && dropped(system, "组合框1"); }},
        {"组合框3's field, dropped down", 0,
         [&] { return back(4, field(changeWay), "组合框3's field") && dropped(changeWay, "组合框3"); }},
        {"超级列表框1 on page 2", 1, [&] { pages.ClickTo(1); return pages.Expect(1, "a click on tab 2 shows page 2"); }},
        {"the tab strip on page 3", 2, [&] { pages.ClickTo(2); return pages.Expect(2, "a click on tab 3 shows page 3, the focus on the tab strip"); }},
        {"the tab strip on page 4", 3, [&] { pages.ClickTo(3); return pages.Expect(3, "a click on tab 4 shows page 4, the focus on the tab strip"); }},
    };
    for (const PageStart& start : starts) {
        for (const PageTurn& turn : PageTurns()) {
            const std::string what = std::string(turn.name) + " from " + start.name;
            if (!start.reach()) {
                ADD_FAILURE() << what << ": the start was not reached";
                continue;
            }
            const int to = (start.page + turn.step + 4) % 4;
            g_events.clear();
            Program::Chord(turn.keys);
            if (!pages.Expect(to, what + " turns to page " + std::to_string(to + 1) + " \"" + Utf8(pages.Title(to)) + "\""))
                continue;
            pages.ExpectHeard(EVENT_OBJECT_SELECTION, to, what);
            if (to >= 2)
                pages.ExpectHeard(EVENT_OBJECT_FOCUS, to, what);
            EXPECT_TRUE(program.WaitUntilPainted()) << what << ": the window is painted";
            const int dots = pages.FocusDots(to);
            if (to >= 2) {
                EXPECT_GE(dots, 4) << what << ": the selected tab shows the focus, a dotted rectangle (changes of colour along its edge)";
            } else {
                EXPECT_EQ(dots, 0) << what << ": the tab strip shows no focus (changes of colour inside the selected tab's edge)";
            }
            for (HWND combo : {system, change, systemWay, changeWay})
                EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), 0) << what << ": no drop-down is left open";
        }
    }

    // Round and round with the keyboard alone: four turns forward come back
    // to page 1, four turns back too.
    pages.ClickTo(0);
    Program::Click(keyword);
    program.ExpectFocus(keyword, "a click puts the focus in 编辑框1");
    for (const PageTurn& turn : PageTurns()) {
        int page = 0;
        for (int step = 1; step <= 4; ++step) {
            page = (page + turn.step + 4) % 4;
            g_events.clear();
            Program::Chord(turn.keys);
            const std::string what = std::string(turn.name) + " number " + std::to_string(step) + " from page 1";
            if (!pages.Expect(page, what + " shows page " + std::to_string(page + 1)))
                break;
            pages.ExpectHeard(EVENT_OBJECT_SELECTION, page, what);
            if (page >= 2)
                pages.ExpectHeard(EVENT_OBJECT_FOCUS, page, what);
        }
    }

    // Tab and Shift+Tab after a turn: the form's order, wrapping, never the
    // tab strip; on a page without controls they leave the focus on the
    // strip, whose arrows then turn the page.
    if (pages.Shows(0)) {
        Program::Chord({VK_CONTROL, VK_NEXT});
        pages.Expect(1, "Ctrl+PageDown turns to page 2");
        Program::Chord({VK_CONTROL, VK_NEXT});
        pages.Expect(2, "Ctrl+PageDown again turns to page 3");
        Program::Key(VK_TAB);
        Program::Chord({VK_SHIFT, VK_TAB});
        Program::Key(VK_RIGHT);
        pages.Expect(3, "on page 3, Tab and Shift+Tab leave the focus on the tab strip: Right then turns to page 4");
        Program::Chord({VK_CONTROL, VK_NEXT});
        pages.Expect(0, "Ctrl+PageDown on page 4 turns to page 1");
        Program::Key(VK_TAB);
        program.ExpectFocus(program.At(u"编辑框2"), "after a turn to page 1, Tab brings the focus to 编辑框2");
        Program::Key(VK_TAB);
        program.ExpectFocus(program.At(u"编辑框3"), "and Tab again to 编辑框3");
        for (int step = 0; step < 3; ++step)
            Program::Chord({VK_SHIFT, VK_TAB});
        program.ExpectFocus(pause, "three Shift+Tab wrap back to 按钮2, the last of the order");
        Program::Key(VK_TAB);
        program.ExpectFocus(keyword, "Tab from 按钮2 wraps to 编辑框1, not to the tab strip");
    }

    // The arrows on the tab strip turn the pages as a tab control's own
    // keys do, the focus going where a click on the tab puts it.
    pages.ClickTo(2);
    if (pages.Expect(2, "a click on tab 3 shows page 3, the focus on the tab strip")) {
        Program::Key(VK_RIGHT);
        pages.Expect(3, "Right on the tab strip turns to page 4");
        Program::Key(VK_LEFT);
        pages.Expect(2, "Left turns back to page 3");
        Program::Key(VK_LEFT);
        pages.Expect(1, "Left again turns to page 2, the focus on the list");
        Program::Chord({VK_CONTROL, VK_SHIFT, VK_TAB});
        pages.Expect(0, "Ctrl+Shift+Tab turns from page 2 to page 1");
    }
    // And the tabs still answer clicks, each one.
    for (int page : {2, 3, 1, 0})
        program.PickPage(page);

    // Esc still closes the window, from the tab strip too.
    UnhookWinEvent(hook);
    CoUninitialize();
    pages.ClickTo(3);
    Program::Key(VK_ESCAPE);
    EXPECT_EQ(program.Finish(), 0u) << "Esc on page 4 closes the window: exit code 0";
}

}  // namespace
}  // namespace e2e
