// A random session on the whole window, the same on every front end: text
// typed over, typed into, selected and undone in every box on screen, the
// buttons clicked, the pages and the focus moved, the window minimised and
// restored, the message boxes answered, and the window closed at the end, with the routines bound as in
// the program. Nothing may crash or hang, and what the program promises holds
// at every step. The seeds and the length
// come from QORVANE_RANDOM_SEED and QORVANE_RANDOM_STEPS when set (the long
// run of bench/random_session.sh); a failure names the seed and the step,
// and QORVANE_RANDOM_TRACE prints every step.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "contract.h"

namespace contract {
namespace {

using ui::Kind;

constexpr ui::ControlRef kList = u"超级列表框1";
constexpr ui::ControlRef kClickTimer = u"时钟1";

// What random text is made of: digits, signs and points that numbers are
// read from, Latin letters, Chinese, spaces, and a few characters that GBK
// cannot hold (a text with one of those is not compared as bytes).
const std::u16string kGbkAlphabet = u"0123456789-+.eE abcxyzABC关键词标题优化软件点击，。！";
const std::u16string kOtherCharacters = u"\u00A0\u20AC\U0001F600\u05E9\u0301";

int EnvironmentNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

class RandomSession {
public:
    RandomSession(ui::testing::Driver& driver, unsigned seed) : driver_(driver), random_(seed) {
        for (const ui::FormControl& control : ui::FormControls()) {
            if (control.kind == Kind::EditBox)
                boxes_.push_back(control.name);
            else if (control.kind == Kind::Button)
                buttons_.push_back(control.name);
            if (control.kind != Kind::Timer && control.kind != Kind::GroupBox && control.kind != Kind::Label
                && control.kind != Kind::TransLabel && control.kind != Kind::Tab)
                focusable_.push_back(control.name);
        }
    }

    // One random step; returns what it did, for a failure's message.
    std::string Step() {
        switch (Pick(10)) {
        case 0:
        case 1: {
            const auto box = VisibleOne(boxes_);
            if (box.empty())
                return "no box on screen";
            const std::u16string text = Text();
            driver_.Type(box, text);
            if (Representable(text)) {
                EXPECT_EQ(Hex(ui::GetControlText(box)), Hex(Gbk(text))) << "typed over a box";
            }
            return "typed over a box";
        }
        case 2: {
            const auto box = VisibleOne(boxes_);
            if (box.empty())
                return "no box on screen";
            driver_.TypeKeys(box, Text());
            return "typed keys into a box";
        }
        case 3: {
            const auto box = VisibleOne(boxes_);
            if (box.empty())
                return "no box on screen";
            const int size = static_cast<int>(driver_.Shown(box).size());
            const int a = Pick(size + 1);
            const int b = Pick(size + 1);
            driver_.Select(box, {std::min(a, b), std::max(a, b)});
            return "selected in a box";
        }
        case 4: {
            const auto box = VisibleOne(boxes_);
            if (!box.empty())
                driver_.Undo(box);
            return "undid in a box";
        }
        case 5: {
            const auto button = VisibleOne(buttons_);
            if (!button.empty())
                driver_.Click(button);
            return "clicked a button";
        }
        case 6:
            driver_.SelectPage(Pick(4));
            return "picked a page";
        case 7: {
            const auto control = VisibleOne(focusable_);
            if (!control.empty())
                driver_.Focus(control);
            return "focused a control";
        }
        default:
            if (Pick(8) == 0)
                return MinimiseAndRestore();
            driver_.Run(Pick(40));
            return "let the loop run";
        }
    }

