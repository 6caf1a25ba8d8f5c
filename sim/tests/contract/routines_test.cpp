// The program's routines through the window and its bindings, against the
// front end this program is linked with: the loading run that fills the
// proxy list, and the optimisation run with its messages, the numbers it
// reads from the count boxes and its daily limit.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sim/routines.h"
#include "sim/tests/contract/contract.h"
#include "values/number.h"

namespace contract {
namespace {

constexpr const char16_t* kList = u"超级列表框1";
const std::u16string kStarted = u"已开始优化";
const std::u16string kEmptyGrid = u"关键词与标题不能为空";
const std::u16string kLimit = u"每天只能优化50次，请明天再试";

constexpr const char16_t* kCountBoxes[] = {
    u"编辑框3", u"编辑框6", u"编辑框9", u"编辑框12", u"编辑框15", u"编辑框18", u"编辑框21", u"编辑框24", u"编辑框27",
};

const char16_t* const kLinePrefixes[] = {
    u"北京网通-",         u"北京电信-",         u"北京移动-",         u"上海网通-",         u"上海电信-",
    u"广东省网通-",       u"山东省网通-",       u"河北省网通-",       u"四川省网通-",       u"黑龙江省网通-",
    u"浙江省杭州市电信-", u"浙江省宁波市电信-", u"中国北通联合网络-", u"浙江省嘉兴市电信-", u"辽宁省电信-",
    u"江苏省南京市电信-", u"陕西省西安市网通-", u"北京市双线CN-",     u"福建泉州网通CN-",   u"CN-北京多线-",
};

// One line of the proxy buffer, cut into its parts.
struct ProxyLine {
    size_t prefix = 0;  // index into kLinePrefixes
    std::string counter;
    std::string percentage;  // without its %
};

// Reads a line of the buffer (CR LF stripped) against the line format:
// prefix, counter, "----NA----", percentage from 1 to 99, "%----支持√".
std::optional<ProxyLine> ParseProxyLine(const std::string& line) {
    const std::vector<std::string> cells = Split(line, "----");
    if (cells.size() != 4 || cells[1] != "NA" || cells[3] != Gbk(u"支持√") || cells[2].size() < 2 || cells[2].back() != '%')
        return std::nullopt;
    ProxyLine parsed;
    parsed.percentage = cells[2].substr(0, cells[2].size() - 1);
    const double percentage = values::TextToNumber(parsed.percentage);
    if (values::NumberToText(percentage) != parsed.percentage || percentage < 1 || percentage > 99)
        return std::nullopt;
    for (size_t i = 0; i < std::size(kLinePrefixes); ++i) {
        const std::string prefix = Gbk(kLinePrefixes[i]);
        if (cells[0].compare(0, prefix.size(), prefix) == 0) {
            parsed.prefix = i;
            parsed.counter = cells[0].substr(prefix.size());
            return parsed;
        }
    }
    return std::nullopt;
}

class Routines : public ContractTest {
protected:
    // A window of its own for one case of a table, as the program shows it,
    // its message boxes answered at once.
    void StartAfresh() {
        driver = ui::testing::MakeDriver();
        ShowAnsweringMessageBoxes();
    }

