#include "ui/form.h"

#include <string>

namespace ui {

namespace {

constexpr std::u16string_view kPageTitles[] = {u"软件说明", u"全国代理IP", u"设置", u"留言"};
constexpr std::u16string_view kSystems[] = {u"xp", u"win7", u"win8"};
constexpr std::u16string_view kChangeModes[] = {u"一词一换", u"", u""};
constexpr std::u16string_view kProxyColumns[] = {u"id", u"线路名称", u"延时（ms）", u"在线率", u"Ll2TP"};
constexpr int kProxyColumnWidths[] = {50, 150, 150, 150, 150};

constexpr FormControl kForm[] = {
    {Kind::Tab, u"选择夹1", u"", {0, 0, 720, 448}, u"", false, kPageTitles},

    // Page 1, "软件说明": the keyword grid and the run controls.
    {Kind::GroupBox, u"分组框1", u"选择夹1.1", {16, 32, 680, 400}, u""},
    // row 1
    {Kind::TransLabel, u"透明标签1", u"分组框1", {8, 24, 24, 24}, u"词："},
    {Kind::EditBox, u"编辑框1", u"分组框1", {40, 24, 104, 24}, u""},
    {Kind::TransLabel, u"透明标签2", u"分组框1", {152, 24, 40, 24}, u"标题："},
    {Kind::EditBox, u"编辑框2", u"分组框1", {184, 24, 344, 24}, u""},
    {Kind::TransLabel, u"透明标签3", u"分组框1", {528, 24, 40, 24}, u"已点击："},
    {Kind::EditBox, u"编辑框3", u"分组框1", {576, 24, 88, 24}, u"0"},
    // row 2
    {Kind::TransLabel, u"透明标签4", u"分组框1", {8, 56, 24, 24}, u"词："},
    {Kind::EditBox, u"编辑框4", u"分组框1", {40, 56, 104, 24}, u""},
    {Kind::TransLabel, u"透明标签5", u"分组框1", {152, 56, 40, 24}, u"标题："},
    {Kind::EditBox, u"编辑框5", u"分组框1", {184, 56, 344, 24}, u""},
    {Kind::TransLabel, u"透明标签6", u"分组框1", {528, 56, 40, 24}, u"已点击："},
    {Kind::EditBox, u"编辑框6", u"分组框1", {576, 56, 88, 24}, u"0"},
    // row 3
    {Kind::TransLabel, u"透明标签7", u"分组框1", {8, 88, 24, 24}, u"词："},
    {Kind::EditBox, u"编辑框7", u"分组框1", {40, 88, 104, 24}, u""},
    {Kind::TransLabel, u"透明标签8", u"分组框1", {152, 88, 40, 24}, u"标题："},
    {Kind::EditBox, u"编辑框8", u"分组框1", {184, 88, 344, 24}, u""},
    {Kind::TransLabel, u"透明标签9", u"分组框1", {528, 88, 40, 24}, u"已点击："},
    {Kind::EditBox, u"编辑框9", u"分组框1", {576, 88, 88, 24}, u"0"},
    // row 4
    {Kind::TransLabel, u"透明标签10", u"分组框1", {8, 120, 24, 24}, u"词："},
    {Kind::EditBox, u"编辑框10", u"分组框1", {40, 120, 104, 24}, u""},
    {Kind::TransLabel, u"透明标签11", u"分组框1", {152, 120, 40, 24}, u"标题："},
    {Kind::EditBox, u"编辑框11", u"分组框1", {184, 120, 344, 24}, u""},
    {Kind::TransLabel, u"透明标签12", u"分组框1", {528, 120, 40, 24}, u"已点击："},
    {Kind::EditBox, u"编辑框12", u"分组框1", {576, 120, 88, 24}, u"0"},
    // row 5
    {Kind::TransLabel, u"透明标签13", u"分组框1", {8, 152, 24, 24}, u"词："},
    {Kind::EditBox, u"编辑框13", u"分组框1", {40, 152, 104, 24}, u""},
    {Kind::TransLabel, u"透明标签14", u"分组框1", {152, 152, 40, 24}, u"标题："},
    {Kind::EditBox, u"编辑框14", u"分组框1", {184, 152, 344, 24}, u""},
    {Kind::TransLabel, u"透明标签15", u"分组框1", {528, 152, 40, 24}, u"已点击："},
    {Kind::EditBox, u"编辑框15", u"分组框1", {576, 152, 88, 24}, u"0"},
    // row 6
    {Kind::TransLabel, u"透明标签16", u"分组框1", {8, 184, 24, 24}, u"词："},
    {Kind::EditBox, u"编辑框16", u"分组框1", {40, 184, 104, 24}, u""},
    {Kind::TransLabel, u"透明标签17", u"分组框1", {152, 184, 40, 24}, u"标题："},
    {Kind::EditBox, u"编辑框17", u"分组框1", {184, 184, 344, 24}, u""},
    {Kind::TransLabel, u"透明标签18", u"分组框1", {528, 184, 40, 24}, u"已点击："},
    {Kind::EditBox, u"编辑框18", u"分组框1", {576, 184, 88, 24}, u"0"},
    // row 7
    {Kind::TransLabel, u"透明标签19", u"分组框1", {8, 216, 24, 24}, u"词："},
    {Kind::EditBox, u"编辑框19", u"分组框1", {40, 216, 104, 24}, u""},
    {Kind::TransLabel, u"透明标签20", u"分组框1", {152, 216, 40, 24}, u"标题："},
    {Kind::EditBox, u"编辑框20", u"分组框1", {184, 216, 344, 24}, u""},
    {Kind::TransLabel, u"透明标签21", u"分组框1", {528, 216, 40, 24}, u"已点击："},
    {Kind::EditBox, u"编辑框21", u"分组框1", {576, 216, 88, 24}, u"0"},
    // row 8
    {Kind::TransLabel, u"透明标签22", u"分组框1", {8, 248, 24, 24}, u"词："},
    {Kind::EditBox, u"编辑框22", u"分组框1", {40, 248, 104, 24}, u""},
    {Kind::TransLabel, u"透明标签23", u"分组框1", {152, 248, 40, 24}, u"标题："},
    {Kind::EditBox, u"编辑框23", u"分组框1", {184, 248, 344, 24}, u""},
    {Kind::TransLabel, u"透明标签24", u"分组框1", {528, 248, 40, 24}, u"已点击："},
    {Kind::EditBox, u"编辑框24", u"分组框1", {576, 248, 88, 24}, u"0"},
    // row 9
    {Kind::TransLabel, u"透明标签25", u"分组框1", {8, 280, 24, 24}, u"词："},
    {Kind::EditBox, u"编辑框25", u"分组框1", {40, 280, 104, 24}, u""},
    {Kind::TransLabel, u"透明标签26", u"分组框1", {152, 280, 40, 24}, u"标题："},
    {Kind::EditBox, u"编辑框26", u"分组框1", {184, 280, 344, 24}, u""},
    {Kind::TransLabel, u"透明标签27", u"分组框1", {528, 280, 40, 24}, u"已点击："},
    {Kind::EditBox, u"编辑框27", u"分组框1", {576, 280, 88, 24}, u"0"},
    // run controls below the grid
    {Kind::GroupBox, u"分组框2", u"分组框1", {8, 312, 160, 72}, u""},
    {Kind::TransLabel, u"透明标签28", u"分组框2", {8, 16, 56, 24}, u"电脑系统："},
    {Kind::PickList, u"组合框1", u"分组框2", {72, 16, 64, 20}, u"xp", false, kSystems},
    {Kind::TransLabel, u"透明标签29", u"分组框2", {8, 40, 56, 24}, u"更换方式："},
    {Kind::PickList, u"组合框2", u"分组框2", {72, 40, 72, 20}, u"一词一换", false, kChangeModes},
    {Kind::GroupBox, u"分组框3", u"分组框1", {176, 312, 160, 72}, u""},
    {Kind::TransLabel, u"透明标签31", u"分组框3", {8, 16, 56, 24}, u"更换IP："},
    {Kind::EditableCombo, u"组合框4", u"分组框3", {72, 16, 64, 20}, u"", false, kSystems},
    {Kind::TransLabel, u"透明标签30", u"分组框3", {8, 40, 56, 24}, u"更换方式："},
    {Kind::EditableCombo, u"组合框3", u"分组框3", {72, 40, 64, 20}, u"", false, kChangeModes},
    {Kind::GroupBox, u"分组框4", u"分组框1", {352, 312, 312, 72}, u""},
    {Kind::TransLabel, u"透明标签32", u"分组框4", {8, 8, 72, 24}, u"最多搜索到第"},
    {Kind::EditBox, u"编辑框28", u"分组框4", {88, 8, 32, 24}, u""},
    {Kind::TransLabel, u"透明标签33", u"分组框4", {128, 8, 32, 24}, u"页"},
    // 按钮1 checks the grid and starts a run; pressed while one goes on, it
    // leaves it going at its pace. It never stops a run, whatever its caption
    // says: only the daily limit does.
    {Kind::Button, u"按钮1", u"分组框4", {176, 16, 128, 48}, u"开始/停止"},
    // 按钮2 has no routine: pressing it pauses nothing and changes nothing.
    {Kind::Button, u"按钮2", u"分组框4", {24, 40, 128, 24}, u"暂停/继续"},
    {Kind::Timer, u"时钟1", u"分组框1", {}, u""},

    // Page 2, "全国代理IP": the proxy list and the loading run's bookkeeping.
    {Kind::Button, u"按钮3", u"选择夹1.2", {488, 160, 48, 24}, u"按钮", true},
    {Kind::Timer, u"时钟__1", u"选择夹1.2", {}, u""},
    {Kind::MultiLineEdit, u"编辑框__5", u"选择夹1.2", {264, 104, 184, 120}, u"", true},
    {Kind::Label, u"标签__1", u"选择夹1.2", {304, 64, 56, 32}, u"标签", true},
    {Kind::ListView, u"超级列表框1", u"选择夹1.2", {14, 32, 688, 400}, u"", false, kProxyColumns, kProxyColumnWidths},

    // Pages 3 "设置" and 4 "留言" hold no controls.
};

constexpr std::u16string_view kFocusOrder[] = {
    u"编辑框1", u"编辑框2", u"编辑框3",
    u"编辑框6", u"编辑框5", u"编辑框4",
    u"编辑框9", u"编辑框8", u"编辑框7",
    u"编辑框12", u"编辑框11", u"编辑框10",
    u"编辑框15", u"编辑框14", u"编辑框13",
    u"编辑框18", u"编辑框17", u"编辑框16",
    u"编辑框21", u"编辑框20", u"编辑框19",
    u"编辑框24", u"编辑框23", u"编辑框22",
    u"编辑框27", u"编辑框26", u"编辑框25",
    u"组合框1", u"组合框2", u"组合框4", u"组合框3", u"编辑框28", u"按钮1", u"按钮2",
    u"超级列表框1",
};

// What a screen reader calls the controls whose caption does not say it:
// the grid boxes by row and column, the combo boxes and 编辑框28 by their
// labels. Buttons and pages are called by their captions. A screen reader
// names a control by the label beside it, so the labels that alone would
// name two combo boxes alike, or 编辑框28 without the 页 after it, carry
// the name of their control.
constexpr AccessibleName kAccessibleNames[] = {
    {u"编辑框1", u"第1行 关键词"}, {u"编辑框2", u"第1行 标题"}, {u"编辑框3", u"第1行 已点击"},
    {u"编辑框4", u"第2行 关键词"}, {u"编辑框5", u"第2行 标题"}, {u"编辑框6", u"第2行 已点击"},
    {u"编辑框7", u"第3行 关键词"}, {u"编辑框8", u"第3行 标题"}, {u"编辑框9", u"第3行 已点击"},
    {u"编辑框10", u"第4行 关键词"}, {u"编辑框11", u"第4行 标题"}, {u"编辑框12", u"第4行 已点击"},
    {u"编辑框13", u"第5行 关键词"}, {u"编辑框14", u"第5行 标题"}, {u"编辑框15", u"第5行 已点击"},
    {u"编辑框16", u"第6行 关键词"}, {u"编辑框17", u"第6行 标题"}, {u"编辑框18", u"第6行 已点击"},
    {u"编辑框19", u"第7行 关键词"}, {u"编辑框20", u"第7行 标题"}, {u"编辑框21", u"第7行 已点击"},
    {u"编辑框22", u"第8行 关键词"}, {u"编辑框23", u"第8行 标题"}, {u"编辑框24", u"第8行 已点击"},
    {u"编辑框25", u"第9行 关键词"}, {u"编辑框26", u"第9行 标题"}, {u"编辑框27", u"第9行 已点击"},
    {u"组合框1", u"电脑系统"},
    {u"组合框2", u"电脑系统 更换方式"},
    {u"组合框4", u"更换IP"},
    {u"组合框3", u"更换IP 更换方式"},
    {u"编辑框28", u"最多搜索到第几页"},
    {u"超级列表框1", u"全国代理IP列表"},
    {u"透明标签29", u"电脑系统 更换方式"},
    {u"透明标签30", u"更换IP 更换方式"},
    {u"透明标签32", u"最多搜索到第几页"},
};

// Labels that name the control beside them for assistive technology.
constexpr LabelFor kLabelBuddies[] = {
    {u"透明标签28", u"组合框1"}, {u"透明标签29", u"组合框2"}, {u"透明标签31", u"组合框4"},
    {u"透明标签30", u"组合框3"}, {u"透明标签32", u"编辑框28"},
};

}  // namespace

std::span<const LabelFor> LabelBuddies() {
    return kLabelBuddies;
}

std::span<const AccessibleName> AccessibleNames() {
    return kAccessibleNames;
}

std::span<const FormControl> FormControls() {
    return kForm;
}

std::span<const std::u16string_view> FocusOrder() {
    return kFocusOrder;
}

std::u16string PageName(std::u16string_view tab, int index) {
    std::u16string name(tab);
    name += u'.';
    for (char digit : std::to_string(index + 1))
        name += static_cast<char16_t>(digit);
    return name;
}

}  // namespace ui
