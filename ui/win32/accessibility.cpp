/*
 * Gives controls accessible objects that answer screen readers with the form's own names and with
 * the tabs of the tab control. SetAccessibleName and MakePageTabsAccessible each swap a control's
 * window procedure and keep what is needed to reach the original one in GWLP_USERDATA, so a
 * control can take only one of the two, and once. On WM_GETOBJECT the new procedure wraps the
 * system's standard object in a NamedAccessible or PageTabsAccessible, which overrides some
 * answers and forwards the rest. If that fails, the message goes on to the original procedure. The
 * swap is undone at WM_NCDESTROY.
 */
#include "ui/win32/accessibility.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>

namespace ui::win32 {

namespace {

// A named control's own window procedure and its name, kept in the control
// (GWLP_USERDATA). The comctl32 subclass helpers would cost two window
// property look-ups per message, a round trip to the window server each under
// Wine: the list alone took 200 ms longer to fill.
struct Named {
    // Messages are passed on to this procedure, and it is put back when the control is destroyed.
    WNDPROC original;
    // A view, not a copy: the characters must stay valid until the control has been destroyed.
    std::u16string_view name;
};

// oleacc and COM, loaded when a screen reader first asks: the program starts
// without them (under Wine each library loaded costs start-up time).
struct Oleacc {
    // Each pointer stays null if its library or function can't be found; LoadOleacc then reports
    // the whole set as unavailable.
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&LresultFromObject) resultFromObject = nullptr;
    decltype(&SysAllocStringLen) allocString = nullptr;
};

// Returns null when the library or the function is missing. The library isn't freed, so the
// returned pointer stays valid afterwards. The cast through void* avoids a direct cast between
// unrelated function types.
template <typename Function>
Function Load(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryW(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The static is filled once, on the first call, and a failure is remembered too: later calls
// return null without trying again. The caller gets either all three functions or null, so it
// needn't check them singly.
const Oleacc* LoadOleacc() {
    static const Oleacc oleacc = [] {
        Oleacc loaded;
        // The object is handed out through COM: the thread joins a
        // single-threaded apartment, served by the window's own loop.
        const auto initialize = Load<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
        // E_FAIL stands in when ole32 can't supply the function, so that case takes the same way
        // out as a failed start of COM.
        const HRESULT com = initialize ? initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE) : E_FAIL;
        // RPC_E_CHANGED_MODE means the thread already belongs to another kind of apartment. COM is
        // running then, so loading goes on; other failures leave the set empty.
        if (FAILED(com) && com != RPC_E_CHANGED_MODE)
            return loaded;
        loaded.createStandard = Load<decltype(&CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject");
        loaded.resultFromObject = Load<decltype(&LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
        loaded.allocString = Load<decltype(&SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen");
        return loaded;
    }();
    return oleacc.createStandard && oleacc.resultFromObject && oleacc.allocString ? &oleacc : nullptr;
}

// A control's accessible object over the system's standard one: COM's
// plumbing, the window it stands for, and every question passed on to the
// standard object unless a control's own object answers it.
class StandardAccessible : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to `standard` without adding one; the destructor gives it
    // back. The window is only referred to, not owned.
    StandardAccessible(HWND hwnd, IAccessible* standard) : hwnd_(hwnd), standard_(standard) {}
    StandardAccessible(const StandardAccessible&) = delete;
    StandardAccessible& operator=(const StandardAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        // Both bases derive from IUnknown, so a direct cast to it would be ambiguous. Going
        // through IAccessible settles that and returns the same pointer for each IUnknown query,
        // which COM uses to compare object identity. IOleWindow needs its own cast because it has
        // a separate vtable pointer.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible))
            *object = static_cast<IAccessible*>(this);
        else if (iid == __uuidof(IOleWindow))
            *object = static_cast<IOleWindow*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The caller receives a reference of its own and must release it.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is read from the decrement's result, since the object may be gone after
        // `delete this` and references_ must not be touched again.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IOleWindow: the control it stands for.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override {
        if (!hwnd)
            return E_POINTER;
        *hwnd = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT* wrong) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override { return standard_->get_accName(child, name); }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return standard_->get_accValue(child, value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override { return standard_->get_accRole(child, role); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return standard_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return standard_->get_accSelection(children); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

protected:
    // Protected, so that outside code can't delete the object directly and has to go through
    // Release. It is virtual because Release deletes through this base class.
    virtual ~StandardAccessible() { standard_->Release(); }

    const HWND hwnd_;
    IAccessible* const standard_;

private:
    // Starts at 1 for whoever creates the object; AnswerGetObject drops that reference once the
    // object has been handed over.
    LONG references_ = 1;
};

// Answers WM_GETOBJECT for a control's client area with the object
// `make(standard)` builds over the system's standard one; 0 when the system
// is to answer.
template <typename Make>
LRESULT AnswerGetObject(HWND hwnd, WPARAM wParam, Make make) {
    // Objects are built only past this check, which is why their methods can use LoadOleacc()
    // without testing it for null.
    const Oleacc* oleacc = LoadOleacc();
    if (!oleacc)
        return 0;
    IAccessible* standard = nullptr;
    if (FAILED(oleacc->createStandard(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard)))
        || !standard)
        return 0;
    // `make` must pass `standard` to the new object, which from then on owns that reference.
    StandardAccessible* object = make(standard);
    // On success the system holds its own reference to the object, and the number returned is what
    // the window procedure must give back unchanged as its answer to WM_GETOBJECT.
    const LRESULT result = oleacc->resultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    // Drops the creator's reference. If handing over failed, this was the last one, and the
    // wrapper and the standard object both go away here.
    object->Release();
    // LresultFromObject reports an error as a negative HRESULT. It is turned into 0, which the
    // window procedures take as a sign to call the original one.
    return result > 0 ? result : 0;
}

// Only the low 32 bits of lParam carry the object id. OBJID_CLIENT is -4, and in a 64-bit process
// it may arrive as 0x00000000FFFFFFFC; cutting it to a DWORD and reading that as a LONG gives -4
// whether or not it was sign-extended.
bool AsksForClient(UINT message, LPARAM lParam) {
    return message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT;
}

// The system's standard accessible object of a control, with the form's name.
class NamedAccessible final : public StandardAccessible {
public:
    NamedAccessible(HWND hwnd, IAccessible* standard, std::wstring name)
        : StandardAccessible(hwnd, standard), name_(std::move(name)) {}

    // The name of the control itself is the form's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // Ids other than the control's own, such as those of list items, keep the names the
        // standard object gives them.
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
            return standard_->get_accName(child, name);
        if (!name)
            return E_POINTER;
        *name = LoadOleacc()->allocString(name_.data(), static_cast<UINT>(name_.size()));
        return *name ? S_OK : E_OUTOFMEMORY;
    }

private:
    // A copy, because a client may hold on to this object after the control and its Named record
    // are gone.
    std::wstring name_;
};

// Stands in front of the control's own procedure. It reads the Named record on each message, so
// the record must be in GWLP_USERDATA before this procedure is installed.
LRESULT CALLBACK NamedControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* named = reinterpret_cast<const Named*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Copied out first, since WM_NCDESTROY deletes the record and the original procedure is still
    // called after that.
    const WNDPROC original = named->original;
    // WM_NCDESTROY is the last message a window receives, so the record can be freed here. The
    // original procedure is put back first and then gets the message as well.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete named;
    } else if (AsksForClient(message, lParam)) {
        // Converts unit by unit from char16_t to wchar_t; on Windows both are 16 bits wide, so
        // surrogate pairs survive.
        const std::wstring name(named->name.begin(), named->name.end());
        if (const LRESULT result = AnswerGetObject(hwnd, wParam, [&](IAccessible* standard) {
                return new NamedAccessible(hwnd, standard, name);
            }))
            return result;
    }
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

// ---------------------------------------------------------------- the page tabs

// The tab control's object: what the system's standard object says about the
// control itself, and its tabs as its items (Wine's standard object knows
// nothing of tabs: it counts the pages, the control's child windows, and
// names none).
class PageTabsAccessible final : public StandardAccessible {
public:
    using StandardAccessible::StandardAccessible;

    // IAccessible: the control itself
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count)
            return E_POINTER;
        *count = Count();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // An id outside the range gives -1 and is refused, with *object already set to null.
        const LONG tab = Tab(child);
        if (tab < 0)
            return E_INVALIDARG;
        return tab == 0 ? standard_->get_accChild(child, object) : S_FALSE;  // a tab is an item, not an object
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        if (!child)
            return E_POINTER;
        // Selected() gives 0 when no tab is selected, which leads to the empty answer below.
        const LONG selected = Selected();
        // The selected tab counts as focused only while the tab control has the focus. GetFocus
        // reports the focus of the calling thread, so the answer depends on being asked on the
        // control's own thread.
        if (GetFocus() == hwnd_ && selected > 0)
            return Item(selected, child);
        child->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        if (!children)
            return E_POINTER;
        const LONG selected = Selected();
        if (selected > 0)
            return Item(selected, children);
        children->vt = VT_EMPTY;
        return S_FALSE;
    }

    // IAccessible: the control itself (CHILDID_SELF) or one of its tabs (1 to the count)
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // Child ids start at 1 and the control's tab indexes at 0: id 2 is the tab with index 1.
        // Id 0 is the control itself, and the standard object supplies its name.
        const LONG tab = Tab(child);
        if (tab < 0)
            return E_INVALIDARG;
        if (tab == 0)
            return standard_->get_accName(child, name);
        if (!name)
            return E_POINTER;
        // The buffer starts zeroed and one element fewer than its size is offered, so the text
        // ends in a zero. If the message fails, the name is simply empty.
        wchar_t text[256] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 255;
        SendMessageW(hwnd_, TCM_GETITEMW, static_cast<WPARAM>(tab - 1), reinterpret_cast<LPARAM>(&item));
        *name = LoadOleacc()->allocString(text, static_cast<UINT>(lstrlenW(text)));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        const LONG tab = Tab(child);
        if (tab < 0)
            return E_INVALIDARG;
        if (!role)
            return E_POINTER;
        role->vt = VT_I4;
        // The two roles are what make a client present the control as a list of tabs and its
        // children as the tabs.
        role->lVal = tab == 0 ? ROLE_SYSTEM_PAGETABLIST : ROLE_SYSTEM_PAGETAB;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        const LONG tab = Tab(child);
        if (tab < 0)
            return E_INVALIDARG;
        if (tab == 0)
            return standard_->get_accState(child, state);
        if (!state)
            return E_POINTER;
        // Each tab can be selected and focused; the selected one adds SELECTED, and FOCUSED too
        // when the control has the focus. This must agree with get_accFocus, or a client would
        // hear two different answers.
        LONG flags = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (tab == Selected()) {
            flags |= STATE_SYSTEM_SELECTED;
            if (GetFocus() == hwnd_)
                flags |= STATE_SYSTEM_FOCUSED;
        }
        state->vt = VT_I4;
        state->lVal = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        // An id that is out of range takes the same branch as a tab; Nothing tells them apart and
        // returns E_INVALIDARG for it.
        return Tab(child) == 0 ? standard_->get_accValue(child, value) : Nothing(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return Tab(child) == 0 ? standard_->get_accDescription(child, text) : Nothing(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return Tab(child) == 0 ? standard_->get_accHelp(child, help) : Nothing(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        if (Tab(child) == 0)
            return standard_->get_accHelpTopic(file, child, topic);
        // Cleared before Nothing runs, since Nothing only handles the string.
        if (topic)
            *topic = 0;
        return Nothing(child, file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return Tab(child) == 0 ? standard_->get_accKeyboardShortcut(child, shortcut) : Nothing(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        const LONG tab = Tab(child);
        // Splits the two cases that are not tabs: 0 goes to the standard object and -1 is an
        // invalid id.
        if (tab <= 0)
            return tab == 0 ? standard_->get_accDefaultAction(child, action) : E_INVALIDARG;
        if (!action)
            return E_POINTER;
        // The name shown for the action that accDoDefaultAction carries out on a tab, which is to
        // pick it.
        static constexpr wchar_t kSwitch[] = L"切换";
        *action = LoadOleacc()->allocString(kSwitch, static_cast<UINT>(lstrlenW(kSwitch)));
        return *action ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        const LONG tab = Tab(child);
        if (tab <= 0)
            return tab == 0 ? standard_->accSelect(flags, child) : E_INVALIDARG;
        // A tab control has a single selection, so the flags that extend, add to or remove from a
        // selection are refused.
        if (flags & ~(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))
            return E_INVALIDARG;
        if (flags & SELFLAG_TAKESELECTION)
            Pick(tab);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        const LONG tab = Tab(child);
        if (tab <= 0)
            return tab == 0 ? standard_->accDoDefaultAction(child) : E_INVALIDARG;
        // Takes the same route as accSelect, so the parent window is notified in both cases.
        Pick(tab);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        const LONG tab = Tab(child);
        if (tab <= 0)
            return tab == 0 ? standard_->accLocation(left, top, width, height, child) : E_INVALIDARG;
        if (!left || !top || !width || !height)
            return E_POINTER;
        RECT rect{};
        // The control reports the rectangle in its own client coordinates. S_FALSE covers a tab it
        // gives no rectangle for.
        if (!SendMessageW(hwnd_, TCM_GETITEMRECT, static_cast<WPARAM>(tab - 1), reinterpret_cast<LPARAM>(&rect)))
            return S_FALSE;
        // Converts both corners, hence the count of 2, to screen coordinates, which is what
        // accLocation has to report.
        MapWindowPoints(hwnd_, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        const LONG tab = Tab(start);
        if (tab < 0)
            return E_INVALIDARG;
        if (!end)
            return E_POINTER;
        const LONG count = Count();
        // 0 means there is nowhere to go. With three tabs, next from 3 and previous from 1 both
        // end at 0, as does moving up or down from a tab, and so does asking an empty control for
        // its first or last child.
        LONG to = 0;
        if (tab == 0 && direction == NAVDIR_FIRSTCHILD)
            to = count > 0 ? 1 : 0;
        else if (tab == 0 && direction == NAVDIR_LASTCHILD)
            to = count;
        else if (tab == 0)
            return standard_->accNavigate(direction, start, end);
        else if (direction == NAVDIR_NEXT || direction == NAVDIR_RIGHT)
            to = tab < count ? tab + 1 : 0;
        else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_LEFT)
            to = tab - 1;
        if (to <= 0) {
            end->vt = VT_EMPTY;
            return S_FALSE;
        }
        return Item(to, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        if (!child)
            return E_POINTER;
        TCHITTESTINFO hit{};
        hit.pt = POINT{left, top};
        // The point arrives in screen coordinates, while TCM_HITTEST expects client ones.
        ScreenToClient(hwnd_, &hit.pt);
        const LRESULT tab = SendMessageW(hwnd_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        // The message returns -1 when the point is on no tab; the standard object then decides,
        // for instance for a point on the page area.
        if (tab >= 0)
            return Item(static_cast<LONG>(tab) + 1, child);
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Asked of the control on each call and not cached, so child ids are checked against the tabs
    // present at that moment.
    LONG Count() const { return static_cast<LONG>(SendMessageW(hwnd_, TCM_GETITEMCOUNT, 0, 0)); }
    // The selected tab, 1 to the count, or 0.
    LONG Selected() const { return static_cast<LONG>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0)) + 1; }
    // The tab a child id names: 0 for the control itself, -1 for none.
    LONG Tab(const VARIANT& child) const {
        if (child.vt != VT_I4)
            return -1;
        // With two tabs, ids 0 to 2 are accepted and 3 gives -1.
        return child.lVal >= 0 && child.lVal <= Count() ? child.lVal : -1;
    }
    static HRESULT Item(LONG id, VARIANT* out) {
        out->vt = VT_I4;
        out->lVal = id;
        return S_OK;
    }
    // The shared answer for text a tab doesn't have: a null string with S_FALSE, or E_INVALIDARG
    // if the id names no tab.
    HRESULT Nothing(const VARIANT& child, BSTR* out) const {
        if (Tab(child) < 0)
            return E_INVALIDARG;
        if (out)
            *out = nullptr;
        return S_FALSE;
    }
    // Picks a tab as a click on it does: the window is asked and told, and
    // shows its page.
    void Pick(LONG tab) const {
        // Picking the current tab does nothing, so the parent gets no notification for a page that
        // is already showing.
        if (tab == Selected())
            return;
        HWND parent = GetParent(hwnd_);
        // TCM_SETCURSEL sends neither TCN_SELCHANGING nor TCN_SELCHANGE, so both are sent by hand,
        // in the order a click produces them.
        NMHDR header{hwnd_, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_)), static_cast<UINT>(TCN_SELCHANGING)};
        // A nonzero answer from the parent forbids the change, and the selection stays as it was.
        if (SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)))
            return;
        SendMessageW(hwnd_, TCM_SETCURSEL, static_cast<WPARAM>(tab - 1), 0);
        // Has to follow TCM_SETCURSEL, because it reads the current selection from the control to
        // know which tab to announce.
        AnnouncePageTabSelected(hwnd_);
        header.code = static_cast<UINT>(TCN_SELCHANGE);
        SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
};

// Needs no record like Named: the user data holds the original procedure itself, so there is
// nothing to free at WM_NCDESTROY.
LRESULT CALLBACK PageTabsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    } else if (AsksForClient(message, lParam)) {
        if (const LRESULT result = AnswerGetObject(hwnd, wParam, [&](IAccessible* standard) {
                return new PageTabsAccessible(hwnd, standard);
            }))
            return result;
    } else if (message == WM_SETFOCUS) {
        // The system says the control took the focus; a screen reader then
        // hears which tab has it.
        const LRESULT result = CallWindowProcW(original, hwnd, message, wParam, lParam);
        // Comes after the original procedure, so that the event for the tab follows the one for
        // the control and is the last a screen reader hears.
        AnnouncePageTabFocused(hwnd);
        return result;
    }
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

}  // namespace

// Call this once per control, and only on one whose GWLP_USERDATA is otherwise unused: a second
// call would store NamedControlProc as its own original and recurse without end. The characters
// behind `name` are not copied.
void SetAccessibleName(HWND control, std::u16string_view name) {
    auto* named = new Named{reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC)), name};
    // Set before the procedure is swapped, because NamedControlProc dereferences this pointer on
    // the first message it gets.
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(named));
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NamedControlProc));
}

// The user data slot takes the original procedure before the new one goes in, so PageTabsProc
// finds it from its first message on. Calling this twice would make PageTabsProc its own original.
void MakePageTabsAccessible(HWND tabs) {
    SetWindowLongPtrW(tabs, GWLP_USERDATA, GetWindowLongPtrW(tabs, GWLP_WNDPROC));
    SetWindowLongPtrW(tabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PageTabsProc));
}

// Announces by child id, the index plus 1: the tab at index 0 goes out as id 1, because id 0 would
// mean the whole control. With no tab selected nothing is sent.
void AnnouncePageTabSelected(HWND tabs) {
    const LRESULT selected = SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
    if (selected >= 0)
        NotifyWinEvent(EVENT_OBJECT_SELECTION, tabs, OBJID_CLIENT, static_cast<LONG>(selected) + 1);
}

void AnnouncePageTabFocused(HWND tabs) {
    const LRESULT selected = SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
    // The focus is checked again because handling WM_SETFOCUS may already have moved it elsewhere
    // by the time this runs.
    if (selected >= 0 && GetFocus() == tabs)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, tabs, OBJID_CLIENT, static_cast<LONG>(selected) + 1);
}

}  // namespace ui::win32