    std::vector<std::u16string> MessageTexts() {
        std::vector<std::u16string> texts;
        for (const ui::testing::SeenMessageBox& box : driver->SeenMessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
};

// ------------------------------------------------------------------ loading run

TEST_F(Routines, TheLoadingRunFillsTheProxyList) {
    int ticks = 0;
    bool hiddenShown = false;
    // Started as the program starts: at the created event the window is
    // still hidden, its routines bound.
    driver->Start([&] {
        driver->WatchTicks(u"时钟__1", [&] {
            ++ticks;
            for (const char16_t* hidden : {u"按钮3", u"编辑框__5", u"标签__1"})
                hiddenShown = hiddenShown || driver->Visible(hidden);
        });
        EXPECT_FALSE(driver->WindowOpen());
        EXPECT_EQ(driver->TimerPeriod(u"时钟__1"), 1);
        EXPECT_EQ(ticks, 0);  // the first tick comes from the event loop, after the window is shown
    });
    driver->SelectPage(1);  // the list's page on screen while it fills
    ASSERT_TRUE(driver->RunUntil([&] { return driver->TimerPeriod(u"时钟__1") == 0; }, kWaitMs));
    // Still running, it would tick 10 ms after the last; watched until then
    // and four periods more.
    RunPast(*driver, driver->LastTickNs(u"时钟__1") + 50 * kMs);

    EXPECT_EQ(ticks, 101);
    EXPECT_FALSE(hiddenShown);
    EXPECT_EQ(ui::GetControlText(u"标签__1"), "1010");

    // The buffer: 101 lines, counters 10 to 1010, each ending in CR LF.
    const std::string buffer = ui::GetControlText(u"编辑框__5");
    std::vector<std::string> lines = Split(buffer, "\r\n");
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    ASSERT_EQ(lines.size(), 101u);
    std::vector<std::vector<std::string>> fields;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + Hex(lines[i]));
        EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos);
        const std::optional<ProxyLine> line = ParseProxyLine(lines[i]);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->counter, values::NumberToText(10.0 * static_cast<double>(i + 1)));
        fields.push_back(Split(lines[i], "----"));
    }

    // The list: the first 100 lines with ids 1 to 100; the 101st is not in it.
    ASSERT_EQ(ui::RowCount(kList), 100);
    for (int row = 0; row < 100; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(Gbk(driver->Cell(kList, row, 0)), std::to_string(row + 1));
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(Gbk(driver->Cell(kList, row, column)), fields[static_cast<size_t>(row)][static_cast<size_t>(column - 1)]);
    }
}

struct TableCase {
    const char* what;
    std::string buffer;
    std::vector<std::vector<std::u16string>> rows;  // id and cells 1 to 4
};

const TableCase kTables[] = {
    {"empty buffer", "", {}},
    {"one line",
     "\xB1\xB1\xBE\xA9\xCD\xF8\xCD\xA8-10----NA----57%----\xD6\xA7\xB3\xD6\xA1\xCC\r\n",
     {{u"1", u"北京网通-10", u"NA", u"57%", u"支持√"}}},
    {"empty line gives an id alone", "a\r\n\r\nb\r\n", {{u"1", u"a", u"", u"", u""}, {u"2", u"", u"", u"", u""}, {u"3", u"b", u"", u"", u""}}},
    {"fewer than four fields", "x----y\r\n", {{u"1", u"x", u"y", u"", u""}}},
    {"no final crlf", "a----b\r\nc----d", {{u"1", u"a", u"b", u"", u""}, {u"2", u"c", u"d", u"", u""}}},
    {"more fields than columns", "1----2----3----4----5----6\r\n", {{u"1", u"1", u"2", u"3", u"4"}}},
    {"empty fields kept in place", "a--------c\r\n", {{u"1", u"a", u"", u"c", u""}}},
};

TEST_F(Routines, BuildProxyTableCutsTheBufferIntoRows) {
    driver->Build(true);
    for (const TableCase& table : kTables) {
        SCOPED_TRACE(table.what);
        (void)ui::AddRow(kList);  // rows from before are replaced, not kept
        ui::SetControlText(u"编辑框__5", table.buffer);
        sim::BuildProxyTable();
        ASSERT_EQ(ui::RowCount(kList), static_cast<int32_t>(table.rows.size()));
        for (size_t row = 0; row < table.rows.size(); ++row) {
            for (size_t column = 0; column < 5; ++column)
                EXPECT_EQ(driver->Cell(kList, static_cast<int>(row), static_cast<int>(column)), table.rows[row][column])
                    << "row " << row << " column " << column;
        }
    }
}

