// RandomInput: a random session with the keyboard and the mouse as a user
// gives them (SendInput): keys of every kind, clicks anywhere in the
// window, typed and pasted text (Chinese too), page switches, the message
// boxes of the runs answered now and then; at the end Esc. The program must
// never end on the way, and end at Esc with 0. QORVANE_RANDOM_SEED and
// QORVANE_RANDOM_STEPS set the seed and the length; a failure names the
// seed and the step.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include "e2e/win32/program.h"

namespace e2e {

namespace {

constexpr unsigned long kDefaultSeed = 20261217;
constexpr unsigned long kDefaultSteps = 150;

struct NamedKeys {
    const char* name;
    std::vector<WORD> keys;  // held down together, in this order
};

// Every key the window or a box does something with, and some it ignores.
// Not Esc: it closes the window, which is the session's last step.
const std::vector<NamedKeys>& Keys() {
    static const std::vector<NamedKeys> keys = {
        {"Tab", {VK_TAB}},
        {"Shift+Tab", {VK_SHIFT, VK_TAB}},
        {"Ctrl+Tab", {VK_CONTROL, VK_TAB}},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}},
        {"Ctrl+PageDown", {VK_CONTROL, VK_NEXT}},
        {"Ctrl+PageUp", {VK_CONTROL, VK_PRIOR}},
        {"Left", {VK_LEFT}},
        {"Right", {VK_RIGHT}},
        {"Up", {VK_UP}},
        {"Down", {VK_DOWN}},
        {"Home", {VK_HOME}},
        {"End", {VK_END}},
        {"Shift+Left", {VK_SHIFT, VK_LEFT}},
        {"Shift+Right", {VK_SHIFT, VK_RIGHT}},
        {"Shift+Home", {VK_SHIFT, VK_HOME}},
        {"Shift+End", {VK_SHIFT, VK_END}},
        {"Ctrl+Left", {VK_CONTROL, VK_LEFT}},
        {"Ctrl+Right", {VK_CONTROL, VK_RIGHT}},
        {"Ctrl+Shift+Left", {VK_CONTROL, VK_SHIFT, VK_LEFT}},
        {"Backspace", {VK_BACK}},
        {"Delete", {VK_DELETE}},
        {"Ctrl+Backspace", {VK_CONTROL, VK_BACK}},
        {"Ctrl+Delete", {VK_CONTROL, VK_DELETE}},
        {"Ctrl+A", {VK_CONTROL, 'A'}},
        {"Ctrl+C", {VK_CONTROL, 'C'}},
        {"Ctrl+X", {VK_CONTROL, 'X'}},
        {"Ctrl+V", {VK_CONTROL, 'V'}},
        {"Ctrl+Z", {VK_CONTROL, 'Z'}},
        {"Ctrl+Y", {VK_CONTROL, 'Y'}},
        {"Ctrl+Shift+Z", {VK_CONTROL, VK_SHIFT, 'Z'}},
        {"Ctrl+K", {VK_CONTROL, 'K'}},
        {"Return", {VK_RETURN}},
        {"Space", {VK_SPACE}},
        {"Alt+Down", {VK_MENU, VK_DOWN}},
        {"F1", {VK_F1}},
        {"PageDown", {VK_NEXT}},
        {"PageUp", {VK_PRIOR}},
        {"Insert", {VK_INSERT}},
        {"Shift+Insert", {VK_SHIFT, VK_INSERT}},
    };
    return keys;
}

const std::vector<std::wstring>& Texts() {
    static const std::vector<std::wstring> texts = {
        L"1", L"49", L"-3", L"1e309", L"0.5", L"关键词", L"优化 标题", L"abc def", L"   ", L"９９", L"x",
    };
    return texts;
}

const std::vector<std::wstring>& ClipboardTexts() {
    static const std::vector<std::wstring> texts = {
        L"粘贴的标题", L"12345", L"line one\r\nline two", std::wstring(299, L'0') + L"7", L"tab\tin",
    };
    return texts;
}

