// The optimisation run of page "软件说明". 按钮1 "开始/停止" checks that the
// keyword grid is not entirely empty and starts 时钟1; every tick adds 1 to
// the nine clicked counts until row 1's count reaches the daily limit.
#include "sim/routines.h"

#include <string_view>

#include "ui/control_services.h"
#include "values/number.h"
#include "values/text.h"

namespace sim {

namespace {

using namespace ui;
using namespace values;

constexpr ControlRef kClickTimer = u"时钟1";
constexpr int32_t kClickPeriod = 1000;
constexpr double kDailyLimit = 50;

// Keyword and title boxes, row by row, in the order they are tested.
constexpr ControlRef kKeywordAndTitleBoxes[] = {
    u"编辑框1",  u"编辑框2",  u"编辑框4",  u"编辑框5",  u"编辑框7",  u"编辑框8",
    u"编辑框10", u"编辑框11", u"编辑框13", u"编辑框14", u"编辑框16", u"编辑框17",
    u"编辑框19", u"编辑框20", u"编辑框22", u"编辑框23", u"编辑框25", u"编辑框26",
};

// The clicked-count boxes of rows 1 to 9; row 1's is the one held to the limit.
constexpr ControlRef kClickedCountBoxes[] = {
    u"编辑框3", u"编辑框6", u"编辑框9", u"编辑框12", u"编辑框15", u"编辑框18", u"编辑框21", u"编辑框24", u"编辑框27",
};
constexpr ControlRef kRowOneCount = kClickedCountBoxes[0];

bool GridIsEmpty() {
    for (ControlRef box : kKeywordAndTitleBoxes) {
        if (CompareText(GetControlText(box), "") != 0)
            return false;
    }
    return true;
}

}  // namespace

void OnStartClicked() {
    if (GridIsEmpty()) {
        ShowMessage(ProgramText(u"关键词与标题不能为空"));
        return;
    }
    ShowMessage(ProgramText(u"已开始优化"));
    // A run already going keeps its phase: the period is unchanged.
    SetTimerPeriod(kClickTimer, kClickPeriod);
}

void OnClickTick() {
    for (ControlRef box : kClickedCountBoxes)
        SetControlText(box, NumberToText(TextToNumber(GetControlText(box)) + 1));
    if (AtLeast(TextToNumber(GetControlText(kRowOneCount)), kDailyLimit)) {
        SetTimerPeriod(kClickTimer, 0);
        ShowMessage(ProgramText(u"每天只能优化50次，请明天再试"));
    }
}

}  // namespace sim