TEST_F(Routines, TheHiddenButtonBuildsTheProxyTable) {
    // Nobody can click 按钮3, but its click is bound to the table routine.
    driver->Build(true);
    ASSERT_FALSE(driver->Visible(u"按钮3"));
    ui::SetControlText(u"编辑框__5", "a----b\r\n");
    driver->Click(u"按钮3");
    ASSERT_EQ(ui::RowCount(kList), 1);
    EXPECT_EQ(driver->Cell(kList, 0, 0), u"1");
    EXPECT_EQ(driver->Cell(kList, 0, 1), u"a");
    EXPECT_EQ(driver->Cell(kList, 0, 2), u"b");
}

TEST_F(Routines, TheDrawsOfTheLoadingRunCoverEveryPrefixAndPercentage) {
    driver->Build(false);
    // A counter far below the end keeps the run from building the table while
    // the ticks are called back to back, many within one millisecond.
    ui::SetControlText(u"标签__1", "-1000000");
    constexpr int kTicks = 4000;
    for (int i = 0; i < kTicks; ++i)
        sim::OnLoadTick();
    EXPECT_EQ(ui::RowCount(kList), 0);

    std::vector<std::string> lines = Split(ui::GetControlText(u"编辑框__5"), "\r\n");
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    ASSERT_EQ(lines.size(), size_t{kTicks});
    std::set<size_t> prefixes;
    std::set<std::string> percentages;
    int repeats = 0;
    std::optional<ProxyLine> previous;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::optional<ProxyLine> line = ParseProxyLine(lines[i]);
        ASSERT_TRUE(line) << "line " << i + 1 << ": " << Hex(lines[i]);
        EXPECT_EQ(line->counter, values::NumberToText(-1000000.0 + 10.0 * static_cast<double>(i + 1)));
        prefixes.insert(line->prefix);
        percentages.insert(line->percentage);
        if (previous && line->prefix == previous->prefix && line->percentage == previous->percentage)
            ++repeats;
        previous = line;
    }
    EXPECT_EQ(prefixes.size(), std::size(kLinePrefixes));
    EXPECT_EQ(percentages.size(), 99u);
    // Back-to-back ticks draw independently: a repeat of both draws is rare
    // (about 1 in 1980), where a seed taken from the clock alone repeats for
    // every tick of the same millisecond.
    EXPECT_LT(repeats, kTicks / 100);
}

// ------------------------------------------------------------------ optimisation run

struct GridCase {
    const char* what;
    const char16_t* box;  // null: nothing typed
    std::u16string typed;
    bool starts;
};

const GridCase kGrids[] = {
    {"empty grid", nullptr, u"", false},
    {"only a clicked count", u"编辑框3", u"5", false},
    {"only the page box", u"编辑框28", u"3", false},
    {"a keyword in row 1", u"编辑框1", u"手机", true},
    {"a title in row 9", u"编辑框26", u"x", true},
    {"spaces count as text", u"编辑框4", u" ", true},
    {"a character outside gbk", u"编辑框2", u"😀", true},
};

TEST_F(Routines, StartChecksTheGrid) {
    for (const GridCase& grid : kGrids) {
        SCOPED_TRACE(grid.what);
        StartAfresh();
        if (grid.box)
            driver->Type(grid.box, grid.typed);
        // The click returns once its routine has run to its end, its message
        // box answered: every box it opens has been seen.
        driver->Click(u"按钮1");
        EXPECT_EQ(MessageTexts(), std::vector<std::u16string>{grid.starts ? kStarted : kEmptyGrid});
        EXPECT_EQ(driver->TimerPeriod(u"时钟1"), grid.starts ? 1000 : 0);
        // Neither a start nor its refusal resets or raises a count.
        for (const char16_t* box : kCountBoxes)
            EXPECT_EQ(driver->Shown(box), grid.box && grid.box == std::u16string_view(box) ? grid.typed : u"0");
    }
}