// The number the environment variable `name` holds, or `fallback` when it is
// not set.
void ReadNumber(const char* name, unsigned long fallback, unsigned long& number) {
    number = fallback;
    const char* value = std::getenv(name);
    if (!value || !*value)
        return;
    char* end = nullptr;
    number = std::strtoul(value, &end, 10);
    ASSERT_EQ(*end, '\0') << name << " is not a number: " << value;
}

// Types text as the keyboard gives it: a character of the keyboard by its
// key, with Shift when it takes Shift; any other (Chinese, full-width) as a
// Unicode character of an input method.
void TypeText(const std::wstring& text) {
    for (wchar_t c : text) {
        const SHORT scan = c < 0x80 ? VkKeyScanW(c) : -1;
        const WORD key = LOBYTE(scan);
        const BYTE shifts = HIBYTE(scan);
        if (scan == -1 || (shifts & ~1) != 0) {
            Program::KeyText(std::wstring(1, c));
        } else if (shifts & 1) {
            Program::Chord({VK_SHIFT, key});
        } else {
            Program::Chord({key});
        }
    }
}

BOOL CALLBACK AddComboBox(HWND hwnd, LPARAM found) {
    if (probe::IsClass(hwnd, WC_COMBOBOXW))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
    return TRUE;
}

// Windows the program made, as another process hears of them: the message
// box that a tick of a run opens is one.
int g_windowsMade = 0;

void CALLBACK CountWindowMade(HWINEVENTHOOK, DWORD, HWND, LONG object, LONG, DWORD, DWORD) {
    if (object == OBJID_WINDOW)
        ++g_windowsMade;
}

