// Accessibility: the names and roles a screen reader reads, asked from this
// process as a screen reader asks them, the page tabs included.
#include <oleacc.h>

#include <set>
#include <utility>

#include "e2e/win32/program.h"
#include "ui/testing/written_form.h"

namespace e2e {

namespace {

// What a screen reader, another process, reads from a control: its name and
// role, or an empty name when it has none.
std::pair<std::wstring, std::wstring> ReadAccessible(HWND control) {
    const probe::AccessibleRead read = probe::ReadAccessible(control);
    if (FAILED(read.result))
        return {L"", L"(no accessible object: " + std::to_wstring(static_cast<uint32_t>(read.result)) + L")"};
    return {read.name, read.roleText};
}

// The tab control as a screen reader reads it from another process: its
// items (the tabs), their names and roles, the one selected, and the one
// focused while the control has the focus.
struct PageTabsAsRead {
    LONG count = -1;
    LONG selected = 0;  // 1 to the count; 0 for none or no answer
    LONG focused = 0;
    std::vector<std::wstring> names;
    std::vector<LONG> roles;
    std::vector<LONG> states;
};

PageTabsAsRead ReadPageTabs(HWND tabs) {
    PageTabsAsRead read;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(tabs, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object)))
        || !object)
        return read;
    if (object->get_accChildCount(&read.count) != S_OK)
        read.count = -1;
    for (LONG item = 1; item <= 4; ++item) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = item;
        BSTR name = nullptr;
        read.names.emplace_back(object->get_accName(child, &name) == S_OK && name ? name : L"");
        SysFreeString(name);
        VARIANT role;
        VariantInit(&role);
        read.roles.push_back(object->get_accRole(child, &role) == S_OK && role.vt == VT_I4 ? role.lVal : -1);
        VARIANT state;
        VariantInit(&state);
        read.states.push_back(object->get_accState(child, &state) == S_OK && state.vt == VT_I4 ? state.lVal : 0);
    }
    VARIANT selection;
    VariantInit(&selection);
    if (object->get_accSelection(&selection) == S_OK && selection.vt == VT_I4)
        read.selected = selection.lVal;
    VariantClear(&selection);
    VARIANT focus;
    VariantInit(&focus);
    if (object->get_accFocus(&focus) == S_OK && focus.vt == VT_I4)
        read.focused = focus.lVal;
    VariantClear(&focus);
    object->Release();
    return read;
}

// Checks what a screen reader reads from the tab control on page `index`:
// four tabs named by their titles, the one of that page selected, and
// focused when `focused`.
void CheckPageTabsAsRead(const Program& program, int index, bool focused, const std::string& when) {
    const std::vector<std::wstring> titles = program.TabTitles();
    const PageTabsAsRead read = ReadPageTabs(program.Tabs());
    EXPECT_EQ(read.count, 4) << when << ": the tab control has its 4 tabs as items";
    EXPECT_TRUE(read.names == titles) << when << ": its items are called by the tabs' titles ("
                                      << Utf8(read.names.empty() ? L"" : read.names[0]) << ", ...)";
    bool roles = read.roles.size() == 4;
    for (LONG role : read.roles)
        roles = roles && role == ROLE_SYSTEM_PAGETAB;
    EXPECT_TRUE(roles) << when << ": each item's role is page tab";
    const std::wstring selectedName = read.selected >= 1 && read.selected <= 4 ? read.names[static_cast<size_t>(read.selected - 1)] : L"";
    EXPECT_TRUE(read.selected == index + 1 && selectedName == titles[static_cast<size_t>(index)])
        << when << ": the selected item is number " << read.selected << ", \"" << Utf8(selectedName) << "\"; wanted \""
        << Utf8(titles[static_cast<size_t>(index)]) << "\"";
    const LONG state = read.states.size() == 4 ? read.states[static_cast<size_t>(index)] : 0;
    EXPECT_NE(state & STATE_SYSTEM_SELECTED, 0) << when << ": its state says selected";
    if (focused) {
        EXPECT_TRUE(read.focused == index + 1 && (state & STATE_SYSTEM_FOCUSED) != 0)
            << when << ": the tab strip has the focus, and its focused item is the selected one (item " << read.focused << ")";
    }
}