TEST_F(Routines, TheRunStartsWhenTheMessageIsDismissedAndCountsRise) {
    driver->Build(true);
    driver->Show();
    int periodWhileOpen = -1;
    driver->AnswerMessageBoxes(200, [&] { periodWhileOpen = driver->TimerPeriod(u"时钟1"); });
    std::vector<std::vector<std::string>> countsAfterTick;
    driver->WatchTicks(u"时钟1", [&] {
        std::vector<std::string> counts;
        for (const char16_t* box : kCountBoxes)
            counts.push_back(ui::GetControlText(box));
        countsAfterTick.push_back(counts);
    });
    driver->Type(u"编辑框1", u"手机");
    driver->Type(u"编辑框6", u"7");
    driver->Type(u"编辑框9", u"abc");
    driver->Click(u"按钮1");
    EXPECT_EQ(periodWhileOpen, 0);  // the box opens before the timer is set
    EXPECT_EQ(driver->TimerPeriod(u"时钟1"), 1000);
    ASSERT_TRUE(driver->RunUntil([&] { return countsAfterTick.size() >= 2; }, kWaitMs));
    const std::vector<std::string> first{"1", "8", "1", "1", "1", "1", "1", "1", "1"};
    const std::vector<std::string> second{"2", "9", "2", "2", "2", "2", "2", "2", "2"};
    EXPECT_EQ(countsAfterTick[0], first);
    EXPECT_EQ(countsAfterTick[1], second);
    EXPECT_EQ(MessageTexts(), std::vector<std::u16string>{kStarted});
}

TEST_F(Routines, TheDailyLimitStopsTheRunWithOneMessageAndAStartAfterItAddsOne) {
    ShowAnsweringMessageBoxes();
    driver->Type(u"编辑框1", u"手机");
    driver->Type(u"编辑框3", u"48");
    driver->Click(u"按钮1");
    ASSERT_TRUE(driver->RunUntil([&] { return MessageTexts().size() >= 2; }, kWaitMs));
    EXPECT_EQ(MessageTexts(), (std::vector<std::u16string>{kStarted, kLimit}));
    EXPECT_EQ(ui::GetControlText(u"编辑框3"), "50");
    for (size_t row = 1; row < std::size(kCountBoxes); ++row)
        EXPECT_EQ(ui::GetControlText(kCountBoxes[row]), "2") << "row " << row + 1;
    EXPECT_EQ(driver->TimerPeriod(u"时钟1"), 0);
    // Still running, it would tick a second after the last; watched until
    // then and 300 ms more.
    RunPast(*driver, driver->LastTickNs(u"时钟1") + 1300 * kMs);
    EXPECT_EQ(MessageTexts().size(), 2u);  // stopped: no more ticks, no second message
    EXPECT_EQ(ui::GetControlText(u"编辑框3"), "50");

    // A start after the limit runs one tick: the count passes the limit and stops again.
    driver->Click(u"按钮1");
    ASSERT_TRUE(driver->RunUntil([&] { return MessageTexts().size() >= 4; }, kWaitMs));
    EXPECT_EQ(MessageTexts(), (std::vector<std::u16string>{kStarted, kLimit, kStarted, kLimit}));
    EXPECT_EQ(ui::GetControlText(u"编辑框3"), "51");
    EXPECT_EQ(ui::GetControlText(u"编辑框6"), "3");
    EXPECT_EQ(driver->TimerPeriod(u"时钟1"), 0);
}

struct LimitCase {
    const char* what;
    std::u16string rowOne;
    std::u16string afterTick;
    bool stops;
};

const LimitCase kLimits[] = {
    {"48 goes on", u"48", u"49", false},
    {"49 reaches 50", u"49", u"50", true},
    {"100 was past it", u"100", u"101", true},
    {"48.9 falls short", u"48.9", u"49.9", false},
    {"within the tolerance", u"48.99999999", u"49.99999999", true},
    {"a fraction past it", u"49.5", u"50.5", true},
};

