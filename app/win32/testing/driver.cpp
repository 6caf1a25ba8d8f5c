// The contract suite's driver for the Win32 front end: the window is built in
// this process and worked through its native controls, as a user's input
// would work it.
#include "ui/testing/driver.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <chrono>
#include <iterator>
#include <thread>
#include <utility>

#include "app/bindings.h"
#include "app/win32/program.h"
#include "ui/testing/waits.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/keys.h"
#include "ui/win32/main_window.h"
#include "ui/win32/testing/probe.h"

namespace ui::testing {

namespace {

using ui::win32::MainWindow;

using probe::ClassOf;
using probe::FromWide;
using probe::TextOf;

class Win32Driver;
Win32Driver* g_driver = nullptr;  // for the message box watcher's timer procedure

class Win32Driver final : public Driver {
public:
    Win32Driver() {
        g_driver = this;
        // A screen reader's questions go through COM.
        com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }

    ~Win32Driver() override {
        if (watcher_)
            KillTimer(nullptr, watcher_);
        if (MainWindow::Instance())
            Close();
        if (com_)
            CoUninitialize();
        if (g_driver == this)
            g_driver = nullptr;
    }

    void Build(bool bindRoutines) override {
        window_ = MainWindow::Build(GetModuleHandleW(nullptr));
        if (!window_)
            std::abort();
        if (bindRoutines)
            app::BindRoutines(*window_);
    }

    void Start(std::function<void()> atCreated) override {
        Build(false);
        app::StartUp({[this] { app::BindRoutines(*window_); },
                      [this, &atCreated] {
                          if (atCreated)
                              atCreated();
                          Show();
                      }});
    }

    void Show() override { window_->Show(); }

