// The main window as its form description states it, written out here in
// the form's own words for the tests: every control with its kind, parent,
// place and text, the focus order, and the name a screen reader hears for
// each control that has one. The window is built from ui/form.cpp's tables;
// the tests hold what it shows to this text instead, so a slip in those
// tables (a row of the focus order moved, two names swapped, a place off by
// a pixel) shows up as a difference here and never agrees with itself.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/form.h"

namespace ui::testing {

// One control per line: name, kind, parent (- for the window, 选择夹1.N for
// page N of the tab control), left, top, width and height in the parent
// (- for a timer, which has none), the caption or initial text in quotes,
// and "hidden" for the controls never shown.
//
// The keyword grid is written as the form gives it: the six columns of a
// row, then each row's top and the names of its controls.
//
// Then the controls Tab visits, in order; then what a screen reader calls
// each control that has a name of its own.
inline constexpr std::u16string_view kWrittenForm = uR"form(
[controls]
选择夹1      Tab           -          0    0   720  448  ""

分组框1      GroupBox      选择夹1.1  16   32  680  400  ""

分组框2      GroupBox      分组框1    8    312 160  72   ""
透明标签28   TransLabel    分组框2    8    16  56   24   "电脑系统："
组合框1      PickList      分组框2    72   16  64   20   "xp"
透明标签29   TransLabel    分组框2    8    40  56   24   "更换方式："
组合框2      PickList      分组框2    72   40  72   20   "一词一换"
分组框3      GroupBox      分组框1    176  312 160  72   ""
透明标签31   TransLabel    分组框3    8    16  56   24   "更换IP："
组合框4      EditableCombo 分组框3    72   16  64   20   ""
透明标签30   TransLabel    分组框3    8    40  56   24   "更换方式："
组合框3      EditableCombo 分组框3    72   40  64   20   ""
分组框4      GroupBox      分组框1    352  312 312  72   ""
透明标签32   TransLabel    分组框4    8    8   72   24   "最多搜索到第"
编辑框28     EditBox       分组框4    88   8   32   24   ""
透明标签33   TransLabel    分组框4    128  8   32   24   "页"
按钮1        Button        分组框4    176  16  128  48   "开始/停止"
按钮2        Button        分组框4    24   40  128  24   "暂停/继续"
时钟1        Timer         分组框1    -    -   -    -    ""

超级列表框1  ListView      选择夹1.2  14   32  688  400  ""
编辑框__5    MultiLineEdit 选择夹1.2  264  104 184  120  ""      hidden
标签__1      Label         选择夹1.2  304  64  56   32   "标签"  hidden
按钮3        Button        选择夹1.2  488  160 48   24   "按钮"  hidden
时钟__1      Timer         选择夹1.2  -    -   -    -    ""

[keyword grid]
# The six columns of a row: kind, left, width and height in 分组框1, and the
# caption or initial text.
column  TransLabel    8    24   24   "词："
column  EditBox       40   104  24   ""
column  TransLabel    152  40   24   "标题："
column  EditBox       184  344  24   ""
column  TransLabel    528  40   24   "已点击："
column  EditBox       576  88   24   "0"
# Each row: its top in 分组框1 and the names of its six controls.
row  24   透明标签1   编辑框1   透明标签2   编辑框2   透明标签3   编辑框3
row  56   透明标签4   编辑框4   透明标签5   编辑框5   透明标签6   编辑框6
row  88   透明标签7   编辑框7   透明标签8   编辑框8   透明标签9   编辑框9
row  120  透明标签10  编辑框10  透明标签11  编辑框11  透明标签12  编辑框12
row  152  透明标签13  编辑框13  透明标签14  编辑框14  透明标签15  编辑框15
row  184  透明标签16  编辑框16  透明标签17  编辑框17  透明标签18  编辑框18
row  216  透明标签19  编辑框19  透明标签20  编辑框20  透明标签21  编辑框21
row  248  透明标签22  编辑框22  透明标签23  编辑框23  透明标签24  编辑框24
row  280  透明标签25  编辑框25  透明标签26  编辑框26  透明标签27  编辑框27

[focus order]
编辑框1  编辑框2  编辑框3
编辑框6  编辑框5  编辑框4
编辑框9  编辑框8  编辑框7
编辑框12 编辑框11 编辑框10
编辑框15 编辑框14 编辑框13
编辑框18 编辑框17 编辑框16
编辑框21 编辑框20 编辑框19
编辑框24 编辑框23 编辑框22
编辑框27 编辑框26 编辑框25
组合框1  组合框2  组合框4  组合框3  编辑框28  按钮1  按钮2
超级列表框1

[heard as]
编辑框1      "第1行 关键词"
编辑框2      "第1行 标题"
编辑框3      "第1行 已点击"
编辑框4      "第2行 关键词"
编辑框5      "第2行 标题"
编辑框6      "第2行 已点击"
编辑框7      "第3行 关键词"
编辑框8      "第3行 标题"
编辑框9      "第3行 已点击"
编辑框10     "第4行 关键词"
编辑框11     "第4行 标题"
编辑框12     "第4行 已点击"
编辑框13     "第5行 关键词"
编辑框14     "第5行 标题"
编辑框15     "第5行 已点击"
编辑框16     "第6行 关键词"
编辑框17     "第6行 标题"
编辑框18     "第6行 已点击"
编辑框19     "第7行 关键词"
编辑框20     "第7行 标题"
编辑框21     "第7行 已点击"
编辑框22     "第8行 关键词"
编辑框23     "第8行 标题"
编辑框24     "第8行 已点击"
编辑框25     "第9行 关键词"
编辑框26     "第9行 标题"
编辑框27     "第9行 已点击"
组合框1      "电脑系统"
组合框2      "电脑系统 更换方式"
组合框4      "更换IP"
组合框3      "更换IP 更换方式"
编辑框28     "最多搜索到第几页"
按钮1        "开始/停止"
按钮2        "暂停/继续"
超级列表框1  "全国代理IP列表"
透明标签29   "电脑系统 更换方式"
透明标签30   "更换IP 更换方式"
透明标签32   "最多搜索到第几页"
)form";