    // What the program promises whatever the user did.
    void Check(const std::string& where) {
        const int rows = ui::RowCount(kList);
        EXPECT_TRUE(rows == 0 || rows == 100) << where << ": the proxy list has " << rows << " rows";
        const int32_t period = driver_.TimerPeriod(kClickTimer);
        EXPECT_TRUE(period == 0 || period == 1000) << where << ": the click timer's period is " << period;
    }

private:
    // The window goes to the task bar and comes back where it was, with the
    // keyboard where the user left it.
    std::string MinimiseAndRestore() {
        const ui::Rect before = driver_.WindowFrame();
        const std::u16string focused = driver_.FocusedControl();
        EXPECT_TRUE(driver_.Minimise()) << "the window was not minimised";
        EXPECT_TRUE(driver_.Restore()) << "the window was not restored";
        if (!focused.empty()) {
            EXPECT_TRUE(driver_.RunUntil([&] { return driver_.FocusedControl() == focused; }, ui::testing::kWaitMs))
                << "the focus was in " << Describe(focused) << " and came back to "
                << Describe(driver_.FocusedControl());
        }
        const ui::Rect after = driver_.WindowFrame();
        EXPECT_TRUE(after.left == before.left && after.top == before.top && after.width == before.width
                    && after.height == before.height)
            << "the window moved or changed size over a minimise";
        return "minimised and restored the window";
    }

    int Pick(int count) { return count <= 1 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(random_); }

    std::u16string_view VisibleOne(const std::vector<std::u16string_view>& controls) {
        std::vector<std::u16string_view> shown;
        for (std::u16string_view control : controls) {
            if (driver_.Visible(control))
                shown.push_back(control);
        }
        return shown.empty() ? std::u16string_view() : shown[static_cast<size_t>(Pick(static_cast<int>(shown.size())))];
    }

    std::u16string Text() {
        std::u16string text;
        const int length = Pick(4) == 0 ? Pick(200) : Pick(12);
        for (int i = 0; i < length; ++i) {
            if (Pick(20) == 0) {
                // A whole character, a surrogate pair included.
                const size_t at = static_cast<size_t>(Pick(static_cast<int>(kOtherCharacters.size())));
                const bool pair = at + 1 < kOtherCharacters.size() && kOtherCharacters[at] >= 0xD800
                                  && kOtherCharacters[at] < 0xDC00;
                const bool low = kOtherCharacters[at] >= 0xDC00 && kOtherCharacters[at] < 0xE000;
                if (!low)
                    text += kOtherCharacters.substr(at, pair ? 2 : 1);
            } else {
                text += kGbkAlphabet[static_cast<size_t>(Pick(static_cast<int>(kGbkAlphabet.size())))];
            }
        }
        return text;
    }

    static bool Representable(std::u16string_view text) {
        return std::all_of(text.begin(), text.end(),
                           [](char16_t c) { return kGbkAlphabet.find(c) != std::u16string::npos; });
    }

    ui::testing::Driver& driver_;
    std::mt19937 random_;
    std::vector<std::u16string_view> boxes_;
    std::vector<std::u16string_view> buttons_;
    std::vector<std::u16string_view> focusable_;
};

TEST_F(ContractTest, RandomSessionKeepsTheProgramWhole) {
    const int steps = EnvironmentNumber("QORVANE_RANDOM_STEPS", 150);
    const unsigned seed = static_cast<unsigned>(EnvironmentNumber("QORVANE_RANDOM_SEED", 20261217));
    ShowAnsweringMessageBoxes();
    RandomSession session(*driver, seed);
    for (int step = 0; step < steps && !HasFailure(); ++step) {
        const std::string did = session.Step();
        if (std::getenv("QORVANE_RANDOM_TRACE"))
            std::fprintf(stderr, "step %d: %s\n", step, did.c_str());
        session.Check("seed " + std::to_string(seed) + ", step " + std::to_string(step) + " (" + did + ")");
    }
    for (const ui::testing::SeenMessageBox& box : driver->SeenMessageBoxes()) {
        EXPECT_EQ(box.caption, u"信息：");
        EXPECT_EQ(box.buttonCount, 1);
    }
    driver->Close();
}

}  // namespace
}  // namespace contract
