// The program's routines through the window and its bindings, against the
// front end this program is linked with: the loading run that fills the
// proxy list, and the optimisation run with its messages and daily limit.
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

class Routines : public ContractTest {
protected:
    std::vector<std::u16string> MessageTexts() {
        std::vector<std::u16string> texts;
        for (const ui::testing::SeenMessageBox& box : driver->SeenMessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
};

// ------------------------------------------------------------------ loading run

TEST_F(Routines, TheLoadingRunFillsTheProxyList) {
    driver->Build(true);
    int ticks = 0;
    bool hiddenShown = false;
    driver->WatchTicks(u"时钟__1", [&] {
        ++ticks;
        for (const char16_t* hidden : {u"按钮3", u"编辑框__5", u"标签__1"})
            hiddenShown = hiddenShown || driver->Visible(hidden);
    });

    sim::OnWindowCreated();
    EXPECT_EQ(driver->TimerPeriod(u"时钟__1"), 1);
    EXPECT_EQ(ticks, 0);  // the first tick comes from the event loop, after the window is shown
    driver->Show();
    driver->SelectPage(1);  // the list's page on screen while it fills
    ASSERT_TRUE(driver->RunUntil([&] { return driver->TimerPeriod(u"时钟__1") == 0; }, kPatienceMs));
    driver->Run(50);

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
        std::vector<std::string> cells = Split(lines[i], "----");
        ASSERT_EQ(cells.size(), 4u);
        const std::string counter = values::NumberToText(10.0 * static_cast<double>(i + 1));
        bool knownPrefix = false;
        for (const char16_t* prefix : kLinePrefixes)
            knownPrefix = knownPrefix || cells[0] == Gbk(prefix) + counter;
        EXPECT_TRUE(knownPrefix);
        EXPECT_EQ(cells[1], "NA");
        const double percentage = values::TextToNumber(cells[2].substr(0, cells[2].size() - 1));
        EXPECT_EQ(cells[2], values::NumberToText(percentage) + "%");
        EXPECT_GE(percentage, 1);
        EXPECT_LE(percentage, 99);
        EXPECT_EQ(cells[3], Gbk(u"支持√"));
        fields.push_back(cells);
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
        driver = ui::testing::MakeDriver();
        driver->Build(true);
        driver->Show();
        driver->AnswerMessageBoxes(0);
        if (grid.box)
            driver->Type(grid.box, grid.typed);
        driver->Click(u"按钮1");
        ASSERT_TRUE(driver->RunUntil([&] { return !driver->SeenMessageBoxes().empty(); }, kPatienceMs));
        driver->Run(20);
        EXPECT_EQ(MessageTexts(), std::vector<std::u16string>{grid.starts ? kStarted : kEmptyGrid});
        EXPECT_EQ(driver->TimerPeriod(u"时钟1"), grid.starts ? 1000 : 0);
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
    ASSERT_TRUE(driver->RunUntil([&] { return countsAfterTick.size() >= 2; }, kPatienceMs));
    const std::vector<std::string> first{"1", "8", "1", "1", "1", "1", "1", "1", "1"};
    const std::vector<std::string> second{"2", "9", "2", "2", "2", "2", "2", "2", "2"};
    EXPECT_EQ(countsAfterTick[0], first);
    EXPECT_EQ(countsAfterTick[1], second);
    EXPECT_EQ(MessageTexts(), std::vector<std::u16string>{kStarted});
}

TEST_F(Routines, TheDailyLimitStopsTheRunWithOneMessageAndAStartAfterItAddsOne) {
    driver->Build(true);
    driver->Show();
    driver->AnswerMessageBoxes(0);
    driver->Type(u"编辑框1", u"手机");
    driver->Type(u"编辑框3", u"48");
    driver->Click(u"按钮1");
    ASSERT_TRUE(driver->RunUntil([&] { return MessageTexts().size() >= 2; }, kPatienceMs));
    EXPECT_EQ(MessageTexts(), (std::vector<std::u16string>{kStarted, kLimit}));
    EXPECT_EQ(ui::GetControlText(u"编辑框3"), "50");
    EXPECT_EQ(ui::GetControlText(u"编辑框6"), "2");
    EXPECT_EQ(driver->TimerPeriod(u"时钟1"), 0);
    driver->Run(1300);
    EXPECT_EQ(MessageTexts().size(), 2u);  // stopped: no more ticks, no second message
    EXPECT_EQ(ui::GetControlText(u"编辑框3"), "50");

    // A start after the limit runs one tick: the count passes the limit and stops again.
    driver->Click(u"按钮1");
    ASSERT_TRUE(driver->RunUntil([&] { return MessageTexts().size() >= 4; }, kPatienceMs));
    EXPECT_EQ(MessageTexts(), (std::vector<std::u16string>{kStarted, kLimit, kStarted, kLimit}));
    EXPECT_EQ(ui::GetControlText(u"编辑框3"), "51");
    EXPECT_EQ(ui::GetControlText(u"编辑框6"), "3");
    EXPECT_EQ(driver->TimerPeriod(u"时钟1"), 0);
}

}  // namespace
}  // namespace contract