class Session {
public:
    Session(Program& program, unsigned long seed) : program_(program), seed_(seed), random_(seed) {
        // The driver's own window, which owns what it puts on the clipboard.
        clipboardOwner_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~Session() {
        if (clipboardOwner_)
            DestroyWindow(clipboardOwner_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One random step; says what it did.
    void Step(unsigned long index) {
        where_ = "seed " + std::to_string(seed_) + ", step " + std::to_string(index);
        switch (Below(8U)) {
        case 0:
        case 1:
        case 2: {
            const NamedKeys& key = Keys()[Below(Keys().size())];
            Activate();
            Program::Chord(key.keys);
            Did("key", key.name);
            break;
        }
        case 3: {
            const std::wstring& text = Texts()[Below(Texts().size())];
            Activate();
            TypeText(text);
            Did("typed", "\"" + Utf8(text) + "\"");
            break;
        }
        case 4: {
            const std::wstring& text = ClipboardTexts()[Below(ClipboardTexts().size())];
            PutOnClipboard(text);
            Activate();
            Program::Chord({VK_CONTROL, 'V'});
            Did("pasted", "\"" + Utf8(text.substr(0, 20)) + (text.size() > 20 ? "...\"" : "\""));
            break;
        }
        case 5:
        case 6: {
            const RECT client = ClientArea();
            const POINT point{client.left + static_cast<LONG>(Below(static_cast<size_t>(client.right - client.left))),
                              client.top + static_cast<LONG>(Below(static_cast<size_t>(client.bottom - client.top)))};
            Program::ClickAt(point);
            Did("clicked", "at " + std::to_string(point.x) + "," + std::to_string(point.y));
            break;
        }
        case 7:
            // A message box in front is answered now and then, as a user would.
            if (program_.MessageBox()) {
                AnswerMessageBox();
                Did("answered a message box", "");
            } else {
                const int64_t until = NowMs() + 100 * static_cast<int64_t>(Below(5U));
                WaitFor([&] { return NowMs() >= until; }, where_ + ": a pause");
                Did("waited", "");
            }
            break;
        }
        recent_.push_back("step " + std::to_string(index) + ": " + did_);
        if (recent_.size() > 4)
            recent_.pop_front();
        ExpectRunning(where_ + " (" + did_ + ")");
    }

    void PrintTally() const {
        for (const auto& [did, count] : tally_)
            std::printf("   %s: %d\n", did.c_str(), count);
        std::fflush(stdout);
    }

    // Whatever is still open in front of the window is answered, a
    // drop-down left open is closed by a click on the empty end of the tab
    // strip, then Esc. A message box that a tick of a run opens meanwhile
    // is answered too, and Esc pressed again.
    void Close() {
        where_ = "seed " + std::to_string(seed_) + ", at the end";
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, &CountWindowMade,
                                             program_.Pid(), 0, WINEVENT_OUTOFCONTEXT);
        for (int attempt = 1;; ++attempt) {
            ASSERT_LE(attempt, 10) << where_ << ": message boxes kept opening before Esc";
            while (program_.MessageBox())
                AnswerMessageBox();
            bool clicked = false;
            ClickTabStrip(clicked);
            if (!clicked) {
                std::printf("   a message box opened before the click on the tab strip: it is answered first\n");
                continue;
            }
            ExpectAnswers();
            if (program_.NextMessageBox())
                continue;
            Activate();
            g_windowsMade = 0;
            Program::Chord({VK_ESCAPE});
            // A box that took the Esc and closed at it leaves the window
            // there, answering, with no box open.
            const bool answered = WaitFor([&] {
                return program_.Ended() || program_.MessageBox()
                       || (g_windowsMade > 0 && IsWindow(program_.Window()) && program_.Answers() && IsWindow(program_.Window()));
            }, where_ + ": the program to end at Esc");
            if (program_.Ended())
                break;
            ASSERT_TRUE(answered) << where_ << ": Esc did not end the program";
            std::printf("   a message box opened as Esc was pressed: it is answered, and Esc pressed again\n");
        }
        if (hook)
            UnhookWinEvent(hook);
        EXPECT_EQ(program_.Finish(), 0u) << where_ << ": Esc ends the program with exit code 0";
    }

private:
    // A number from 0 to n - 1.
    size_t Below(size_t n) { return static_cast<size_t>(random_()) % n; }

    void Did(const std::string& kind, const std::string& detail) {
        did_ = detail.empty() ? kind : kind + " " + detail;
        ++tally_[kind];
    }

    // The window's client area on the screen, as far as the screen shows it.
    RECT ClientArea() const {
        RECT client{};
        GetClientRect(program_.Window(), &client);
        MapWindowPoints(program_.Window(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        client.right = std::min<LONG>(client.right, GetSystemMetrics(SM_CXSCREEN));
        client.bottom = std::min<LONG>(client.bottom, GetSystemMetrics(SM_CYSCREEN));
        return client;
    }

    // After every step the program still runs, its window is there, and it
    // answers: a message sent to its window comes back from its loop (the
    // loop of a message box when one is open). The input of a step may still
    // wait in its queue then, so a failure lists the steps just before.
    void ExpectRunning(const std::string& what) const {
        std::string failure;
        if (program_.Ended())
            failure = "the program ended";
        else if (!IsWindow(program_.Window()))
            failure = "the window closed";
        else if (!program_.Answers())
            failure = program_.Ended() ? "the program ended"
                                       : "the program did not answer a message within " + std::to_string(kWaitMs / 1000) + " s";
        if (failure.empty())
            return;
        std::string steps;
        for (const std::string& step : recent_)
            steps += "\n   " + step;
        FAIL() << what << ": " << failure << "; the last steps:" << steps;
    }

    // The window is made active before a key goes to it, as a user's would
    // be, unless a message box is in front.
    void Activate() const {
        HWND window = program_.Window();
        if (program_.MessageBox() || GetForegroundWindow() == window)
            return;
        SetForegroundWindow(window);
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window || program_.MessageBox(); },
                            where_ + ": the window to become active"))
            << where_ << ": the window did not become active";
    }

    // Answers the message box on top with Return, once it has the keyboard,
    // and waits until it is gone.
    void AnswerMessageBox() const {
        HWND box = program_.MessageBox();
        if (!box)
            return;
        if (GetForegroundWindow() != box)
            SetForegroundWindow(box);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box) || (GetForegroundWindow() == box && program_.Input().hwndActive == box); },
                            where_ + ": the message box to take the keyboard"))
            << where_ << ": the message box did not take the keyboard (" << program_.DescribeInput() << ")";
        if (!IsWindow(box))
            return;
        Program::Chord({VK_RETURN});
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, where_ + ": the message box to close at Return"))
            << where_ << ": Return did not close the message box";
    }

    // Waits until the program has handled what came before: then a message
    // box it opens for it is there, shown or still being made.
    void ExpectAnswers() const {
        ASSERT_TRUE(program_.Answers()) << where_ << ": the program did not answer a message within " << kWaitMs / 1000 << " s";
    }

    // A click on the empty end of the tab strip, right of the last tab:
    // closes a drop-down left open, and does nothing else. Not `clicked`,
    // with nothing clicked, when a message box came first: the input of the
    // last steps may still have been on its way and opened one. The caller
    // answers it and comes back.
    void ClickTabStrip(bool& clicked) const {
        clicked = false;
        // A message box keeps the window disabled from before it shows until
        // after it has gone, and a disabled window takes no click.
        HWND window = program_.Window();
        ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(window) || program_.MessageBox(); },
                            where_ + ": the window to take input, or a message box to show"))
            << where_ << ": the window stayed disabled with no message box shown (" << program_.DescribeInput() << ")";
        HWND tabs = program_.Tabs();
        RECT strip{};
        GetWindowRect(tabs, &strip);
        const RECT first = program_.TabRect(0);
        const RECT last = program_.TabRect(static_cast<int>(program_.TabTitles().size()) - 1);
        const POINT point{strip.right - Scale(8), strip.top + (first.top + first.bottom) / 2};
        const bool covered = WindowFromPoint(point) != tabs;
        if (covered && (!IsWindowEnabled(window) || program_.NextMessageBox()))
            return;
        ASSERT_FALSE(point.x <= strip.left + last.right || covered)
            << where_ << ": the tab strip has no empty end to click right of its last tab";
        Program::ClickAt(point);
        const bool closed = WaitFor([&] {
            std::vector<HWND> combos;
            EnumChildWindows(program_.Window(), &AddComboBox, reinterpret_cast<LPARAM>(&combos));
            for (HWND combo : combos) {
                if (SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0))
                    return false;
            }
            return true;
        }, where_ + ": every drop-down to be closed");
        EXPECT_TRUE(closed) << where_ << ": a click on the empty end of the tab strip leaves no drop-down open";
        ExpectRunning(where_ + " (a click on the tab strip)");
        clicked = true;
    }

    // Puts text on the clipboard, as another program's copy does.
    void PutOnClipboard(const std::wstring& text) const {
        // The program may have it open for a copy of its own a moment longer.
        ASSERT_NE(clipboardOwner_, nullptr) << "cannot make a window to own the clipboard";
        ASSERT_TRUE(WaitFor([&] { return OpenClipboard(clipboardOwner_) != FALSE; }, where_ + ": the clipboard to be free"))
            << where_ << ": cannot open the clipboard";
        EmptyClipboard();
        const size_t size = (text.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
        if (memory) {
            std::memcpy(GlobalLock(memory), text.c_str(), size);
            GlobalUnlock(memory);
        }
        const bool put = memory && SetClipboardData(CF_UNICODETEXT, memory);
        if (!put && memory)
            GlobalFree(memory);
        CloseClipboard();
        ASSERT_TRUE(put) << where_ << ": cannot put text on the clipboard";
    }

    Program& program_;
    const unsigned long seed_;
    std::mt19937 random_;
    HWND clipboardOwner_ = nullptr;
    std::string where_;
    std::string did_;
    std::deque<std::string> recent_;  // what the last few steps did
    std::map<std::string, int> tally_;
};

TEST(EndToEnd, RandomInput) {
    unsigned long seed = 0;
    unsigned long steps = 0;
    ReadNumber("QORVANE_RANDOM_SEED", kDefaultSeed, seed);
    ReadNumber("QORVANE_RANDOM_STEPS", kDefaultSteps, steps);
    std::printf("seed %lu, %lu steps\n", seed, steps);
    Program program;
    program.Start();
    program.ExpectFocus(program.At(u"编辑框1"), "the window takes the keyboard with the focus in 编辑框1");

    Session session(program, seed);
    for (unsigned long step = 0; step < steps; ++step)
        session.Step(step);
    std::printf("   the program came through %lu random steps:\n", steps);
    session.PrintTally();
    session.Close();
}

}  // namespace
}  // namespace e2e