TEST_F(Routines, TheDailyLimitHoldsRowOneToFifty) {
    for (const LimitCase& limit : kLimits) {
        SCOPED_TRACE(limit.what);
        StartAfresh();
        driver->Type(u"编辑框3", limit.rowOne);
        driver->Type(u"编辑框6", u"100");  // only row 1 is held to the limit
        ui::SetTimerPeriod(u"时钟1", 1000);
        sim::OnClickTick();
        EXPECT_EQ(driver->Shown(u"编辑框3"), limit.afterTick);
        EXPECT_EQ(driver->Shown(u"编辑框6"), u"101");
        EXPECT_EQ(driver->TimerPeriod(u"时钟1"), limit.stops ? 0 : 1000);
        EXPECT_EQ(MessageTexts(), limit.stops ? std::vector<std::u16string>{kLimit} : std::vector<std::u16string>{});
        ui::SetTimerPeriod(u"时钟1", 0);
    }
}

// What a count box holds, as the user typed it, and what it shows after a
// tick: the number read from the text plus one, written in the program's
// number form.
struct CountCase {
    const char* what;
    std::u16string typed;
    std::u16string after;
};

const CountCase kCounts[] = {
    {"zero", u"0", u"1"},
    {"a count", u"7", u"8"},
    {"empty", u"", u"1"},
    {"letters", u"abc", u"1"},
    {"a fraction", u"2.5", u"3.5"},
    {"negative", u"-3", u"-2"},
    {"an exponent", u"1e3", u"1001"},
    {"digits before letters", u"12abc", u"13"},
    {"full-width digits", u"１２", u"13"},
    {"full-width after an ideographic space", u"　７", u"8"},
    {"full-width minus after an ideographic space", u"　－４", u"-3"},
    {"hexadecimal", u"0x10", u"1"},
    {"inf", u"inf", u"1"},
    {"nan", u"nan", u"1"},
    {"a comma", u"1,5", u"2"},
    {"a space before digits", u" 4", u"5"},
    {"a tab before digits", u"\t12", u"13"},
    {"overflow", u"1e999", u"inf"},
    {"negative zero", u"-0", u"1"},
    {"control characters", u"\x01\x02\x7f", u"1"},
    {"a line break inside", u"4\n5", u"5"},
    {"the largest double", u"1.7976931348623157e308", u"1.797693134862e+308"},
    {"the smallest double", u"4.9e-324", u"1"},
    {"plain up to exponent 12", u"1234567890123", u"1234567890124"},
    {"exponential from 13", u"99999999999999", u"1e+014"},
    {"an emoji before a digit", u"😀5", u"1"},
    {"a lone surrogate before a digit", std::u16string(1, char16_t(0xDC00)) + u"7", u"1"},
};

TEST_F(Routines, EveryCountBoxReadsItsNumberAsTyped) {
    driver->Build(true);
    for (const CountCase& count : kCounts) {
        SCOPED_TRACE(count.what);
        // Typed into rows 2 to 9; row 1 stays far from the limit.
        driver->Type(kCountBoxes[0], u"0");
        for (size_t row = 1; row < std::size(kCountBoxes); ++row)
            driver->Type(kCountBoxes[row], count.typed);
        sim::OnClickTick();
        EXPECT_EQ(driver->Shown(kCountBoxes[0]), u"1");
        for (size_t row = 1; row < std::size(kCountBoxes); ++row)
            EXPECT_EQ(driver->Shown(kCountBoxes[row]), count.after) << "row " << row + 1;
    }
}

