// The control services, against the front end this program is linked with:
// texts byte for byte in every kind of text control, the GBK boundary, the
// caret, appending, list rows, the timer rules and the message box.
#include <algorithm>
#include <string>
#include <vector>

#include "sim/tests/contract/contract.h"

namespace contract {
namespace {

using namespace std::string_literals;

class Services : public ContractTest {};

struct RoundTrip {
    const char* what;
    std::string bytes;
};

const RoundTrip kRoundTrips[] = {
    {"empty", ""},
    {"number", "1010"},
    {"line name", "\xB1\xB1\xBE\xA9\xCD\xF8\xCD\xA8-10"},                       // 北京网通-10
    {"check mark and full-width", "\xD6\xA7\xB3\xD6\xA1\xCC\xA3\xA8\xA3\xBA"},  // 支持√（：
    {"spaces only", "   "},
    {"crlf kept", "a\r\nb\r\n"},
    {"lone cr and lf", "a\rb\nc"},
    {"markup is text", "<b>10</b> &amp;"},
    // Bytes no GBK character stands for are kept as written, and so are
    // those of a character whose second byte is missing.
    {"a lead byte after a digit, at the end", "5\x81"},
    {"a lead byte alone", "\x81"},
    {"a character cut after its lead byte", "\xB1\xB1\xBE"},
    {"0x80 alone", "\x80"},
    {"0xFF alone", "\xFF"},
    {"0x80 and 0xFF between spaces", "\x80 \xFF"},
    {"a trail byte below 0x40", "\x81\x20x"},
    {"0x7F as a trail byte", "\xA1\x7F"},
    {"0xFF as a trail byte", "\xFE\xFF"},
    {"a lead byte before cr lf", "a\x81\r\nb"},
    {"a four-byte character cut short", "\x81\x30\x81"},
    {"invalid bytes between characters", "\xB1\xB1\x80\xBE\xA9\xFF\xD6\xA7"},
};

// Every kind of control whose text the services read and write.
struct TextControl {
    const char* kind;
    const char16_t* name;
};

const TextControl kTextControls[] = {
    {"single-line edit box", u"编辑框1"},
    {"single-line edit box of a count", u"编辑框3"},
    {"multi-line edit box", u"编辑框__5"},
    {"label", u"标签__1"},
    {"transparent label", u"透明标签1"},
};

TEST_F(Services, TextsReadBackByteForByteInEveryKindOfTextControl) {
    driver->Build(false);
    for (const RoundTrip& trip : kRoundTrips) {
        for (const TextControl& control : kTextControls) {
            SCOPED_TRACE(std::string(trip.what) + " in the " + control.kind);
            ui::SetControlText(control.name, trip.bytes);
            EXPECT_EQ(ui::GetControlText(control.name), trip.bytes) << Hex(ui::GetControlText(control.name));
        }
    }
}

TEST_F(Services, WrittenTextIsShownDecodedWithTheCaretAtTheStart) {
    driver->Build(false);
    driver->TypeKeys(u"编辑框2", u"abc");  // the caret after the c
    ASSERT_EQ(driver->SelectionOf(u"编辑框2"), (ui::testing::Selection{3, 3}));
    ui::SetControlText(u"编辑框2", "\xB1\xB1\xBE\xA9\xA1\xCC");
    EXPECT_EQ(driver->Shown(u"编辑框2"), u"北京√");
    EXPECT_EQ(driver->SelectionOf(u"编辑框2"), (ui::testing::Selection{0, 0}));
    ui::SetControlText(u"标签__1", "\xD6\xA7\xB3\xD6");
    EXPECT_EQ(driver->Shown(u"标签__1"), u"支持");
    EXPECT_EQ(ui::GetControlText(u"编辑框4"), "");
    EXPECT_EQ(ui::GetControlText(u"编辑框6"), "0");  // the form's initial text
    EXPECT_EQ(ui::GetControlText(u"标签__1"), "\xD6\xA7\xB3\xD6");
}

struct Typed {
    const char* what;
    std::u16string typed;
    std::string bytes;     // empty: any non-empty text will do
    bool readsBack = true;  // written back, the box shows the very characters typed
};

const Typed kTyped[] = {
    {"gbk characters", u"北京", "\xB1\xB1\xBE\xA9"},
    {"ascii", u"seo 10", "seo 10"},
    {"full-width punctuation", u"（ms）：", "\xA3\xA8ms\xA3\xA9\xA3\xBA"},
    {"euro sign", u"\u20AC", "\xA2\xE3"},
    {"emoji outside the bmp", u"😀", "\x94\x39\xFC\x36"},
    {"hangul outside gbk", u"한국", "\x83\x36\x84\x33\x82\x37\xF4\x30"},
    {"two-byte codes gbk leaves to private use", u"ǹ\u2E81\u4DAE", "\xA8\xBF\xFE\x50\xFE\x9F"},
    {"private use", u"\uE76C", "\x83\x36\xC7\x39"},
    {"lone surrogate", std::u16string(1, char16_t(0xD800)), "", false},
    {"lone surrogate between letters", u"a"s.append(1, char16_t(0xDC00)).append(u"b"), "", false},
};

TEST_F(Services, TypedCharactersAreNeverLostAndNeverReadAsEmpty) {
    driver->Build(false);
    for (const Typed& typed : kTyped) {
        SCOPED_TRACE(typed.what);
        driver->Type(u"编辑框1", typed.typed);
        const std::string text = ui::GetControlText(u"编辑框1");
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text[0], '\0');
        if (!typed.bytes.empty()) {
            EXPECT_EQ(text, typed.bytes) << Hex(text);
        }
        if (typed.readsBack) {
            ui::SetControlText(u"编辑框2", text);
            EXPECT_EQ(driver->Shown(u"编辑框2"), typed.typed);
        }
    }
}

TEST_F(Services, AppendingKeepsCrLfAndIsNotRecordedForUndo) {
    driver->Build(false);
    ui::AppendEditText(u"编辑框__5", "a\r\n");
    ui::AppendEditText(u"编辑框__5", "b\r\n");
    EXPECT_EQ(ui::GetControlText(u"编辑框__5"), "a\r\nb\r\n");
    ui::AppendEditText(u"编辑框__5", "\xD6\xA7\xB3\xD6\xA1\xCC");
    EXPECT_EQ(ui::GetControlText(u"编辑框__5"), "a\r\nb\r\n\xD6\xA7\xB3\xD6\xA1\xCC");
    EXPECT_FALSE(driver->CanUndo(u"编辑框__5"));

    ui::SetControlText(u"编辑框28", "12");
    ui::AppendEditText(u"编辑框28", "3");
    EXPECT_EQ(ui::GetControlText(u"编辑框28"), "123");
    EXPECT_EQ(driver->Shown(u"编辑框28"), u"123");

    // Bytes no character stands for, written and appended, read back as
    // they were written.
    ui::SetControlText(u"编辑框28", "5\x81");
    ui::AppendEditText(u"编辑框28", "\xFF" "6");
    EXPECT_EQ(ui::GetControlText(u"编辑框28"), "5\x81\xFF" "6") << Hex(ui::GetControlText(u"编辑框28"));
}

TEST_F(Services, AppendingMovesTheCaretToTheEndAndIsNeverUndone) {
    driver->Build(false);
    driver->TypeKeys(u"编辑框28", u"12");  // typed: the user can undo it
    driver->Select(u"编辑框28", {0, 1});
    ui::AppendEditText(u"编辑框28", "3");
    EXPECT_EQ(ui::GetControlText(u"编辑框28"), "123");
    EXPECT_EQ(driver->SelectionOf(u"编辑框28"), (ui::testing::Selection{3, 3}));  // nothing selected
    driver->Undo(u"编辑框28");
    EXPECT_EQ(ui::GetControlText(u"编辑框28"), "123");
    EXPECT_EQ(driver->Shown(u"编辑框28"), u"123");
}

TEST_F(Services, WrittenBytesGiveWayToWhatTheUserTypes) {
    driver->Build(false);
    ui::SetControlText(u"编辑框1", "5\x81");
    driver->Type(u"编辑框1", u"7");
    EXPECT_EQ(ui::GetControlText(u"编辑框1"), "7");  // the box now holds what it shows
}

TEST_F(Services, AppendingFollowsWhatTheUserTyped) {
    driver->Build(false);
    driver->Type(u"编辑框28", u"第");
    ui::AppendEditText(u"编辑框28", "2");
    EXPECT_EQ(ui::GetControlText(u"编辑框28"), "\xB5\xDA" "2");
}

TEST_F(Services, ListRows) {
    driver->Build(false);
    const char16_t* list = u"超级列表框1";
    EXPECT_EQ(ui::RowCount(list), 0);
    EXPECT_EQ(driver->ColumnCount(list), 5);
    EXPECT_EQ(ui::AddRow(list), 0);
    EXPECT_EQ(ui::AddRow(list), 1);
    EXPECT_EQ(ui::AddRow(list), 2);
    EXPECT_EQ(ui::RowCount(list), 3);
    ui::SetCellText(list, 1, 4, "\xD6\xA7\xB3\xD6\xA1\xCC");  // 支持√
    ui::SetCellText(list, 1, 0, "2");
    EXPECT_EQ(driver->Cell(list, 1, 4), u"支持√");
    EXPECT_EQ(driver->Cell(list, 1, 0), u"2");
    EXPECT_EQ(driver->Cell(list, 0, 0), u"");  // a new row's cells are empty
    ui::SetCellText(list, 1, 5, "x");          // past the last column
    ui::SetCellText(list, 3, 0, "x");          // past the last row
    ui::SetCellText(list, -1, 0, "x");
    EXPECT_EQ(ui::RowCount(list), 3);
    EXPECT_EQ(driver->ColumnCount(list), 5);
    ui::ClearRows(list);
    EXPECT_EQ(ui::RowCount(list), 0);
    EXPECT_EQ(driver->ColumnCount(list), 5);
    EXPECT_EQ(ui::AddRow(list), 0);
}

// ------------------------------------------------------------------ timers

TEST_F(Services, NegativePeriodStopsTheTimer) {
    driver->Build(false);
    int ticks = 0;
    driver->WatchTicks(u"时钟1", [&] { ++ticks; });
    ui::SetTimerPeriod(u"时钟1", 30);
    EXPECT_EQ(driver->TimerPeriod(u"时钟1"), 30);
    ui::SetTimerPeriod(u"时钟1", -5);
    const int64_t stopped = driver->NowNs();
    EXPECT_EQ(driver->TimerPeriod(u"时钟1"), 0);
    // Still running, it would tick 30 ms after the first call; watched until
    // then and two periods more.
    RunPast(*driver, stopped + 90 * kMs);
    EXPECT_EQ(ticks, 0);
}

// Set again while it runs, 时钟1 either keeps its phase or starts it anew. A
// tick of 时钟__1 400 ms into 时钟1's first period sets 时钟1's period
// again, and sets 时钟__1 going once more as a witness, due halfway between
// the moment 时钟1 owes its next tick if it kept its phase and the moment it
// would tick if it started anew. Which of the two ticks first tells which it
// did: the timers deliver overdue ticks in the order they fell due, so the
// verdict holds however late a busy machine delivers them.
struct PhaseCase {
    const char* what;
    int32_t again;  // the period set the second time; the first is 1000
    bool kept;
};

const PhaseCase kPhases[] = {
    {"the same period keeps the phase", 1000, true},
    {"another period restarts it", 1001, false},
    {"a shorter one restarts it too", 999, false},
};

TEST_F(Services, SettingThePeriodAgainKeepsThePhaseOnlyForTheSamePeriod) {
    for (const PhaseCase& phase : kPhases) {
        SCOPED_TRACE(phase.what);
        driver = ui::testing::MakeDriver();
        driver->Build(false);
        int64_t start = 0;
        int64_t setAgain = -1;
        int64_t firstTick = -1;  // 时钟1's first, as delivered
        std::vector<std::u16string> order;  // the timers in the order they ticked after the second call
        driver->WatchTicks(u"时钟__1", [&] {
            if (setAgain >= 0) {
                order.push_back(u"时钟__1");
                return;
            }
            const int64_t now = driver->NowNs();
            const int64_t keptDue = std::max(start + 1000 * kMs, now);
            const int64_t restartedDue = now + phase.again * kMs;
            ui::SetTimerPeriod(u"时钟__1", static_cast<int32_t>(((keptDue + restartedDue) / 2 - now) / kMs));
            setAgain = driver->NowNs();
            ui::SetTimerPeriod(u"时钟1", phase.again);
        });
        driver->WatchTicks(u"时钟1", [&] {
            if (firstTick < 0)
                firstTick = driver->LastTickNs(u"时钟1");
            if (setAgain >= 0)
                order.push_back(u"时钟1");
        });
        start = driver->NowNs();
        ui::SetTimerPeriod(u"时钟1", 1000);
        ui::SetTimerPeriod(u"时钟__1", 400);
        ASSERT_TRUE(driver->RunUntil([&] { return order.size() >= 2; }, kWaitMs));
        ui::SetTimerPeriod(u"时钟1", 0);
        ui::SetTimerPeriod(u"时钟__1", 0);
        EXPECT_EQ(order.front(), phase.kept ? u"时钟1" : u"时钟__1")
            << "时钟1 ticked " << (firstTick - setAgain) / kMs << " ms after its period was set again";
        // Never before it was due: the first period from the first call,
        // kept, or from the second, restarted.
        EXPECT_GE(firstTick, (phase.kept ? start + 1000 * kMs : setAgain + phase.again * kMs) - kMs);
    }
}

// Each tick's moment as the window delivered it: a stamp taken in the
// routine could come late on a busy machine and make the next gap look short.
TEST_F(Services, ShortPeriodsTickNoFasterThanTenMilliseconds) {
    driver->Build(false);
    std::vector<int64_t> stamps;
    driver->WatchTicks(u"时钟__1", [&] { stamps.push_back(driver->LastTickNs(u"时钟__1")); });
    for (int period : {1, 9, 10}) {
        SCOPED_TRACE("period " + std::to_string(period));
        stamps.clear();
        const int64_t start = driver->NowNs();
        ui::SetTimerPeriod(u"时钟__1", period);
        ASSERT_TRUE(driver->RunUntil([&] { return stamps.size() >= 12; }, kWaitMs));
        ui::SetTimerPeriod(u"时钟__1", 0);
        EXPECT_GE(stamps.front() - start, 10'000'000 - 500'000);
        for (size_t i = 1; i < stamps.size(); ++i)
            EXPECT_GE(stamps[i] - stamps[i - 1], 10'000'000 - 500'000) << "between ticks " << i << " and " << i + 1;
    }
}

// The moments are the window's, as it delivered the ticks, for the same
// reason as above.
TEST_F(Services, ALongRoutineIsFollowedByOneTickNotABurst) {
    driver->Build(false);
    std::vector<int64_t> after;
    bool blocked = false;
    driver->WatchTicks(u"时钟__1", [&] {
        if (!blocked) {
            blocked = true;
            driver->Block(55);  // a routine that runs for five periods
            return;
        }
        after.push_back(driver->LastTickNs(u"时钟__1"));
    });
    ui::SetTimerPeriod(u"时钟__1", 10);
    ASSERT_TRUE(driver->RunUntil([&] { return after.size() >= 5; }, kWaitMs));
    ui::SetTimerPeriod(u"时钟__1", 0);
    // The ticks that fell due during the routine were dropped: what follows
    // is one tick, then the next a full period later, never a burst.
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_GE(after[i] - after[i - 1], 10'000'000 - 500'000) << "tick " << i << " came in a burst";
}

TEST_F(Services, ATimerStoppedInItsOwnTickTicksNoMore) {
    driver->Build(false);
    int ticks = 0;
    driver->WatchTicks(u"时钟__1", [&] {
        ++ticks;
        ui::SetTimerPeriod(u"时钟__1", 0);
    });
    ui::SetTimerPeriod(u"时钟__1", 1);
    ASSERT_TRUE(driver->RunUntil([&] { return ticks > 0; }, kWaitMs));
    // Still running, it would tick 10 ms after the first; watched until then
    // and five periods more.
    RunPast(*driver, driver->LastTickNs(u"时钟__1") + 60 * kMs);
    EXPECT_EQ(ticks, 1);
}

TEST_F(Services, TimersTickWhateverIsShown) {
    driver->Build(false);
    int loadTicks = 0;
    int clickTicks = 0;
    driver->WatchTicks(u"时钟__1", [&] { ++loadTicks; });
    driver->WatchTicks(u"时钟1", [&] { ++clickTicks; });
    ui::SetTimerPeriod(u"时钟__1", 10);
    ui::SetTimerPeriod(u"时钟1", 20);
    // The window not shown yet.
    EXPECT_TRUE(driver->RunUntil([&] { return loadTicks >= 2 && clickTicks >= 2; }, kWaitMs));
    // Shown on page 1, away from 时钟__1's page; then on page 3, away from both.
    driver->Show();
    for (int page : {0, 2}) {
        driver->SelectPage(page);
        const int load = loadTicks;
        const int click = clickTicks;
        EXPECT_TRUE(driver->RunUntil([&] { return loadTicks >= load + 2 && clickTicks >= click + 2; }, kWaitMs))
            << "page " << page + 1;
    }
}

// Closed as its close box closes it, the window delivers no tick to its
// timers' routines: none to a timer of each page, running when it closed.
TEST_F(Services, NoTickAfterTheWindowIsClosed) {
    driver->Build(false);
    driver->Show();
    int ticks[2] = {0, 0};
    driver->WatchTicks(u"时钟__1", [&] { ++ticks[0]; });
    driver->WatchTicks(u"时钟1", [&] { ++ticks[1]; });
    ui::SetTimerPeriod(u"时钟__1", 10);
    ui::SetTimerPeriod(u"时钟1", 10);
    ASSERT_TRUE(driver->RunUntil([&] { return ticks[0] >= 2 && ticks[1] >= 2; }, kWaitMs));
    driver->Close();
    const int64_t closed = driver->NowNs();
    const int atClose[2] = {ticks[0], ticks[1]};
    ASSERT_FALSE(driver->WindowOpen());
    // Still running, each would tick within 10 ms of the close; watched for
    // ten periods.
    RunPast(*driver, closed + 100 * kMs);
    EXPECT_EQ(ticks[0], atClose[0]) << "时钟__1 ticked after the close";
    EXPECT_EQ(ticks[1], atClose[1]) << "时钟1 ticked after the close";
}

// ------------------------------------------------------------------ message boxes

TEST_F(Services, MessageBox) {
    driver->Build(false);
    driver->Show();
    driver->AnswerMessageBoxes(50);
    ui::ShowMessage(Gbk(u"已开始优化"));
    const std::vector<ui::testing::SeenMessageBox> seen = driver->SeenMessageBoxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, u"信息：");
    EXPECT_EQ(seen[0].text, u"已开始优化");
    EXPECT_EQ(seen[0].buttonCount, 1);
    EXPECT_EQ(seen[0].buttonText, u"确定");
    EXPECT_FALSE(seen[0].icon);
    EXPECT_FALSE(seen[0].mainWindowTakesInput);
    EXPECT_FALSE(seen[0].owned);
}

TEST_F(Services, TimersTickWhileAMessageBoxIsOpen) {
    driver->Build(false);
    driver->Show();
    int ticks = 0;
    int ticksAtOpen = -1;
    driver->WatchTicks(u"时钟__1", [&] { ++ticks; });
    // The box stays open until four ticks have come behind it, however long
    // that takes, up to the longest wait.
    int64_t openedAt = 0;
    driver->AnswerMessageBoxes(
        0,
        [&] {
            ticksAtOpen = ticks;
            openedAt = driver->NowNs();
        },
        [&] { return ticks < ticksAtOpen + 4 && driver->NowNs() - openedAt < int64_t{kWaitMs} * 1'000'000; });
    ui::SetTimerPeriod(u"时钟__1", 10);
    ui::ShowMessage("x");
    const int ticksAtClose = ticks;
    ui::SetTimerPeriod(u"时钟__1", 0);
    ASSERT_GE(ticksAtOpen, 0);
    EXPECT_GE(ticksAtClose, ticksAtOpen + 4);
}

}  // namespace
}  // namespace contract