struct WrittenControl {
    std::u16string name;
    Kind kind = Kind::Timer;
    std::u16string parent;       // empty for the window
    std::optional<Rect> place;   // none for a timer
    std::u16string text;
    bool hidden = false;
};

struct WrittenName {
    std::u16string control;
    std::u16string name;
};

namespace written_form_detail {

// The lines of one section of kWrittenForm, "[title]", without blank ones.
inline std::vector<std::u16string_view> Section(std::u16string_view title) {
    std::vector<std::u16string_view> lines;
    bool in = false;
    for (size_t start = 0; start < kWrittenForm.size();) {
        size_t end = kWrittenForm.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = kWrittenForm.size();
        const std::u16string_view line = kWrittenForm.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.front() == u'[')
            in = line.substr(1, line.size() - 2) == title;
        else if (in && line.find_first_not_of(u' ') != std::u16string_view::npos && line.front() != u'#')
            lines.push_back(line);
    }
    return lines;
}

// Reads a line field by field: words apart by spaces, or a text in quotes.
class Fields {
public:
    explicit Fields(std::u16string_view line) : line_(line) {}

    std::u16string Word() {
        Skip();
        const size_t end = std::min(line_.find(u' ', at_), line_.size());
        std::u16string word(line_.substr(at_, end - at_));
        at_ = end;
        return word;
    }

    std::u16string Quoted() {
        Skip();
        if (at_ >= line_.size() || line_[at_] != u'"')
            std::abort();  // the written form is malformed
        const size_t end = line_.find(u'"', at_ + 1);
        if (end == std::u16string_view::npos)
            std::abort();
        std::u16string text(line_.substr(at_ + 1, end - at_ - 1));
        at_ = end + 1;
        return text;
    }

    bool AtEnd() {
        Skip();
        return at_ >= line_.size();
    }

private:
    void Skip() {
        while (at_ < line_.size() && line_[at_] == u' ')
            ++at_;
    }

    std::u16string_view line_;
    size_t at_ = 0;
};

inline Kind KindNamed(std::u16string_view word) {
    const struct {
        std::u16string_view word;
        Kind kind;
    } kinds[] = {
        {u"Tab", Kind::Tab},
        {u"GroupBox", Kind::GroupBox},
        {u"TransLabel", Kind::TransLabel},
        {u"Label", Kind::Label},
        {u"EditBox", Kind::EditBox},
        {u"MultiLineEdit", Kind::MultiLineEdit},
        {u"Button", Kind::Button},
        {u"PickList", Kind::PickList},
        {u"EditableCombo", Kind::EditableCombo},
        {u"ListView", Kind::ListView},
        {u"Timer", Kind::Timer},
    };
    for (const auto& kind : kinds) {
        if (kind.word == word)
            return kind.kind;
    }
    std::abort();  // a kind the form does not have
}

inline int Number(const std::u16string& word) {
    int value = 0;
    for (char16_t digit : word) {
        if (digit < u'0' || digit > u'9')
            std::abort();
        value = value * 10 + (digit - u'0');
    }
    return value;
}