TEST_F(Routines, ARefusedStartLeavesARunGoing) {
    ShowAnsweringMessageBoxes();
    int ticks = 0;
    driver->WatchTicks(u"时钟1", [&] { ++ticks; });
    driver->Type(u"编辑框1", u"seo");
    driver->Click(u"按钮1");
    ASSERT_TRUE(driver->RunUntil([&] { return MessageTexts().size() == 1; }, kWaitMs));
    driver->Type(u"编辑框1", u"");
    driver->Click(u"按钮1");
    ASSERT_TRUE(driver->RunUntil([&] { return MessageTexts().size() == 2; }, kWaitMs));
    EXPECT_EQ(MessageTexts(), (std::vector<std::u16string>{kStarted, kEmptyGrid}));
    EXPECT_EQ(driver->TimerPeriod(u"时钟1"), 1000);
    const int refusedAt = ticks;
    EXPECT_TRUE(driver->RunUntil([&] { return ticks > refusedAt; }, kWaitMs)) << "the run went on ticking";
    ui::SetTimerPeriod(u"时钟1", 0);
}

// Start pressed again while a run goes on sets the same period, which keeps
// the run's phase. It is pressed 400 ms after a tick, at a tick of 时钟__1
// (whose routine, the loading run's, only adds a line to the hidden buffer
// this far from the run's end), and its box is open for 300 ms. Then 时钟__1 is set going once more as a witness, due
// halfway between the moment the run owes its next tick, a second after the
// last, and the moment it would tick had the second start begun the phase
// anew. The run's tick comes first; the timers deliver overdue ticks in the
// order they fell due, so that holds however busy the machine is.
TEST_F(Routines, AStartDuringARunKeepsItsPace) {
    driver->Build(true);
    driver->Show();
    int runTicks = 0;
    bool pressedAgain = false;
    bool witnessSet = false;
    std::vector<std::u16string> order;  // the timers in the order they ticked after the witness was set
    driver->WatchTicks(u"时钟1", [&] {
        ++runTicks;
        if (runTicks == 1)
            ui::SetTimerPeriod(u"时钟__1", 400);
        if (witnessSet)
            order.push_back(u"时钟1");
    });
    driver->WatchTicks(u"时钟__1", [&] {
        if (witnessSet) {
            order.push_back(u"时钟__1");
            return;
        }
        if (pressedAgain)
            return;  // a tick while the box of the second start is open
        pressedAgain = true;
        driver->Click(u"按钮1");  // returns when its box is answered and the period set
        const int64_t now = driver->NowNs();
        const int64_t keptDue = std::max(driver->LastTickNs(u"时钟1") + 1000 * kMs, now);
        const int64_t restartedDue = now + 1000 * kMs;
        ui::SetTimerPeriod(u"时钟__1", static_cast<int32_t>(((keptDue + restartedDue) / 2 - now) / kMs));
        witnessSet = true;
    });
    driver->AnswerMessageBoxes(300);
    driver->Type(u"编辑框1", u"seo");
    driver->Click(u"按钮1");
    ASSERT_TRUE(driver->RunUntil([&] { return order.size() >= 2; }, kWaitMs));
    ui::SetTimerPeriod(u"时钟1", 0);
    ui::SetTimerPeriod(u"时钟__1", 0);
    EXPECT_EQ(MessageTexts(), (std::vector<std::u16string>{kStarted, kStarted}));
    EXPECT_EQ(order.front(), u"时钟1") << "the second start restarted the run's phase";
    EXPECT_EQ(ui::GetControlText(u"编辑框3"), std::to_string(runTicks));  // one a tick, none lost or added
}

