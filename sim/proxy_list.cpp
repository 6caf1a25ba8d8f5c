// The proxy list of page "全国代理IP". A loading run, started once the window
// is built and driven by 时钟__1, counts the hidden label 标签__1 up by 10 a
// tick and appends one generated proxy line to the hidden box 编辑框__5; on
// the tick that takes the counter past 1000 the timer stops and the list
// 超级列表框1 is filled from the box.
//
// A proxy line: prefix, counter, "----NA----", percentage, "%----支持√", CR LF.
// Cut at "----" it gives the four cells of a row after the id:
// 北京网通-10 | NA | 57% | 支持√.
#include "sim/routines.h"

#include <string_view>

#include "ui/control_services.h"
#include "values/number.h"
#include "values/random.h"
#include "values/text.h"

namespace sim {

namespace {

using namespace ui;
using namespace values;

constexpr ControlRef kLoadTimer = u"时钟__1";
constexpr ControlRef kLoadCounter = u"标签__1";
constexpr ControlRef kProxyBuffer = u"编辑框__5";
constexpr ControlRef kProxyTable = u"超级列表框1";

constexpr double kCounterStep = 10;
constexpr double kCounterEnd = 1000;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFieldSeparator = "----";

// The line names, chosen by their 1-based index.
constexpr std::u16string_view kRegionTable[] = {
    u"北京网通-",         u"北京电信-",         u"北京移动-",         u"上海网通-",
    u"上海电信-",         u"广东省网通-",       u"山东省网通-",       u"河北省网通-",
    u"四川省网通-",       u"黑龙江省网通-",     u"浙江省杭州市电信-", u"浙江省宁波市电信-",
    u"中国北通联合网络-", u"浙江省嘉兴市电信-", u"辽宁省电信-",       u"江苏省南京市电信-",
    u"陕西省西安市网通-", u"北京市双线CN-",     u"福建泉州网通CN-",   u"CN-北京多线-",
};
constexpr int32_t kRegionCount = static_cast<int32_t>(std::size(kRegionTable));

}  // namespace

void OnWindowCreated() {
    // The loading run starts as soon as the window stands, as fast as the
    // timer goes.
    SetTimerPeriod(kLoadTimer, 1);
}

void OnLoadTick() {
    const double counter = TextToNumber(GetControlText(kLoadCounter));
    SetControlText(kLoadCounter, NumberToText(counter + kCounterStep));

    if (GreaterThan(TextToNumber(GetControlText(kLoadCounter)), kCounterEnd)) {
        SetTimerPeriod(kLoadTimer, 0);
        BuildProxyTable();  // built before this tick's own line is appended
    }

    RandomSeed();
    const Text region = NumberToText(RandomInt(1, kRegionCount));
    for (int32_t index = 1; index <= kRegionCount; ++index) {
        if (CompareText(NumberToText(index), region) != 0)
            continue;
        const Text shownCounter = GetControlText(kLoadCounter);
        const Text percentage = NumberToText(RandomInt(1, 99));
        AppendEditText(kProxyBuffer, ConcatText({ProgramText(kRegionTable[index - 1]), shownCounter, "----NA----",
                                                 percentage, ProgramText(u"%----支持√\r\n")}));
    }
}

void BuildProxyTable() {
    ClearRows(kProxyTable);
    const TextArray lines = SplitText(GetControlText(kProxyBuffer), kLineEnd);
    for (int32_t i = 1; i <= lines.Count(); ++i) {
        const TextArray fields = SplitText(lines[i], kFieldSeparator);
        (void)AddRow(kProxyTable);
        for (int32_t j = 1; j <= fields.Count(); ++j)
            SetCellText(kProxyTable, i - 1, j, fields[j]);
        const int32_t rows = RowCount(kProxyTable);
        SetCellText(kProxyTable, rows - 1, 0, NumberToText(i));  // the id is written last
    }
}

}  // namespace sim