// A screen reader's own way to a page: the first tab where it is on screen,
// with its action, which picks page 1 as a click on the tab does.
void CheckPageTabAction(const Program& program) {
    HWND tabs = program.Tabs();
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(tabs, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object)))
        || !object) {
        ADD_FAILURE() << "the tab control has no accessible object";
        return;
    }
    VARIANT first;
    VariantInit(&first);
    first.vt = VT_I4;
    first.lVal = 1;
    RECT rect = program.TabRect(0);
    MapWindowPoints(tabs, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    long left = 0, top = 0, width = 0, height = 0;
    const HRESULT located = object->accLocation(&left, &top, &width, &height, first);
    EXPECT_TRUE(located == S_OK && left == rect.left && top == rect.top && width == rect.right - rect.left
                && height == rect.bottom - rect.top)
        << "tab 1 is where it is on screen: read " << left << "," << top << " " << width << "x" << height << ", on screen "
        << rect.left << "," << rect.top << " " << rect.right - rect.left << "x" << rect.bottom - rect.top;
    BSTR action = nullptr;
    const bool named = object->get_accDefaultAction(first, &action) == S_OK && action && *action;
    EXPECT_TRUE(named) << "tab 1 has an action: \"" << Utf8(action ? action : L"") << "\"";
    SysFreeString(action);
    const HRESULT done = object->accDoDefaultAction(first);
    object->Release();
    HWND keyword = program.At(u"编辑框1");
    const bool picked = SUCCEEDED(done) && WaitFor([&] {
        keyword = program.At(u"编辑框1");
        return program.CurrentPage() == 0 && IsWindowVisible(keyword) && program.Input().hwndFocus == keyword;
    }, "tab 1's action to show page 1 with the focus in 编辑框1");
    EXPECT_TRUE(picked) << "tab 1's action shows page 1 with the focus in 编辑框1 (" << program.DescribeInput() << ")";
}

// Every control of page 1 that the keyboard reaches, asked for its name from
// another process: none is nameless and no two read the same.
void CheckPageOneNames(const Program& program) {
    HWND page = GetParent(program.At(u"编辑框1"));
    std::vector<std::pair<HWND, std::wstring>> read;
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(child))
            read.emplace_back(child, ReadAccessible(child).first);
    }
    const size_t wanted = 34;  // the focus order of page 1: 27 grid boxes, 4 combo boxes, 编辑框28 and 2 buttons
    EXPECT_EQ(read.size(), wanted) << "page 1 holds as many controls the keyboard reaches as the focus order has";
    std::string alike;
    for (size_t i = 0; i < read.size(); ++i) {
        const std::string who = program.Describe(read[i].first);
        EXPECT_FALSE(read[i].second.empty()) << who << " has a name";
        for (size_t j = i + 1; j < read.size(); ++j) {
            if (read[i].second == read[j].second)
                alike += "; " + who + " and " + program.Describe(read[j].first) + " both read \"" + Utf8(read[i].second) + "\"";
        }
    }
    std::set<std::wstring> distinct;
    for (const auto& [hwnd, name] : read)
        distinct.insert(name);
    EXPECT_TRUE(!read.empty() && distinct.size() == read.size())
        << "the " << read.size() << " names of page 1 are pairwise distinct (" << distinct.size() << " distinct" << alike << ")";
    const std::wstring second = ReadAccessible(program.At(u"组合框2")).first;
    const std::wstring third = ReadAccessible(program.At(u"组合框3")).first;
    EXPECT_TRUE(!second.empty() && second != third) << "组合框2 reads \"" << Utf8(second) << "\", 组合框3 \"" << Utf8(third) << "\"";
    const std::wstring pages = ReadAccessible(program.At(u"编辑框28")).first;
    EXPECT_NE(pages.find(L"页"), std::wstring::npos) << "编辑框28 reads \"" << Utf8(pages) << "\", with 页 in it";
}

// The names a screen reader reads, asked from this process as it asks them:
// the names the form gives, the buttons' captions among them, as written
// apart from the program's tables.
TEST(EndToEnd, Accessibility) {
    Program program;
    program.Start();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (int page : {0, 1}) {
        program.PickPage(page);
        for (const auto& [control, name] : ui::testing::WrittenNames()) {
            if ((control == u"超级列表框1") != (page == 1))
                continue;
            const auto [read, role] = ReadAccessible(program.At(control));
            const std::wstring wanted(name.begin(), name.end());
            EXPECT_EQ(Utf8(read), Utf8(wanted)) << Utf8(control) << "'s name, role " << Utf8(role);
        }
        if (page == 0)
            CheckPageOneNames(program);
        CheckPageTabsAsRead(program, page, false, "page " + std::to_string(page + 1) + " picked by a click");
    }
    // Turned by the keyboard to page 3, which has no control: the tab strip
    // has the focus, and the selected tab is the focused item.
    Program::Chord({VK_CONTROL, VK_TAB});
    const bool turned = WaitFor([&] { return program.CurrentPage() == 2 && program.Input().hwndFocus == program.Tabs(); },
                                "Ctrl+Tab to turn to page 3 with the focus on the tab strip");
    EXPECT_TRUE(turned) << "Ctrl+Tab turns to page 3, the focus on the tab strip (" << program.DescribeInput() << ")";
    CheckPageTabsAsRead(program, 2, true, "page 3 turned to by Ctrl+Tab");
    CheckPageTabAction(program);
    CoUninitialize();
    SendMessageW(program.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Finish(), 0u) << "exit code 0";
}

}  // namespace
}  // namespace e2e