TEST_F(Routines, TheLimitMessageCanOpenOverTheStartMessage) {
    // A run is going with row 1 at 49: start is pressed again and its box is
    // left open. The next tick reaches the limit behind it and opens the limit
    // box over it. Closing the start box then sets the period again, which
    // starts a new run, and its first tick stops it once more at 51.
    driver->Build(true);
    driver->Show();
    driver->Type(u"编辑框1", u"seo");
    driver->Type(u"编辑框3", u"49");
    ui::SetTimerPeriod(u"时钟1", 1000);
    // The start box stays open until the limit box has opened over it,
    // however long the tick takes to come, up to the longest wait.
    int opened = 0;
    const int64_t start = driver->NowNs();
    driver->AnswerMessageBoxes(
        50, [&] { ++opened; },
        [&] { return opened < 2 && driver->NowNs() - start < int64_t{kWaitMs} * 1'000'000; });
    driver->Click(u"按钮1");
    ASSERT_TRUE(driver->RunUntil([&] { return MessageTexts().size() >= 2 && driver->TimerPeriod(u"时钟1") == 1000; }, kWaitMs));
    EXPECT_EQ(MessageTexts(), (std::vector<std::u16string>{kStarted, kLimit}));  // the limit box opened over start's
    EXPECT_EQ(ui::GetControlText(u"编辑框3"), "50");
    ASSERT_TRUE(driver->RunUntil([&] { return MessageTexts().size() >= 3; }, kWaitMs));
    EXPECT_EQ(MessageTexts(), (std::vector<std::u16string>{kStarted, kLimit, kLimit}));
    EXPECT_EQ(ui::GetControlText(u"编辑框3"), "51");
    EXPECT_EQ(driver->TimerPeriod(u"时钟1"), 0);
}

// ------------------------------------------------------------------ odd input

// A megabyte typed into every box of the grid: a count followed by a
// megabyte of words, keywords and titles of a megabyte each, and counts of
// digits that overflow. (Those are 4096 digits, not a megabyte: Wine's edit
// control takes minutes over a megabyte of ASCII in a narrow box.)
// Starting the run and a tick take them; each count reads the number its text
// starts with, and the keywords and titles stay as they were.
TEST_F(Routines, AMegabyteInEveryBox) {
    constexpr size_t kMegabyte = size_t{1} << 20;
    ShowAnsweringMessageBoxes();
    const std::u16string digits(4096, u'9');         // reads as an overflow
    const std::u16string words(kMegabyte / 2, u'词');  // a megabyte in GBK
    for (int number = 1; number <= 27; ++number) {
        const std::string digitsOfNumber = std::to_string(number);
        const std::u16string box = u"编辑框" + std::u16string(digitsOfNumber.begin(), digitsOfNumber.end());
        driver->Type(box, number % 3 == 0 ? (number == 3 ? u"7" + words : digits) : words);
    }
    driver->Click(u"按钮1");
    ASSERT_TRUE(driver->RunUntil([&] { return !MessageTexts().empty(); }, kWaitMs));
    EXPECT_EQ(MessageTexts(), std::vector<std::u16string>{kStarted});
    ui::SetTimerPeriod(u"时钟1", 0);
    sim::OnClickTick();
    EXPECT_EQ(driver->Shown(u"编辑框3"), u"8");
    EXPECT_EQ(driver->Shown(u"编辑框6"), u"inf");
    EXPECT_EQ(ui::GetControlText(u"编辑框1").size(), kMegabyte);  // keywords and titles untouched
}

// Texts written through the services may end in a lead byte, hold one before
// an ASCII byte, or be a megabyte of them: each reads back, and the number
// before a broken character still counts.
TEST_F(Routines, CountsWrittenAsBytesThatAreNotWholeCharacters) {
    driver->Build(true);
    ui::SetControlText(u"编辑框3", "5\x81");
    ui::SetControlText(u"编辑框6", "\x81" "9");
    ui::SetControlText(u"编辑框9", std::string(size_t{1} << 20, '\xB1'));
    sim::OnClickTick();
    EXPECT_EQ(ui::GetControlText(u"编辑框3"), "6");
    EXPECT_EQ(ui::GetControlText(u"编辑框6"), "1");  // the lead byte takes the 9 as its second byte
    EXPECT_EQ(ui::GetControlText(u"编辑框9"), "1");
}

}  // namespace
}  // namespace contract