    void Close() override {
        window_->Close();
        window_ = nullptr;
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    void Type(ControlRef box, std::u16string_view text) override {
        const std::wstring wide = probe::Wide(text);
        SendMessageW(window_->Control(box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }

    void TypeKeys(ControlRef box, std::u16string_view keys) override {
        for (char16_t key : keys)
            SendMessageW(window_->Control(box), WM_CHAR, key, 1);
    }

    Selection SelectionOf(ControlRef box) override {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(window_->Control(box), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }

    void Select(ControlRef box, Selection selection) override {
        SendMessageW(window_->Control(box), EM_SETSEL, static_cast<WPARAM>(selection.start), selection.end);
    }

    void Undo(ControlRef box) override { SendMessageW(window_->Control(box), WM_UNDO, 0, 0); }

    bool Visible(ControlRef control) override { return IsWindowVisible(window_->Control(control)) != FALSE; }

    std::u16string Shown(ControlRef control) override { return FromWide(TextOf(window_->Control(control))); }

    std::u16string Cell(ControlRef list, int row, int column) override {
        wchar_t text[512] = {};
        ListView_GetItemText(window_->Control(list), row, column, text, 512);
        return FromWide(text);
    }

    int ColumnCount(ControlRef list) override { return window_->Controls().ListNamed(list).ColumnCount(); }

    bool CanUndo(ControlRef box) override { return SendMessageW(window_->Control(box), EM_CANUNDO, 0, 0) != 0; }

    void Click(ControlRef button) override { SendMessageW(window_->Control(button), BM_CLICK, 0, 0); }

    void SelectPage(int index) override {
        HWND tabs = window_->Control(u"选择夹1");
        RECT item{};
        TabCtrl_GetItemRect(tabs, index, &item);
        const LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(tabs, WM_LBUTTONUP, 0, point);
    }

    void Press(Keystroke keystroke) override {
        struct Modifier {
            bool held;
            BYTE key;
            BYTE leftKey;
        };
        const Modifier modifiers[] = {{keystroke.ctrl, VK_CONTROL, VK_LCONTROL},
                                      {keystroke.shift, VK_SHIFT, VK_LSHIFT},
                                      {keystroke.alt, VK_MENU, VK_LMENU}};
        const auto [key, extended] = ui::win32::VirtualKeyOf(keystroke.key);
        BYTE state[256];
        GetKeyboardState(state);
        // Each transition as the keyboard makes it: the key state changed
        // first (what GetKeyState answers while the message is handled),
        // then the message to the window with the keyboard focus, handled by
        // the program's loop before the next.
        // Alt held, the keys pressed meanwhile are system keys, marked with
        // Alt's context code; Alt let go after another key comes as a plain
        // key going up, and opens no menu.
        for (const Modifier& modifier : modifiers) {
            if (modifier.held)
                Transition(state, modifier.key, modifier.leftKey, false, true, modifier.key == VK_MENU);
        }
        Transition(state, key, 0, extended, true, keystroke.alt);
        Transition(state, key, 0, extended, false, keystroke.alt);
        for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
            if (it->held)
                Transition(state, it->key, it->leftKey, false, false, false);
        }
    }

    bool DroppedDown(ControlRef combo) override {
        return SendMessageW(window_->Control(combo), CB_GETDROPPEDSTATE, 0, 0) != 0;
    }

    void WatchClicks(ControlRef button, std::function<void()> onClick) override {
        window_->OnClick(button, Then(window_->BoundRoutine(button), std::move(onClick)));
    }

    bool WindowOpen() override {
        // Closed, the window is gone with its data.
        if (!window_ || MainWindow::Instance() != window_) {
            window_ = nullptr;
            return false;
        }
        return IsWindowVisible(window_->Hwnd()) != FALSE;
    }

    std::u16string AccessibleName(ControlRef control) override {
        return probe::FromWide(probe::ReadAccessible(window_->Control(control)).name);
    }

    void Focus(ControlRef control) override { SetFocus(window_->Control(control)); }

    std::u16string FocusedControl() override {
        if (!WindowOpen())
            return {};
        const FormControl* focused = ui::win32::FormControlIn(window_->Hwnd(), GetFocus());
        return focused ? std::u16string(focused->name) : std::u16string();
    }

    Rect WindowFrame() override {
        RECT frame{};
        GetWindowRect(window_->Hwnd(), &frame);
        return {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
    }

    bool MoveWindowTo(int left, int top) override {
        SetWindowPos(window_->Hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return RunUntil([&] {
            const Rect frame = WindowFrame();
            return frame.left == left && frame.top == top;
        }, kWaitMs);
    }

    bool Minimise() override {
        HWND window = window_->Hwnd();
        PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        if (!RunUntil([&] { return IsIconic(window) != FALSE; }, kWaitMs))
            return false;
        // Windows takes the keyboard focus from a minimised window, which may
        // stay the active one; Wine 8 leaves it where it was, so it is taken
        // here as Windows does.
        if (HWND focus = GetFocus(); focus && (focus == window || IsChild(window, focus)))
            SetFocus(nullptr);
        return true;
    }

    bool Restore() override {
        HWND window = window_->Hwnd();
        const auto restored = [&] { return !IsIconic(window) && IsWindowVisible(window) && GetActiveWindow() == window; };
        // Under Wine the window manager iconifies the window after the
        // program has taken it as minimised; a restore asked before that is
        // undone by it. So the restore is asked again, as a user clicks the
        // task bar again, until the window is back or the wait is over.
        constexpr int kAskAgainMs = 2'000;
        for (int waited = 0; waited < kWaitMs; waited += kAskAgainMs) {
            PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
            if (RunUntil(restored, kAskAgainMs))
                return true;
        }
        return restored();
    }

    int32_t TimerPeriod(ControlRef timer) override { return window_->TimerPeriod(timer); }
    int64_t LastTickNs(ControlRef timer) override { return window_->TimerLastTickNs(timer); }

    void WatchTicks(ControlRef timer, std::function<void()> onTick) override {
        window_->OnTick(timer, Then(window_->BoundRoutine(timer), std::move(onTick)));
    }

    // The routine bound to a control, if any, followed by `then`.
    static MainWindow::Routine Then(MainWindow::Routine bound, std::function<void()> then) {
        return [bound = std::move(bound), then = std::move(then)] {
            if (bound)
                bound();
            then();
        };
    }

    bool RunUntil(const std::function<bool()>& done, int timeoutMs) override {
        const int64_t deadline = NowNs() + int64_t{timeoutMs} * 1'000'000;
        while (!done()) {
            if (NowNs() >= deadline)
                return false;
            MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            MainWindow::DeliverWaiting();  // a closed window's quit too: the test goes on
        }
        return true;
    }

    void Run(int ms) override { (void)RunUntil([] { return false; }, ms); }

    int64_t NowNs() override { return MainWindow::NowNs(); }

    void Block(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    void AnswerMessageBoxes(int delayMs, std::function<void()> whileOpen, std::function<bool()> holdOpen) override {
        delayMs_ = delayMs;
        whileOpen_ = std::move(whileOpen);
        holdOpen_ = std::move(holdOpen);
        if (!watcher_)
            watcher_ = SetTimer(nullptr, 0, 1, &Win32Driver::Watch);
    }

    std::vector<SeenMessageBox> SeenMessageBoxes() override { return seen_; }

private:
    // One key going down or up: the thread's key state set as the keyboard
    // sets it, and the key message (a system key's while Alt is down) posted
    // to the focus, or to the active window when no control has the focus,
    // as the system does; then the loop handles it and everything it brings
    // on, TranslateMessage making the character of a key that types one.
    void Transition(BYTE (&state)[256], BYTE key, BYTE leftKey, bool extended, bool down, bool system) {
        state[key] = down ? 0x80 : 0;
        if (leftKey)
            state[leftKey] = down ? 0x80 : 0;
        SetKeyboardState(state);
        HWND target = GetFocus();
        if (!target)
            target = GetActiveWindow();
        if (!target)
            return;  // nothing of this thread has the keyboard
        const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC) & 0xFF) << 16);
        if (extended)
            data |= LPARAM{1} << 24;
        if (system)
            data |= LPARAM{1} << 29;  // the context code: Alt is down
        if (!down)
            data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
        PostMessageW(target, message, key, data);
        Drain();
    }

    // Handles every message waiting for the thread, and those they bring on,
    // as the program's loop does, until none is left.
    static void Drain() { MainWindow::DeliverWaiting(); }

    struct OpenBox {
        HWND box;
        int64_t answerAtNs;
    };

    static void CALLBACK Watch(HWND, UINT, UINT_PTR, DWORD) {
        if (g_driver)
            g_driver->Poll();
    }

    static BOOL CALLBACK CollectBox(HWND hwnd, LPARAM boxes) {
        if (ClassOf(hwnd) == L"#32770" && IsWindowVisible(hwnd))
            reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(hwnd);
        return TRUE;
    }

    void Poll() {
        std::vector<HWND> boxes;
        EnumThreadWindows(GetCurrentThreadId(), &Win32Driver::CollectBox, reinterpret_cast<LPARAM>(&boxes));
        for (HWND box : boxes) {
            if (GetPropW(box, L"QorvaneAnswered"))
                continue;
            SetPropW(box, L"QorvaneAnswered", reinterpret_cast<HANDLE>(1));
            seen_.push_back(probe::ReadMessageBox(box, window_ ? window_->Hwnd() : nullptr));
            open_.push_back({box, NowNs() + int64_t{delayMs_} * 1'000'000});
            if (whileOpen_)
                whileOpen_();
        }
        const int64_t now = NowNs();
        for (auto it = open_.begin(); it != open_.end();) {
            if (!IsWindow(it->box)) {
                it = open_.erase(it);
            } else if (now >= it->answerAtNs && !(holdOpen_ && holdOpen_())) {
                PostMessageW(it->box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(it->box, IDOK)));
                it->answerAtNs = INT64_MAX;
                ++it;
            } else {
                ++it;
            }
        }
    }

    MainWindow* window_ = nullptr;
    bool com_ = false;
    UINT_PTR watcher_ = 0;
    int delayMs_ = 0;
    std::function<void()> whileOpen_;
    std::function<bool()> holdOpen_;
    std::vector<SeenMessageBox> seen_;
    std::vector<OpenBox> open_;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
    return std::make_unique<Win32Driver>();
}

}  // namespace ui::testing
