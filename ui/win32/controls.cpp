#include "ui/win32/controls.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/win32/text_codec.h"
#include "ui/window_rules.h"
#include "values/text.h"

namespace ui::win32 {

namespace {

constexpr wchar_t kPageClass[] = L"QorvaneSeoTabPage";

// Copies unit by unit without converting: char16_t and Windows' wchar_t both hold UTF-16 units, so
// surrogate pairs survive.
std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

// The reported length may exceed the real one, so the buffer is cut to what was actually copied.
// The extra unit holds the terminator; an empty or unreadable text gives an empty string.
std::wstring WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

// A page only holds controls: their notifications go to the window, and its
// labels and group box frames show its face through.
LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Controls notify their direct parent, here the page. The root's answer is returned as the
    // page's own, so a notification whose result matters still gets it.
    case WM_COMMAND:
    case WM_NOTIFY:
        return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // The null brush leaves the control's background unpainted, and the transparent mode set
        // above keeps the text from filling its own cells.
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The tab strip never takes the focus from a click (TCS_FOCUSNEVER), so it
// draws no focus rectangle of its own; on a page without controls it has the
// keys all the same, and shows it around the selected tab's title. Drawn
// only over what was just painted: the rectangle is drawn by inverting.
LRESULT CALLBACK PageTabsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // The selected title is repainted on either change of focus, so the rectangle appears when the
    // keys arrive and is erased when they leave.
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        RECT item{};
        const int selected = TabCtrl_GetCurSel(hwnd);
        if (selected >= 0 && TabCtrl_GetItemRect(hwnd, selected, &item))
            InvalidateRect(hwnd, &item, TRUE);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    // A WM_PAINT with a device context in wParam paints into that context rather than the window's
    // update region, so it gets no rectangle.
    if (message != WM_PAINT || wParam != 0)
        return DefSubclassProc(hwnd, message, wParam, lParam);
    // The update region must be read before the default painting, which validates it and leaves it
    // empty. Only results above NULLREGION, a simple or complex region, mean there is something to
    // paint; an error ranks below it.
    HRGN painted = CreateRectRgn(0, 0, 0, 0);
    const bool some = painted && GetUpdateRgn(hwnd, painted, FALSE) > NULLREGION;
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    RECT item{};
    const int selected = TabCtrl_GetCurSel(hwnd);
    if (some && GetFocus() == hwnd && !(SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) && selected >= 0
        && TabCtrl_GetItemRect(hwnd, selected, &item)) {
        // Three pixels in on each side: a title of 60 by 20 gets a rectangle of 54 by 14.
        InflateRect(&item, -3, -3);
        HDC dc = GetDC(hwnd);
        // Without this clip, a repaint of half the title would invert the rectangle's other half a
        // second time and so wipe it out. The device context takes a copy of the region, so
        // `painted` is still deleted below.
        SelectClipRgn(dc, painted);
        DrawFocusRect(dc, &item);
        ReleaseDC(hwnd, dc);
    }
    if (painted)
        DeleteObject(painted);
    return result;
}

// The dialog manager makes a push button the default button while it has
// the focus; the form's buttons are never default, so they stay plain.
LRESULT CALLBACK PlainButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // Only the type bits are swapped, so other style bits in wParam, such as BS_MULTILINE, pass
    // through unchanged.
    if (message == BM_SETSTYLE && (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        wParam = (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_PUSHBUTTON;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

// ---------------------------------------------------------------- every kind

std::unique_ptr<NativeControl> NativeControl::Create(const FormControl& form, const ControlSite& site) {
    // The control keeps a reference to `form`, not a copy, so the form entry must outlive it. A
    // kind that matches no case leaves the pointer null and ends in the same null result as a
    // failed creation.
    std::unique_ptr<NativeControl> control;
    switch (form.kind) {
    case Kind::Tab: control = std::make_unique<PageTabs>(form); break;
    case Kind::GroupBox: control = std::make_unique<GroupBox>(form); break;
    case Kind::TransLabel: control = std::make_unique<TransparentLabel>(form); break;
    case Kind::Label: control = std::make_unique<Label>(form); break;
    case Kind::EditBox: control = std::make_unique<EditBox>(form); break;
    case Kind::MultiLineEdit: control = std::make_unique<MultiLineEditBox>(form); break;
    case Kind::Button: control = std::make_unique<PushButton>(form); break;
    case Kind::PickList: control = std::make_unique<PickList>(form); break;
    case Kind::EditableCombo: control = std::make_unique<EditableComboBox>(form); break;
    case Kind::ListView: control = std::make_unique<ReportListView>(form); break;
    case Kind::Timer: return nullptr;
    }
    if (!control || !control->Make(site))
        return nullptr;
    return control;
}

std::wstring NativeControl::InitialText() const {
    return Wide(form_.text);
}

// KindStyles, InitialText, Width and Height are called before hwnd_ is set, so an override of them
// must not use Hwnd(). SetUp is the first hook that may.
bool NativeControl::Make(const ControlSite& site) {
    const Styles styles = KindStyles();
    const DWORD style = WS_CHILD | (form_.hidden ? 0 : WS_VISIBLE) | styles.style;
    hwnd_ = CreateWindowExW(styles.exStyle, styles.windowClass, InitialText().c_str(), style, site.place.left,
                            site.place.top, Width(site), Height(site), site.parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(site.id)), site.instance, nullptr);
    if (!hwnd_)
        return false;
    // The font goes in before SetUp because the set-up depends on it: the tab control's page area,
    // for one, follows from the height of its titles.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(site.font), FALSE);
    return SetUp(site);
}

// ---------------------------------------------------------------- the tab control

NativeControl::Styles PageTabs::KindStyles() const {
    return {WC_TABCONTROLW, WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TCS_FOCUSNEVER | TCS_SINGLELINE | TCS_TABS,
            WS_EX_CONTROLPARENT};
}

bool PageTabs::SetUp(const ControlSite& site) {
    // Registered once per process, with the first site's instance. The result is kept, so after a
    // failed registration later tab controls fail here too without another try.
    static const bool registered = [&] {
        WNDCLASSEXW pageClass{};
        pageClass.cbSize = sizeof pageClass;
        pageClass.lpfnWndProc = PageProc;
        pageClass.hInstance = site.instance;
        pageClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        pageClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        pageClass.lpszClassName = kPageClass;
        return RegisterClassExW(&pageClass) != 0;
    }();
    if (!registered)
        return false;
    const auto& titles = Form().items;
    // Tab and page share an index: title n is inserted at position n, and pages_[n] is its page.
    // The tabs go in before the page area is measured, since the row of titles takes its share of
    // the control.
    for (size_t index = 0; index < titles.size(); ++index) {
        std::wstring title = Wide(titles[index]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = title.data();
        TabCtrl_InsertItem(Hwnd(), static_cast<int>(index), &item);
    }
    // Starts at 0, 0 because the pages are children of the tab control and are placed in its
    // client coordinates. If the adjusted area begins at 4, 24, that point becomes pageOrigin_.
    RECT area{0, 0, site.place.right - site.place.left, site.place.bottom - site.place.top};
    TabCtrl_AdjustRect(Hwnd(), FALSE, &area);
    pageOrigin_ = POINT{area.left, area.top};
    for (size_t index = 0; index < titles.size(); ++index) {
        // Only the first page starts visible, matching the first tab, which is the one selected at
        // the start.
        HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | (index == 0 ? WS_VISIBLE : 0),
                                    area.left, area.top, area.right - area.left, area.bottom - area.top, Hwnd(),
                                    nullptr, site.instance, nullptr);
        if (!page)
            return false;
        pages_.push_back(page);
    }
    SetWindowSubclass(Hwnd(), PageTabsProc, 0, 0);
    return true;
}

// Gives -1 when no tab is selected.
int PageTabs::Current() const {
    return TabCtrl_GetCurSel(Hwnd());
}

// Moves the selection only. The system sends no selection-change notification for this message,
// and the pages are not touched here, so the caller must show and hide them itself.
void PageTabs::SetCurrent(int index) {
    TabCtrl_SetCurSel(Hwnd(), index);
}

void PageTabs::ShowOnly(int index) {
    ShowWindow(pages_.at(static_cast<size_t>(index)), SW_SHOW);
    for (size_t page = 0; page < pages_.size(); ++page) {
        if (static_cast<int>(page) != index)
            ShowWindow(pages_[page], SW_HIDE);
    }
}

// ---------------------------------------------------------------- frames and labels

NativeControl::Styles GroupBox::KindStyles() const {
    // A group box paints its parent's face behind its frame, across its top;
    // clipped by its siblings, it leaves the controls it holds alone. The
    // transparent labels, never clipped out, still show it through.
    return {WC_BUTTONW, BS_GROUPBOX | WS_GROUP | WS_CLIPSIBLINGS, WS_EX_TRANSPARENT};
}

std::string TextControl::Text() const {
    return written_.Read(WindowText(Hwnd()), [](const std::wstring& shown) { return EncodeText(shown); });
}

// The same `bytes` are shown and recorded; recording anything else would make Text() return what
// was not written.
void TextControl::SetText(std::string_view text) {
    const std::string_view bytes = values::Terminated(text);
    SetWindowTextW(Hwnd(), DecodeText(bytes).c_str());
    Written(std::string(bytes));
}

// Call this only after the window has changed. It reads the text back from the window instead of
// trusting the decoded string, because the control may not hold exactly what it was sent, and
// later comparisons are made against what it holds.
void TextControl::Written(std::string bytes) {
    written_.Record(std::move(bytes), WindowText(Hwnd()));
}

NativeControl::Styles Label::KindStyles() const {
    return {WC_STATICW, SS_LEFT | SS_NOPREFIX | WS_GROUP, 0};
}

NativeControl::Styles TransparentLabel::KindStyles() const {
    return {WC_STATICW, SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX | WS_GROUP, WS_EX_TRANSPARENT};
}

// Measured before the label exists, so it is created at its width. In the
// font it shows, on a device context of the screen's, the extent is what the
// label's own would give.
int TransparentLabel::Width(const ControlSite& site) const {
    const int place = site.place.right - site.place.left;
    if (!site.measure)
        return place;
    const std::wstring caption = InitialText();
    SIZE extent{};
    GetTextExtentPoint32W(site.measure, caption.c_str(), static_cast<int>(caption.size()), &extent);
    // The place is a minimum: with a place of 80, a caption of 95 pixels gives 95 and one of 60
    // gives 80.
    return std::max(place, static_cast<int>(extent.cx));
}

// ---------------------------------------------------------------- edit boxes

bool EditControl::SetUp(const ControlSite&) {
    SendMessageW(Hwnd(), EM_SETLIMITTEXT, 0, 0);  // no length limit
    return true;
}

void EditControl::AppendText(std::string_view text) {
    // Read before the insertion: afterwards the window no longer matches the record, and the exact
    // bytes written earlier could not be recovered from it.
    std::string all = Text();
    const std::string_view bytes = values::Terminated(text);
    const int length = GetWindowTextLengthW(Hwnd());
    // Equal start and end put the caret at the end with nothing selected, so the replacement below
    // inserts. With 5 units in the box the selection is 5 to 5.
    SendMessageW(Hwnd(), EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
    SendMessageW(Hwnd(), EM_SCROLLCARET, 0, 0);
    // FALSE: the insertion cannot be undone.
    SendMessageW(Hwnd(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(DecodeText(bytes).c_str()));
    all += bytes;
    Written(std::move(all));
}

NativeControl::Styles EditBox::KindStyles() const {
    return {WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE};
}

NativeControl::Styles MultiLineEditBox::KindStyles() const {
    return {WC_EDITW, ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE};
}

// ---------------------------------------------------------------- buttons

NativeControl::Styles PushButton::KindStyles() const {
    // WS_GROUP starts a new group at each button, so the dialog manager's arrow keys do not carry
    // the focus from one button to the next.
    return {WC_BUTTONW, BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER | WS_TABSTOP | WS_GROUP, 0};
}

bool PushButton::SetUp(const ControlSite&) {
    SetWindowSubclass(Hwnd(), PlainButtonProc, 0, 0);
    return true;
}

void PushButton::Clicked() {
    // A button without a routine ignores its click; calling an empty std::function would throw.
    if (!routine_)
        return;
    const Routine routine = routine_;  // a copy: the routine may open a message box and nest
    routine();
}

// ---------------------------------------------------------------- combo boxes

bool ComboBox::DroppedDown() const {
    return SendMessageW(Hwnd(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void ComboBox::CloseDropDown() {
    SendMessageW(Hwnd(), CB_SHOWDROPDOWN, FALSE, 0);
}

int ComboBox::Height(const ControlSite& site) const {
    // The place's own height is ignored, since a combo box counts its list in the height it is
    // created with. A length of 200 at 144 dots per inch becomes 300 pixels.
    return site.Scale(kDroppedDownHeight);  // the control's height dropped down
}

bool ComboBox::SetUp(const ControlSite&) {
    for (std::u16string_view entry : Form().items) {
        const std::wstring item = Wide(entry);
        SendMessageW(Hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    // List lines one pixel taller than the default. Some systems (Wine) take
    // a new line height only for owner-drawn combo boxes; their drop-down
    // list itself takes it.
    const LRESULT itemHeight = SendMessageW(Hwnd(), CB_GETITEMHEIGHT, 0, 0);
    // An error is negative and skips the step. A line height of 16 is set to 17; if the combo box
    // still answers 16, the list window is told 17 directly.
    if (itemHeight > 0) {
        SendMessageW(Hwnd(), CB_SETITEMHEIGHT, 0, itemHeight + 1);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (SendMessageW(Hwnd(), CB_GETITEMHEIGHT, 0, 0) != itemHeight + 1 && GetComboBoxInfo(Hwnd(), &info))
            SendMessageW(info.hwndList, LB_SETITEMHEIGHT, 0, itemHeight + 1);
    }
    return true;
}

NativeControl::Styles PickList::KindStyles() const {
    return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0};
}

bool PickList::SetUp(const ControlSite& site) {
    ComboBox::SetUp(site);
    // The item shown at start, found in the form: asking the control to find
    // it compares texts by the locale's rules, which loads the system's
    // sorting tables (about 130 KB of working set under Wine).
    const auto& items = Form().items;
    const auto picked = std::find(items.begin(), items.end(), Form().text);
    SendMessageW(Hwnd(), CB_SETCURSEL, picked == items.end() ? 0 : static_cast<WPARAM>(picked - items.begin()), 0);
    return true;
}

NativeControl::Styles EditableComboBox::KindStyles() const {
    return {WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0};
}

bool EditableComboBox::SetUp(const ControlSite& site) {
    ComboBox::SetUp(site);
    SendMessageW(Hwnd(), CB_LIMITTEXT, 0, 0);
    // The field is filled here because ComboBox creates its window with an empty text.
    SetWindowTextW(Hwnd(), Wide(Form().text).c_str());
    return true;
}

// ---------------------------------------------------------------- the list

NativeControl::Styles ReportListView::KindStyles() const {
    return {WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE};
}

bool ReportListView::SetUp(const ControlSite& site) {
    // Extended list view styles are set by message, not at window creation, so they cannot be part
    // of KindStyles.
    ListView_SetExtendedListViewStyle(Hwnd(),
                                      LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT);
    const auto& headers = Form().items;
    const auto& widths = Form().widths;
    for (size_t column = 0; column < headers.size(); ++column) {
        std::wstring header = Wide(headers[column]);
        LVCOLUMNW lvColumn{};
        lvColumn.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
        lvColumn.fmt = LVCFMT_LEFT;
        // A column without a width of its own gets 100, scaled like the others: with three headers
        // and two widths, the third column is 125 pixels wide at 120 dots per inch.
        lvColumn.cx = site.Scale(column < widths.size() ? widths[column] : 100);
        lvColumn.pszText = header.data();
        ListView_InsertColumn(Hwnd(), static_cast<int>(column), &lvColumn);
    }
    return true;
}

void ReportListView::Clear() {
    ListView_DeleteAllItems(Hwnd());
}

int ReportListView::AddRow() {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = RowCount();
    item.pszText = const_cast<wchar_t*>(L"");
    return ListView_InsertItem(Hwnd(), &item);
}

void ReportListView::SetCell(int row, int column, std::string_view text) {
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return;  // a cell the list does not have: nothing to show it in
    std::wstring wide = DecodeText(text);
    ListView_SetItemText(Hwnd(), row, column, wide.data());
}

int ReportListView::RowCount() const {
    return ListView_GetItemCount(Hwnd());
}

int ReportListView::ColumnCount() const {
    return Header_GetItemCount(ListView_GetHeader(Hwnd()));
}

void ReportListView::HoldRedraw() {
    if (redrawHeld_)
        return;
    // A list view with its drawing on updates its scroll bars and works out
    // what to paint again for every row and cell: half of the loading run's
    // last tick under Wine.
    SendMessageW(Hwnd(), WM_SETREDRAW, FALSE, 0);
    redrawHeld_ = true;
    // To the window, not to the list: a subclass of the list would cost
    // each of its messages round trips to the server under Wine (the
    // subclass's data is a window property), a tenth of a second over the
    // loading run's last tick.
    PostMessageW(GetAncestor(Hwnd(), GA_ROOT), kResumeRedrawMessage, static_cast<WPARAM>(GetDlgCtrlID(Hwnd())), 0);
}

void ReportListView::ResumeRedraw() {
    if (!redrawHeld_)
        return;
    redrawHeld_ = false;
    SendMessageW(Hwnd(), WM_SETREDRAW, TRUE, 0);
    RedrawWindow(Hwnd(), nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

}  // namespace ui::win32