// One item read from each line of a section.
template <class Item, class Read>
std::vector<Item> Items(std::u16string_view title, Read read) {
    std::vector<Item> items;
    for (std::u16string_view line : Section(title)) {
        Fields fields(line);
        items.push_back(read(fields));
    }
    return items;
}

}  // namespace written_form_detail

// Every control of the written form, in the order written.
inline const std::vector<WrittenControl>& WrittenControls() {
    static const std::vector<WrittenControl> controls = [] {
        using namespace written_form_detail;
        std::vector<WrittenControl> all = Items<WrittenControl>(u"controls", [](Fields& fields) {
            WrittenControl control;
            control.name = fields.Word();
            control.kind = KindNamed(fields.Word());
            control.parent = fields.Word();
            if (control.parent == u"-")
                control.parent.clear();
            const std::u16string left = fields.Word();
            const std::u16string top = fields.Word();
            const std::u16string width = fields.Word();
            const std::u16string height = fields.Word();
            if (left != u"-")
                control.place = Rect{Number(left), Number(top), Number(width), Number(height)};
            control.text = fields.Quoted();
            if (!fields.AtEnd())
                control.hidden = fields.Word() == u"hidden";
            return control;
        });
        // The keyword grid: each row's six controls in 分组框1, at the row's
        // top and the columns' lefts and sizes.
        struct Column {
            Kind kind;
            int left, width, height;
            std::u16string text;
        };
        std::vector<Column> columns;
        for (std::u16string_view line : Section(u"keyword grid")) {
            Fields fields(line);
            if (fields.Word() == u"column") {
                Column column;
                column.kind = KindNamed(fields.Word());
                column.left = Number(fields.Word());
                column.width = Number(fields.Word());
                column.height = Number(fields.Word());
                column.text = fields.Quoted();
                columns.push_back(std::move(column));
                continue;
            }
            const int top = Number(fields.Word());
            for (const Column& column : columns) {
                WrittenControl control;
                control.name = fields.Word();
                control.kind = column.kind;
                control.parent = u"分组框1";
                control.place = Rect{column.left, top, column.width, column.height};
                control.text = column.text;
                all.push_back(std::move(control));
            }
        }
        return all;
    }();
    return controls;
}

// The written control of that name; aborts for a name the form does not hold.
inline const WrittenControl& Written(std::u16string_view name) {
    for (const WrittenControl& control : WrittenControls()) {
        if (control.name == name)
            return control;
    }
    std::abort();
}

// The controls Tab visits, in order, over both pages.
inline const std::vector<std::u16string>& WrittenFocusOrder() {
    static const std::vector<std::u16string> order = [] {
        using namespace written_form_detail;
        std::vector<std::u16string> names;
        for (std::u16string_view line : Section(u"focus order")) {
            Fields fields(line);
            while (!fields.AtEnd())
                names.push_back(fields.Word());
        }
        return names;
    }();
    return order;
}

// What a screen reader calls each control that has a name.
inline const std::vector<WrittenName>& WrittenNames() {
    static const std::vector<WrittenName> names =
        written_form_detail::Items<WrittenName>(u"heard as", [](written_form_detail::Fields& fields) {
            WrittenName name;
            name.control = fields.Word();
            name.name = fields.Quoted();
            return name;
        });
    return names;
}

// The name a screen reader calls `control` by; empty for one without.
inline std::u16string WrittenNameOf(std::u16string_view control) {
    for (const WrittenName& name : WrittenNames()) {
        if (name.control == control)
            return name.name;
    }
    return {};
}

// The page (1 to 4) of the tab control that holds `name`, through its parents.
inline int WrittenPageOf(std::u16string_view name) {
    for (std::u16string parent = Written(name).parent; !parent.empty(); parent = Written(parent).parent) {
        constexpr std::u16string_view kPage = u"选择夹1.";
        if (parent.size() == kPage.size() + 1 && std::u16string_view(parent).substr(0, kPage.size()) == kPage)
            return parent.back() - u'0';
    }
    return 0;
}

// A control's place in the window's client area at 96 dots per inch: its own
// place added to its parents'. A page's controls are placed in the tab
// control's coordinates, which are the window's.
inline Rect WrittenPlaceInWindow(std::u16string_view name) {
    const WrittenControl& control = Written(name);
    Rect place = control.place.value_or(Rect{});
    for (std::u16string parent = control.parent; !parent.empty();) {
        if (parent.find(u'.') != std::u16string::npos)
            break;  // a page of the tab control at the window's top-left corner
        const WrittenControl& holder = Written(parent);
        place.left += holder.place->left;
        place.top += holder.place->top;
        parent = holder.parent;
    }
    return place;
}

}  // namespace ui::testing
